// The report renderer and the list report, read back from the PDF it writes.
#include "core/ListReport.h"
#include "core/Printable.h"
#include "core/ReportRenderer.h"
#include "support/PdfText.h"
#include "ui/ReportPrinting.h"

#include <QPageRanges>
#include <QPdfWriter>
#include <QPrinter>
#include <QtTest>

#include <cmath>
#include <stdexcept>

namespace {

using Report::fromUnits;
using Report::toUnits;

constexpr double kPointsPerUnit = 0.75; // 1/96 inch in points
// A fixed date passed to ListReport::fill, so the date memo's text can be compared with one exact
// string.
const QDate kDate(2026, 3, 5);

// Builds n list lines so a test can find any line by its first eight characters. For n = 3 the
// first line reads "Riga 001", 32 blanks, then "  Portata: Primo". For n = 0 the list is empty.
QStringList numberedLines(int n)
{
    QStringList lines;
    // arg with width 3, base 10 and fill '0' pads 7 to "007" and leaves 106 as it is. The
    // eight-character prefix therefore stays unique only up to 999 lines.
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("Riga %1").arg(i, 3, 10, QLatin1Char('0'))
                     + QString(32, QLatin1Char(' ')) + QStringLiteral("  Portata: Primo");
    return lines;
}

// One page of objects on A4 portrait with 10 mm margins.
Report::Template sampleTemplate()
{
    Report::Template t;
    t.name = QStringLiteral("Prova");
    t.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    // Sets up the shared defaults: name, geometry in millimetres of the printable area, text, and
    // an Arial font at the given point size. Each memo below then changes wrapping, fill,
    // alignment or tags on its own copy.
    auto memo = [](const QString& name, QRectF geometry, const QString& text, qreal points) {
        Report::Memo m;
        m.name = name;
        m.geometry = geometry;
        m.text = text;
        m.font = {QStringLiteral("Arial"), points};
        return m;
    };
    // Forty W's at 14 pt run far past the 30 mm width. The object ends at x 50, so the "cut" probe
    // at x 52 must find paper if text is clipped to its object.
    Report::Memo cut = memo("cut", {20, 20, 30, 10}, QString(40, QLatin1Char('W')), 14);
    // Wrapped inside 40 mm, the words take several lines, and the object's bottom is at y 52. The
    // probe at y 54 checks that the text is cut there. objectTexts checks that "lievito" falls
    // below "farina" and that "zucchero" ends before x 60.
    Report::Memo wrap = memo("wrap", {20, 40, 40, 12}, QStringLiteral("farina uova burro zucchero latte lievito "
                                                                      "sale vaniglia limone panna cacao miele"), 12);
    wrap.wordWrap = true;
    // An empty memo whose only paint is its fill. It is probed at its middle, (115, 25), for the
    // orange colour, both here and in printerMargins.
    Report::Memo fill = memo("fill", {100, 20, 30, 10}, QString(), 10);
    fill.fill = QColor(0xFF, 0x8C, 0x00);
    // The right edge is at 100 + 60 = 160 mm, where objectTexts expects "Destra" to end. At 10 pt
    // this word is also the reference height for the font-size ratio.
    Report::Memo right = memo("right", {100, 40, 60, 8}, QStringLiteral("Destra"), 10);
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    // The memo spans x 100 to 160 and y 50 to 58, so its word is expected centred at (130, 54).
    Report::Memo centre = memo("centre", {100, 50, 60, 8}, QStringLiteral("Centro"), 10);
    centre.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    // At 20 pt against the 10 pt "Destra", the rendered word heights should stand in a ratio near
    // 2.
    Report::Memo big = memo("big", {100, 60, 80, 12}, QStringLiteral("Grande"), 20);
    // Only this memo reads tags, so its markup should vanish from the printed words. The untagged
    // memo below must print "<b>Sugo</b>" literally.
    Report::Memo tagged = memo("tagged", {20, 60, 70, 8}, QStringLiteral("<b>Pasta</b> <i>fresca</i>"), 10);
    tagged.tags = true;
    Report::Memo untagged = memo("untagged", {20, 70, 70, 8}, QStringLiteral("<b>Sugo</b>"), 10);

    // A 2:1 red image placed in two 40 mm squares, so scaled to fit it is 40 × 20 mm. The picture
    // built with true is expected centred, covering y 90 to 110: the probe at 100 is red, at 85
    // paper. The one built with false is expected at the top, covering y 80 to 100: the probe at
    // 85 is red, at 115 paper.
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    Report::Picture centred{QStringLiteral("centred"), {20, 80, 40, 40}, red, true};
    Report::Picture topLeft{QStringLiteral("topLeft"), {80, 80, 40, 40}, red, false};
    // A horizontal line at y 130 from x 20 to 100, probed at x 60 for ink.
    Report::Line rule{QStringLiteral("rule"), QLineF(20, 130, 100, 130)};
    t.pageObjects = {cut, wrap, fill, right, centre, big, tagged, untagged, centred, topLeft, rule};
    return t;
}

struct PageCount {
    int lines = 0;
    bool title = false;
};

// A page with the given lines in Courier at the list report's pitch, as the list report
// prints them: one memo of a band that splits between its lines, or, as the reference, one
// memo of one line each, each laid out on its own.
Report::Template linesTemplate(const QStringList& lines, bool split, Qt::Alignment alignment = Qt::AlignLeft,
                               bool tags = false)
{
    Report::Template t;
    t.name = QStringLiteral("Righe");
    t.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    // The list report's pitch, converted from units. Both variants stack their lines at this step,
    // so their words can be compared position by position.
    const qreal pitch = fromUnits(ListReport::kLinePitchUnits);
    Report::Memo memo;
    memo.name = QStringLiteral("righe");
    memo.font = {QStringLiteral("Courier New"), 8};
    // A 2-unit inner gap on the left and right. listReportPdf likewise expects a list line to
    // start 3 mm plus this gap from the margin.
    memo.gap = QMarginsF(fromUnits(2), 0, fromUnits(2), 0);
    memo.alignment = alignment | Qt::AlignTop;
    memo.tags = tags;
    // Split variant: one memo holding all the lines joined by newlines, drawn at linePitch. It
    // sits in a MasterData band whose height is the memo's 5 mm top plus lines × pitch. This
    // branch returns before any page object is added.
    if (split) {
        memo.text = lines.join(QLatin1Char('\n'));
        memo.linePitch = pitch;
        memo.geometry = QRectF(3, 5, 200, lines.size() * pitch);
        t.bands.append({QStringLiteral("MasterData"), 5 + lines.size() * pitch, true, {memo}});
        return t;
    }
    // Reference variant: one memo per line on the page itself, the i-th with its top at 5 + i ×
    // pitch. Each line is thus laid out on its own in a slot of the same height.
    for (int i = 0; i < lines.size(); ++i) {
        memo.text = lines.at(i);
        memo.geometry = QRectF(3, 5 + i * pitch, 200, pitch);
        t.pageObjects.append(memo);
    }
    return t;
}

// How many pixels of two pages of the same size differ by more than half the way from
// paper to ink, and how many are ink on either.
QPair<int, int> inkDifference(const QImage& a, const QImage& b)
{
    // b must be at least as large as a. A pixel counts as ink when its grey is below 128 on either
    // image, and as differing when the two greys are more than 128 apart. For example, 20 against
    // 200 counts as both, while 100 against 200 counts only as ink.
    int differing = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
            ink += ga < 128 || gb < 128;
            differing += std::abs(ga - gb) > 128;
        }
    return {differing, ink};
}

} // namespace

