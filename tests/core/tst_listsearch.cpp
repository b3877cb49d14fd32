// The passes of the list windows over an archive file: criteria search, flagged list and
// loading the record of a chosen line.
#include "core/ListLine.h"
#include "core/ListSearch.h"
#include "core/MenuRecord.h"
#include "core/PartedScan.h"
#include "core/RecipeRecord.h"
#include "core/RecordFile.h"
#include "support/Fakes.h"
#include "support/ListFixtures.h"
#include "support/ListLineText.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <random>
#include <thread>

#include <unistd.h>

using R = RecipeRecord::Field;

namespace {

QByteArray recipe(const RecipeFields& fields)
{
    return recipeRecord(fields);
}

void writeArchive(const QString& path, const QList<QByteArray>& records)
{
    QVERIFY(writeRecords(path, records));
}

QStringList names(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << l.left(40).trimmed();
    return out;
}

// Five recipes whose texts show the rules of the criteria.
QList<QByteArray> searchArchive()
{
    return {
        recipe({{R::Nome, "Pollo alla cacciatora"}, {R::Portata, "Secondo"}, {R::Nazionalita, "Italiana"},
                {R::Ingredienti, "1 pollo\n2 cipolle\nrosmarino fresco\nolio"}, {R::Vino, "Chianti"}}),
        recipe({{R::Nome, "Crème brûlée"}, {R::Portata, "Dessert"}, {R::Nazionalita, "Francese"},
                {R::Ingredienti, "panna\nzucchero"}}),
        recipe({{R::Nome, "POLLO arrosto"}, {R::Portata, "Secondo "}, {R::Nazionalita, "Italiana"}}),
        recipe({{R::Nome, "Insalata di pollo"}, {R::Portata, "Antipasto"}}),
        recipe({{R::Nome, "Polenta?"}, {R::Note, "Servire calda"}}),
    };
}


// An archive read in parts: names and prices that repeat every 300 records, so that equal
// lines lie in different parts, lines of many lengths with signs of the code page, and
// texts that partedCriteria finds, each in its own pattern of records.
bool flaggedInParted(int i)
{
    return i % 5 == 0 || i % 7 == 3;
}
QByteArray partedArchive(bool menus, int records)
{
    QByteArray bytes;
    for (int i = 0; i < records; ++i) {
        const int n = i % 150;
        const bool flagged = flaggedInParted(i);
        if (menus) {
            using M = MenuRecord::Field;
            QByteArray r = MenuRecord::emptyRecord();
            MenuRecord::setText(r, M::Titolo, QStringLiteral("Menu %1").arg(n));
            MenuRecord::setText(r, M::Stagione, i % 4 == 0 ? QStringLiteral("Estate") : QStringLiteral("inverno"));
            MenuRecord::setText(r, M::Nome02, i % 3 == 0 ? QStringLiteral("Pasta alla Norma") : QStringLiteral("Riso"));
            MenuRecord::setText(r, M::Avvertenze, QStringLiteral("\u0152").repeated(n % 11));
            MenuRecord::setFlag(r, flagged);
            bytes += r;
        } else {
            bytes += recipeRecord({{R::Nome, QStringLiteral("Ricetta %1").arg(n)},
                                   {R::Portata, i % 4 == 0 ? QStringLiteral("Primo piatto") : QStringLiteral("secondo")},
                                   {R::Ingredienti, i % 3 == 0 ? QStringLiteral("sale\nBasilico") : QStringLiteral("sale")},
                                   {R::Prezzo, QStringLiteral("\u20AC").repeated(n % 13)}},
                                  flagged);
        }
    }
    return bytes;
}

// Three criteria of partedArchive, and whether record i is found by them all: its name's
// number begins with 1, i % 4 == 0 and i % 3 == 0.
QList<ListSearch::Criterion> partedCriteria(bool menus)
{
    if (menus)
        return {{MenuRecord::Titolo, QStringLiteral("menu 1")}, {MenuRecord::Stagione, QStringLiteral("ESTATE")},
                {MenuRecord::Nome02, QStringLiteral("norma")}};
    return {{R::Nome, QStringLiteral("ricetta 1")}, {R::Portata, QStringLiteral("PRIMO")},
            {R::Ingredienti, QStringLiteral("basil")}};
}
bool foundByPartedCriteria(int i)
{
    return QString::number(i % 150).startsWith(QLatin1Char('1')) && i % 4 == 0 && i % 3 == 0;
}

enum Pass { Criteria, Flagged };

// The lines a search finds, as text in file order; their positions into `positions` when
// given.
QStringList searchTexts(const QString& path, const ListSearch::Archive& archive,
                        const QList<ListSearch::Criterion>& criteria, QList<qint64>* positions = nullptr)
{
    ListSearch::Lines lines;
    ListSearch::criteriaSearch(path, archive, criteria, lines);
    if (positions)
        *positions = lines.positions();
    return lines.texts();
}

// One pass over the archive at `path`, its lines appended to `lines`.
void runPass(Pass pass, bool menus, const QString& path, ListSearch::Lines& lines)
{
    const ListSearch::Archive& archive = menus ? ListSearch::menuArchive() : ListSearch::recipeArchive();
    if (pass == Criteria)
        ListSearch::criteriaSearch(path, archive, partedCriteria(menus), lines);
    else
        ListSearch::flaggedLines(path, archive, lines);
}

// A disk that cannot read one byte of the archive: a read that reaches it gives the bytes
// before it, and the next read, which starts there, fails; or, where the file ends early,
// finds nothing more. Reads of the rest of the file work.
qint64 g_badByte = -1;
bool g_endsAtBadByte = false;
ssize_t readUpToBadByte(int fd, char* data, size_t size, off_t offset)
{
    if (offset <= g_badByte && g_badByte < qint64(offset) + qint64(size)) {
        if (offset < g_badByte)
            return ::pread(fd, data, size_t(g_badByte - offset), offset);
        if (g_endsAtBadByte)
            return 0;
        errno = EIO;
        return -1;
    }
    return ::pread(fd, data, size, offset);
}

} // namespace

class TestListSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void criteria_data();
    void criteria();
    void missingArchiveIsCreatedEmpty();
    void unreadableArchiveFails();
    void flaggedLines();
    void loadRecord_data();
    void loadRecord();
    void linesInListOrder_data();
    void linesInListOrder();
    void linesInListOrderAtRandom_data();
    void linesInListOrderAtRandom();
    void partsPutTogether_data();
    void partsPutTogether();
    void partedPassEqualsOnePass_data();
    void partedPassEqualsOnePass();
    void partedPassFailure_data();
    void partedPassFailure();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestListSearch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Ricettario.pro"));
}

void TestListSearch::cleanup()
{
    RecordFile::setReadFunction(nullptr);
    PartedScan::setPartBytes(0);
}

void TestListSearch::criteria_data()
{
    QTest::addColumn<QList<ListSearch::Criterion>>("criteria");
    QTest::addColumn<QStringList>("expected"); // names, in file order

    using C = ListSearch::Criterion;
    QTest::newRow("no criterion lists every record")
        << QList<C>{} << QStringList{"Pollo alla cacciatora", "Crème brûlée", "POLLO arrosto", "Insalata di pollo", "Polenta?"};
    QTest::newRow("only A-Z folded")
        << QList<C>{{R::Nome, "pOLLO"}} << QStringList{"Pollo alla cacciatora", "POLLO arrosto", "Insalata di pollo"};
    QTest::newRow("capital accented letter does not find its small form")
        << QList<C>{{R::Nome, "CRÈME"}} << QStringList{};
    QTest::newRow("small accented letter found") << QList<C>{{R::Nome, "crème"}} << QStringList{"Crème brûlée"};
    QTest::newRow("trailing blank must follow in the field")
        << QList<C>{{R::Nome, "pollo "}} << QStringList{"Pollo alla cacciatora", "POLLO arrosto"};
    QTest::newRow("field matched untrimmed")
        << QList<C>{{R::Portata, "secondo "}} << QStringList{"POLLO arrosto"};
    QTest::newRow("a blank criterion takes no part")
        << QList<C>{{R::Nome, "pollo"}, {R::Portata, "   "}, {R::Note, ""}}
        << QStringList{"Pollo alla cacciatora", "POLLO arrosto", "Insalata di pollo"};
    QTest::newRow("every criterion must be found")
        << QList<C>{{R::Nome, "pollo"}, {R::Nazionalita, "ital"}} << QStringList{"Pollo alla cacciatora", "POLLO arrosto"};
    QTest::newRow("word on the third line of the ingredients")
        << QList<C>{{R::Ingredienti, "rosmarino"}} << QStringList{"Pollo alla cacciatora"};
    QTest::newRow("each criterion only in its own field")
        << QList<C>{{R::Vino, "pollo"}} << QStringList{};
    QTest::newRow("nothing is found in an empty field")
        << QList<C>{{R::Nazionalita, "a"}, {R::Nome, "pollo"}} << QStringList{"Pollo alla cacciatora", "POLLO arrosto"};
    QTest::newRow("a character outside the code page is never found")
        << QList<C>{{R::Nome, QStringLiteral("ta\u0101")}} << QStringList{};
}

