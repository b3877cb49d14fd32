/*
 * Changes the stored access password. The three edits enable OK only while all of them hold
 * non-blank text, and Return cycles between them. cmdOKClick checks the old password against the
 * stored one, the new one against its confirmation, and whether the cipher can hold it, before it
 * writes the enciphered value and saves. Every close goes through FormClose, which empties the
 * login window's entry and hands the screen back to it.
 */
#include "CambiaPassword.h"
#include "ui_TfrmCambiaPassword.h"
#include "ui_TfrmPassword.h"

#include "core/Crypt.h"
#include "core/IniFile.h"
#include "core/TextRules.h"
#include "shell/Password.h"
#include "shell/Secret.h"
#include "ui/Behaviours.h"
#include "ui/Look.h"
#include "ui/Seams.h"
#include "ui/SwitchedWindows.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <exception>

TfrmCambiaPassword* frmCambiaPassword = nullptr;

namespace {
const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non è stata confermata correttamente. "
    "E' necessario reinserire entrambi i valori.");
const QString kCannotHold =
    QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi o è troppo lunga.");
const QString kDone = QStringLiteral("Modifica della password completata con successo.");
const QString kChangeError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmCambiaPassword>())
{
    ui->setupUi(this);
    Access::fixedCentredWindow(this);
    Look::centreContainer(this, ui->panContainer);
    ui->shpSfondo->setStyleSheet(Look::gradientStyle(QColor(0xBE, 0x9C, 0x9C), Qt::white));
    for (QWidget* w : {ui->shpTitolo, ui->shpChiave})
        w->setStyleSheet(Look::rectangleStyle(Qt::white));
    for (QLabel* l : {ui->lblRigo01, ui->lblRigo02, ui->lblRigo05, ui->lblRigo06, ui->lblRigo07})
        l->adjustSize();
    ui->lblMemory->hide();
    Look::noDefaultButtons(this);

    const std::pair<QLineEdit*, QWidget*> edits[] = {{ui->txtPasswordOld, ui->effPasswordOld},
                                                     {ui->txtPasswordNew, ui->effPasswordNew},
                                                     {ui->txtConferma, ui->effConferma}};
    // Each edit gets the focus frame, this key filter and the change handler, so OK's state
    // follows both typing and programmatic clears.
    for (const auto& [edit, frame] : edits) {
        Behaviours::focusFrame(edit, frame);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtPasswordChange);
    }
    // Return only moves along the fields; it never runs OK here.
    Behaviours::returnOrder({{ui->txtPasswordOld, ui->txtPasswordNew},
                             {ui->txtPasswordNew, ui->txtConferma},
                             {ui->txtConferma, ui->txtPasswordOld}});
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

TfrmCambiaPassword::~TfrmCambiaPassword() = default;

void TfrmCambiaPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the program makes itself reset the fields; a show coming from the window system
    // keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TfrmCambiaPassword::FormShow()
{
    ui->txtPasswordOld->clear();
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    ui->lblMemory->clear();
    ui->txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::closeEvent(QCloseEvent* event)
{
    // "Chiudi", a successful change and the window manager all hand back the same way.
    FormClose();
    event->accept();
}

void TfrmCambiaPassword::FormClose()
{
    // Before the login window exists there is nowhere to hand back to, and the close simply
    // proceeds.
    if (!frmPassword)
        return;
    // The login entry and its hidden label are emptied before the hand-over, so the login window
    // never shows what was typed earlier.
    frmPassword->ui->txtPassword->clear();
    frmPassword->ui->lblMemory->clear();
    SwitchedWindows::handOver(this, frmPassword);
    frmPassword->ui->txtPassword->setFocus(Qt::OtherFocusReason);
}

bool TfrmCambiaPassword::eventFilter(QObject* watched, QEvent* event)
{
    // A key release on any of the three edits re-checks OK's state; the event itself still goes on
    // to the edit.
    if (event->type() == QEvent::KeyRelease)
        txtPasswordChange(); // the KeyUp handlers
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::txtPasswordChange()
{
    ui->cmdOK->setEnabled(!TextRules::isBlank(ui->txtPasswordOld->text())
                          && !TextRules::isBlank(ui->txtPasswordNew->text())
                          && !TextRules::isBlank(ui->txtConferma->text()));
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}

void TfrmCambiaPassword::cmdOKClick()
{
    using TextRules::trim;
    try {
        IniFile ini(Access::filePath());
        // The old entry is upper-cased and trimmed like the login's, so a typed entry with spaces
        // around it still matches the stored text without them.
        if (Access::storedPassword(ini).text() != Access::typedPassword(ui->txtPasswordOld->text()).text()) {
            Seams::prompter().plain(this, kWrongOld);
            ui->txtPasswordOld->clear();
            ui->txtPasswordOld->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The new password and its confirmation are only trimmed here, not upper-cased, so they
        // must match letter for letter in case, even though the stored form is upper-cased.
        if (Access::Secret(trim(ui->txtPasswordNew->text())).text()
            != Access::Secret(trim(ui->txtConferma->text())).text()) {
            Seams::prompter().plain(this, kNotConfirmed);
            ui->txtPasswordNew->clear();
            ui->txtConferma->clear();
            ui->txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }
        const Access::Secret newPassword = Access::typedPassword(ui->txtPasswordNew->text());
        // A password the cipher cannot give back would never match again: refused before
        // anything is written.
        if (!TCrypt::canHold(newPassword.text())) {
            Seams::prompter().plain(this, kCannotHold);
            ui->txtPasswordNew->clear();
            ui->txtConferma->clear();
            ui->txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }
        // What is stored is the upper-cased, trimmed new password, enciphered and then trimmed;
        // the file changes only when save returns.
        ini.writeString(Access::kSection, Access::kKey, trim(TCrypt::Encripta(newPassword.text())));
        ini.save();
    } catch (const std::exception&) {
        Seams::prompter().plain(this, kChangeError);
        return;
    }
    // The notice and the close come only after the save has returned; close runs closeEvent, and
    // with it FormClose, which returns to the login window.
    Seams::prompter().plain(this, kDone);
    close();
}
