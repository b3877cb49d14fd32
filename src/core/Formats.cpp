#include "Formats.h"

#include <QLocale>

namespace Formats {

void applyProcessSettings()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

QString shortDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace Formats
