// List lines, their order and find in list: what the four list windows share.
#include "core/ListLine.h"
#include "core/ListSearch.h"
#include "core/RecipeRecord.h"

#include <QtTest>

namespace {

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
    return s + QString(width - s.size(), QLatin1Char(' '));
}

} // namespace

class TestListLines : public QObject {
    Q_OBJECT
private slots:
    void leftStr_data();
    void leftStr();
    void recipeLine_data();
    void recipeLine();
    void order_data();
    void order();
    void sortKeepsEqualLinesInArrivalOrder();
    void findInList_data();
    void findInList();
};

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
    QCOMPARE(LeftStr(text, quint16(n)), expected);
}

void TestListLines::recipeLine_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short fields padded")
        << recipe("Risotto", "Primo", "Italia", "350", "12,50")
        << pad("Risotto", 40) + "  Portata: " + pad("Primo", 24) + "  Nazione: " + pad("Italia", 24)
               + "  kcal: " + pad("350", 10) + " Prezzo: € 12,50";
    QTest::newRow("cut at 40, 24, 24 and 10")
        << recipe("Spaghetti alla chitarra con vongole veraci e bottarga", "Primo piatto della tradizione",
                  "Italiana (Abruzzo e Marche)", "1200 kcal circa", "18")
        << "Spaghetti alla chitarra con vongole vera" "  Portata: " "Primo piatto della tradi"
               "  Nazione: " "Italiana (Abruzzo e Marc" "  kcal: " "1200 kcal " " Prezzo: € 18";
    QTest::newRow("empty price ends with the euro sign and a blank")
        << recipe("Minestrone", "Primo", "Italia", "", "")
        << pad("Minestrone", 40) + "  Portata: " + pad("Primo", 24) + "  Nazione: " + pad("Italia", 24)
               + "  kcal: " + pad("", 10) + " Prezzo: € ";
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
    const QString line = ListLine::recipeListLine(record.constData());
    QCOMPARE(line, expected);
    const QString price = RecipeRecord::trimmedText(record.constData(), RecipeRecord::Prezzo);
    QCOMPARE(line.size(), 139 + price.size());
    QCOMPARE(line.mid(128, 11), QStringLiteral(" Prezzo: € "));
}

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
    QCOMPARE(ListLine::compare(a, b), sign);
    QCOMPARE(ListLine::compare(b, a), -sign);
}

void TestListLines::sortKeepsEqualLinesInArrivalOrder()
{
    const QStringList arrived = {"_fine", "zuppa", "Pasta al forno", "PASTA", "pasta", "arrosto"};
    QStringList lines;
    for (qsizetype i : ListLine::order(arrived))
        lines << arrived.at(i);
    QCOMPARE(lines, QStringList({"arrosto", "PASTA", "pasta", "Pasta al forno", "zuppa", "_fine"}));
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
