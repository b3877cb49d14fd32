// List lines, their order and find in list: what the four list windows share.
#include "core/ListLine.h"
#include "core/ListSearch.h"
#include "core/MenuRecord.h"
#include "core/RecipeRecord.h"
#include "core/TextRules.h"
#include "support/ListLineText.h"

#include <QtTest>

#include <cstring>
#include <stdexcept>

namespace {

// Fills a record through RecipeRecord::setText, as a card stores its fields; every other field
// stays as emptyRecord makes it.
QByteArray recipe(const QString& nome, const QString& portata, const QString& nazionalita,
                  const QString& calorie, const QString& prezzo)
{
    QByteArray r = RecipeRecord::emptyRecord();
    RecipeRecord::setText(r, RecipeRecord::Nome, nome);
    RecipeRecord::setText(r, RecipeRecord::Portata, portata);
    RecipeRecord::setText(r, RecipeRecord::Nazionalita, nazionalita);
    RecipeRecord::setText(r, RecipeRecord::Calorie, calorie);
    RecipeRecord::setText(r, RecipeRecord::Prezzo, prezzo);
    return r;
}

// A short text followed by blanks up to the width.
QString pad(const QString& s, int width)
{
    // Every caller below passes a text no longer than the width.
    return s + QString(width - s.size(), QLatin1Char(' '));
}

// Records written byte for byte, so that they can hold what no card would store: blanks
// and control codes around a text, NULs inside a menu's text, a full slot, a length byte
// larger than its slot.
using RawFields = QList<std::pair<int, QByteArray>>;

// Copies each field's bytes to its slot's offset, cut to the slot's size, with no trimming or
// conversion; slots not named keep emptyRecord's bytes. The int of each pair indexes
// RecipeRecord::kSlots.
QByteArray rawRecipe(const RawFields& fields)
{
    QByteArray r = RecipeRecord::emptyRecord();
    for (const auto& [field, bytes] : fields) {
        const RecipeRecord::Slot slot = RecipeRecord::kSlots[size_t(field)];
        std::memcpy(r.data() + slot.offset, bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), slot.size)));
    }
    return r;
}

// A menu slot starts with a length byte, followed by the text. With lengthByte left at -1, the
// byte holds the count actually copied. Any other value is written as it is, so the length can
// claim more than the slot holds, as 255 does in the last menu row.
QByteArray rawMenu(const RawFields& fields, int lengthByte = -1)
{
    QByteArray r = MenuRecord::emptyRecord();
    for (const auto& [field, bytes] : fields) {
        const auto f = MenuRecord::Field(field);
        char* slot = r.data() + MenuRecord::offset(f);
        // The copy is cut to the field's capacity, which also bounds the count written when
        // lengthByte is -1.
        const int n = int(qMin<qsizetype>(bytes.size(), MenuRecord::capacity(f)));
        slot[0] = char(lengthByte >= 0 ? lengthByte : n);
        std::memcpy(slot + 1, bytes.constData(), size_t(n));
    }
    return r;
}

// A record's line by the rule on decoded text: each field decoded, trimmed of the codes 0
// to 32, cut to its width and padded with blanks, or taken whole.
QString lineByTextRule(bool menu, const char* record)
{
    // Each field is cut first with leftStr and then filled with blanks up to the width: a
    // 45-character name comes out as its first 40.
    const auto padded = [](const QString& text, int width) {
        const QString cut = TextRules::leftStr(text, quint16(width));
        return cut + QString(width - cut.size(), QLatin1Char(' '));
    };
    // Widths: a menu takes Titolo at 40, Stagione at 30 and Avvertenze whole. A recipe takes Nome
    // at 40, Portata and Nazionalita at 24, Calorie at 10 and Prezzo whole.
    if (menu) {
        const auto t = [&](MenuRecord::Field f) { return MenuRecord::trimmedText(record, f); };
        return padded(t(MenuRecord::Titolo), 40) + "  Stagione: " + padded(t(MenuRecord::Stagione), 30)
            + " Avvertenze: " + t(MenuRecord::Avvertenze);
    }
    const auto t = [&](RecipeRecord::Field f) { return RecipeRecord::trimmedText(record, f); };
    return padded(t(RecipeRecord::Nome), 40) + "  Portata: " + padded(t(RecipeRecord::Portata), 24) + "  Nazione: "
        + padded(t(RecipeRecord::Nazionalita), 24) + "  kcal: " + padded(t(RecipeRecord::Calorie), 10)
        + " Prezzo: € " + t(RecipeRecord::Prezzo);
}

