/*
 * The login window and the Access helpers it shares with the change-password window. Both compare
 * the same way: the file's value deciphered and trimmed, against the typed text upper-cased and
 * trimmed. Each of these texts is held in a Secret, so its characters are wiped when it goes. OK
 * is enabled only for a non-blank entry, and Return runs the same check. A right password hands
 * the screen to the start window maximised, and closing the window ends the program.
 */
#include "Password.h"
#include "ui_TfrmPassword.h"

#include "core/Crypt.h"
#include "core/IniFile.h"
#include "core/TextRules.h"
#include "shell/App.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "ui/Behaviours.h"
#include "ui/Look.h"
#include "ui/Seams.h"
#include "ui/SwitchedWindows.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <exception>

TfrmPassword* frmPassword = nullptr;

namespace Access {

QString filePath()
{
    return Seams::programFolder() + QStringLiteral("unins000.dll");
}

void fixedCentredWindow(QWidget* window)
{
    Look::fixedWindow(window);
    Look::centreOnScreen(window);
}

// Two Secrets are used so that the untrimmed deciphered text is wiped as well as the trimmed one
// that is returned.
Secret storedPassword(const IniFile& file)
{
    const Secret deciphered(TCrypt::Desencripta(file.readString(kSection, kKey, QString())));
    return Secret(TextRules::trim(deciphered.text()));
}

Secret typedPassword(const QString& entry)
{
    // The case is changed first and the trim comes after, each step held in its own Secret, so
    // that no copy of the entry lingers.
    const Secret upper(TextRules::upperAZ(entry));
    return Secret(TextRules::trim(upper.text()));
}

} // namespace Access

namespace {
const QString kWrongPassword = QStringLiteral("Attenzione: password errata.");
const QString kReadError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
} // namespace

TfrmPassword::TfrmPassword(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfrmPassword>())
{
    ui->setupUi(this);
    Access::fixedCentredWindow(this);
    Look::centreContainer(this, ui->panContainer);
    ui->shpSfondo->setStyleSheet(Look::gradientStyle(QColor(0xBE, 0x9C, 0x9C), Qt::white));
    for (QWidget* w : {ui->shpTitolo, ui->shpAvviso, ui->shpPadlock})
        w->setStyleSheet(Look::rectangleStyle(Qt::white));
    for (QLabel* l : {ui->lblRigo01, ui->lblRigo02, ui->lblRigo03, ui->lblRigo04, ui->lblRigo05})
        l->adjustSize();
    ui->lblMemory->hide();
    Behaviours::focusFrame(ui->txtPassword, ui->effPassword);
    Look::noDefaultButtons(this);

    ui->txtPassword->installEventFilter(this);
    connect(ui->txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(ui->btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

TfrmPassword::~TfrmPassword() = default;

void TfrmPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the program makes itself put the focus on the entry.
    if (!event->spontaneous())
        FormShow();
}

void TfrmPassword::FormShow()
{
    ui->txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::closeEvent(QCloseEvent* event)
{
    // "Esci" and the window manager both end here: the main window closing ends the program.
    event->accept();
    App::terminate();
}

bool TfrmPassword::eventFilter(QObject* watched, QEvent* event)
{
    // Only the entry's keys are handled; a key press is swallowed when txtPasswordKeyDown returns
    // true, and other events reach the edit.
    if (watched == ui->txtPassword) {
        if (event->type() == QEvent::KeyPress)
            return txtPasswordKeyDown(static_cast<QKeyEvent*>(event)->key());
        if (event->type() == QEvent::KeyRelease)
            txtPasswordKeyUp();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPassword::txtPasswordChange()
{
    ui->cmdOK->setEnabled(!TextRules::isBlank(ui->txtPassword->text()));
}

void TfrmPassword::txtPasswordKeyUp()
{
    txtPasswordChange();
}

bool TfrmPassword::txtPasswordKeyDown(int key)
{
    // Both Return and keypad Enter count; any other key returns false and goes on to the edit.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Return checks a non-blank entry and never moves the focus.
    if (!TextRules::isBlank(ui->txtPassword->text()))
        cmdOKClick();
    return true;
}

void TfrmPassword::cmdOKClick()
{
    bool correct = false;
    try {
        // The file is opened afresh at every OK, so a change made in the change-password window
        // applies to the next try.
        const IniFile ini(Access::filePath());
        correct = Access::storedPassword(ini).text() == Access::typedPassword(ui->txtPassword->text()).text();
    } catch (const std::exception&) {
        Seams::prompter().plain(this, kReadError);
        return;
    }
    if (correct) {
        SwitchedWindows::handOver(this, frmAvvio, SwitchedWindows::Maximised);
        return;
    }
    // A wrong entry is cleared, which through the change handler disables OK until something is
    // typed again.
    Seams::prompter().message(this, Seams::MessageKind::Warning, kWrongPassword);
    ui->txtPassword->clear();
    ui->txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::cmdEsciClick()
{
    close(); // closeEvent ends the program
}

void TfrmPassword::btnCambiaPasswordClick()
{
    SwitchedWindows::handOver(this, frmCambiaPassword);
}
