/*
 * Builds the flagged recipes list over the recipe archive. The result panel controls, the summary
 * title, this file's own last-find text and the search window's recipe load all go to the shared
 * list setup.
 */
#include "RicetteSegnalate.h"
#include "ui_TfrmRicetteSegnalate.h"

#include "recipes/TrovaRicette.h"

TfrmRicetteSegnalate* frmRicetteSegnalate = nullptr;

namespace {
// This window's own last find, kept apart from the search window's.
ListSearch::LastFindText g_lastFind;
}

TfrmRicetteSegnalate::TfrmRicetteSegnalate(QWidget* parent)
    : ListWindow(parent), ui(std::make_unique<Ui::TfrmRicetteSegnalate>())
{
    ui->setupUi(this);
    Controls c = Controls::resultPanel(*ui);
    // Whatever the flag of the record that matches, it is loaded.
    setUpList(c, {&ListSearch::recipeArchive(), QStringLiteral("Riepilogo ricette segnalate"), &g_lastFind,
                  &TfrmTrovaRicette::recipeLoad});
}

TfrmRicetteSegnalate::~TfrmRicetteSegnalate() = default;