// Bytes from first to last, both included: bytesFrom(1, 32) is 32 bytes.
QByteArray bytesFrom(int first, int last)
{
    QByteArray out;
    for (int b = first; b <= last; ++b)
        out.append(char(b));
    return out;
}

} // namespace

class TestListLines : public QObject {
    Q_OBJECT
private slots:
    void leftStr_data();
    void leftStr();
    void recipeLine_data();
    void recipeLine();
    void lineBuiltInList_data();
    void lineBuiltInList();
    void layoutPieces_data();
    void layoutPieces();
    void order_data();
    void order();
    void sortKeepsEqualLinesInArrivalOrder();
    void findInList_data();
    void findInList();
};

// leftStr counts UTF-16 units in a quint16. "Ragù" is four units, so a count of 4 keeps it whole,
// and 65535, the largest count, takes it whole too.
void TestListLines::leftStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("longer") << "Tagliatelle" << 5 << "Tagli";
    QTest::newRow("shorter") << "Ragù" << 10 << "Ragù";
    QTest::newRow("exact") << "Ragù" << 4 << "Ragù";
    QTest::newRow("zero") << "Ragù" << 0 << "";
    QTest::newRow("largest count") << "Ragù" << 65535 << "Ragù";
}

void TestListLines::leftStr()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(TextRules::leftStr(text, quint16(n)), expected);
}

void TestListLines::recipeLine_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short fields padded")
        << recipe("Risotto", "Primo", "Italia", "350", "12,50")
        << pad("Risotto", 40) + "  Portata: " + pad("Primo", 24) + "  Nazione: " + pad("Italia", 24)
               + "  kcal: " + pad("350", 10) + " Prezzo: € 12,50";
    // Worked cuts: the name keeps its first 40 characters, ending in "vongole vera". "1200 kcal
    // circa" keeps ten, "1200 kcal " with its blank. The price is never cut.
    QTest::newRow("cut at 40, 24, 24 and 10")
        << recipe("Spaghetti alla chitarra con vongole veraci e bottarga", "Primo piatto della tradizione",
                  "Italiana (Abruzzo e Marche)", "1200 kcal circa", "18")
        << "Spaghetti alla chitarra con vongole vera" "  Portata: " "Primo piatto della tradi"
               "  Nazione: " "Italiana (Abruzzo e Marc" "  kcal: " "1200 kcal " " Prezzo: € 18";
    QTest::newRow("empty price ends with the euro sign and a blank")
        << recipe("Minestrone", "Primo", "Italia", "", "")
        << pad("Minestrone", 40) + "  Portata: " + pad("Primo", 24) + "  Nazione: " + pad("Italia", 24)
               + "  kcal: " + pad("", 10) + " Prezzo: € ";
    // Blanks, tabs and line ends go before padding: "  Tiramisù\t" becomes "Tiramisù" followed by
    // 32 blanks.
    QTest::newRow("fields trimmed before padding, accents kept")
        << recipe("  Tiramisù\t", "\r\nDolce ", " Nazionalità", " 450 ", "  6,00  ")
        << pad("Tiramisù", 40) + "  Portata: " + pad("Dolce", 24) + "  Nazione: " + pad("Nazionalità", 24)
               + "  kcal: " + pad("450", 10) + " Prezzo: € 6,00";
    QTest::newRow("price of 15 characters taken whole")
        << recipe("", "", "", "", "123456789012345")
        << pad("", 40) + "  Portata: " + pad("", 24) + "  Nazione: " + pad("", 24) + "  kcal: "
               + pad("", 10) + " Prezzo: € 123456789012345";
}

void TestListLines::recipeLine()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, expected);
    const QString line = ListLineText::recipeListLine(record.constData());
    QCOMPARE(line, expected);
    const QString price = RecipeRecord::trimmedText(record.constData(), RecipeRecord::Prezzo);
    // The fixed part is 40 + 11 + 24 + 11 + 24 + 8 + 10 = 128 characters up to the price label.
    // The label " Prezzo: € " adds 11, making 139 before the price, so the label always starts at
    // 128.
    QCOMPARE(line.size(), 139 + price.size());
    QCOMPARE(line.mid(128, 11), QStringLiteral(" Prezzo: € "));
}

