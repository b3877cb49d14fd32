/*
 * Searches the menu archive on top of the shared list window. The constructor pairs each search
 * box and its effect control with one menu record field. It then gives setUpList the menu archive,
 * the list title, the remembered search text and a load callback. The callback loads only when
 * lblMemory, trimmed, reads "menu". menuLoad then passes exactly MenuRecord::kSize bytes to
 * frmMenu, and does nothing when that window does not exist.
 */
#include "TrovaMenu.h"
#include "ui_TfrmTrovaMenu.h"

#include "core/MenuRecord.h"
#include "core/TextRules.h"
#include "menus/Menu.h"

TfrmTrovaMenu* frmTrovaMenu = nullptr;

namespace {
// Kept at file scope, so the last search text outlives each search window that is created and
// deleted.
ListSearch::LastFindText g_lastFind;
}

TfrmTrovaMenu::TfrmTrovaMenu(QWidget* parent) : ListWindow(parent), ui(std::make_unique<Ui::TfrmTrovaMenu>())
{
    ui->setupUi(this);
    using M = MenuRecord::Field;
    Controls c = Controls::searchPanels(*ui);
    // Each dish criterion searches its own dish row only.
    c.criteria = {
        {ui->txtTitolo, ui->effTitolo, M::Titolo},
        {ui->txtStagione, ui->effStagione, M::Stagione},
        {ui->txtNome01, ui->effNome01, M::Nome01},
        {ui->txtDescrizione01, ui->effDescrizione01, M::Descrizione01},
        {ui->txtNome02, ui->effNome02, M::Nome02},
        {ui->txtDescrizione02, ui->effDescrizione02, M::Descrizione02},
        {ui->txtNome03, ui->effNome03, M::Nome03},
        {ui->txtDescrizione03, ui->effDescrizione03, M::Descrizione03},
        {ui->txtAvvertenze, ui->effAvvertenze, M::Avvertenze},
        {ui->txtAllergeni, ui->effAllergeni, M::Allergeni},
    };
    setUpList(c, {&ListSearch::menuArchive(), QStringLiteral("Riepilogo menu in archivio"), &g_lastFind,
                  [this](const char* record, qint64 position) {
                      // The caller tag is read when the record is loaded.
                      if (TextRules::trim(ui->lblMemory->text()) == QLatin1String("menu"))
                          menuLoad(record, position);
                  }});
}

TfrmTrovaMenu::~TfrmTrovaMenu() = default;

void TfrmTrovaMenu::menuLoad(const char* record, qint64 position)
{
    if (frmMenu)
        frmMenu->showRecord(QByteArray(record, MenuRecord::kSize), position);
}
