#include "RicetteSegnalate.h"
#include "ui_TfrmRicetteSegnalate.h"

#include "recipes/TrovaRicette.h"

TfrmRicetteSegnalate* frmRicetteSegnalate = nullptr;

namespace {
ListSearch::LastFindText g_lastFind;
}

TfrmRicetteSegnalate::TfrmRicetteSegnalate(QWidget* parent)
    : ListWindow(parent), ui(std::make_unique<Ui::TfrmRicetteSegnalate>())
{
    ui->setupUi(this);
    Controls c;
    c.panContainer = ui->panContainer;
    c.txtTrova = ui->txtTrova;
    c.btnTrova = ui->btnTrova;
    c.lstRecords = ui->lstRecords;
    c.btnChiudi = ui->btnChiudi;
    c.btnStampa = ui->btnStampa;
    // Whatever the flag of the record that matches, it is loaded.
    setUpList(c, {&ListSearch::recipeArchive(), QStringLiteral("Riepilogo ricette segnalate"), &g_lastFind,
                  &TfrmTrovaRicette::recipeLoad});
}

TfrmRicetteSegnalate::~TfrmRicetteSegnalate() = default;