// Each private slot is a Qt Test case. The sample PDF and its rasterised page are made once in
// initTestCase and shared by objects, objectTexts and printerMargins.
class TestReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listReportHeights_data();
    void listReportHeights();
    void listReportPages_data();
    void listReportPages();
    void listReportPdf();
    void listReportPageBreakPdf();
    void objects_data();
    void objects();
    void objectTexts();
    void failures();
    void printedPages_data();
    void printedPages();
    void wholePdf_data();
    void wholePdf();
    void greyArtwork_data();
    void greyArtwork();
    void printerPages_data();
    void printerPages();
    void printerMargins();
    void linesAsLaidOut_data();
    void linesAsLaidOut();
    void photoPrintSize_data();
    void photoPrintSize();
    void photoSmoothlyScaled();

private:
    // Holds every PDF the tests write and is removed with the test object. Fixed names such as
    // split.pdf and arte.pdf are overwritten by each later row.
    QTemporaryDir m_dir;
    // Stays empty when the PDF tools are missing. Every test that reads it checks
    // PdfText::available first and skips.
    QString m_samplePdf;
    // The sample page rasterised with 100 as the resolution argument. objects converts millimetres
    // to pixels with 100 / 25.4 to match.
    QImage m_samplePage;
};

void TestReport::initTestCase()
{
    // Without the PDF tools nothing is rendered here. The tests needing them skip themselves,
    // while the layout-only tests (heights, pages, failures, printedPages, wholePdf's input checks
    // aside) still run.
    if (!PdfText::available())
        return;
    m_samplePdf = m_dir.filePath(QStringLiteral("sample.pdf"));
    PdfText::render(sampleTemplate(), m_samplePdf);
    m_samplePage = PdfText::page(m_samplePdf, 0, 100);
}

void TestReport::listReportHeights_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("memoUnits");
    QTest::addColumn<double>("bandUnits");
    // With no lines the summary memo has zero height and the band keeps only its 10 units. With
    // three lines the memo is 3 × 12.822 = 38.466 units and the band 38.466 + 10.
    QTest::newRow("empty list") << 0 << 0.0 << 10.0;
    QTest::newRow("three lines") << 3 << 38.466 << 48.466;
}

void TestReport::listReportHeights()
{
    QFETCH(int, lines);
    QFETCH(double, memoUnits);
    QFETCH(double, bandUnits);
    Report::Template t = ListReport::makeTemplate();
    ListReport::fill(t, QStringLiteral("Riepilogo ricette segnalate"), numberedLines(lines), kDate);
    // Heights are stored in template geometry and converted back with toUnits. They are compared
    // within 1e-6 rather than exactly, to absorb the round trip.
    QVERIFY(std::abs(toUnits(t.memo("txtRiepilogo").geometry.height()) - memoUnits) < 1e-6);
    QVERIFY(std::abs(toUnits(t.band("MasterData").height) - bandUnits) < 1e-6);
    QCOMPARE(t.memo("txtTitolo").text, QStringLiteral("Riepilogo ricette segnalate"));
    // The date memo must carry the fixed date, day first with two-digit day and month.
    QCOMPARE(t.memo("txtPagina").text, QStringLiteral("Stampa eseguita in data 05/03/2026"));
}

