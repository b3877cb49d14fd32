// Makes the guide "Guida.pdf" of the installation from the program's own help texts:
// a title page, then the general help text.
#include "core/HelpTexts.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

// Builds the guide PDF from one HTML string: a centred title page, a page break, a heading, then
// one justified paragraph per general help text. QTextDocument lays the string out and prints it
// into a QPdfWriter set to A4 portrait with 20 mm margins at 300 dpi. A wrong argument count exits
// with 2; otherwise it returns 0.
int main(int argc, char* argv[])
{
    // Created before anything else because QTextDocument fonts and painting need a GUI application
    // object.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_guide OUTPUT.pdf\n");
        return 2;
    }
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setTitle(QStringLiteral("Saporello 3.0 - Guida all'utilizzo del software"));
    writer.setCreator(QStringLiteral("Saporello 3.0"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);

    QString html = QStringLiteral(
        "<div style='text-align:center'>"
        "<p style='font-size:40pt; font-weight:bold; color:#C8372D; margin-top:250px'>Saporello 3.0</p>"
        "<p style='font-size:20pt; color:#22344F'>Guida all'utilizzo del software</p>"
        "<p style='font-size:12pt; color:#555555; margin-top:60px'>Archivio ricette e stampa menu</p>"
        "</div>"
        "<div style='page-break-before:always'></div>"
        "<h1 style='font-size:18pt; color:#DC143C'>Uno sguardo a Saporello 3.0.</h1>");
    for (const QString& p : HelpTexts::generalParagraphs())
        html += QStringLiteral("<p style='font-size:11pt; text-align:justify'>%1</p>").arg(p.toHtmlEscaped());

    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 11));
    doc.setHtml(html);
    // The empty div's page-break-before starts the help text on a page of its own after the title
    // page.
    doc.print(&writer);
    return 0;
}
