#pragma once
#include <QDialog>
#include <memory>

namespace Ui { class TfrmInfo; }

// The information window: a contact link that starts a mail to the maker.
class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);
    ~TfrmInfo() override;

    std::unique_ptr<Ui::TfrmInfo> ui;

public slots:
    void btnChiudiClick();
    void lnkWebClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmInfo* frmInfo;