// A landscape page holds 190 mm of bands: under the title 53 lines fit, on a page of their
// own 56. The date line goes 10 units below the last line when the page still holds it,
// else alone to the top of a new page.
void TestReport::listReportPages_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("perPage");
    QTest::addColumn<int>("footerPage");
    QTest::addColumn<double>("footerTopUnits"); // of the date memo on its page

    // Distances in units that build the expected top of the date memo. For 3 lines this is
    // 30.23624 + 3 × 12.822 + 10 + 7.55906 = 86.2613. On a page where the date stands alone, only
    // dateTop remains.
    const double title = 30.23624, gap = 10, dateTop = 7.55906, pitch = 12.822;
    QTest::newRow("empty") << 0 << QList<int>{0} << 0 << title + gap + dateTop;
    QTest::newRow("3 lines") << 3 << QList<int>{3} << 0 << title + 3 * pitch + gap + dateTop;
    QTest::newRow("50: the date still fits") << 50 << QList<int>{50} << 0 << title + 50 * pitch + gap + dateTop;
    QTest::newRow("51: the date alone on page 2") << 51 << QList<int>{51, 0} << 1 << dateTop;
    QTest::newRow("53: first page full") << 53 << QList<int>{53, 0} << 1 << dateTop;
    // 54 lines overflow the 53 that fit under the title by one. The next page has that line at its
    // top, so the date memo is at 12.822 + 10 + 7.55906 = 30.38106 units.
    QTest::newRow("54: one line on page 2") << 54 << QList<int>{53, 1} << 1 << pitch + gap + dateTop;
    QTest::newRow("105") << 105 << QList<int>{53, 52} << 1 << 52 * pitch + gap + dateTop;
    QTest::newRow("106") << 106 << QList<int>{53, 53, 0} << 2 << dateTop;
    // 109 = 53 + 56, so the second page is full at the 56 lines a page without a title holds. The
    // date therefore moves to a third page.
    QTest::newRow("109: second page full") << 109 << QList<int>{53, 56, 0} << 2 << dateTop;
}

void TestReport::listReportPages()
{
    QFETCH(int, lines);
    QFETCH(QList<int>, perPage);
    QFETCH(int, footerPage);
    QFETCH(double, footerTopUnits);

    Report::Template t = ListReport::makeTemplate();
    ListReport::fill(t, QStringLiteral("Riepilogo"), numberedLines(lines), kDate);
    // prepare lays the filled template out into pages. Each object must be a memo, and the summary
    // memos are counted per page in page order.
    const QList<Report::PreparedPage> pages = Report::prepare(t);

    QList<int> counted;
    // next follows the expected line number across pages. A line lost, repeated or reordered at a
    // page break therefore fails the text comparison.
    int titles = 0, footers = 0, next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        int n = 0;
        for (const Report::Object& o : pages.at(p).objects) {
            const auto* m = std::get_if<Report::Memo>(&o);
            QVERIFY(m);
            if (m->name == QLatin1String("txtRiepilogo")) {
                QCOMPARE(m->text.left(8), QStringLiteral("Riga %1").arg(next++, 3, 10, QLatin1Char('0')));
                // No list line may reach below 190 mm, the depth of bands a landscape page holds.
                QVERIFY(m->geometry.bottom() <= 190 + 1e-6);
                ++n;
            } else if (m->name == QLatin1String("txtTitolo")) {
                QCOMPARE(p, 0);
                ++titles;
            } else if (m->name == QLatin1String("txtPagina")) {
                QCOMPARE(p, footerPage);
                // The date memo's top is compared in units within 1e-3. The failure message prints
                // the actual value.
                QVERIFY2(std::abs(toUnits(m->geometry.top()) - footerTopUnits) < 1e-3,
                         qPrintable(QString::number(toUnits(m->geometry.top()))));
                ++footers;
            }
        }
        counted << n;
    }
    // One count per prepared page, so a page holding only the date shows up as a 0 that the row
    // must expect.
    QCOMPARE(counted, perPage);
    QCOMPARE(titles, 1);
    QCOMPARE(footers, 1);
}

void TestReport::listReportPdf()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    Report::Template t = ListReport::makeTemplate();
    // The second line ends in a blank. Comparing with simplified() drops that blank and reduces
    // each run of blanks to one space.
    const QStringList lines = {
        QStringLiteral("Arrosto di vitello                        Portata: Secondo          Prezzo: € 14"),
        QStringLiteral("Brodo di carne                            Portata: Primo            Prezzo: € "),
        QStringLiteral("Crostata di frutta                        Portata: Dolce            Prezzo: € 4,50"),
    };
    ListReport::fill(t, QStringLiteral("Riepilogo ricette in archivio"), lines, kDate);
    const QString pdf = m_dir.filePath(QStringLiteral("list.pdf"));
    PdfText::render(t, pdf);

    QCOMPARE(PdfText::pageCount(pdf), 1);
    const QList<PdfLine> printed = PdfText::lines(pdf);
    // Title, three list lines and the date make five text lines on the single page.
    QCOMPARE(printed.size(), 5);
    const double mm = PdfText::kPointsPerMm;

    // The title, centred on the landscape page in its band.
    QCOMPARE(printed.at(0).text, QStringLiteral("Riepilogo ricette in archivio"));
    // The title's horizontal centre must lie within 1.5 pt of the computed middle of its band,
    // converted to points with kPointsPerMm. Its top and bottom must fall between 11 mm and just
    // past 16 mm from the page top.
    QVERIFY(std::abs((printed.at(0).x0 + printed.at(0).x1) / 2 - (10 + fromUnits(7.55906) + 273.0 / 2) * mm) < 1.5);
    QVERIFY(printed.at(0).y0 > (10 + 1) * mm && printed.at(0).y1 < (10 + 6) * mm + 1);

    // The lines, in order, below the title band, at their pitch.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(printed.at(1 + i).text, lines.at(i).simplified());
    // The first list slot begins at the margin plus the title band's height. The line's top may
    // sit 0.5 pt above that or up to 2.5 pt below it.
    const double firstSlot = (10 + fromUnits(30.23624)) * mm;
    QVERIFY2(printed.at(1).y0 >= firstSlot - 0.5 && printed.at(1).y0 < firstSlot + 2.5,
             qPrintable(QString::number(printed.at(1).y0)));
    // The left edge is the 10 mm margin, plus the memo's 3 mm x, plus the 2-unit gap, within 1 pt.
    QVERIFY(std::abs(printed.at(1).x0 - (10 + 3 + fromUnits(2)) * mm) < 1.0);
    // Consecutive lines must be exactly one pitch apart, 12.822 × 0.75 = 9.6165 pt, within 0.05
    // pt.
    for (int i = 1; i < 3; ++i)
        QVERIFY2(std::abs(printed.at(1 + i).y0 - printed.at(i).y0 - 12.822 * kPointsPerUnit) < 0.05,
                 qPrintable(QString::number(printed.at(1 + i).y0 - printed.at(i).y0)));

    // The date line after the last list line: its memo begins 10 + 7.56 units below it.
    const PdfLine& date = printed.at(4);
    QCOMPARE(date.text, QStringLiteral("Stampa eseguita in data 05/03/2026"));
    // Three slots below the first gives the bottom of the last line. Adding 10 + 7.55906 units
    // gives the date memo's top. The date text must lie inside the 18.89765 units below that top.
    const double lastSlotBottom = firstSlot + 3 * 12.822 * kPointsPerUnit;
    const double memoTop = lastSlotBottom + (10 + 7.55906) * kPointsPerUnit;
    QVERIFY(date.y0 > memoTop && date.y1 < memoTop + 18.89765 * kPointsPerUnit);
}

