#pragma once
#include <QDialog>
#include <memory>

namespace Ui { class TfrmGuida; }

// The help viewer: a title and a help text chosen by its opener, and a link to the guide.
class TfrmGuida : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* parent = nullptr);
    ~TfrmGuida() override;

    std::unique_ptr<Ui::TfrmGuida> ui;

public slots:
    void btnChiudiClick();
    void lnkWebClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
};

extern TfrmGuida* frmGuida;

// The help command of every window that has one: a help viewer owned by `owner` shows the
// title and the text, modally, and is destroyed when it has closed.
void showHelp(QWidget* owner, const QString& title, const QString& text);
