// A list window paints its lines as a stock list view with the stock delegate paints the
// same lines in the list's designed font and row size; a line wider than its row is cut at
// the row's end, without an ellipsis, so that scrolling sideways shows as much of it as fits.
#include "menus/MenuSegnalati.h"
#include "recipes/Ricette.h"
#include "recipes/RicetteSegnalate.h"
#include "support/Fakes.h"
#include "support/FileTrouble.h"
#include "support/ListFixtures.h"
#include "support/MenuFixture.h"

#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>
#include <optional>

using R = RecipeRecord::Field;
using M = MenuRecord::Field;

namespace {

// The flagged list of either archive, over records written into the program folder.
std::unique_ptr<ListWindow> flaggedWindow(bool menus)
{
    if (menus)
        return std::make_unique<TfrmMenuSegnalati>();
    return std::make_unique<TfrmRicetteSegnalate>();
}

QListView* listOf(QWidget* window)
{
    return window->findChild<QListView*>(QStringLiteral("lstRecords"));
}

// The lines as they are meant to look: "Courier New" of 12 pixels, opaque black, in rows
// 1600 pixels wide once the list is complete (a list cut short by a failed read keeps rows
// as wide as their text), and the row as high as the font's line and a pixel above and below.
QFont designedFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(12);
    return font;
}

// A stock list beside the window's one, in the same panel (and so under the same style
// sheets), showing the same lines as designed, cut and not elided.
QListView* stockListBeside(QListView* list, bool complete)
{
    const QFont font = designedFont();
    auto* model = new QStandardItemModel(list->parentWidget());
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        auto* item = new QStandardItem(list->model()->index(row, 0).data(Qt::DisplayRole).toString());
        item->setFont(font);
        item->setForeground(QBrush(QColor(0, 0, 0)));
        if (complete)
            item->setSizeHint(QSize(1600, QFontMetrics(font).height() + 2));
        model->appendRow(item);
    }
    auto* stock = new QListView(list->parentWidget());
    stock->setModel(model);
    stock->setGeometry(list->geometry());
    stock->setFont(font);
    stock->setUniformItemSizes(true);
    stock->setSelectionMode(QAbstractItemView::SingleSelection);
    stock->setTextElideMode(Qt::ElideNone);
    stock->setHorizontalScrollBarPolicy(list->horizontalScrollBarPolicy());
    stock->setVerticalScrollBarPolicy(list->verticalScrollBarPolicy());
    stock->show();
    return stock;
}

} // namespace

class TestListWindowLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { frmRicette = new TfrmRicette; }
    void paintedAsStock_data();
    void paintedAsStock();
    void longLineCutWithoutEllipsis_data();
    void longLineCutWithoutEllipsis();
};

void TestListWindowLook::paintedAsStock_data()
{
    QTest::addColumn<bool>("menus");
    QTest::addColumn<QStringList>("names"); // the titles of the flagged records, in file order
    QTest::addColumn<QString>("more"); // the recipes' price, or the menus' warnings
    QTest::addColumn<int>("selected"); // the selected line, or -1
    QTest::addColumn<int>("failAtRead"); // the read of the archive that fails, or 0
    QTest::addColumn<bool>("active"); // whether the window is the active one
    QTest::addColumn<bool>("scrolledToEnd"); // the list scrolled to its right end

    const QStringList plain{QStringLiteral("Pollo alla cacciatora"), QStringLiteral("Arrosto di vitello"),
                            QStringLiteral("Brodo")};
    QTest::newRow("plain lines") << false << plain << QString() << -1 << 0 << true << false;
    QTest::newRow("price with the euro sign") << false << plain << QStringLiteral("12,50") << -1 << 0 << true << false;
    QTest::newRow("accents, quotes and symbols")
        << false
        << QStringList{QStringLiteral("Crème brûlée"), QStringLiteral("Ñoquis «della nonna» ½ dose"),
                       QStringLiteral("Œufs … “mimosa” ‰ ©")}
        << QStringLiteral("9") << -1 << 0 << true << false;
    QTest::newRow("selected line with the focus") << false << plain << QStringLiteral("14") << 1 << 0 << true << false;
    // Another window active: the list's colours are those of an inactive window.
    QTest::newRow("selected line, window not active")
        << false << plain << QStringLiteral("14") << 1 << 0 << false << false;
    QTest::newRow("soft hyphen") << false << QStringList{QStringLiteral("Spaghetti\u00ADalla chitarra")} << QString()
                                 << -1 << 0 << true << false;

    // A read that fails leaves the lines read before it, in rows as wide as their text.
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("Ricetta %1 - Zuppa di farro").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("list cut short by a failed read") << false << many << QStringLiteral("7") << 3 << 2 << true << false;

    // Menu lines end in the menu's whole warnings, which can make them wider than a row.
    const QString warnings =
        QStringLiteral("Contiene glutine, latte, uova e frutta a guscio; ").repeated(5).left(250);
    const QStringList menus{QStringLiteral("Pranzo di Natale"), QStringLiteral("Cena di Capodanno")};
    QTest::newRow("lines wider than their rows") << true << menus << warnings << -1 << 0 << true << false;
    QTest::newRow("lines wider than their rows, at their end")
        << true << menus << warnings << -1 << 0 << true << true;
    QTest::newRow("lines wider than their rows, one selected, at their end")
        << true << menus << warnings << 0 << 0 << true << true;
}

