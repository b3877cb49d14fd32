/*
 * Builds the menu export window on the menu sheet. It passes the form's controls, a title line and
 * the help text to the shared export base.
 */
#include "ExpMenu.h"
#include "ui_TfrmExpMenu.h"

TfrmExpMenu* frmExpMenu = nullptr;

TfrmExpMenu::TfrmExpMenu(QWidget* parent)
    : ExportWindow(parent, Spreadsheet::menuSheet()), ui(std::make_unique<Ui::TfrmExpMenu>())
{
    ui->setupUi(this);
    setUpExport(Controls::of(*ui), {QStringLiteral("Esportazione archivio menu in Microsoft Excel."), helpText()});
}

TfrmExpMenu::~TfrmExpMenu() = default;

// The shared export help is built around this menu-specific paragraph.
QString TfrmExpMenu::helpText()
{
    return ExportWindow::helpText(
        QStringLiteral("Il pulsante Esporta archivio consente di esportare i dati di tutti i menu in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."));
}
