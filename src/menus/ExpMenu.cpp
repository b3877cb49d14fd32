#include "ExpMenu.h"
#include "ui_TfrmExpMenu.h"

#include "core/TextRules.h"

TfrmExpMenu* frmExpMenu = nullptr;

TfrmExpMenu::TfrmExpMenu(QWidget* parent) : ExportWindow(parent), ui(std::make_unique<Ui::TfrmExpMenu>())
{
    ui->setupUi(this);
    setUpExport(Controls::of(*ui), {&Spreadsheet::menuSheet(),
                                    QStringLiteral("Esportazione archivio menu in Microsoft Excel."), helpText()});
}

TfrmExpMenu::~TfrmExpMenu() = default;

QString TfrmExpMenu::helpText()
{
    return TextRules::joinParagraphs({
        QStringLiteral("Il pulsante Esporta archivio consente di esportare i dati di tutti i menu in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che appare."),
        QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    });
}
