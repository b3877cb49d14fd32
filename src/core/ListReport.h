#pragma once
#include "ReportTemplate.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The list report of the list windows: a title, the list lines in one memo that breaks
// across pages, and the date of printing after the last line.
namespace ListReport {

// Distance between two printed list lines, in report units.
constexpr qreal kLinePitchUnits = 12.822;

// A4 landscape, 10 mm margins; the title band, the master band holding the lines and its
// footer, each printed once.
Report::Template makeTemplate();

// Puts the title, the lines (in list order) and the date into the template, and fits the
// heights of the lines' memo and of its band to the number of lines.
void fill(Report::Template& report, const QString& title, const QStringList& lines, const QDate& date);

} // namespace ListReport
