// The menu sheet and the formatting tags of report memos, read back from the PDF.
#include "core/MenuSheet.h"
#include "core/TextRules.h"
#include "core/ReportMarkup.h"
#include "core/ReportRenderer.h"
#include "support/PdfText.h"

#include <QSvgRenderer>
#include <QtTest>

#include <cmath>

namespace {

// pdftotext reports coordinates in points; dividing by kMm gives mm, and the tests then subtract
// the 10 mm between the page edge and the printable area.
constexpr double kMm = PdfText::kPointsPerMm;
// Two report units expressed in mm: the distance from an object's side to where its text starts or
// ends.
constexpr double kGap = 2 / Report::kUnitsPerMm; // text to the object's side, mm

// Runs of equal format, written "{b}Pasta{} al sugo": b bold, i italic, u underline,
// s strike-through, ^ superscript, _ subscript, #rrggbb colour.
QString runs(const Report::StyledText& styled)
{
    QString out;
    // "?" is a code no format can produce, so the first character always opens a group, even plain
    // text as "{}".
    QString last = QStringLiteral("?");
    for (qsizetype i = 0; i < styled.text.size(); ++i) {
        QString code;
        // A character may lie in several ranges, as with nested tags. The codes of every range
        // covering it are concatenated in list order, which gives "bi" or "biu".
        for (const QTextLayout::FormatRange& r : styled.formats) {
            if (i < r.start || i >= r.start + r.length)
                continue;
            const QTextCharFormat& f = r.format;
            if (f.fontWeight() == QFont::Bold)
                code += QLatin1Char('b');
            if (f.fontItalic())
                code += QLatin1Char('i');
            if (f.fontUnderline())
                code += QLatin1Char('u');
            if (f.fontStrikeOut())
                code += QLatin1Char('s');
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                code += QLatin1Char('^');
            if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                code += QLatin1Char('_');
            // Only an explicit foreground adds a colour, so default text adds nothing; name()
            // gives lower-case #rrggbb.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                code += f.foreground().color().name();
        }
        // A group is written only where the code changes, so each run of equal format gets one
        // brace group.
        if (code != last)
            out += QLatin1Char('{') + code + QLatin1Char('}');
        last = code;
        out += styled.text.at(i);
    }
    return out;
}

// A full card; every text tells where it belongs.
MenuSheet::Card fullCard()
{
    // Every text carries its dish number. Index 0 gives "Piatto01", "Descrizione01" and "10,00";
    // index 9 gives "Piatto10" and "19,00".
    MenuSheet::Card c;
    c.title = QStringLiteral("Cena di Primavera");
    c.cover = QStringLiteral("2,50");
    c.allergens = QStringLiteral("Allergeni: chiedere al personale");
    c.notes = QStringLiteral("Prodotti surgelati segnalati");
    for (int i = 0; i < MenuSheet::kDishes; ++i) {
        const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        c.dishes[i] = {QStringLiteral("Piatto") + n, QStringLiteral("Descrizione") + n,
                       QStringLiteral("1%1,00").arg(i)};
    }
    return c;
}

// A multi-hash, because the same word can print more than once, like the two "Lasagne" in
// markupPrinted.
QMultiHash<QString, PdfWord> wordsOf(const QString& pdf)
{
    QMultiHash<QString, PdfWord> byText;
    for (const PdfWord& w : PdfText::words(pdf))
        byText.insert(w.text, w);
    return byText;
}

// The sheet without its artwork, so that only text leaves ink.
void dropPictures(Report::Template& t)
{
    // Objects are variants; every one holding a Picture is removed, and the memos stay.
    t.pageObjects.removeIf([](const Report::Object& o) { return std::holds_alternative<Report::Picture>(o); });
}

bool inkIn(const QImage& page, const QRectF& mm, int dpi)
{
    const double px = dpi / 25.4;
    for (int y = int((10 + mm.top()) * px); y < int((10 + mm.bottom()) * px); ++y)
        for (int x = int((10 + mm.left()) * px); x < int((10 + mm.right()) * px); ++x)
            if (page.pixelColor(x, y).lightness() < 160)
                return true;
    return false;
}

} // namespace

class TestMenuSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void markup_data();
    void markup();
    void positions_data();
    void positions();
    void valuesOnlyWhenGiven_data();
    void valuesOnlyWhenGiven();
    void oneLineCut_data();
    void oneLineCut();
    void markupPrinted();
    void artwork_data();
    void artwork();
    void artworkPrintsAsVectors();
    void frameRunsOn_data();
    void frameRunsOn();

private:
    // The temporary directory holds every rendered PDF of the run.
    QTemporaryDir m_dir;
    // m_fullPdf and m_fullPage are made once in initTestCase from the full card and shared by
    // positions, artwork and artworkPrintsAsVectors.
    QString m_fullPdf;
    QImage m_fullPage;
};

void TestMenuSheet::initTestCase()
{
    // Without the PDF tools nothing is rendered, and every test that needs a PDF skips on the same
    // check.
    if (!PdfText::available())
        return;
    // fill writes the card into the template that design built, so the order is design then fill.
    Report::Template sheet = MenuSheet::design();
    MenuSheet::fill(sheet, fullCard());
    m_fullPdf = m_dir.filePath(QStringLiteral("full.pdf"));
    PdfText::render(sheet, m_fullPdf);
    // Page 0 is rasterised at 100 dpi, the resolution that artwork passes to inkIn.
    m_fullPage = PdfText::page(m_fullPdf, 0, 100);
}

void TestMenuSheet::markup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // Even unformatted text starts with "{}", because runs always opens the first group.
    QTest::newRow("plain") << "Pasta al pomodoro" << "{}Pasta al pomodoro";
    QTest::newRow("bold word") << "<b>Pasta</b> al sugo" << "{b}Pasta{} al sugo";
    QTest::newRow("any letter case") << "<B>Pasta</B> <I>al</i> <U>sugo</U>" << "{b}Pasta{} {i}al{} {u}sugo";
    // Tags nest: each opened format adds to the ones around it until its closing tag.
    QTest::newRow("nested") << "<b>a<i>b<u>c</u></i></b>d" << "{b}a{bi}b{biu}c{}d";
    QTest::newRow("strike, sub, sup") << "<s>vecchio</s> H<sub>2</sub>O m<SUP>2</SUP>"
                                      << "{s}vecchio{} H{_}2{}O m{^}2";
    QTest::newRow("colour quoted") << "<font color=\"#800080\">viola</font> nero" << "{#800080}viola{} nero";
    // Tag and attribute names ignore case, and the colour may be unquoted and given by name.
    QTest::newRow("colour by name, unquoted, capitals") << "<FONT COLOR=Red>rosso</FONT>" << "{#ff0000}rosso";
    // The inner colour replaces the outer one, and the outer colour resumes after the inner tag
    // closes.
    QTest::newRow("colours nested") << "<font color='red'>a<font color=blue>b</font>c</font>d"
                                    << "{#ff0000}a{#0000ff}b{#ff0000}c{}d";
    // An unknown colour name still consumes the tag but gives no colour.
    QTest::newRow("colour that names none") << "<font color=\"nessuno\">x</font>" << "{}x";
    QTest::newRow("unclosed tag runs to the end") << "Menu <b>della casa" << "{}Menu {b}della casa";
    // A closing tag with nothing open is dropped, not printed.
    QTest::newRow("closing tag without opening") << "Pasta</i> fresca" << "{}Pasta fresca";
    // Only the listed tags are recognised; others, including look-alikes such as <bold>, stay as
    // text.
    QTest::newRow("unknown tags as typed") << "<p>Pasta</p> <br> <bold>x</bold> <h1>T</h1>"
                                           << "{}<p>Pasta</p> <br> <bold>x</bold> <h1>T</h1>";
    // An attribute the tag does not take makes the whole tag literal.
    QTest::newRow("tag with a stray attribute as typed") << "<i class=x>y" << "{}<i class=x>y";
    QTest::newRow("font without a colour as typed") << "<font size=3>x" << "{}<font size=3>x";
    QTest::newRow("lone <") << "Prezzo < 10 > 5" << "{}Prezzo < 10 > 5";
    // The first '<' cannot start a tag, so it is kept, and the following <b> is parsed.
    QTest::newRow("< just before a tag") << "a<<b>b</b>" << "{}a<{b}b";
    QTest::newRow("unfinished tag at the end") << "Pasta <b" << "{}Pasta <b";
    // Entities are not decoded.
    QTest::newRow("entities as typed") << "Pasta &amp; fagioli &lt;b&gt; &#8364;"
                                       << "{}Pasta &amp; fagioli &lt;b&gt; &#8364;";
}

