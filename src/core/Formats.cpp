/*
 * Sets the process locale and formats dates and times with the system's date separator.
 */
#include "Formats.h"

#include <QLocale>

namespace Formats {

void applyProcessSettings()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

QChar dateSeparatorOf(const QString& format)
{
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    return QLatin1Char('/');
}

QChar dateSeparator()
{
    // The system locale, not the default that applyProcessSettings sets, so the separator follows
    // the user's settings: "dd.MM.yy" gives '.'.
    return dateSeparatorOf(QLocale::system().dateFormat(QLocale::ShortFormat));
}

QString shortDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd%1MM%1yyyy").arg(dateSeparator()));
}

QString longTime(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace Formats