void TestListLines::lineBuiltInList_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QByteArray>("record");

    using R = RecipeRecord::Field;
    using M = MenuRecord::Field;
    const QByteArray codes1to32 = bytesFrom(1, 32);
    const QByteArray codes0to32 = bytesFrom(0, 32);
    const QByteArray cp1252Controls = bytesFrom(0x80, 0x9F); // the euro sign, the quotes, the unassigned codes

    // Codes 1 to 32 go at both ends of each field but stay inside it. 0x7F is above 32, so it
    // stays even at the ends.
    QTest::newRow("recipe: codes 1 to 32 trimmed on both sides, kept inside")
        << false
        << rawRecipe({{R::Nome, codes1to32 + "Pa\x01sta\t e fagioli" + codes1to32},
                      {R::Portata, " \r\nPrimo\x1f"}, {R::Nazionalita, "\x7f Italia \x7f"},
                      {R::Calorie, "\x01 350 \x02"}, {R::Prezzo, codes1to32 + "12,50" + codes1to32}});
    // These bytes decode to characters above code 32, so none of them is trimmed, at the ends or
    // inside.
    QTest::newRow("recipe: Windows-1252 bytes 0x80 to 0x9F, never trimmed")
        << false
        << rawRecipe({{R::Nome, cp1252Controls + "\xA0\xFF"}, {R::Portata, "\x81"}, {R::Nazionalita, "\x9D \x8D"},
                      {R::Calorie, "\x85\x96"}, {R::Prezzo, "\x80 8,00 \x9F"}});
    QTest::newRow("recipe: every field empty") << false << rawRecipe({});
    QTest::newRow("recipe: fields of blanks only")
        << false << rawRecipe({{R::Nome, "   "}, {R::Portata, "\t"}, {R::Prezzo, codes1to32}});
    // Slots are filled to their end with no NUL; the line must still match trimmedText's reading
    // of each slot.
    QTest::newRow("recipe: every slot full, no NUL")
        << false
        << rawRecipe({{R::Nome, QByteArray(121, 'N')}, {R::Portata, QByteArray(51, 'P')},
                      {R::Nazionalita, QByteArray(51, '\xE0')}, {R::Calorie, QByteArray(31, '9')},
                      {R::Prezzo, QByteArray(16, '\x80')}});
    // Widths at their edges: Portata has one character too many and loses it. Nazionalita's
    // trailing blanks and Calorie's leading ones are trimmed first, leaving exactly 24 and 10.
    QTest::newRow("recipe: texts of the width, and one longer")
        << false
        << rawRecipe({{R::Nome, QByteArray(40, 'a')}, {R::Portata, QByteArray(25, 'b')},
                      {R::Nazionalita, QByteArray(24, 'c') + "   "}, {R::Calorie, "   " + QByteArray(10, 'd')}});

    // The menu rule trims codes 0 to 32, so NULs at either end go while the one inside the title
    // stays; the length byte, not a NUL, ends the text.
    QTest::newRow("menu: codes 0 to 32 trimmed on both sides, NUL inside kept")
        << true
        << rawMenu({{M::Titolo, codes0to32 + QByteArrayLiteral("Menu\0di Natale") + codes0to32},
                    {M::Stagione, QByteArrayLiteral("\0Inverno\0")},
                    {M::Avvertenze, codes0to32 + "Solo\ta cena" + codes0to32}});
    QTest::newRow("menu: Windows-1252 bytes 0x80 to 0x9F, never trimmed")
        << true
        << rawMenu({{M::Titolo, cp1252Controls}, {M::Stagione, "\x90\x8F"}, {M::Avvertenze, "\x93" "Bevande\x94 \x80"}});
    QTest::newRow("menu: every field empty") << true << rawMenu({});
    QTest::newRow("menu: fields of blanks only")
        << true << rawMenu({{M::Titolo, " "}, {M::Stagione, codes0to32}, {M::Avvertenze, "\r\n"}});
    QTest::newRow("menu: every slot full")
        << true
        << rawMenu({{M::Titolo, QByteArray(120, 'T')}, {M::Stagione, QByteArray(50, '\xC8')},
                    {M::Avvertenze, QByteArray(250, 'w')}});
    // Every length byte is 255, beyond each slot's capacity, yet the built line must still equal
    // the rule's reading. The title gets one byte more than in the full-slot row, and Coperto,
    // which the line never shows, is filled too.
    QTest::newRow("menu: length bytes beyond the slots")
        << true
        << rawMenu({{M::Titolo, QByteArray(120, 't') + "!"}, {M::Stagione, QByteArray(50, 's')},
                    {M::Avvertenze, QByteArray(250, 'a')}, {M::Coperto, "coperto"}},
                   255);
}