void TestReport::listReportPageBreakPdf()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    Report::Template t = ListReport::makeTemplate();
    // Sixty lines exceed the 53 that fit under the title, so the list continues on a second page.
    ListReport::fill(t, QStringLiteral("Riepilogo"), numberedLines(60), kDate);
    const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
    PdfText::render(t, pdf);

    QCOMPARE(PdfText::pageCount(pdf), 2);
    const QList<PdfLine> printed = PdfText::lines(pdf);
    // 62 text lines: index 0 is the title, 1 to 60 are the list lines and 61 is the date, so index
    // n holds list line n.
    QCOMPARE(printed.size(), 1 + 60 + 1);
    QCOMPARE(printed.at(0).page, 0);
    QCOMPARE(printed.at(53).text.left(8), QStringLiteral("Riga 053"));
    QCOMPARE(printed.at(53).page, 0);
    QVERIFY(printed.at(53).y1 < 200 * PdfText::kPointsPerMm);
    // Page 2 starts with line 54 at the top of its printable area, the date after line 60.
    QCOMPARE(printed.at(54).text.left(8), QStringLiteral("Riga 054"));
    QCOMPARE(printed.at(54).page, 1);
    QVERIFY(printed.at(54).y0 >= 10 * PdfText::kPointsPerMm - 0.5 && printed.at(54).y0 < 10 * PdfText::kPointsPerMm + 2.5);
    QCOMPARE(printed.at(61).page, 1);
    QVERIFY(printed.at(61).text.startsWith(QLatin1String("Stampa eseguita in data")));
    QVERIFY(printed.at(61).y0 > printed.at(60).y1);
}

// Probes of the rendered sample page: what lies at a point of the printable area.
void TestReport::objects_data()
{
    QTest::addColumn<double>("x"); // mm in the printable area
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("expected"); // ink, paper, red, orange

    // Each point is in millimetres of the printable area. The expected values follow from the
    // object rectangles in sampleTemplate.
    QTest::newRow("one-line text inside its object") << 35.0 << 25.0 << "ink";
    QTest::newRow("one-line text cut at its right edge") << 52.0 << 25.0 << "paper";
    QTest::newRow("wrapped text cut at its bottom edge") << 30.0 << 54.0 << "paper";
    QTest::newRow("fill") << 115.0 << 25.0 << "orange";
    QTest::newRow("centred picture, middle") << 40.0 << 100.0 << "red";
    QTest::newRow("centred picture, above it") << 40.0 << 85.0 << "paper";
    QTest::newRow("top-left picture, top") << 100.0 << 85.0 << "red";
    QTest::newRow("top-left picture, below it") << 100.0 << 115.0 << "paper";
    QTest::newRow("line") << 60.0 << 130.0 << "ink";
}

void TestReport::objects()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, expected);

    // Any ink in a small square around the point (text strokes are thin).
    const double px = 100 / 25.4;
    QColor darkest = Qt::white;
    QColor centre;
    // A 9 × 9 pixel square around the point. ink and paper judge its darkest pixel; red and orange
    // read only its centre.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const QColor c = m_samplePage.pixelColor(int((10 + x) * px) + dx, int((10 + y) * px) + dy);
            if (dx == 0 && dy == 0)
                centre = c;
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    // ink needs a lightness under 100 somewhere in the square, and paper needs every pixel above
    // 240. orange accepts red and green within 8 of FF and 8C, with blue under 8.
    if (expected == QLatin1String("ink"))
        QVERIFY2(darkest.lightness() < 100, qPrintable(darkest.name()));
    else if (expected == QLatin1String("paper"))
        QVERIFY2(darkest.lightness() > 240, qPrintable(darkest.name()));
    else if (expected == QLatin1String("red"))
        QVERIFY2(centre.red() > 200 && centre.green() < 60 && centre.blue() < 60, qPrintable(centre.name()));
    else if (expected == QLatin1String("orange"))
        QVERIFY2(std::abs(centre.red() - 0xFF) < 8 && std::abs(centre.green() - 0x8C) < 8 && centre.blue() < 8,
                 qPrintable(centre.name()));
}

