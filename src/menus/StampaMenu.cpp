/*
 * Prints the menu sheet. It builds its own form, passes that form's widgets to the shared setUp
 * and sends the filled sheet to the print dialog.
 */
#include "StampaMenu.h"
#include "ui_TfrmStampaMenu.h"

#include "ui/ReportPrinting.h"

TfrmStampaMenu* frmStampaMenu = nullptr;

TfrmStampaMenu::TfrmStampaMenu(QWidget* parent) : MenuSheetWindow(parent), ui(std::make_unique<Ui::TfrmStampaMenu>())
{
    ui->setupUi(this);
    setUp(ui->shpSfondo, ui->shpSepara, ui->btnAnnulla, ui->btnStampa);
}

TfrmStampaMenu::~TfrmStampaMenu() = default;

bool TfrmStampaMenu::output(const Report::Template& sheet)
{
    return ReportPrinting::print(this, sheet);
}