void TestMenuSheet::markup()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(runs(Report::parseTags(typed)), expected);
}

void TestMenuSheet::positions_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("edge"); // the text's left or right end, or its centre
    QTest::addColumn<double>("x");     // mm in the printable area, of that edge
    QTest::addColumn<double>("top");   // mm, the top of the object

    // Dish 01 lies 21 mm above dish 02; from dish 02 on, dishes are 20 mm apart (60, 140, 220).
    // Each description is 6 mm below its name.
    QTest::newRow("dish 01 name") << "Piatto01" << "left" << 16 + kGap << 39.0;
    QTest::newRow("dish 01 description") << "Descrizione01" << "left" << 16 + kGap << 45.0;
    QTest::newRow("dish 02 name") << "Piatto02" << "left" << 16 + kGap << 60.0;
    QTest::newRow("dish 06 name, 1 mm further right") << "Piatto06" << "left" << 17 + kGap << 140.0;
    QTest::newRow("dish 06 description") << "Descrizione06" << "left" << 17 + kGap << 146.0;
    QTest::newRow("dish 10 name") << "Piatto10" << "left" << 16 + kGap << 220.0;
    QTest::newRow("dish 10 description") << "Descrizione10" << "left" << 16 + kGap << 226.0;
    // The title's centre is 12 + 82.9 = 94.9 mm; the allergens and footnotes centre at 12 + 82 =
    // 94 mm.
    QTest::newRow("title") << "Primavera" << "centre" << 12 + 165.8 / 2 << 17.0;
    QTest::newRow("allergens") << "personale" << "centre" << 12 + 164 / 2.0 << 252.0;
    QTest::newRow("footnotes") << "segnalati" << "centre" << 12 + 164 / 2.0 << 256.4;
}

void TestMenuSheet::positions()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    QFETCH(QString, word);
    QFETCH(QString, edge);
    QFETCH(double, x);
    QFETCH(double, top);

    // Where a whole text line lies, from the words that share the line of the given word.
    const QList<PdfLine> lines = PdfText::lines(m_fullPdf);
    // Takes the first line whose blank-separated words include the word exactly.
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const PdfLine& l) {
        return l.text.split(QLatin1Char(' ')).contains(word);
    });
    QVERIFY2(it != lines.end(), qPrintable(word));
    // Converts points to mm and moves the origin from the page edge to the printable area.
    const double left = it->x0 / kMm - 10, right = it->x1 / kMm - 10, y0 = it->y0 / kMm - 10;
    // Any edge other than "left" is measured as the midpoint of the line.
    const double measured = edge == QLatin1String("left") ? left : (left + right) / 2;
    QVERIFY2(std::abs(measured - x) < 0.5, qPrintable(QStringLiteral("%1 at %2 mm").arg(it->text).arg(measured)));
    // The text's line starts 1 report unit below the object's top.
    const double expectedTop = top + 1 / Report::kUnitsPerMm;
    QVERIFY2(std::abs(y0 - expectedTop) < 0.5, qPrintable(QStringLiteral("%1 at %2 mm").arg(it->text).arg(y0)));
}

void TestMenuSheet::valuesOnlyWhenGiven_data()
{
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("coverLine"); // as printed, empty for none
    QTest::addColumn<QString>("priceLine");

    // The cover line carries a "Coperto: " label and the euro sign; the price gets only the euro
    // sign. Blank or empty values print nothing at all.
    QTest::newRow("both given") << "2,50" << "12,00" << "Coperto: € 2,50" << "€ 12,00";
    QTest::newRow("blanks around them") << " \t2,50  " << "\t 12,00 " << "Coperto: € 2,50" << "€ 12,00";
    QTest::newRow("free text as typed") << "incluso" << "a peso" << "Coperto: € incluso" << "€ a peso";
    QTest::newRow("blank") << "   " << " " << "" << "";
    QTest::newRow("empty") << "" << "" << "" << "";
}