void TestListSearch::criteria()
{
    QFETCH(QList<ListSearch::Criterion>, criteria);
    QFETCH(QStringList, expected);
    writeArchive(m_path, searchArchive());
    const QStringList lines = searchTexts(m_path, ListSearch::recipeArchive(), criteria);
    QCOMPARE(names(lines), expected);
}

void TestListSearch::missingArchiveIsCreatedEmpty()
{
    QVERIFY(!QFile::exists(m_path));
    QVERIFY(searchTexts(m_path, ListSearch::recipeArchive(), {}).isEmpty());
    QVERIFY(QFile::exists(m_path));
    QCOMPARE(QFileInfo(m_path).size(), 0);
}

void TestListSearch::unreadableArchiveFails()
{
    QVERIFY(QDir().mkpath(m_path)); // a folder where the file should be
    QVERIFY_THROWS_EXCEPTION(ArchiveError, searchTexts(m_path, ListSearch::recipeArchive(), {}));
    ListSearch::Lines lines;
    QVERIFY_THROWS_EXCEPTION(ArchiveError, ListSearch::flaggedLines(m_path, ListSearch::recipeArchive(), lines));
    QVERIFY_THROWS_EXCEPTION(ArchiveError,
                             ListSearch::loadRecord(m_path, ListSearch::recipeArchive(), 1, [](const char*, qint64) {}));
}

void TestListSearch::flaggedLines()
{
    auto flagged = [](const QString& name, const QByteArray& flagBytes) {
        QByteArray r = recipe({{R::Nome, name}});
        std::memcpy(r.data() + RecipeRecord::kSlots[R::Segnalata].offset, flagBytes.constData(), 3);
        return r;
    };
    QByteArray fragment(100, 'x'); // a trailing fragment is no record
    const QList<QByteArray> records = {
        flagged("Uno", QByteArray("S\xEC\0", 3)), flagged("Due", QByteArray("No\0", 3)),
        flagged("Tre", QByteArray(3, '\0')), flagged("Quattro", QByteArray(" S\xEC", 3)),
        flagged("Cinque", QByteArray("S\xEC!", 3)), flagged("Œufs “cocotte”", QByteArray("S\xEC\0", 3))};
    writeArchive(m_path, records + QList<QByteArray>{fragment});
    ListSearch::Lines found;
    ListSearch::flaggedLines(m_path, ListSearch::recipeArchive(), found);
    const QStringList lines = found.texts();
    QCOMPARE(names(lines), QStringList({"Uno", "Quattro", "Œufs “cocotte”"}));
    QCOMPARE(found.positions(), (QList<qint64>{1, 4, 6}));
    QCOMPARE(lines.last(), ListLineText::recipeListLine(records.last().constData()));
}

// The record of the line double-clicked, by the position kept with the line.
void TestListSearch::loadRecord_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("first") << qint64(1) << true;
    QTest::newRow("last") << qint64(3) << true;
    QTest::newRow("the fragment after the last is no record") << qint64(4) << false;
    QTest::newRow("beyond the end") << qint64(9) << false;
    QTest::newRow("no position") << qint64(0) << false;
}

