#include "Startup.h"

#include "shell/Avvio.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Startup {

void loadTranslations(QApplication& app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_it", "qtmultimedia_it"}) {
        auto* t = new QTranslator(&app);
        if (t->load(QLatin1String(name), dir))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

void createWindows()
{
    // The creation order is the program's; each window's creation handler runs at once.
    frmAvvio = new TfrmAvvio;
}

int run(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Saporello"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));
    // Only the program's own three exits end it; hiding a window never does.
    QApplication::setQuitOnLastWindowClosed(false);
    loadTranslations(app);
    createWindows();
    frmAvvio->showMaximized();
    return app.exec();
}

} // namespace Startup