void TestMenuSheet::valuesOnlyWhenGiven()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    QFETCH(QString, cover);
    QFETCH(QString, price);
    QFETCH(QString, coverLine);
    QFETCH(QString, priceLine);

    MenuSheet::Card card;
    card.title = QStringLiteral("Menu");
    card.cover = cover;
    card.dishes[2] = {QStringLiteral("Risotto"), QStringLiteral("Zafferano"), price};
    Report::Template sheet = MenuSheet::design();
    MenuSheet::fill(sheet, card);
    // The memo itself holds two blanks after the colon, where the extracted line shows one; the
    // memo is compared exactly here, the printed line below.
    QCOMPARE(sheet.memo("txtCoperto").text,
             coverLine.isEmpty() ? QString() : QStringLiteral("Coperto:  € ") + TextRules::trim(cover));
    const QString pdf = m_dir.filePath(QStringLiteral("values.pdf"));
    PdfText::render(sheet, pdf);

    QStringList printed;
    double priceRight = 0;
    for (const PdfLine& l : PdfText::lines(pdf)) {
        printed << l.text;
        // Only lines starting within the page's first 100 mm count, and the last such line with "€
        // " sets priceRight.
        if (l.text.contains(QStringLiteral("€ ")) && l.y0 < 100 * kMm)
            priceRight = l.x1 / kMm - 10;
    }
    QCOMPARE(printed.contains(coverLine), !coverLine.isEmpty());
    // "Coperto" must not appear anywhere unless a cover line is expected, so the label never
    // prints alone.
    QVERIFY2(!printed.join(QLatin1Char('|')).contains(QStringLiteral("Coperto")) || !coverLine.isEmpty(),
             qPrintable(printed.join(QLatin1Char('|'))));
    // Each "€" must belong to an expected line: with no values the count is 0, with both it is 2.
    QCOMPARE(printed.join(QLatin1Char('|')).count(QStringLiteral("€")),
             int(!coverLine.isEmpty()) + int(!priceLine.isEmpty()));
    // The name and the price of a dish share one line.
    QVERIFY(printed.contains(QStringLiteral("Risotto ") + priceLine) || priceLine.isEmpty());
    if (!priceLine.isEmpty()) {
        // Right-aligned with one blank after it: it ends a blank's width before the edge.
        const double edge = 140 + 32.8 - kGap;
        QVERIFY2(priceRight < edge - 0.8 && priceRight > edge - 1.8, qPrintable(QString::number(priceRight)));
    }
    // Without a price, the dish name prints as a line of its own.
    QVERIFY(printed.contains(QStringLiteral("Risotto")) || !priceLine.isEmpty());
    QVERIFY(!printed.contains(QStringLiteral("Nome pietanza")));
}

void TestMenuSheet::oneLineCut_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QRectF>("outside"); // mm, just beyond the object's edge, on its line

    // Each rectangle starts just past the object's right edge, at the height of its line.
    QTest::newRow("title") << "txtTitolo" << QRectF(178.2, 18, 10, 6);
    QTest::newRow("footnotes") << "txtNote" << QRectF(176.4, 256.6, 12, 3);
    QTest::newRow("allergens") << "txtAllergeni" << QRectF(176.4, 252.2, 12, 3);
    QTest::newRow("dish name") << "txtNome04" << QRectF(139.2, 100.5, 0.6, 4.5);
}

void TestMenuSheet::oneLineCut()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    QFETCH(QString, memo);
    QFETCH(QRectF, outside);

    Report::Template sheet = MenuSheet::design();
    // An empty card and no pictures mean that only the memo under test can leave text or ink.
    MenuSheet::fill(sheet, MenuSheet::Card{});
    dropPictures(sheet);
    // Five repeats of a 44-character sentence plus "FINE" come to 224 characters, wider than any
    // of these objects.
    sheet.memo(memo).text = QStringLiteral("Lunghissimo testo che non entra nella riga ").repeated(5)
                          + QStringLiteral("FINE");
    const QString pdf = m_dir.filePath(QStringLiteral("cut-%1.pdf").arg(memo));
    PdfText::render(sheet, pdf);

    // One line, none wrapped below; its end is cut off.
    const QList<PdfLine> lines = PdfText::lines(pdf);
    // Exactly one extracted line: the text is not wrapped, and nothing else prints.
    QCOMPARE(lines.size(), 1);
    QVERIFY(!lines.first().text.contains(QStringLiteral("FINE")));
    const QRectF box = sheet.memo(memo).geometry;
    // Cut at the object's edges: no ink just beyond them.
    const QImage page = PdfText::page(pdf, 0, 150);
    QVERIFY(!inkIn(page, outside, 150));
    // The box shrunk by 1 mm at the sides and 1.5 mm at top and bottom, so the check below stays
    // inside the object.
    const QRectF inside = box.adjusted(1, 1.5, -1, -1.5);
    // Ink in the last 6 to 1 mm before the inside edge shows that the text runs up to the cut.
    QVERIFY(inkIn(page, QRectF(inside.right() - 6, inside.top(), 5, inside.height()), 150));
}

