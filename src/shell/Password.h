#pragma once
#include "shell/Secret.h"

#include <QString>
#include <QWidget>
#include <memory>

class IniFile;

namespace Ui { class TfrmPassword; }

// The login window, the program's main window and the only one visible at start: it asks
// for the access password and hands the screen to the start window when it is right.
// It reads the access password file afresh at every OK and never writes it.
class TfrmPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget* parent = nullptr);
    ~TfrmPassword() override;

    std::unique_ptr<Ui::TfrmPassword> ui;

public slots:
    void txtPasswordChange();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    void showEvent(QShowEvent* event) override;   // FormShow
    void closeEvent(QCloseEvent* event) override; // closing the main window ends the program
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void txtPasswordKeyUp();
    bool txtPasswordKeyDown(int key); // true when the key was Return
};

extern TfrmPassword* frmPassword;

// What the login and change-password windows share.
namespace Access {

inline const QString kSection = QStringLiteral("Accesso");
inline const QString kKey = QStringLiteral("Valore");

// Program folder + "unins000.dll".
QString filePath();

// A fixed window with no title-bar buttons, centred on its screen.
void fixedCentredWindow(QWidget* window);

// The stored password as the checks compare it: the file's value deciphered and trimmed.
// Throws as TCrypt::Desencripta does.
Secret storedPassword(const IniFile& file);
// A typed password as the checks compare it and a change stores it: upper-cased and trimmed.
Secret typedPassword(const QString& entry);

} // namespace Access