void TestReport::objectTexts()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    const double mm = PdfText::kPointsPerMm;
    // Words are keyed by their text. A repeated word keeps only its last occurrence, so the words
    // probed here each occur once in the sample.
    QHash<QString, PdfWord> byText;
    for (const PdfWord& w : PdfText::words(m_samplePdf))
        byText.insert(w.text, w);

    // Alignment inside the object (no gap given).
    QVERIFY(std::abs(byText.value("Destra").x1 - (10 + 160) * mm) < 1.0);
    const PdfWord c = byText.value("Centro");
    QVERIFY(std::abs((c.x0 + c.x1) / 2 - (10 + 130) * mm) < 1.0);
    QVERIFY(std::abs((c.y0 + c.y1) / 2 - (10 + 54) * mm) < 1.5);
    // Fonts in points: a 20 pt word is twice as tall as a 10 pt one.
    const double big = byText.value("Grande").y1 - byText.value("Grande").y0;
    const double small = byText.value("Destra").y1 - byText.value("Destra").y0;
    QVERIFY2(std::abs(big / small - 2.0) < 0.1, qPrintable(QString::number(big / small)));
    // The 20 pt word must also measure between 18 and 26 pt on its own, not just twice the 10 pt
    // one.
    QVERIFY(big > 18 && big < 26);
    // Tags format the text only where the memo reads them.
    QVERIFY(byText.contains("Pasta") && byText.contains("fresca"));
    QVERIFY(!byText.contains("<b>Pasta</b>"));
    QVERIFY(byText.contains("<b>Sugo</b>"));
    // The wrapped memo breaks its words over lines of its width.
    const PdfWord farina = byText.value("farina"), lievito = byText.value("lievito");
    // "lievito" must be on a later line than "farina": its top may rise at most 0.5 pt above
    // farina's bottom.
    QVERIFY(lievito.y0 > farina.y1 - 0.5);
    // "zucchero" must end inside the memo's right edge at 20 + 40 = 60 mm of the printable area.
    QVERIFY(byText.value("zucchero").x1 < (10 + 60) * mm);
}

void TestReport::failures()
{
    // Looking up a memo or band the template lacks throws std::runtime_error, and so does
    // rendering to a writer that cannot open its file.
    Report::Template t = ListReport::makeTemplate();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.memo("txtNessuno"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, t.band("PageFooter"));
    QPdfWriter unwritable(QStringLiteral("/nonexistent-folder/report.pdf"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Report::Document(t).render(unwritable));
    // Every write failing, as on a full disk: the printer itself reports nothing.
    QPrinter full(QPrinter::HighResolution);
    full.setOutputFormat(QPrinter::PdfFormat);
    full.setOutputFileName(QStringLiteral("/dev/full"));
    full.setPageLayout(t.page);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ReportPrinting::printOn(full, Report::Document(t)));
}

void TestReport::printedPages_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("ranges"); // as typed in a print dialog; empty: every page
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<QList<int>>("expected");

    // Expected lists hold zero-based page indices in printing order, while ranges are one-based:
    // "2-3" means indices 1 and 2. Collated copies repeat the whole run, {1, 2, 1, 2}; uncollated
    // copies repeat each page, {1, 1, 2, 2}.
    QTest::newRow("every page once") << 3 << "" << 1 << true << false << QList<int>{0, 1, 2};
    QTest::newRow("page 2, two copies") << 3 << "2-2" << 2 << true << false << QList<int>{1, 1};
    QTest::newRow("pages 2 to 3, collated") << 3 << "2-3" << 2 << true << false << QList<int>{1, 2, 1, 2};
    QTest::newRow("pages 2 to 3, uncollated") << 3 << "2-3" << 2 << false << false << QList<int>{1, 1, 2, 2};
    // Ranges are clipped to the document. "2-9" over two pages leaves index 1, and "5-6" leaves
    // nothing however many copies are asked.
    QTest::newRow("range past the end") << 2 << "2-9" << 1 << true << false << QList<int>{1};
    QTest::newRow("range beyond the document") << 2 << "5-6" << 3 << true << false << QList<int>{};
    QTest::newRow("several ranges") << 5 << "1,4-5" << 1 << true << false << QList<int>{0, 3, 4};
    // Last page first reverses the selected pages within each copy, so "2-4" with two collated
    // copies gives {3, 2, 1} twice.
    QTest::newRow("last page first") << 3 << "" << 1 << true << true << QList<int>{2, 1, 0};
    QTest::newRow("last page first, range, collated copies") << 5 << "2-4" << 2 << true << true
                                                             << QList<int>{3, 2, 1, 3, 2, 1};
    QTest::newRow("last page first, uncollated copies") << 3 << "" << 2 << false << true
                                                        << QList<int>{2, 2, 1, 1, 0, 0};
    QTest::newRow("no copies asked: one") << 1 << "" << 0 << true << false << QList<int>{0};
}

void TestReport::printedPages()
{
    QFETCH(int, pageCount);
    QFETCH(QString, ranges);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, lastFirst);
    QFETCH(QList<int>, expected);
    // An empty string gives QPageRanges::fromString an empty range set, which the rows expect to
    // mean every page.
    QCOMPARE(::printedPages(pageCount, QPageRanges::fromString(ranges), copies, collate, lastFirst), expected);
}

// What a PDF writer that lost bytes on the way leaves behind (a full disk drops a buffer's
// worth or everything from some point on) is told from a file written whole.
void TestReport::wholePdf_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("whole");

    QTest::newRow("as written") << "none" << true;
    QTest::newRow("blank lines after the end") << "blanks after" << true;
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("cut before the end mark") << "cut 3" << false;
    QTest::newRow("cut before the trailer") << "cut 200" << false;
    QTest::newRow("only its first half") << "first half" << false;
    QTest::newRow("a block lost in the middle") << "block lost" << false;
    QTest::newRow("a byte lost in the last object") << "byte lost late" << false;
    QTest::newRow("a block written twice") << "block twice" << false;
    // The same length, the table and the trailer where they were: only the objects moved.
    QTest::newRow("a block lost, a later one written twice") << "block lost, later twice" << false;
    QTest::newRow("more after the end mark") << "garbage after" << false;
    QTest::newRow("not a PDF") << "no header" << false;
}

