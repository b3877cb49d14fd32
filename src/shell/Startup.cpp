#include "Startup.h"

#include "shell/App.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Info.h"
#include "shell/Password.h"
#include "shell/Splash.h"
#include "recipes/AllegaCartella.h"
#include "recipes/CreaRTF.h"
#include "recipes/ExpRicette.h"
#include "recipes/Ricette.h"
#include "recipes/RicetteSegnalate.h"
#include "recipes/StampaRicette.h"
#include "recipes/TrovaRicette.h"
#include "recipes/WebCam.h"
#include "recipes/Zoom.h"
#include "menus/AnteprimaMenu.h"
#include "menus/ExpMenu.h"
#include "menus/Menu.h"
#include "menus/MenuSegnalati.h"
#include "menus/StampaMenu.h"
#include "menus/TrovaMenu.h"
#include "core/SafeFile.h"
#include "ui/Guida.h"
#include "ui/ReportPrinting.h"
#include "ui/Seams.h"
#include "ui/SwitchedWindows.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>

namespace Startup {

void loadTranslations(QApplication& app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Ours comes last: a translator installed later is asked first, and ours only fills the
    // texts Qt's catalogue lacks.
    for (const QString& name : {QStringLiteral("qtbase_it"), QStringLiteral("qtmultimedia_it"),
                                QStringLiteral(":/i18n/saporello_it")}) {
        auto* t = new QTranslator(&app);
        if (t->load(name, dir))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

void surviveFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void removeStaleTemporaries()
{
    SafeFile::removeStaleTemporaries(Seams::programFolder());
    // The PDF prints' temporaries: in a folder every user shares, only this user's own.
    SafeFile::removeStaleTemporaries(QDir::tempPath(), ReportPrinting::kTemporaryPrefix,
                                     SafeFile::Owners::ThisUser);
}

void createWindows()
{
    // The creation order is the program's; each window's creation handler runs at once.
    // The start-up instances of the child windows are never shown: openers make their own.
    frmPassword = new TfrmPassword;
    frmAvvio = new TfrmAvvio;
    frmCambiaPassword = new TfrmCambiaPassword;
    frmGuida = new TfrmGuida;
    frmInfo = new TfrmInfo;
    frmSplash = new TfrmSplash;
    frmRicette = new TfrmRicette;
    frmWebCam = new TfrmWebCam;
    frmZoom = new TfrmZoom;
    frmAllegaCartella = new TfrmAllegaCartella;
    frmExpRicette = new TfrmExpRicette;
    frmStampaRicette = new TfrmStampaRicette;
    frmCreaRTF = new TfrmCreaRTF;
    frmRicetteSegnalate = new TfrmRicetteSegnalate;
    frmTrovaRicette = new TfrmTrovaRicette;
    frmMenu = new TfrmMenu;
    frmMenuSegnalati = new TfrmMenuSegnalati;
    frmTrovaMenu = new TfrmTrovaMenu;
    frmExpMenu = new TfrmExpMenu;
    frmAnteprimaMenu = new TfrmAnteprimaMenu;
    frmStampaMenu = new TfrmStampaMenu;
}

int run(QApplication& app)
{
    surviveFileSizeLimit();
    QApplication::setApplicationName(QStringLiteral("Saporello"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));
    // Only the program's own three exits end it; hiding a window never does.
    QApplication::setQuitOnLastWindowClosed(false);
    loadTranslations(app);
    removeStaleTemporaries();
    WaitCursor::showWhileArchivesAreHeld();
    QObject::connect(App::instance(), &App::terminated, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    createWindows();
    // The login window is the main window and the only one visible at start; it centres
    // itself on the screen when it is made.
    SwitchedWindows::handOver(nullptr, frmPassword);
    return app.exec();
}

} // namespace Startup