void TestListWindowLook::paintedAsStock()
{
    QFETCH(bool, menus);
    QFETCH(QStringList, names);
    QFETCH(QString, more);
    QFETCH(int, selected);
    QFETCH(int, failAtRead);
    QFETCH(bool, active);
    QFETCH(bool, scrolledToEnd);

    SeamsFixture fx;
    QList<QByteArray> records;
    for (const QString& name : names)
        records << (menus ? menuRecord({{M::Titolo, name}, {M::Stagione, QStringLiteral("Inverno")}, {M::Avvertenze, more}},
                                       true)
                          : recipeRecord({{R::Nome, name}, {R::Portata, QStringLiteral("Secondo")}, {R::Prezzo, more}},
                                         true));
    QVERIFY(writeRecords(fx.path(menus ? QStringLiteral("Menu.pro") : QStringLiteral("Ricettario.pro")), records));

    std::optional<ReadsFailAfter> trouble;
    if (failAtRead)
        trouble.emplace(failAtRead - 1);
    std::unique_ptr<ListWindow> w = flaggedWindow(menus);
    w->show();
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    trouble.reset();

    QListView* list = listOf(w.get());
    QVERIFY(list->model()->rowCount() > 0);
    if (failAtRead)
        QVERIFY(list->model()->rowCount() < names.size());
    QListView* stock = stockListBeside(list, failAtRead == 0);
    for (QListView* view : {list, stock}) {
        if (selected >= 0)
            view->selectionModel()->setCurrentIndex(view->model()->index(selected, 0), QItemSelectionModel::ClearAndSelect);
        if (scrolledToEnd)
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    }
    QWidget other;
    if (!active) {
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!w->isActiveWindow());
    }

    // Each painted with the focus, when the line is selected, and then without it.
    const auto look = [&](QListView* view) {
        if (selected >= 0)
            view->setFocus();
        QApplication::processEvents();
        return view->viewport()->grab().toImage();
    };
    stock->hide();
    const QImage ours = look(list);
    list->hide();
    stock->show();
    const QImage expected = look(stock);
    QCOMPARE(ours.size(), expected.size());
    if (ours != expected) {
        ours.save(QDir::temp().filePath(QStringLiteral("listlook-window.png")));
        expected.save(QDir::temp().filePath(QStringLiteral("listlook-stock.png")));
        QFAIL("the lines differ from a stock list's (see listlook-*.png in the temporary folder)");
    }
}

void TestListWindowLook::longLineCutWithoutEllipsis_data()
{
    QTest::addColumn<QString>("warnings");
    // Letters whose strokes reach above the middle of the row, where an ellipsis has none.
    for (const char letter : {'H', 'M', 'N'})
        QTest::addRow("%c to the end", letter) << QString(250, QLatin1Char(letter));
}

// The end of a line wider than its row, scrolled into view: the line's own letters run on
// to the row's end, where an elided line would show three dots on its baseline instead.
void TestListWindowLook::longLineCutWithoutEllipsis()
{
    QFETCH(QString, warnings);

    SeamsFixture fx;
    QVERIFY(writeRecords(fx.path(QStringLiteral("Menu.pro")),
                         {menuRecord({{M::Titolo, QStringLiteral("Pranzo")}, {M::Avvertenze, warnings}}, true)}));
    TfrmMenuSegnalati w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QListView* list = listOf(&w);
    QCOMPARE(list->model()->rowCount(), 1);
    const QString line = list->model()->index(0, 0).data().toString();
    QVERIFY(line.endsWith(warnings));
    QVERIFY(QFontMetrics(list->font()).horizontalAdvance(line) > 1700);

    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QVERIFY(list->viewport()->rect().contains(row.topRight()));
    const QImage shown = list->viewport()->grab().toImage();

    // The last few pixels of the row, above its middle: more than a character's width, so
    // that a letter's stroke falls within them whatever the letter's place.
    const int span = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('H')) + 2;
    int inked = 0;
    for (int x = row.right() - span; x <= row.right(); ++x)
        for (int y = row.top() + 1; y < row.center().y(); ++y)
            if (qGray(shown.pixel(x, y)) < 128)
                ++inked;
    if (inked == 0)
        shown.save(QDir::temp().filePath(QStringLiteral("listlook-end.png")));
    QVERIFY2(inked > 0, "the line's end shows no letters (see listlook-end.png in the temporary folder)");
}

QTEST_MAIN(TestListWindowLook)
#include "tst_listwindowlook.moc"