void TestReport::wholePdf()
{
    QFETCH(QString, damage);
    QFETCH(bool, whole);

    Report::Template t = ListReport::makeTemplate();
    ListReport::fill(t, QStringLiteral("Riepilogo"), numberedLines(106), kDate);
    const QString path = m_dir.filePath(QStringLiteral("whole.pdf"));
    PdfText::render(t, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray pdf = file.readAll();
    QVERIFY(pdf.size() > 1000);
    // Offset of the last cross-reference table. The late-byte and block-moving cases are placed
    // relative to it.
    const qsizetype table = pdf.lastIndexOf("\nxref\n");
    QVERIFY(table > 0);

    // "cut N" reads N after the four-character prefix and chops N bytes off the end. The block
    // cases work on 4096 bytes a third of the way in, so the header and the trailer stay
    // untouched. "byte lost late" removes the byte three before "\nxref\n", inside the last
    // object, so only the table's offsets go stale. "no header" overwrites the first five bytes.
    if (damage == QLatin1String("blanks after"))
        pdf += "\n\r\n";
    else if (damage == QLatin1String("empty"))
        pdf.clear();
    else if (damage.startsWith(QLatin1String("cut ")))
        pdf.chop(damage.mid(4).toInt());
    else if (damage == QLatin1String("first half"))
        pdf.truncate(pdf.size() / 2);
    else if (damage == QLatin1String("block lost"))
        pdf.remove(pdf.size() / 3, 4096);
    else if (damage == QLatin1String("byte lost late"))
        pdf.remove(table - 3, 1);
    else if (damage == QLatin1String("block twice"))
        pdf.insert(pdf.size() / 3, pdf.mid(pdf.size() / 3, 4096));
    else if (damage == QLatin1String("block lost, later twice")) {
        // Removing 4096 bytes moves the table 4096 earlier, so table - 4096 is now its position in
        // the shortened file.
        pdf.remove(pdf.size() / 3, 4096);
        // Copies the 4096 bytes just before the table and inserts them there. The file regains its
        // length and the table is back at its written offset; only the objects in between are
        // wrong.
        pdf.insert(table - 4096, pdf.mid(table - 2 * 4096, 4096));
    } else if (damage == QLatin1String("garbage after"))
        pdf += "x";
    else if (damage == QLatin1String("no header"))
        pdf.replace(0, 5, "%PDX-");
    // Only the untouched file and one with blank lines after the end count as whole.
    QCOMPARE(isWholePdf(pdf), whole);
}

// Vector artwork painted in grey names no colour in any of the ways SVG names one, and
// keeps its shapes (a gradient whose name reads as a colour is still found).
void TestReport::greyArtwork_data()
{
    QTest::addColumn<QString>("shapes");

    // Each row names colour in a different SVG form: long and short hex, rgb(), a keyword, style
    // properties and gradient stops.
    QTest::newRow("#rrggbb fill") << R"svg(<rect width="100" height="100" fill="#D81B60"/>)svg";
    QTest::newRow("#rgb stroke") << R"svg(<rect x="10" y="10" width="80" height="80" fill="none" stroke="#0a4" stroke-width="20"/>)svg";
    QTest::newRow("rgb() fill") << R"svg(<rect width="100" height="100" fill="rgb(200, 40, 40)"/>)svg";
    QTest::newRow("colour name") << R"svg(<rect width="100" height="100" fill="orange"/>)svg";
    QTest::newRow("style properties") << R"svg(<rect width="100" height="100" style="fill:#1E88E5;stroke:teal;stroke-width:8"/>)svg";
    QTest::newRow("gradient stops, named as a colour")
        << R"svg(<defs><linearGradient id="fab" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F2B632"/>)svg"
           R"svg(<stop offset="1" style="stop-color:rgb(30,60,220)"/></linearGradient></defs>)svg"
           R"svg(<rect width="100" height="100" fill="url(#fab)"/>)svg";
}

void TestReport::greyArtwork()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    QFETCH(QString, shapes);
    Report::Template t;
    t.name = QStringLiteral("Arte");
    t.page = QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    Report::Picture art;
    art.name = QStringLiteral("imgArte");
    art.geometry = QRectF(0, 0, 60, 60);
    // The shapes sit inside a 100 × 100 viewBox, drawn into a 60 mm square at the top left of an
    // A6 printable area.
    art.svg = (QStringLiteral(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)svg")
               + shapes + QStringLiteral("</svg>")).toUtf8();
    t.pageObjects.append(art);

    // Rendered twice to the same path. As drawn, the page must show colour; in grey, none. In both
    // cases the shapes must still cover the page.
    for (const auto colours : {Printable::Colours::AsDrawn, Printable::Colours::Grey}) {
        const QString pdf = m_dir.filePath(QStringLiteral("arte.pdf"));
        {
            // The writer lives only inside this block, so it is destroyed before the file is read
            // back.
            QPdfWriter writer(pdf);
            writer.setResolution(300);
            writer.setPageLayout(t.page);
            Report::Document(t).render(writer, {0}, colours);
        }
        // As drawn, more than 50 coloured pixels are required, so a renderer that dropped the
        // artwork altogether would not pass as grey.
        const int coloured = PdfText::colouredPixels(pdf);
        if (colours == Printable::Colours::Grey)
            QCOMPARE(coloured, 0);
        else
            QVERIFY2(coloured > 50, qPrintable(QString::number(coloured)));
        // The shapes are there: most of their square is painted.
        const QImage page = PdfText::page(pdf, 0, 40);
        int painted = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                painted += qGray(page.pixel(x, y)) < 250;
        QVERIFY2(painted > 500, qPrintable(QString::number(painted)));
    }
}

