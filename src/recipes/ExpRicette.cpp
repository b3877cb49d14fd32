/*
 * Exports the recipe archive. It hands ExportWindow the recipe sheet layout, its own form's
 * controls, a title and a help text. That help text wraps one recipe paragraph in the shared help
 * text.
 */
#include "ExpRicette.h"
#include "ui_TfrmExpRicette.h"

TfrmExpRicette* frmExpRicette = nullptr;

TfrmExpRicette::TfrmExpRicette(QWidget* parent)
    : ExportWindow(parent, Spreadsheet::recipeSheet()), ui(std::make_unique<Ui::TfrmExpRicette>())
{
    ui->setupUi(this);
    setUpExport(Controls::of(*ui), {QStringLiteral("Esportazione archivio ricette in Microsoft Excel."), helpText()});
}

TfrmExpRicette::~TfrmExpRicette() = default;

QString TfrmExpRicette::helpText()
{
    return ExportWindow::helpText(
        QStringLiteral("Il pulsante Esporta archivio consente di esportare l'archivio delle ricette in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."));
}
