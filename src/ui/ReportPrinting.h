#pragma once
#include "core/ReportTemplate.h"

class QWidget;

// Printing and previewing a filled report template from a window's handler. A printer or
// report that fails never ends the program: the user is told in an error box with OK only
// and the window stays as it is.
namespace ReportPrinting {

// A PDF print is made first in a temporary file of the system's temporary folder, named
// with this prefix and six more characters; start-up removes the old ones a copy that
// stopped while it printed left behind.
inline constexpr char kTemporaryPrefix[] = "saporello-stampa-";

// Print dialog, then the report to the chosen printer. False when printing failed (the
// error box has been shown); true also when the user cancelled the dialog.
bool print(QWidget* parent, const Report::Template& report);

// The print preview window; the same for failures.
bool preview(QWidget* parent, const Report::Template& report);

} // namespace ReportPrinting