// A list of 106 lines prints on three landscape pages: the title and lines 1 to 53, lines
// 54 to 106, the date alone. The printer comes as the print dialog leaves it.
void TestReport::printerPages_data()
{
    QTest::addColumn<int>("from"); // 0: every page; -1: every page, last page first
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QStringList>("pageStarts");

    const QString title = QStringLiteral("Riepilogo"), second = QStringLiteral("Riga 054"),
                  date = QStringLiteral("Stampa eseguita");
    // from and to are one-based, as in the dialog. pageStarts lists the expected opening text of
    // each printed sheet in order.
    QTest::newRow("every page") << 0 << 0 << 1 << true << QStringList{title, second, date};
    QTest::newRow("page 2, two copies") << 2 << 2 << 2 << true << QStringList{second, second};
    QTest::newRow("pages 2 to 3, two collated copies") << 2 << 3 << 2 << true
                                                       << QStringList{second, date, second, date};
    QTest::newRow("pages 1 to 2, uncollated") << 1 << 2 << 2 << false
                                              << QStringList{title, title, second, second};
    QTest::newRow("last page first") << -1 << 0 << 1 << true << QStringList{date, second, title};
}

void TestReport::printerPages()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QStringList, pageStarts);

    Report::Template t = ListReport::makeTemplate();
    ListReport::fill(t, QStringLiteral("Riepilogo"), numberedLines(106), kDate);
    // The data tag names the file, so each row writes its own PDF.
    const QString pdf = m_dir.filePath(QStringLiteral("printer-%1.pdf").arg(QTest::currentDataTag()));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(t.page);
        // What the user chose in the dialog, portrait included.
        printer.setPageOrientation(QPageLayout::Portrait);
        // from > 0 selects a page range, and from < 0 sets only the reverse page order. from 0
        // leaves the printer on its default range.
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        if (from < 0)
            printer.setPageOrder(QPrinter::LastPageFirst);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        ReportPrinting::printOn(printer, Report::Document(t));
    }

    const QList<QSizeF> sizes = PdfText::pageSizes(pdf);
    // There is one size per printed sheet, so copies count as sheets here.
    QCOMPARE(sizes.size(), pageStarts.size());
    QCOMPARE(PdfText::pageStarts(pdf, pageStarts), pageStarts);
    // The report's own landscape, whatever the dialog said.
    for (const QSizeF& s : sizes)
        QVERIFY(std::abs(s.width() - 297 * PdfText::kPointsPerMm) < 1 && std::abs(s.height() - 210 * PdfText::kPointsPerMm) < 1);
}

// A printer that keeps wider margins of its own still gets the report's 10 mm: the text
// lands where it lands on a device with exactly those margins.
void TestReport::printerMargins()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    const QString pdf = m_dir.filePath(QStringLiteral("margins.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The printer's margins are 25 and 30 mm, wider than the sample template's 10 mm.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 30, 25, 30),
                                          QPageLayout::Millimeter));
        ReportPrinting::printOn(printer, Report::Document(sampleTemplate()));
    }
    QHash<QString, PdfWord> expected;
    for (const PdfWord& w : PdfText::words(m_samplePdf))
        expected.insert(w.text, w);
    const QList<PdfWord> printed = PdfText::words(pdf);
    // The same words as the sample PDF, each looked up by text, must keep their left and top
    // within 0.5 pt.
    QCOMPARE(printed.size(), expected.size());
    for (const PdfWord& w : printed) {
        QVERIFY2(std::abs(w.x0 - expected.value(w.text).x0) < 0.5 && std::abs(w.y0 - expected.value(w.text).y0) < 0.5,
                 qPrintable(w.text));
    }
    const QImage page = PdfText::page(pdf, 0, 100);
    // The orange fill probe at (115, 25) mm plus the 10 mm margin, at 100 pixels per inch. It
    // finds orange only if the report kept its own margins.
    const QColor orange = page.pixelColor(int((10 + 115) * 100 / 25.4), int((10 + 25) * 100 / 25.4));
    QVERIFY2(orange.red() > 240 && std::abs(orange.green() - 0x8C) < 10, qPrintable(orange.name()));
}

// The lines of a split memo are drawn from glyphs shaped once per character where the font
// allows it: they must print where, and as, each line laid out on its own prints.
void TestReport::linesAsLaidOut_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("tags");

    const QString list = QStringLiteral("Risotto di zucca e amaretti               Portata: Pizza");
    const int left = Qt::AlignLeft;
    // The middle line ends in blanks, so trailing space must not shift the third line's slot.
    QTest::newRow("list lines") << QStringList{list, QStringLiteral("Zuppa   "), list} << left << false;
    QTest::newRow("accents, euro, quotes") << QStringList{QStringLiteral("Crème brûlée  “fine”  € 4,50"), list}
                                           << left << false;
    QTest::newRow("capitals with accents, descenders") << QStringList{QStringLiteral("ÈÀÙ ÉÒÌ Çgjpqy"), QStringLiteral("ÂÊÎ gjpqy"), list}
                                                       << left << false;
    // An empty line and a blanks-only line must still take their slots, so the last line prints in
    // the fourth position.
    QTest::newRow("empty lines and blanks only") << QStringList{list, QString(), QStringLiteral("     "), list}
                                                 << left << false;
    QTest::newRow("tab") << QStringList{QStringLiteral("Pasta\tfresca"), list} << left << false;
    QTest::newRow("combining accent") << QStringList{QStringLiteral("Cafe\u0301 latte"), list} << left << false;
    QTest::newRow("from another font") << QStringList{QStringLiteral("Борщ и 寿司"), list} << left << false;
    QTest::newRow("right to left") << QStringList{QStringLiteral("Hummus \u05D7\u05D5\u05DE\u05D5\u05E1"), list}
                                   << left << false;
    QTest::newRow("formatted by tags") << QStringList{QStringLiteral("<b>Pasta</b> fresca"), list} << left << true;
    QTest::newRow("tags read, none given") << QStringList{list, list} << left << true;
    // Right alignment puts each line's end against the memo's right gap, so a short line's words
    // start far right in both variants.
    QTest::newRow("right aligned") << QStringList{list, QStringLiteral("Zuppa")} << int(Qt::AlignRight) << false;
}

