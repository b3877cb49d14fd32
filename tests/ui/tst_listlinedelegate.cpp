// A list window paints its lines exactly as the standard delegate would, with the text of
// plain lines drawn from the glyph cache.
#include "recipes/Ricette.h"
#include "recipes/RicetteSegnalate.h"
#include "support/Fakes.h"
#include "support/FileTrouble.h"
#include "support/ListFixtures.h"
#include "ui/ListLineDelegate.h"
#include "ui_TfrmRicetteSegnalate.h"

#include <QListView>
#include <QStyledItemDelegate>
#include <QtTest>

#include <optional>

using R = RecipeRecord::Field;

class TestListLineDelegate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { frmRicette = new TfrmRicette; }
    void samePixels_data();
    void samePixels();
};

void TestListLineDelegate::samePixels_data()
{
    QTest::addColumn<QStringList>("names"); // of the flagged recipes, in file order
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("selected"); // the selected line, or -1
    QTest::addColumn<int>("failAtRead"); // the read of the archive that fails, or 0
    QTest::addColumn<bool>("active"); // whether the window is the active one
    QTest::addColumn<bool>("cached"); // whether the lines can come from the cache

    const QStringList plain{QStringLiteral("Pollo alla cacciatora"), QStringLiteral("Arrosto di vitello"),
                            QStringLiteral("Brodo")};
    QTest::newRow("plain lines") << plain << QString() << -1 << 0 << true << true;
    QTest::newRow("price with the euro sign") << plain << QStringLiteral("12,50") << -1 << 0 << true << true;
    QTest::newRow("accents, quotes and symbols")
        << QStringList{QStringLiteral("Crème brûlée"), QStringLiteral("Ñoquis «della nonna» ½ dose"),
                       QStringLiteral("Œufs … “mimosa” ‰ ©")}
        << QStringLiteral("9") << -1 << 0 << true << true;
    QTest::newRow("selected line with the focus") << plain << QStringLiteral("14") << 1 << 0 << true << true;
    // Another window active: the list's colours are those of an inactive window.
    QTest::newRow("selected line, window not active") << plain << QStringLiteral("14") << 1 << 0 << false << true;
    // The soft hyphen is a format character that a layout does not draw: such a line
    // goes to the standard delegate.
    QTest::newRow("soft hyphen") << QStringList{QStringLiteral("Spaghetti\u00ADalla chitarra")} << QString() << -1
                                 << 0 << true << false;

    // A read that fails leaves the lines read before it, in rows as wide as their text.
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("Ricetta %1 - Zuppa di farro").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("list cut short by a failed read") << many << QStringLiteral("7") << 3 << 2 << true << true;
}

void TestListLineDelegate::samePixels()
{
    QFETCH(QStringList, names);
    QFETCH(QString, price);
    QFETCH(int, selected);
    QFETCH(int, failAtRead);
    QFETCH(bool, active);
    QFETCH(bool, cached);

    SeamsFixture fx;
    QList<QByteArray> records;
    for (const QString& name : names)
        records << recipeRecord({{R::Nome, name}, {R::Portata, QStringLiteral("Secondo")}, {R::Prezzo, price}}, true);
    QVERIFY(writeRecords(fx.path(QStringLiteral("Ricettario.pro")), records));

    std::optional<ReadsFailAfter> trouble;
    if (failAtRead)
        trouble.emplace(failAtRead - 1);
    TfrmRicetteSegnalate w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    trouble.reset();

    QListView* list = w.ui->lstRecords;
    QVERIFY(list->model()->rowCount() > 0);
    if (failAtRead)
        QVERIFY(list->model()->rowCount() < names.size());
    if (selected >= 0) {
        list->selectionModel()->setCurrentIndex(list->model()->index(selected, 0), QItemSelectionModel::ClearAndSelect);
        list->setFocus();
    }
    QWidget other;
    if (!active) {
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!w.isActiveWindow());
    }
    QVERIFY(dynamic_cast<ListLineDelegate*>(list->itemDelegate()));

    const qint64 before = ListLineDelegate::cachedLines();
    const QImage fast = list->viewport()->grab().toImage();
    const qint64 drawn = ListLineDelegate::cachedLines() - before;
    // The row with the focus (in the active window) is always drawn the standard way.
    if (cached)
        QCOMPARE(drawn, qint64(list->model()->rowCount() - (selected >= 0 && active ? 1 : 0)));
    else
        QCOMPARE(drawn, qint64(0));

    list->setItemDelegate(new QStyledItemDelegate(list));
    const QImage standard = list->viewport()->grab().toImage();
    QCOMPARE(fast.size(), standard.size());
    if (fast != standard) {
        fast.save(QDir::temp().filePath(QStringLiteral("listline-fast.png")));
        standard.save(QDir::temp().filePath(QStringLiteral("listline-standard.png")));
        QFAIL("the lines differ from the standard delegate's (see listline-*.png in the temporary folder)");
    }
}

QTEST_MAIN(TestListLineDelegate)
#include "tst_listlinedelegate.moc"
