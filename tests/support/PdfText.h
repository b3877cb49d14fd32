#pragma once
// Renders a report into a PDF, and reads a rendered PDF back with the poppler tools
// (pdftotext, pdftoppm), when present.
#include "core/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

struct PdfWord {
    int page; // 0-based
    double x0, y0, x1, y1; // points from the page's top left corner
    QString text;
};

// One text line: the words that share a top edge, left to right.
struct PdfLine {
    int page;
    double x0, y0, x1, y1;
    QString text; // words joined by one blank
};

namespace PdfText {

// The report rendered at 300 dpi on its own page layout into a PDF at `path`.
void render(const Report::Template& report, const QString& path);

// Whether pdftotext and pdftoppm can be run; tests QSKIP without them.
bool available();

QList<PdfWord> words(const QString& pdf);
QList<PdfLine> lines(const QString& pdf);
int pageCount(const QString& pdf);
// The first line of each page, in page order, each cut to the length of the same page's
// entry of `like` (the words a test expects it to begin with).
QStringList pageStarts(const QString& pdf, const QStringList& like);
// The size of each page in points, in page order.
QList<QSizeF> pageSizes(const QString& pdf);

// The document's title as a PDF reader shows it (pdfinfo); empty when it has none.
QString title(const QString& pdf);

// The resolution each page was painted at, in the order of the file: the scale from the
// painter's units to points that opens the page's drawing.
QList<double> paintedResolutions(const QString& pdf);

// The pixel size of each picture the PDF holds, in the order of the file.
QList<QSize> imageSizes(const QString& pdf);

// One page as a picture (0-based page) at the given resolution.
QImage page(const QString& pdf, int pageIndex, int dpi);

// How many pixels of all pages, seen at a low resolution, are not a grey (R = G = B);
// -1 when a page cannot be seen.
int colouredPixels(const QString& pdf);

constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace PdfText