void TestListLines::lineBuiltInList()
{
    QFETCH(bool, menu);
    QFETCH(QByteArray, record);
    const ListLine::Layout& layout = menu ? ListLine::menuLayout() : ListLine::recipeLayout();
    const QString expected = lineByTextRule(menu, record.constData());

    QCOMPARE(menu ? ListLineText::menuListLine(record.constData()) : ListLineText::recipeListLine(record.constData()),
             expected);
    // Built straight into a list, between two other lines that must come out whole.
    const QByteArray other = menu ? rawMenu({{MenuRecord::Titolo, "Altro"}}) : rawRecipe({{RecipeRecord::Nome, "Altra"}});
    // Lines::append takes a layout, a record and a position. The two neighbours show that building
    // one line disturbs neither the line before nor the line after. position returns the number
    // given to append, 2 here, not the index 1.
    ListSearch::Lines lines;
    lines.append(layout, other.constData(), 1);
    lines.append(layout, record.constData(), 2);
    lines.append(layout, other.constData(), 3);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.text(1), expected);
    QCOMPARE(lines.text(0), lineByTextRule(menu, other.constData()));
    QCOMPARE(lines.text(2), lines.text(0));
    QCOMPARE(lines.position(1), 2);
}

// A line holds at most 16 pieces: a layout of more is refused when it is made, whatever
// the build, and one of 16 builds its whole line.
void TestListLines::layoutPieces_data()
{
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1") << 1 << true;
    QTest::newRow("16, the most") << 16 << true;
    QTest::newRow("17") << 17 << false;
    QTest::newRow("40") << 40 << false;
}

void TestListLines::layoutPieces()
{
    QFETCH(int, pieces);
    QFETCH(bool, accepted);
    // The name cut to five characters and a bar, by turns.
    QList<ListLine::Piece> list;
    QString expected;
    for (int i = 0; i < pieces; ++i) {
        // Even pieces are the name padded to 5 and odd ones a bar. "Torta di mele" cut to five is
        // "Torta", so 16 pieces give "Torta|" eight times.
        list << (i % 2 == 0 ? ListLine::Piece::padded(RecipeRecord::Nome, 5) : ListLine::Piece::text(QStringLiteral("|")));
        expected += i % 2 == 0 ? QStringLiteral("Torta") : QStringLiteral("|");
    }
    // The raw field of the recipe layout is reused, so only the number of pieces differs from a
    // working layout.
    const ListLine::RawField raw = ListLine::recipeLayout().rawField();
    if (!accepted) {
        // The extra parentheses keep the comma between list and raw from splitting the macro's
        // arguments.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (void)ListLine::Layout(list, raw));
        return;
    }
    const ListLine::Layout layout(list, raw);
    const QByteArray record = rawRecipe({{RecipeRecord::Nome, "Torta di mele"}});
    ListSearch::Lines lines;
    lines.append(layout, record.constData(), 1);
    QCOMPARE(lines.text(0), expected);
}

// compare folds a to z onto A to Z and then compares UTF-16 units. So "z" counts as "Z" (0x5A) and
// sorts before "[" at 0x5B and "_" at 0x5F, while "À" at U+00C0 comes after "Z". "É" (U+00C9)
// precedes "é" (U+00E9) because accented letters are not folded. A prefix comes first, and the
// empty string comes before a blank.
void TestListLines::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("a-z compared as A-Z") << "pasta" << "PASTA" << 0;
    QTest::newRow("folding decides") << "abc" << "ABD" << -1;
    QTest::newRow("small letter before '['") << "[ricetta]" << "zuppa" << 1;
    QTest::newRow("'_' after the letters") << "zuppa" << "_zuppa" << -1;
    QTest::newRow("prefix first") << "Pasta" << "Pasta al forno" << -1;
    QTest::newRow("accented letters by code unit") << "Àncora" << "Zucca" << 1;
    QTest::newRow("accented letters not folded") << "É" << "é" << -1;
    QTest::newRow("empty first") << "" << " " << -1;
}