void TestListSearch::loadRecord()
{
    QFETCH(qint64, position);
    QFETCH(bool, loaded);
    const QList<QByteArray> records = {recipe({{R::Nome, "Uno"}}), recipe({{R::Nome, "Uno"}, {R::Note, "b"}}),
                                       recipe({{R::Nome, "Tre"}})};
    writeArchive(m_path, records + QList<QByteArray>{QByteArray(500, 'x')});
    // The search gives each line its record's position.
    QList<qint64> positions;
    searchTexts(m_path, ListSearch::recipeArchive(), {{R::Nome, QStringLiteral("uno")}}, &positions);
    QCOMPARE(positions, (QList<qint64>{1, 2}));

    QList<qint64> seen;
    QByteArray bytes;
    const bool found = ListSearch::loadRecord(m_path, ListSearch::recipeArchive(), position,
                                              [&](const char* record, qint64 at) {
                                                  seen << at;
                                                  bytes = QByteArray(record, RecipeRecord::kSize);
                                              });
    QCOMPARE(found, loaded);
    QCOMPARE(seen, loaded ? QList<qint64>{position} : QList<qint64>{});
    if (loaded)
        QCOMPARE(bytes, records.at(int(position) - 1));
}

// The lines a pass keeps as the archive's bytes come out as text, each with its position,
// in the list's order on the decoded text (ListLineText::compare); equal lines in file order.
void TestListSearch::linesInListOrder_data()
{
    QTest::addColumn<QStringList>("lines"); // in file order; positions 1, 2, ...
    QTest::addColumn<QList<qint64>>("expected"); // positions in list order

    QTest::newRow("a-z as A-Z, equal lines as they came")
        << QStringList{"pasta", "PASTA", "Arrosto", "pasta"} << QList<qint64>{3, 1, 2, 4};
    QTest::newRow("a line before the longer ones it begins")
        << QStringList{"Pasta al forno", "Pasta", "", "Pasta al"} << QList<qint64>{3, 2, 4, 1};
    QTest::newRow("signs between the letters and after them")
        << QStringList{"_fine", "zuppa", "[nota]", "Zuppa", "~", "`", "{", "@"} << QList<qint64>{8, 2, 4, 3, 1, 6, 7, 5};
    QTest::newRow("accented letters by code unit, not folded")
        << QStringList{"é", "É", "Zucca", "Àncora", "ÿ"} << QList<qint64>{3, 4, 2, 1, 5};
    QTest::newRow("the code page's own signs after ÿ, by code unit")
        << QStringList{"€ 5", "ÿ", "Œufs", "‚", "“x”", " "} << QList<qint64>{6, 2, 3, 4, 5, 1};
    QTest::newRow("control codes before the blank")
        << QStringList{"a b", "a	b", "ab", "a"} << QList<qint64>{4, 3, 2, 1};
    QTest::newRow("lines that share eight and sixteen characters")
        << QStringList{"Risotto ai funghi porcini  Portata: Primo", "Risotto ai funghi porcini  Portata: antipasto",
                       "Risotto ai funghi", "Risotto ai funghi porcini", "Risotto ", "Risotto ai funghi porcini  Portata: Primo"}
        << QList<qint64>{5, 3, 4, 2, 1, 6};
    QTest::newRow("lines of exactly eight and sixteen characters")
        << QStringList{"abcdefgh12345678", "ABCDEFGH", "abcdefgh1234567", "abcdefgh"} << QList<qint64>{2, 4, 3, 1};
    QTest::newRow("a letter after a long shared beginning decides, folded")
        << QStringList{"Menu degustazione n. 12b", "MENU DEGUSTAZIONE N. 12A", "menu degustazione n. 12"}
        << QList<qint64>{3, 2, 1};
    QTest::newRow("no line") << QStringList{} << QList<qint64>{};
}

void TestListSearch::linesInListOrder()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<qint64>, expected);
    ListSearch::Lines kept;
    for (qsizetype i = 0; i < lines.size(); ++i)
        ListLineText::append(kept, lines.at(i), i + 1);
    QCOMPARE(kept.texts(), lines);
    kept.sort();
    QCOMPARE(kept.positions(), expected);
    QStringList sorted;
    for (qint64 p : expected)
        sorted << lines.at(p - 1);
    QCOMPARE(kept.texts(), sorted);
    // The same order as the rule on text gives.
    QList<qint64> byRule;
    for (qsizetype i : ListLineText::order(lines))
        byRule << i + 1;
    QCOMPARE(expected, byRule);
}

