#pragma once
#include "ReportTemplate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The printed recipe card: one A4 portrait page with a title, twelve rows of a label and
// a value, and the print stamp at the foot; the layout with the photo puts the photo
// under the title and moves the rows down.
namespace RecipeCard {

constexpr int kRows = 12;

// The label printed in front of each row's value, rows 1 to 12.
const QStringList& labels();

// The layout without the photo (rows from 24 mm, 10 mm apart) or with it (rows from
// 104 mm, 9 mm apart, photo above them). The folder picture is left empty.
Report::Template makeTemplate(bool withPhoto);

// "Stampa eseguita in data " date " alle ore " time.
QString printStamp(const QDateTime& when);

// Sets the title, the twelve labels, the twelve values (trimmed; missing ones empty)
// and the print stamp.
void fill(Report::Template& report, const QStringList& values, const QDateTime& when);

} // namespace RecipeCard
