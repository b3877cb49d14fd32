/*
 * Sets up the flagged menus window on the shared list base. It searches the menu archive under the
 * caption "Riepilogo menu segnalati" and loads a chosen menu through TfrmTrovaMenu::menuLoad.
 */
#include "MenuSegnalati.h"
#include "ui_TfrmMenuSegnalati.h"

#include "menus/TrovaMenu.h"

TfrmMenuSegnalati* frmMenuSegnalati = nullptr;

namespace {
// Kept at file scope, so the last search text outlives each window created and deleted per click.
ListSearch::LastFindText g_lastFind;
}

TfrmMenuSegnalati::TfrmMenuSegnalati(QWidget* parent)
    : ListWindow(parent), ui(std::make_unique<Ui::TfrmMenuSegnalati>())
{
    ui->setupUi(this);
    setUpList(Controls::resultPanel(*ui), {&ListSearch::menuArchive(), QStringLiteral("Riepilogo menu segnalati"),
                                           &g_lastFind, &TfrmTrovaMenu::menuLoad});
}

TfrmMenuSegnalati::~TfrmMenuSegnalati() = default;
