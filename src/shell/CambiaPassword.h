#pragma once
#include <QWidget>
#include <memory>

namespace Ui { class TfrmCambiaPassword; }

// The change-password window, reached from the login window: it checks the old password
// and a repeated new one, then replaces the access password file. Whichever way it closes,
// it hands the screen back to the login window with an empty entry.
class TfrmCambiaPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget* parent = nullptr);
    ~TfrmCambiaPassword() override;

    std::unique_ptr<Ui::TfrmCambiaPassword> ui;

public slots:
    void txtPasswordChange(); // the Change and KeyUp handlers of the three edits
    void cmdOKClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;   // FormShow
    void closeEvent(QCloseEvent* event) override; // FormClose
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
};

extern TfrmCambiaPassword* frmCambiaPassword;
