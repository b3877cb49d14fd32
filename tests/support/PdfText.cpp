/*
 * Checks PDF files for the tests: renders a report template into one, and reads files back from
 * their raw bytes (image sizes, drawing scale) or through the command-line tools pdftotext,
 * pdfinfo and pdftoppm (words with their boxes, lines, pages, title, page images). A tool run that
 * fails gives empty output, so those readers then return empty lists, zero, empty text or a null
 * image.
 */
#include "PdfText.h"

#include "core/ReportRenderer.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace PdfText {
namespace {

// Output counts only from a run that ends within a minute with exit code 0; otherwise the bytes
// are empty.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// "&amp;" goes last, so an escaped "&amp;lt;" becomes the text "&lt;" and not "<".
QString unescape(const QString& s)
{
    QString out = s;
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&apos;"), QLatin1String("'"));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

} // namespace

void render(const Report::Template& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageLayout(report.page);
    Report::Document(report).render(writer);
}

QList<QSize> imageSizes(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only image dictionaries whose /Width and /Height follow /Subtype /Image in that order,
    // outside compressed streams, are matched.
    static const QRegularExpression image(QStringLiteral("/Subtype\\s*/Image\\s*/Width\\s+(\\d+)\\s*/Height\\s+(\\d+)"));
    QList<QSize> sizes;
    const QString text = QString::fromLatin1(file.readAll());
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSize(m.captured(1).toInt(), m.captured(2).toInt()));
    }
    return sizes;
}

QString title(const QString& pdf)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf}));
    // pdfinfo prints one "Key: value" line per entry; the title is what follows "Title:" and its
    // spaces, empty when that line is missing.
    static const QRegularExpression line(QStringLiteral("^Title:[ ]+(.*)$"), QRegularExpression::MultilineOption);
    return line.match(info).captured(1);
}

QList<double> paintedResolutions(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A page's drawing opens with the matrix "s 0 0 -s x y cm" (y grows downwards in the
    // painter, upwards in the page); its streams are zlib-compressed.
    static const QRegularExpression pageMatrix(QStringLiteral("^([0-9.]+) 0 0 -([0-9.]+) [-0-9.]+ [-0-9.]+ cm$"),
                                               QRegularExpression::MultilineOption);
    QList<double> out;
    qsizetype pos = 0;
    while ((pos = bytes.indexOf("stream\n", pos)) >= 0) {
        const qsizetype start = pos + 7;
        const qsizetype end = bytes.indexOf("endstream", start);
        if (end < 0)
            break;
        pos = end + 9; // past "endstream", which ends in "stream" as well
        // The stream's dictionary is the text from the last " obj" before it up to the stream
        // keyword.
        const qsizetype object = bytes.lastIndexOf(" obj", start);
        const QByteArray dictionary = bytes.mid(object, start - object);
        // Streams that also carry DCTDecode hold JPEG data, not drawing commands.
        if (!dictionary.contains("/FlateDecode") || dictionary.contains("/DCTDecode"))
            continue;
        QByteArray packed(4, '\0'); // qUncompress wants the size first; it grows its buffer as needed
        packed += bytes.mid(start, end - start);
        const QByteArray content = qUncompress(packed);
        if (content.isEmpty())
            continue;
        const QRegularExpressionMatch m = pageMatrix.match(QString::fromLatin1(content.left(4096)));
        // The matrix must stand within the first 100 characters; a scale s of 0.24 gives 72 / 0.24
        // = 300 dots per inch.
        if (m.hasMatch() && m.capturedStart() < 100)
            out.append(72.0 / m.captured(1).toDouble());
    }
    return out;
}

// title also needs pdfinfo, which this does not look for.
bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QList<PdfWord> words(const QString& pdf)
{
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // One pattern finds page tags and words in document order; each page tag moves `page` up from
    // -1, so words land on the page whose tag came last, the first page being 0.
    static const QRegularExpression token(
        QStringLiteral("<page [^>]*>|<word xMin=\"([^\"]+)\" yMin=\"([^\"]+)\" xMax=\"([^\"]+)\" yMax=\"([^\"]+)\">([^<]*)</word>"));
    QList<PdfWord> out;
    int page = -1;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        out.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble(), unescape(m.captured(5))});
    }
    return out;
}

QList<PdfLine> lines(const QString& pdf)
{
    QList<PdfWord> ws = words(pdf);
    // Tops within half a point count as one row, so words a little off the baseline still sort
    // left to right.
    std::stable_sort(ws.begin(), ws.end(), [](const PdfWord& a, const PdfWord& b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (std::abs(a.y0 - b.y0) > 0.5)
            return a.y0 < b.y0;
        return a.x0 < b.x0;
    });
    QList<PdfLine> out;
    for (const PdfWord& w : ws) {
        // Same-row words join with a space, keeping the first word's left and top edges and
        // growing the right and bottom ones: "Pasta" at top 100.0 and "fresca" at 100.3 make
        // "Pasta fresca".
        if (!out.isEmpty() && out.last().page == w.page && std::abs(out.last().y0 - w.y0) <= 0.5) {
            PdfLine& l = out.last();
            l.text += QLatin1Char(' ') + w.text;
            l.x1 = std::max(l.x1, w.x1);
            l.y1 = std::max(l.y1, w.y1);
        } else {
            out.append({w.page, w.x0, w.y0, w.x1, w.y1, w.text});
        }
    }
    return out;
}

// The start of each page's first line, cut to the length of `like`'s entry for that page index;
// pages past the end of `like` give empty text, pages without words no entry.
QStringList pageStarts(const QString& pdf, const QStringList& like)
{
    QStringList starts;
    int page = -1;
    for (const PdfLine& l : lines(pdf)) {
        if (l.page == page)
            continue;
        page = l.page;
        starts << l.text.left(like.value(page).size());
    }
    return starts;
}

int pageCount(const QString& pdf)
{
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    return int(html.count(QLatin1String("<page ")));
}

QList<QSizeF> pageSizes(const QString& pdf)
{
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([^\"]+)\" height=\"([^\"]+)\">"));
    QList<QSizeF> out;
    for (auto it = pageTag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return out;
}

QImage page(const QString& pdf, int pageIndex, int dpi)
{
    QTemporaryDir dir;
    // pdftoppm numbers pages from 1 and, with -singlefile, writes prefix plus ".png" with no page
    // suffix; the file is read before the temporary folder goes.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString n = QString::number(pageIndex + 1);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), n,
                                     QStringLiteral("-l"), n, QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Pixels whose red, green and blue differ are counted, so white, grey and black add nothing; -1
// when a page image cannot be made.
int colouredPixels(const QString& pdf)
{
    int coloured = 0;
    const int pages = pageCount(pdf);
    for (int i = 0; i < pages; ++i) {
        const QImage image = page(pdf, i, 40);
        if (image.isNull())
            return -1;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x]))
                    ++coloured;
        }
    }
    return coloured;
}

} // namespace PdfText
