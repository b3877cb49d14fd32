/*
 * Exports the recipe card as an RTF document. Stampa calls subRicetta only when the opener set
 * lblMemory to "ricette", then closes however subRicetta ended. subRicetta asks first, builds the
 * document from fourteen trimmed card values and writes it in the program folder. It then offers
 * to open the written file. Annulla closes without writing.
 */
#include "CreaRTF.h"
#include "ui_TfrmCreaRTF.h"
#include "ui_TfrmRicette.h"

#include "core/RecipeRtf.h"
#include "core/SafeFile.h"
#include "core/TextRules.h"
#include "recipes/MemoText.h"
#include "recipes/Ricette.h"
#include "ui/Look.h"
#include "ui/OpenURL.h"
#include "ui/Seams.h"

#include <exception>

TfrmCreaRTF* frmCreaRTF = nullptr;

namespace {

const QColor kSteelBlue(0x46, 0x82, 0xB4);
const QColor kSlateGrey(0x70, 0x80, 0x90);

// The fourteen values of the document, read from the card as it stands.
QStringList cardValues(const Ui::TfrmRicette& r)
{
    using TextRules::trim;
    return {
        trim(r.txtNome->text()),        trim(r.txtPortata->text()),
        trim(r.txtNazionalita->text()), trim(r.txtDifficolta->text()),
        trim(r.txtVino->text()),        trim(r.txtTempo->text()),
        trim(r.txtCalorie->text()),     trim(MemoText::text(r.txtIngredienti)),
        trim(MemoText::text(r.txtPreparazione)), trim(r.txtDescrizione->text()),
        trim(r.txtPrezzo->text()),      trim(r.txtFonte->text()),
        trim(r.txtServizio->text()),    trim(r.txtNote->text()),
    };
}

} // namespace

TfrmCreaRTF::TfrmCreaRTF(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmCreaRTF>())
{
    ui->setupUi(this);
    Look::fixedWindow(this);
    Look::centreOnOwner(this);
    Look::verticalGradient(this, kSteelBlue, Qt::white);
    Look::centreContainer(this, ui->panContainer);
    ui->shpSfondo->setStyleSheet(Look::rectangleStyle(Qt::white));
    ui->shpSepara->setStyleSheet(Look::rectangleStyle(kSlateGrey));
    Look::noDefaultButtons(this);
    Look::escapeDoesNothing(this);

    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmCreaRTF::btnAnnullaClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmCreaRTF::btnStampaClick);
}

TfrmCreaRTF::~TfrmCreaRTF() = default;

void TfrmCreaRTF::btnAnnullaClick()
{
    close();
}

void TfrmCreaRTF::btnStampaClick()
{
    // Without the tag nothing is written and the window stays open.
    if (TextRules::trim(ui->lblMemory->text()) != QLatin1String("ricette"))
        return;
    subRicetta(this);
    // The window closes whether the user confirmed, declined or was told of a failure.
    close();
}

void subRicetta(QWidget* owner)
{
    if (!frmRicette)
        return;
    Seams::Prompter& prompter = Seams::prompter();
    // Declining the first question ends here, with nothing written.
    if (!prompter.confirm(owner, RecipeRtf::askMessage()))
        return;

    const QString path = Seams::programFolder() + RecipeRtf::fileName();
    try {
        // Written beside the old document and put in its place whole, so that a failure
        // (a full disk, a folder that refuses the file) leaves the earlier one as it was.
        SafeFile::write(path, RecipeRtf::document(cardValues(*frmRicette->ui)));
    } catch (const std::exception&) {
        prompter.plain(owner, RecipeRtf::failureMessage());
        return;
    }
    // The second question decides whether the finished file is opened; the path is quoted so that
    // one with blanks reaches the opener whole.
    if (prompter.confirm(owner, RecipeRtf::doneMessage()))
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}
