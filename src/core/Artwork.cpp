/*
 * Loads named SVG artwork from the Qt resources under :/art and stops the process through qFatal
 * when one is absent.
 */
#include "Artwork.h"

#include <QFile>

namespace Artwork {

QByteArray svg(const QString& name)
{
    QFile file(QStringLiteral(":/art/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The artwork %s is missing from the program", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace Artwork
