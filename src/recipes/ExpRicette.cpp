#include "ExpRicette.h"
#include "ui_TfrmExpRicette.h"

#include "core/TextRules.h"

TfrmExpRicette* frmExpRicette = nullptr;

TfrmExpRicette::TfrmExpRicette(QWidget* parent) : ExportWindow(parent), ui(std::make_unique<Ui::TfrmExpRicette>())
{
    ui->setupUi(this);
    setUpExport(Controls::of(*ui), {&Spreadsheet::recipeSheet(),
                                    QStringLiteral("Esportazione archivio ricette in Microsoft Excel."), helpText()});
}

TfrmExpRicette::~TfrmExpRicette() = default;

QString TfrmExpRicette::helpText()
{
    return TextRules::joinParagraphs({
        QStringLiteral("Il pulsante Esporta archivio consente di esportare l'archivio delle ricette in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che appare."),
        QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    });
}
