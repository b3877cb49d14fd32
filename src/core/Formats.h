#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>

// The process-wide date and number formats: short dates as "dd/mm/yyyy" and the decimal
// comma, set when the first window that formats dates or numbers is created.
namespace Formats {
void applyProcessSettings();

// The date separator of a date format: its first character that is not a letter, a blank
// or a quote; "/" when it has none (the C locale's "d MMM yyyy").
QChar dateSeparatorOf(const QString& format);
// The system's date separator, from its short date format.
QChar dateSeparator();

// Two-digit day, two-digit month, four-digit year, joined by the system's date separator.
QString shortDate(const QDate& date);
// Hours (00 to 23), minutes and seconds, two digits each, joined by colons.
QString longTime(const QTime& time);
} // namespace Formats
