#pragma once
#include "core/ReportTemplate.h"

class QWidget;

// Printing and previewing a filled report template from a window's handler. A printer or
// report that fails never ends the program: the user is told in an error box with OK only
// and the window stays as it is.
namespace ReportPrinting {

// Print dialog, then the report to the chosen printer. False when printing failed (the
// error box has been shown); true also when the user cancelled the dialog.
bool print(QWidget* parent, const Report::Template& report);

// The print preview window; the same for failures.
bool preview(QWidget* parent, const Report::Template& report);

} // namespace ReportPrinting