void TestListSearch::linesInListOrderAtRandom_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("a short list") << 4000;
    QTest::newRow("a long list") << 40000;
}

// Many lines with long shared beginnings, capitals and small letters, signs of the code
// page and lengths on either side of every eight characters, against the rule on text.
void TestListSearch::linesInListOrderAtRandom()
{
    QFETCH(int, count);
    const QString alphabet = QStringLiteral("aAbB zZ_[~éÉ€ÿŒ");
    const QStringList beginnings = {"", "Risotto ", "Risotto alla milanese  ", "menu del giorno n. "};
    std::mt19937 random(17);
    QStringList lines;
    ListSearch::Lines kept;
    for (int i = 0; i < count; ++i) {
        QString line = beginnings.at(int(random() % beginnings.size()));
        const int length = int(random() % 20);
        for (int k = 0; k < length; ++k)
            line += alphabet.at(int(random() % alphabet.size()));
        lines << line;
        ListLineText::append(kept, line, i + 1);
    }
    kept.sort();
    QList<qint64> byRule;
    for (qsizetype i : ListLineText::order(lines))
        byRule << i + 1;
    QCOMPARE(kept.positions(), byRule);
}

// Parts, sorted on their own or not, put one after the other and sorted give the order of
// the rule on text, equal lines in the order of the parts.
void TestListSearch::partsPutTogether_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("lines"); // at random, all equal, or ascending over the parts
    QTest::addColumn<QList<int>>("empty"); // parts that get no line
    // The first part's lines are in the list before the parts, not in a part.
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("sorted"); // the parts are sorted before they are put together

    const QList<int> none;
    QTest::newRow("a short list in four parts") << 1000 << 4 << "random" << none << false << true;
    QTest::newRow("a long list in eight parts") << 40000 << 8 << "random" << none << false << true;
    QTest::newRow("a long list in two parts") << 9000 << 2 << "random" << none << false << true;
    QTest::newRow("one part") << 5000 << 1 << "random" << none << false << true;
    QTest::newRow("empty parts among the others") << 10000 << 8 << "random" << QList<int>{0, 3, 7} << false << true;
    QTest::newRow("every part empty but one") << 6000 << 8 << "random" << QList<int>{0, 1, 2, 4, 5, 6, 7} << false
                                              << true;
    // Each part's lines all come before the next part's.
    QTest::newRow("parts of ranges apart") << 40000 << 8 << "ascending" << none << false << true;
    QTest::newRow("every line equal, over all the parts") << 20000 << 8 << "equal" << none << false << true;
    QTest::newRow("lines in the list before the parts") << 20000 << 8 << "random" << none << true << true;
    QTest::newRow("equal lines in the list before the parts") << 8000 << 4 << "equal" << none << true << true;
    QTest::newRow("parts not sorted") << 20000 << 8 << "random" << none << false << false;
    QTest::newRow("no line") << 0 << 8 << "random" << none << false << true;
}

void TestListSearch::partsPutTogether()
{
    QFETCH(int, count);
    QFETCH(int, parts);
    QFETCH(QString, lines);
    QFETCH(QList<int>, empty);
    QFETCH(bool, before);
    QFETCH(bool, sorted);
    const QString alphabet = QStringLiteral("aAbB zZ_[~éÉ€ÿŒ");
    const QStringList beginnings = {"", "Risotto ", "Risotto alla milanese  ", "menu del giorno n. "};
    std::mt19937 random(23);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString line = lines == QLatin1String("equal") ? QStringLiteral("Menu del giorno")
                                                       : beginnings.at(int(random() % beginnings.size()));
        const int length = lines == QLatin1String("equal") ? 0 : int(random() % 20);
        for (int k = 0; k < length; ++k)
            line += alphabet.at(int(random() % alphabet.size()));
        texts << line;
    }
    if (lines == QLatin1String("ascending")) {
        QStringList sorted;
        for (qsizetype i : ListLineText::order(texts))
            sorted << texts.at(i);
        texts = sorted;
    }

    // The lines are shared out in file order over the parts that get any.
    QList<int> getting;
    for (int p = 0; p < parts; ++p)
        if (!empty.contains(p))
            getting << p;
    std::vector<ListSearch::Lines> partLines(static_cast<size_t>(parts));
    for (int i = 0; i < count; ++i) {
        const int p = getting.at(int(qint64(i) * getting.size() / count));
        ListLineText::append(partLines[size_t(p)], texts.at(i), i + 1);
    }
    ListSearch::Lines together;
    if (before)
        std::swap(together, partLines.front()); // in file order
    if (sorted)
        for (ListSearch::Lines& part : partLines)
            part.sort();
    for (const ListSearch::Lines& part : partLines)
        together.append(part);
    together.sort();
    QList<qint64> byRule;
    QStringList textsByRule;
    for (qsizetype i : ListLineText::order(texts)) {
        byRule << i + 1;
        textsByRule << texts.at(i);
    }
    QCOMPARE(together.positions(), byRule);
    QCOMPARE(together.texts(), textsByRule);
    together.sort(); // already in order: nothing moves
    QCOMPARE(together.positions(), byRule);
}