void TestMenuSheet::markupPrinted()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    MenuSheet::Card card;
    // The title mixes a recognised tag, an unknown one and an entity; only the font tag should
    // disappear.
    card.title = QStringLiteral("<font color=\"#800080\">Menu</font> <p>di</p> &amp; Natale");
    card.dishes[0].name = QStringLiteral("<B>Lasagne</B>");
    card.dishes[1].name = QStringLiteral("Lasagne");
    // The unclosed <i> runs to the end of the name.
    card.dishes[2].name = QStringLiteral("<i>Arrosto <b>di</b> vitello");
    // Too long for its line with its tags, short without them: the tags take no room.
    card.dishes[3].name = QStringLiteral("<u></u>").repeated(30) + QStringLiteral("Polenta");
    Report::Template sheet = MenuSheet::design();
    MenuSheet::fill(sheet, card);
    dropPictures(sheet);
    const QString pdf = m_dir.filePath(QStringLiteral("markup.pdf"));
    PdfText::render(sheet, pdf);

    QStringList printed;
    for (const PdfLine& l : PdfText::lines(pdf))
        printed << l.text;
    QVERIFY2(printed.contains(QStringLiteral("Menu <p>di</p> &amp; Natale")), qPrintable(printed.join('|')));
    QVERIFY(printed.contains(QStringLiteral("Arrosto di vitello")));
    QVERIFY(printed.contains(QStringLiteral("Polenta")));
    QVERIFY(!printed.join(QString()).contains(QStringLiteral("<b>"), Qt::CaseInsensitive));

    // The bold name is wider than the same name in regular type.
    const QList<PdfWord> lasagne = wordsOf(pdf).values(QStringLiteral("Lasagne"));
    QCOMPARE(lasagne.size(), 2);
    // The name with the smaller y0 is higher on the page, which is dish 01's bold "Lasagne"; dish
    // 02 prints the same word plainly below it.
    const PdfWord& bold = lasagne.at(0).y0 < lasagne.at(1).y0 ? lasagne.at(0) : lasagne.at(1);
    const PdfWord& plain = lasagne.at(0).y0 < lasagne.at(1).y0 ? lasagne.at(1) : lasagne.at(0);
    // Bold must be at least 3 % wider.
    QVERIFY2(bold.x1 - bold.x0 > (plain.x1 - plain.x0) * 1.03, "bold is not wider");

    // The coloured word prints in its colour.
    const PdfWord menu = wordsOf(pdf).value(QStringLiteral("Menu"));
    const QImage page = PdfText::page(pdf, 0, 150);
    // Converts PDF points to pixels at 150 dpi.
    const double px = 150 / 72.0;
    int purple = 0;
    for (int y = int(menu.y0 * px); y < int(menu.y1 * px); ++y)
        for (int x = int(menu.x0 * px); x < int(menu.x1 * px); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Purple #800080 is (128, 0, 128); only pixels in a band around it count, so black and
            // white pixels do not.
            if (c.red() > 90 && c.red() < 160 && c.green() < 60 && c.blue() > 90 && c.blue() < 160)
                ++purple;
        }
    QVERIFY2(purple > 20, qPrintable(QString::number(purple)));
}