void TestReport::linesAsLaidOut()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    QFETCH(QStringList, lines);
    QFETCH(int, alignment);
    QFETCH(bool, tags);

    const QString split = m_dir.filePath(QStringLiteral("split.pdf")), alone = m_dir.filePath(QStringLiteral("alone.pdf"));
    // The same lines are rendered as one split memo and as separate memos. The separate layout is
    // the reference.
    PdfText::render(linesTemplate(lines, true, Qt::Alignment(alignment), tags), split);
    PdfText::render(linesTemplate(lines, false, Qt::Alignment(alignment), tags), alone);

    const QList<PdfWord> expected = PdfText::words(alone), printed = PdfText::words(split);
    QCOMPARE(printed.size(), expected.size());
    QVERIFY(!printed.isEmpty());
    // Words are compared in order: same text, and left, top and right within 0.05 pt.
    for (int i = 0; i < printed.size(); ++i) {
        QCOMPARE(printed.at(i).text, expected.at(i).text);
        QVERIFY2(std::abs(printed.at(i).x0 - expected.at(i).x0) < 0.05 && std::abs(printed.at(i).y0 - expected.at(i).y0) < 0.05
                     && std::abs(printed.at(i).x1 - expected.at(i).x1) < 0.05,
                 qPrintable(printed.at(i).text));
    }
    // To the eye the same: at most an edge pixel here and there lands on the other side.
    const auto [differing, ink] = inkDifference(PdfText::page(split, 0, 300), PdfText::page(alone, 0, 300));
    QVERIFY(ink > 1000);
    QVERIFY2(differing * 100 < ink, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(ink)));
}

// A photo prints at 300 pixels to the inch of the size it is drawn at, whatever its own size.
void TestReport::photoPrintSize_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSizeF>("frame"); // mm
    QTest::addColumn<QSize>("printed");

    // The 40 × 30 photo fits the 183 × 79 mm frame by height, giving 105.33 × 79 mm. At 300 per
    // inch that is 105.33 / 25.4 × 300 ≈ 1244 by 79 / 25.4 × 300 ≈ 933 pixels. The wide photo fits
    // by width, 183 × 45.75 mm, giving 2161 × 540.
    QTest::newRow("small, enlarged") << QSize(40, 30) << QSizeF(183, 79) << QSize(1244, 933); // 105.3 x 79 mm
    QTest::newRow("large, reduced") << QSize(4000, 1000) << QSizeF(183, 79) << QSize(2161, 540); // 183 x 45.75 mm
    // 10 mm / 25.4 × 300 = 118.1, so a single pixel is enlarged to 118 × 118.
    QTest::newRow("one pixel") << QSize(1, 1) << QSizeF(10, 10) << QSize(118, 118);
    QTest::newRow("already at 300 ppi") << QSize(2161, 933) << QSizeF(183, 79) << QSize(2161, 933);
}

void TestReport::photoPrintSize()
{
    QFETCH(QSize, photo);
    QFETCH(QSizeF, frame);
    QFETCH(QSize, printed);
    QImage image(photo, QImage::Format_RGB32);
    image.fill(QColor(0x80, 0x40, 0x20));
    Report::Template t = sampleTemplate();
    // The photo is the template's only object, placed at 5 mm in and built with true, the centred
    // form.
    t.pageObjects = {Report::Picture{QStringLiteral("foto"), QRectF(QPointF(5, 5), frame), image, true}};
    const QString pdf = m_dir.filePath(QStringLiteral("photo.pdf"));
    PdfText::render(t, pdf);
    // The PDF must hold exactly one image, at the expected pixel size within one pixel each way.
    const QList<QSize> sizes = PdfText::imageSizes(pdf);
    QCOMPARE(sizes.size(), 1);
    QVERIFY2(std::abs(sizes.at(0).width() - printed.width()) <= 1 && std::abs(sizes.at(0).height() - printed.height()) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(sizes.at(0).width()).arg(sizes.at(0).height())));
    // One inch by two inches at 300 per inch gives 300 × 600 pixels.
    QCOMPARE(Report::printPixels(QSizeF(25.4, 2 * 25.4)), QSize(300, 600));
}

// Two pixels, dark and light, over 40 mm: smoothly scaled they blend across the middle; a
// picture left to the PDF viewer (which does not smooth it) would print two blocks.
void TestReport::photoSmoothlyScaled()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(20, 20, 20));
    image.setPixel(1, 0, qRgb(235, 235, 235));
    Report::Template t = sampleTemplate();
    // A 2 × 1 image in a 40 × 20 mm frame fills it exactly, each source pixel covering 20 mm.
    t.pageObjects = {Report::Picture{QStringLiteral("foto"), QRectF(10, 10, 40, 20), image, true}};
    const QString pdf = m_dir.filePath(QStringLiteral("smooth.pdf"));
    PdfText::render(t, pdf);
    const QImage page = PdfText::page(pdf, 0, 100);
    const double px = 100 / 25.4;
    int between = 0;
    // Scans the row at 20 mm plus the margin, the picture's vertical middle, from x 20 to 60 mm of
    // the page. It keeps 2 pixels clear of each edge.
    for (int x = int((10 + 10) * px) + 2; x < int((10 + 50) * px) - 2; ++x) {
        const int g = qGray(page.pixel(x, int((10 + 20) * px)));
        // Greys strictly between 60 and 195 are neither near the dark 20 nor near the light 235,
        // so they can only come from blending.
        between += g > 60 && g < 195;
    }
    QVERIFY2(between > 40, qPrintable(QString::number(between))); // of the 157 across
}

// Generates main, which creates the application object and runs initTestCase before the slots.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