// A pass read in parts at once gives what one pass from the first record to the last
// gives: the same lines, bytes, positions and order, before and after sorting, equal lines
// in different parts kept in file order; after any lines already in the list.
void TestListSearch::partedPassEqualsOnePass_data()
{
    QTest::addColumn<bool>("menus");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("perPart"); // records in a part of the smallest size
    QTest::addColumn<bool>("linesBefore");

    QTest::newRow("recipes, criteria") << false << int(Criteria) << 1200 << 300 << false;
    QTest::newRow("recipes, flagged") << false << int(Flagged) << 1200 << 300 << false;
    QTest::newRow("menus, criteria") << true << int(Criteria) << 1203 << 300 << false;
    QTest::newRow("menus, flagged") << true << int(Flagged) << 1203 << 300 << false;
    QTest::newRow("recipes, flagged, after lines already there") << false << int(Flagged) << 1200 << 300 << true;
    QTest::newRow("fewer records than parts") << false << int(Flagged) << 3 << 1 << false;
    QTest::newRow("no record") << true << int(Criteria) << 0 << 1 << false;
}

void TestListSearch::partedPassEqualsOnePass()
{
    QFETCH(bool, menus);
    QFETCH(int, pass);
    QFETCH(int, records);
    QFETCH(int, perPart);
    QFETCH(bool, linesBefore);
    const int recordSize = menus ? MenuRecord::kSize : RecipeRecord::kSize;
    const QByteArray archive = partedArchive(menus, records);
    QVERIFY(writeFile(m_path, archive));

    // What one pass finds, by the archive's own pattern.
    QStringList expectedTexts;
    QList<qint64> expectedPositions;
    if (linesBefore) {
        expectedTexts << QStringLiteral("Gi\u00E0 in lista");
        expectedPositions << 77;
    }
    for (int i = 0; i < records; ++i) {
        if (!(pass == Criteria ? foundByPartedCriteria(i) : flaggedInParted(i)))
            continue;
        const char* record = archive.constData() + qsizetype(i) * recordSize;
        expectedTexts << (menus ? ListLineText::menuListLine(record) : ListLineText::recipeListLine(record));
        expectedPositions << i + 1;
    }
    const auto startLines = [&](ListSearch::Lines& lines) {
        if (linesBefore)
            ListLineText::append(lines, QStringLiteral("Gi\u00E0 in lista"), 77);
    };

    ListSearch::Lines onePass;
    startLines(onePass);
    PartedScan::setPartBytes(qint64(1) << 50);
    QCOMPARE(PartedScan::split(records, recordSize).size(), size_t(1));
    runPass(Pass(pass), menus, m_path, onePass);

    ListSearch::Lines parted;
    startLines(parted);
    PartedScan::setPartBytes(qint64(perPart) * recordSize);
    if (records >= 1200 && std::thread::hardware_concurrency() >= 4)
        QCOMPARE(PartedScan::split(records, recordSize).size(), size_t(4));
    runPass(Pass(pass), menus, m_path, parted);

    QCOMPARE(onePass.texts(), expectedTexts);
    QCOMPARE(onePass.positions(), expectedPositions);
    QCOMPARE(parted.texts(), expectedTexts);
    QCOMPARE(parted.positions(), expectedPositions);
    onePass.sort();
    parted.sort();
    QCOMPARE(parted.texts(), onePass.texts());
    QCOMPARE(parted.positions(), onePass.positions());
    // In list order, the parts read at once and the lines put in order, the lines
    // already there among them.
    ListSearch::Lines inOrder;
    startLines(inOrder);
    {
        const ListSearch::Archive& a = menus ? ListSearch::menuArchive() : ListSearch::recipeArchive();
        if (pass == Criteria)
            ListSearch::criteriaSearch(m_path, a, partedCriteria(menus), inOrder, ListSearch::Order::List);
        else
            ListSearch::flaggedLines(m_path, a, inOrder, ListSearch::Order::List);
    }
    QCOMPARE(inOrder.texts(), onePass.texts());
    QCOMPARE(inOrder.positions(), onePass.positions());
}

