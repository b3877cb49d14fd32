#pragma once
#include <QDate>
#include <QString>

// The process-wide date and number formats: short dates as "dd/mm/yyyy" and the decimal
// comma, set when the first window that formats dates or numbers is created.
namespace Formats {
void applyProcessSettings();
QString shortDate(const QDate& date);
} // namespace Formats