void TestListLines::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    QCOMPARE(ListLineText::compare(a, b), sign);
    // Swapping the arguments must flip the sign; equal texts give 0 both ways.
    QCOMPARE(ListLineText::compare(b, a), -sign);
    // A list puts them in that order, whichever came first; equal ones as they came.
    for (const bool aFirst : {true, false}) {
        ListSearch::Lines lines;
        ListLineText::append(lines, aFirst ? a : b, 1);
        ListLineText::append(lines, aFirst ? b : a, 2);
        lines.sort();
        // For sign -1 with a first, the lines are already in order and positions stay 1, 2; with b
        // first, the sort moves it behind, giving 2, 1. Sign 0 never moves anything.
        const bool stays = sign == 0 || (sign < 0) == aFirst;
        QCOMPARE(lines.positions(), stays ? (QList<qint64>{1, 2}) : (QList<qint64>{2, 1}));
    }
}

void TestListLines::sortKeepsEqualLinesInArrivalOrder()
{
    // "PASTA" and "pasta" compare equal and keep their arrival order. "Pasta al forno" follows
    // them as the longer text, and "_fine" goes last because "_" comes after the letters.
    const QStringList arrived = {"_fine", "zuppa", "Pasta al forno", "PASTA", "pasta", "arrosto"};
    ListSearch::Lines lines;
    for (qsizetype i = 0; i < arrived.size(); ++i)
        ListLineText::append(lines, arrived.at(i), i + 1);
    lines.sort();
    QCOMPARE(lines.texts(), QStringList({"arrosto", "PASTA", "pasta", "Pasta al forno", "zuppa", "_fine"}));
}

void TestListLines::findInList_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("emptyNotice");
    QTest::addColumn<int>("expectedSelected");
    QTest::addColumn<QString>("expectedLast");

    const QStringList l = {"Arrosto di vitello", "Pasta al pomodoro", "Pollo arrosto", "Zuppa di pesce"};
    QTest::newRow("empty list: notice, last text kept") << QStringList() << -1 << "pollo" << "zuppa" << true << -1 << "zuppa";
    QTest::newRow("no selection, found nowhere: first line") << l << -1 << "trota" << "" << false << 0 << "trota";
    QTest::newRow("empty text never moves (same as last)") << l << 2 << "" << "" << false << 2 << "";
    QTest::newRow("empty text never moves (new)") << l << 2 << "" << "pollo" << false << 2 << "";
    QTest::newRow("capitals find small letters") << l << -1 << "POLLO" << "" << false << 2 << "pollo";
    QTest::newRow("repeat goes to the next match") << l << 0 << "arrosto" << "arrosto" << false << 2 << "arrosto";
    QTest::newRow("repeat wraps to the first line") << l << 2 << "Arrosto" << "arrosto" << false << 0 << "arrosto";
    QTest::newRow("only match stays selected") << l << 3 << "zuppa" << "zuppa" << false << 3 << "zuppa";
    QTest::newRow("new text tests line 0 first") << l << 2 << "arrosto" << "pollo" << false << 0 << "arrosto";
    QTest::newRow("new text searches on from line 0") << l << 3 << "pollo" << "" << false << 2 << "pollo";
    QTest::newRow("after a hand-made selection") << l << 1 << "arrosto" << "arrosto" << false << 2 << "arrosto";
    QTest::newRow("trailing blank must follow") << l << 0 << "arrosto " << "arrosto " << false << 0 << "arrosto ";
    QTest::newRow("capital accent does not find small")
        << QStringList({"Brodo", "Crème brûlée"}) << -1 << "CRÈME" << "" << false << 0 << "crÈme";
}

void TestListLines::findInList()
{
    QFETCH(QStringList, lines);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(QString, last);
    QFETCH(bool, emptyNotice);
    QFETCH(int, expectedSelected);
    QFETCH(QString, expectedLast);

    const ListSearch::FindResult r = ListSearch::findInList(lines, selected, text, last);
    QCOMPARE(r.emptyList, emptyNotice);
    QCOMPARE(r.selected, expectedSelected);
    QCOMPARE(r.lastFindText, expectedLast);
}

QTEST_GUILESS_MAIN(TestListLines)
#include "tst_listlines.moc"
