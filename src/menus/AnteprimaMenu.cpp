/*
 * Sets up the preview window from its form, gives the shared menu-sheet base its background,
 * separator, cancel and print controls, and sends the sheet to the print preview.
 */
#include "AnteprimaMenu.h"
#include "ui_TfrmAnteprimaMenu.h"

#include "ui/ReportPrinting.h"

TfrmAnteprimaMenu* frmAnteprimaMenu = nullptr;

TfrmAnteprimaMenu::TfrmAnteprimaMenu(QWidget* parent)
    : MenuSheetWindow(parent), ui(std::make_unique<Ui::TfrmAnteprimaMenu>())
{
    ui->setupUi(this);
    setUp(ui->shpSfondo, ui->shpSepara, ui->btnAnnulla, ui->btnStampa);
}

TfrmAnteprimaMenu::~TfrmAnteprimaMenu() = default;

bool TfrmAnteprimaMenu::output(const Report::Template& sheet)
{
    return ReportPrinting::preview(this, sheet);
}
