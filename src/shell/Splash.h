#pragma once
#include <QDialog>
#include <memory>

namespace Ui { class TfrmSplash; }

// The credits window: the credits picture and a link to the maker's web site.
class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    ~TfrmSplash() override;

    std::unique_ptr<Ui::TfrmSplash> ui;

public slots:
    void btnChiudiClick();
    void lnkWebClick();
};

extern TfrmSplash* frmSplash;