void TestMenuSheet::artwork_data()
{
    QTest::addColumn<QRectF>("area"); // mm in the printable area
    QTest::addColumn<bool>("ink");

    // Rows marked true must show ink from the frame, the separators or the rules; rows marked
    // false must be blank.
    QTest::newRow("top left corner") << QRectF(2, 2, 8, 8) << true;
    QTest::newRow("bottom right corner") << QRectF(180, 264, 8, 8) << true;
    QTest::newRow("top edge, middle") << QRectF(90, 2, 10, 8) << true;
    QTest::newRow("left edge, middle") << QRectF(2, 130, 8, 10) << true;
    QTest::newRow("right edge, middle") << QRectF(180, 130, 8, 10) << true;
    QTest::newRow("bottom edge, middle") << QRectF(90, 264, 10, 8) << true;
    QTest::newRow("separator after dish 01") << QRectF(92, 52, 6, 6) << true;
    QTest::newRow("separator after dish 09") << QRectF(92, 213, 6, 6) << true;
    QTest::newRow("rule under the title, middle") << QRectF(90, 26, 10, 4) << true;
    QTest::newRow("rule at the foot, left end") << QRectF(30, 245, 6, 8) << true;
    // The last dish has no separator under it.
    QTest::newRow("no separator after dish 10") << QRectF(80, 233, 30, 6) << false;
    QTest::newRow("inside the frame, beside the dishes") << QRectF(14, 70, 1.5, 100) << false;
}

void TestMenuSheet::artwork()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    QFETCH(QRectF, area);
    QFETCH(bool, ink);
    // m_fullPage was rendered at 100 dpi in initTestCase, hence 100 here.
    QCOMPARE(inkIn(m_fullPage, area, 100), ink);
}

void TestMenuSheet::artworkPrintsAsVectors()
{
    if (!PdfText::available())
        QSKIP("pdftoppm is not installed");
    // Ornaments drawn as pictures would print at the picture's resolution, not the printer's.
    QFile pdf(m_fullPdf);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Both spellings are searched because PDF allows a name to follow another name with or without
    // a blank between them.
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QVERIFY(!bytes.contains("/Subtype/Image"));
}

// The three pieces of each edge of the frame lie end to end between the ends of the corners'
// stems: laid over each other they doubled leaves and put a dot on a curl. Each piece's
// artwork, drawn to fit its place, fills it from end to end.
void TestMenuSheet::frameRunsOn_data()
{
    // Each edge has three pieces, PictureN to PictureN+2, laid in order along the edge.
    QTest::addColumn<int>("first"); // PictureN of the edge's first piece
    QTest::addColumn<bool>("across");
    QTest::addColumn<double>("from"); // mm where the corner stems end
    QTest::addColumn<double>("to");

    QTest::newRow("top") << 4 << true << 30.0 << 175.0;
    QTest::newRow("bottom") << 7 << true << 30.0 << 175.0;
    QTest::newRow("left") << 10 << false << 55.0 << 219.0;
    QTest::newRow("right") << 13 << false << 55.0 << 219.0;
}

void TestMenuSheet::frameRunsOn()
{
    QFETCH(int, first);
    QFETCH(bool, across);
    QFETCH(double, from);
    QFETCH(double, to);
    Report::Template sheet = MenuSheet::design();
    // Each piece must start exactly where the previous one ended, beginning at the corner stems:
    // no overlap and no gap.
    double end = from;
    for (int k = first; k < first + 3; ++k) {
        const Report::Picture& piece = sheet.picture(QStringLiteral("Picture%1").arg(k));
        const QRectF g = piece.geometry;
        QVERIFY2(std::abs((across ? g.left() : g.top()) - end) < 1e-6, qPrintable(QString::number(k)));
        end = across ? g.right() : g.bottom();
        QSvgRenderer art(piece.svg);
        QVERIFY(art.isValid());
        // The artwork's view box is scaled into the piece with its aspect kept. The drawn length
        // along the edge must equal the piece's length, for example a 100 × 10 box fitted into 50
        // × 8 draws 50 × 5. The other side may come out smaller.
        const QSizeF drawn = art.viewBoxF().size().scaled(g.size(), Qt::KeepAspectRatio);
        QVERIFY2(std::abs(across ? drawn.width() - g.width() : drawn.height() - g.height()) < 1e-3,
                 qPrintable(QString::number(k)));
    }
    // The third piece must end where the far corner's stem ends, for example 175 mm on the top
    // edge, 145 mm after 30.
    QVERIFY(std::abs(end - to) < 1e-6);
}

QTEST_MAIN(TestMenuSheet)
#include "tst_menusheet.moc"
