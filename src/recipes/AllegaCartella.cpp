/*
 * Edits the three attachment slots of the recipe card. Each slot's path box and open button are
 * reached by number through slot(n), so the twelve per-slot handlers share three helpers. A
 * browsed path is accepted only when recordCanHold says the record stores it unchanged. Any change
 * to a path box enables or disables that slot's open button. Applica copies the six trimmed values
 * onto frmRicette's labels, and only when the opener set lblMemory to "ricette"; Annulla and any
 * other close discard them.
 */
#include "AllegaCartella.h"
#include "ui_TfrmAllegaCartella.h"
#include "ui_TfrmRicette.h"

#include "core/Cp1252.h"
#include "core/RecipeRecord.h"
#include "core/TextRules.h"
#include "recipes/Ricette.h"
#include "ui/Look.h"
#include "ui/OpenURL.h"
#include "ui/Seams.h"

#include <exception>

TfrmAllegaCartella* frmAllegaCartella = nullptr;

namespace {

const QString kTitle = QStringLiteral("Selezionare il file da allegare:");
// "*" lists files without an extension too.
const QString kFilter = QStringLiteral("Tutti i file (*)");
// Shown when a chosen path fails recordCanHold; the slot then keeps the path it had.
const QString kPathRefused =
    QStringLiteral("Attenzione: il percorso del file è troppo lungo o contiene caratteri non ammessi.");

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmAllegaCartella>())
{
    ui->setupUi(this);
    Look::fixedWindow(this);
    Look::verticalGradient(this, QColor(0xEB, 0xE9, 0xE9), Qt::white);
    Look::centreContainer(this, ui->panContainer);
    Look::noDefaultButtons(this);
    ui->shpSfondo->setStyleSheet(Look::rectangleStyle(Qt::white));
    for (QFrame* box : {ui->shpFile01, ui->shpFile02, ui->shpFile03})
        box->setStyleSheet(Look::gradientStyle(QColor(0xA8, 0xCA, 0xE5), Qt::white));
    for (QLineEdit* desc : {ui->txtDesc01, ui->txtDesc02, ui->txtDesc03})
        desc->setMaxLength(RecipeRecord::capacity(RecipeRecord::Desc01));

    connect(ui->txtFile01, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile01Change);
    connect(ui->txtFile02, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile02Change);
    connect(ui->txtFile03, &QLineEdit::textChanged, this, &TfrmAllegaCartella::txtFile03Change);
    connect(ui->btnSfoglia01, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia01Click);
    connect(ui->btnSfoglia02, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia02Click);
    connect(ui->btnSfoglia03, &QPushButton::clicked, this, &TfrmAllegaCartella::btnSfoglia03Click);
    connect(ui->imgCancella01, &PictureButton::clicked, this, &TfrmAllegaCartella::imgCancella01Click);
    connect(ui->imgCancella02, &PictureButton::clicked, this, &TfrmAllegaCartella::imgCancella02Click);
    connect(ui->imgCancella03, &PictureButton::clicked, this, &TfrmAllegaCartella::imgCancella03Click);
    connect(ui->btnApri01, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri01Click);
    connect(ui->btnApri02, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri02Click);
    connect(ui->btnApri03, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApri03Click);
    connect(ui->btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
}

TfrmAllegaCartella::~TfrmAllegaCartella() = default;

void TfrmAllegaCartella::showEvent(QShowEvent* event)
{
    // Recentred at every showing, before the base class handles the event.
    Look::centreOnScreen(this);
    QDialog::showEvent(event);
}

bool TfrmAllegaCartella::recordCanHold(const QString& path)
{
    // The File01 capacity is applied to every slot's path. The length is counted in QString units
    // before the encoding test; every character that passes canEncode takes one byte, so that
    // count matches the bytes stored. A path with a blank at either end is refused because Applica
    // stores the trimmed text, which would then name a different file.
    if (path.size() > RecipeRecord::capacity(RecipeRecord::File01) || TextRules::trim(path) != path)
        return false;
    for (const QChar ch : path)
        if (!Cp1252::canEncode(ch))
            return false;
    return true; // one byte a character
}

TfrmAllegaCartella::Slot TfrmAllegaCartella::slot(int n) const
{
    // Any n other than 1 or 2 falls to slot 3; the handlers pass only 1, 2 or 3.
    switch (n) {
    case 1: return {ui->txtFile01, ui->btnApri01};
    case 2: return {ui->txtFile02, ui->btnApri02};
    default: return {ui->txtFile03, ui->btnApri03};
    }
}

void TfrmAllegaCartella::pathChanged(int n)
{
    const Slot s = slot(n);
    // Open is enabled while the box holds anything but blanks; whether the file exists is not
    // checked here.
    s.open->setEnabled(!TextRules::isBlank(s.path->text()));
}

void TfrmAllegaCartella::browse(int n)
{
    const Slot s = slot(n);
    try {
        // An empty result means the chooser was cancelled, and the slot keeps its path.
        const QString path = Seams::fileChooser().openFile(this, kTitle, kFilter);
        if (path.isEmpty())
            return;
        if (!recordCanHold(path)) {
            Seams::prompter().plain(this, kPathRefused);
            return;
        }
        s.path->setText(path);
        // Scrolls the box back so the beginning of a long path is visible.
        s.path->setCursorPosition(0);
    } catch (const std::exception&) {
        // Any standard exception raised while browsing empties this slot's path.
        s.path->clear();
    }
}

void TfrmAllegaCartella::openFile(int n)
{
    // In quotes, so that a path with blanks reaches the opener whole.
    TMisc::Open(QLatin1Char('"') + TextRules::trim(slot(n).path->text()) + QLatin1Char('"'));
}

void TfrmAllegaCartella::txtFile01Change() { pathChanged(1); }
void TfrmAllegaCartella::txtFile02Change() { pathChanged(2); }
void TfrmAllegaCartella::txtFile03Change() { pathChanged(3); }
void TfrmAllegaCartella::btnSfoglia01Click() { browse(1); }
void TfrmAllegaCartella::btnSfoglia02Click() { browse(2); }
void TfrmAllegaCartella::btnSfoglia03Click() { browse(3); }
void TfrmAllegaCartella::imgCancella01Click() { ui->txtFile01->clear(); }
void TfrmAllegaCartella::imgCancella02Click() { ui->txtFile02->clear(); }
void TfrmAllegaCartella::imgCancella03Click() { ui->txtFile03->clear(); }
void TfrmAllegaCartella::btnApri01Click() { openFile(1); }
void TfrmAllegaCartella::btnApri02Click() { openFile(2); }
void TfrmAllegaCartella::btnApri03Click() { openFile(3); }

void TfrmAllegaCartella::btnApplicaClick()
{
    // Without the caller tag or the recipe window, Applica does nothing and the window stays open.
    if (TextRules::trim(ui->lblMemory->text()) != QLatin1String("ricette") || !frmRicette)
        return;
    Ui::TfrmRicette& card = *frmRicette->ui;
    using TextRules::trim;
    // Paths and descriptions are trimmed on the way back; a browsed path that trimming would
    // change never got into the box.
    card.lblFile01->setText(trim(ui->txtFile01->text()));
    card.lblDesc01->setText(trim(ui->txtDesc01->text()));
    card.lblFile02->setText(trim(ui->txtFile02->text()));
    card.lblDesc02->setText(trim(ui->txtDesc02->text()));
    card.lblFile03->setText(trim(ui->txtFile03->text()));
    card.lblDesc03->setText(trim(ui->txtDesc03->text()));
    // accept ends the opener's exec, and the opener then deletes the window.
    accept();
}

void TfrmAllegaCartella::btnAnnullaClick()
{
    reject(); // Esc and a window-manager close end the same way
}
