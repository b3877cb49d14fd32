/*
 * Sets up the recipe search window over the recipe archive and sends each chosen record where the
 * caller tag in lblMemory says. Under "ricette" the record becomes the archive window's card;
 * under a dish tag it goes through the installed dish import. The dish import and the last-find
 * text are file-level, so every search window shares them and they outlive any one window.
 */
#include "TrovaRicette.h"
#include "ui_TfrmTrovaRicette.h"

#include "core/RecipeRecord.h"
#include "core/TextRules.h"
#include "recipes/Ricette.h"

TfrmTrovaRicette* frmTrovaRicette = nullptr;

namespace {

ListSearch::LastFindText g_lastFind;
TfrmTrovaRicette::DishImport g_dishImport;

// 1 to 10 for "menu_01" to "menu_10", else 0.
int dishRow(const QString& tag)
{
    // The length check comes first, so that characters 5 and 6 exist before they are read.
    if (tag.size() != 7 || !tag.startsWith(QLatin1String("menu_")))
        return 0;
    const QChar d1 = tag.at(5), d2 = tag.at(6);
    // Only ASCII digits count, so "menu_a1" gives 0.
    if (d1 < u'0' || d1 > u'9' || d2 < u'0' || d2 > u'9')
        return 0;
    // "menu_07" gives 0*10+7 = 7; "menu_00" and "menu_11" fall outside 1 to 10 and give 0.
    const int row = (d1.unicode() - u'0') * 10 + (d2.unicode() - u'0');
    return row >= 1 && row <= 10 ? row : 0;
}

} // namespace

TfrmTrovaRicette::TfrmTrovaRicette(QWidget* parent)
    : ListWindow(parent), ui(std::make_unique<Ui::TfrmTrovaRicette>())
{
    ui->setupUi(this);
    using R = RecipeRecord::Field;
    Controls c = Controls::searchPanels(*ui);
    // Each criterion ties an edit and its effCampo control to the record field it searches.
    c.criteria = {
        {ui->txtNome, ui->effCampo01, R::Nome},
        {ui->txtPortata, ui->effCampo02, R::Portata},
        {ui->txtNazionalita, ui->effCampo09, R::Nazionalita},
        {ui->txtDifficolta, ui->effCampo10, R::Difficolta},
        {ui->txtVino, ui->effCampo05, R::Vino},
        {ui->txtIngredienti, ui->effCampo06, R::Ingredienti},
        {ui->txtDescrizione, ui->effCampo07, R::Descrizione},
        {ui->txtFonte, ui->effCampo08, R::Fonte},
        {ui->txtServizio, ui->effCampo03, R::Servizio},
        {ui->txtNote, ui->effCampo04, R::Note},
    };
    // Loads go through the caller tag, which is read only when a record is chosen.
    setUpList(c, {&ListSearch::recipeArchive(), QStringLiteral("Riepilogo ricette in archivio"), &g_lastFind,
                  [this](const char* record, qint64 position) { loadByCallerTag(record, position); }});
}

TfrmTrovaRicette::~TfrmTrovaRicette() = default;

void TfrmTrovaRicette::setDishImport(DishImport import)
{
    // Replaces any earlier import; an empty function turns dish loads off.
    g_dishImport = std::move(import);
}

void TfrmTrovaRicette::recipeLoad(const char* record, qint64 position)
{
    // With no archive window the record is dropped; exactly kSize bytes are read from record.
    if (frmRicette)
        frmRicette->showRecord(QByteArray(record, RecipeRecord::kSize), position);
}

void TfrmTrovaRicette::loadByCallerTag(const char* record, qint64 position)
{
    // The caller tag, read when the chosen record is loaded, says where it goes.
    const QString tag = TextRules::trim(ui->lblMemory->text());
    if (tag == QLatin1String("ricette"))
        recipeLoad(record, position);
    // A tag reaches at most one branch: "ricette" gives dishRow 0.
    if (const int row = dishRow(tag); row > 0 && g_dishImport)
        g_dishImport(row, RecipeRecord::trimmedText(record, RecipeRecord::Nome),
                     RecipeRecord::trimmedText(record, RecipeRecord::Descrizione),
                     RecipeRecord::trimmedText(record, RecipeRecord::Prezzo));
}
