#pragma once
#include "core/ReportTemplate.h"

#include <functional>

class Printable;
class QPrintDialog;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;
namespace Seams { class Printing; }

// Printing and previewing a filled report template from a window's handler. A printer or
// report that fails never ends the program: the user is told in an error box with OK only
// and the window stays as it is. Below those, the printing they reach through the seam
// when no test has put a fake in its place.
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

// The real printing behind the seam (Seams::printing): Qt's print dialog, preview window
// and printers.
Seams::Printing& printerPrinting();

// Sends the document to a printer the print dialog has set up: on the document's own
// paper orientation (the dialogs offer the other one), in full-page mode so that the
// document keeps its own margins whatever the printer's hardware margins, with the
// dialog's page range and page order and as many copies as the printer does not make
// itself. Throws std::exception when the printer refuses or rendering fails.
// A PDF file carries every choice of the dialog that a PDF can carry (colour mode, page,
// resolution, title as well); it is printed into a temporary file first, checked whole and
// only then put in the place of the chosen file, so that a print that fails (a full disk)
// leaves an earlier file as it was and no new file at all.
void printOn(QPrinter& printer, const Printable& document);

// The print dialog offers only the pages the document has.
void offerDocumentPages(QPrintDialog& dialog, const Printable& document);

// A preview window keeps only the controls that act on a document of its own fixed page:
// the orientation buttons and the page setup are left out, and its print command runs
// `print` in place of the preview's own.
void keepActingControls(QPrintPreviewDialog& dialog, const std::function<void()>& print);

} // namespace ReportPrinting