// A read that fails in any part: the search fails; the flagged list keeps exactly the
// lines of the records before the failure in file order, whatever the later parts read.
void TestListSearch::partedPassFailure_data()
{
    QTest::addColumn<bool>("menus");
    QTest::addColumn<int>("failing"); // the 0-based record whose read fails
    QTest::addColumn<bool>("endsEarly"); // the file gives nothing more instead of an error

    // 1200 records in 4 parts of 300.
    QTest::newRow("first record") << false << 0 << false;
    QTest::newRow("in the first part") << false << 37 << false;
    QTest::newRow("first record of a middle part") << false << 600 << false;
    QTest::newRow("in a middle part") << true << 777 << false;
    QTest::newRow("last record of a middle part") << true << 599 << false;
    QTest::newRow("last record") << false << 1199 << false;
    QTest::newRow("file ends early in the last record") << false << 1199 << true;
    QTest::newRow("file ends early in a middle part") << true << 450 << true;
}

void TestListSearch::partedPassFailure()
{
    QFETCH(bool, menus);
    QFETCH(int, failing);
    QFETCH(bool, endsEarly);
    const int records = 1200;
    const int recordSize = menus ? MenuRecord::kSize : RecipeRecord::kSize;
    const ListSearch::Archive& archive = menus ? ListSearch::menuArchive() : ListSearch::recipeArchive();
    QVERIFY(writeFile(m_path, partedArchive(menus, records)));
    ListSearch::Lines whole;
    ListSearch::flaggedLines(m_path, archive, whole);
    QStringList keptTexts;
    QList<qint64> keptPositions;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole.position(i) > failing)
            break;
        keptTexts << whole.text(i);
        keptPositions << whole.position(i);
    }
    QVERIFY(!keptTexts.isEmpty() || failing < 3);

    PartedScan::setPartBytes(qint64(300) * recordSize);
    g_badByte = qint64(failing) * recordSize + recordSize / 2;
    g_endsAtBadByte = endsEarly;
    RecordFile::setReadFunction(readUpToBadByte);

    ListSearch::Lines searched;
    QVERIFY_THROWS_EXCEPTION(ArchiveError, runPass(Criteria, menus, m_path, searched));
    QVERIFY_THROWS_EXCEPTION(ArchiveError, searchTexts(m_path, archive, partedCriteria(menus)));

    ListSearch::Lines flagged;
    QVERIFY_THROWS_EXCEPTION(ArchiveError, ListSearch::flaggedLines(m_path, archive, flagged));
    QCOMPARE(flagged.texts(), keptTexts);
    QCOMPARE(flagged.positions(), keptPositions);
    flagged.sort(); // as the window shows them
    QCOMPARE(flagged.size(), qsizetype(keptTexts.size()));

    // In list order: the same lines, the part that failed sorted with the others.
    ListSearch::Lines inOrder;
    QVERIFY_THROWS_EXCEPTION(ArchiveError,
                             ListSearch::flaggedLines(m_path, archive, inOrder, ListSearch::Order::List));
    QStringList keptInOrder;
    QList<qint64> keptPositionsInOrder;
    for (qsizetype i : ListLineText::order(keptTexts)) {
        keptInOrder << keptTexts.at(i);
        keptPositionsInOrder << keptPositions.at(i);
    }
    QCOMPARE(inOrder.texts(), keptInOrder);
    QCOMPARE(inOrder.positions(), keptPositionsInOrder);
}

QTEST_GUILESS_MAIN(TestListSearch)
#include "tst_listsearch.moc"
