#include "OpenURL.h"

#include "ui/Seams.h"

QUrl TMisc::urlFor(const QString& target)
{
    QString t = target;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        t = t.mid(1, t.size() - 2);

    const QString lower = t.left(8).toLower();
    if (lower.startsWith(QLatin1String("mailto:")))
        return QUrl(t, QUrl::TolerantMode); // blanks and the like are percent-encoded
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return QUrl(t, QUrl::TolerantMode);
    if (lower.startsWith(QLatin1String("www.")))
        return QUrl(QStringLiteral("https://") + t, QUrl::TolerantMode);
    return QUrl::fromLocalFile(t);
}

void TMisc::Open(const QString& target)
{
    Seams::opener().open(urlFor(target));
}
