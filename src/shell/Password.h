#pragma once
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

// A password, or a text made from one, held only while it is compared or enciphered: its
// characters are overwritten when it goes, so that it lingers neither in a widget, where
// any accessibility client could read it, nor in freed memory. A text still shared with
// another owner (a password edit's own text) is left to that owner.
class Secret {
public:
    explicit Secret(QString text) : m_text(std::move(text)) {}
    Secret(Secret&& other) noexcept : m_text(std::move(other.m_text)) {}
    ~Secret();
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    Secret& operator=(Secret&&) = delete;

    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The stored password as the checks compare it: the file's value deciphered and trimmed.
// Throws as TCrypt::Desencripta does.
Secret storedPassword(const IniFile& file);
// A typed password as the checks compare it and a change stores it: upper-cased and trimmed.
Secret typedPassword(const QString& entry);

} // namespace Access
