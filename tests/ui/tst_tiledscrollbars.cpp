// Scroll bars painted in pieces give the pixels of the bar painted whole, and never wait
// for Qt's thread pool while they paint.
#include "recipes/Ricette.h"
#include "recipes/RicetteSegnalate.h"
#include "support/Fakes.h"
#include "support/ListFixtures.h"
#include "ui/TiledScrollBars.h"
#include "ui_TfrmRicetteSegnalate.h"

#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSemaphore>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using R = RecipeRecord::Field;

namespace {

class Bar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    using QScrollBar::initStyleOption;
};

// What lies under the bar, in colours no style paints, so that a pixel the bar leaves
// uncovered shows.
QImage background(const QSize& size, qreal scale)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(255, 0, 128));
    g.setColorAt(1, QColor(0, 200, 60, 128));
    p.fillRect(QRect(QPoint(0, 0), size), g);
    return image;
}

QImage painted(const QStyle* style, const QStyleOptionSlider& option, const QWidget* bar, qreal scale,
               qreal opacity = 1.0)
{
    QImage image = background(option.rect.size(), scale);
    QPainter p(&image);
    p.setOpacity(opacity);
    style->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, bar);
    return image;
}

struct Case {
    bool horizontal = true;
    int length = 785;
    int value = 0; // of 0 to 1000, a page being 40
    int state = 0; // QStyle::State flags added to the bar's, or Enabled taken away when negative
    int active = 0; // QStyle::SubControl under the mouse or pressed
    bool rightToLeft = false;
    bool inactive = false; // the window is not the active one
    bool seeThrough = false; // painted half opaque, letting the background show
    qreal scale = 1.0;
};

// The bar of the case painted by the tiled style and by the application's style, each on
// the same background; `pieces` tells whether the tiled style painted it in pieces.
void paintBoth(const Case& c, bool& pieces, QImage& inParts, QImage& whole)
{
    Bar plain(c.horizontal ? Qt::Horizontal : Qt::Vertical);
    Bar tiled(c.horizontal ? Qt::Horizontal : Qt::Vertical);
    TiledScrollBars::apply(&tiled);
    for (Bar* bar : {&plain, &tiled}) {
        bar->setRange(0, 1000);
        bar->setPageStep(40);
        bar->setValue(c.value);
        bar->setLayoutDirection(c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        bar->resize(c.horizontal ? QSize(c.length, 14) : QSize(14, c.length));
    }
    QStyleOptionSlider option;
    tiled.initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SubControl(c.active);
    if (c.state < 0)
        option.state &= ~QStyle::State(-c.state);
    else
        option.state |= QStyle::State(c.state);
    if (c.inactive)
        option.palette.setCurrentColorGroup(QPalette::Inactive);

    const qint64 before = TiledScrollBars::paintedInPieces();
    const qreal opacity = c.seeThrough ? 0.5 : 1.0;
    inParts = painted(tiled.style(), option, &tiled, c.scale, opacity);
    pieces = TiledScrollBars::paintedInPieces() > before;
    whole = painted(plain.style(), option, &plain, c.scale, opacity);
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestTiledScrollBars : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { frmRicette = new TfrmRicette; }
    void samePixels_data();
    void samePixels();
    void samePixelsInEveryState();
    void noWaitForTheThreadPool_data();
    void noWaitForTheThreadPool();
    void paintedAgainOnlyWhenChanged_data();
    void paintedAgainOnlyWhenChanged();
    void oftenShownLookStays();
    void listWindowBars();
};

void TestTiledScrollBars::samePixels_data()
{
    QTest::addColumn<Case>("bar");
    QTest::addColumn<bool>("inPieces");

    using S = QStyle;
    QTest::newRow("list's horizontal bar at the start") << Case{} << true;
    QTest::newRow("horizontal, slider under the mouse")
        << Case{.value = 500, .state = S::State_MouseOver, .active = S::SC_ScrollBarSlider} << true;
    QTest::newRow("horizontal at the end, slider pressed")
        << Case{.value = 1000, .state = S::State_Sunken, .active = S::SC_ScrollBarSlider} << true;
    QTest::newRow("horizontal, right to left") << Case{.value = 300, .rightToLeft = true} << true;
    QTest::newRow("horizontal, length not a whole number of pieces") << Case{.length = 301, .value = 700} << true;
    QTest::newRow("list's vertical bar at the start") << Case{.horizontal = false, .length = 257} << true;
    QTest::newRow("vertical, arrow pressed")
        << Case{.horizontal = false, .length = 257, .value = 500, .state = S::State_Sunken, .active = S::SC_ScrollBarAddLine}
        << true;
    QTest::newRow("vertical at the end, window not active")
        << Case{.horizontal = false, .length = 257, .value = 1000, .inactive = true} << true;
    QTest::newRow("vertical, disabled") << Case{.horizontal = false, .length = 257, .value = 200, .state = -S::State_Enabled}
                                        << true;
    // Painted whole: one piece would be all of it, or the scale is not one (pieces would
    // not meet on whole pixels of every shape), or what lies under the bar shows through.
    QTest::newRow("bar shorter than a piece") << Case{.horizontal = false, .length = 60, .value = 500} << false;
    QTest::newRow("twice the scale") << Case{.horizontal = false, .length = 257, .value = 600, .scale = 2.0} << false;
    QTest::newRow("scale of one and a half") << Case{.value = 500, .scale = 1.5} << false;
    QTest::newRow("painted half opaque") << Case{.value = 500, .seeThrough = true} << false;
}

void TestTiledScrollBars::samePixels()
{
    QFETCH(Case, bar);
    QFETCH(bool, inPieces);

    bool pieces = false;
    QImage inParts;
    QImage whole;
    paintBoth(bar, pieces, inParts, whole);
    QCOMPARE(pieces, inPieces);
    if (inParts != whole) {
        inParts.save(QDir::temp().filePath(QStringLiteral("scrollbar-pieces.png")));
        whole.save(QDir::temp().filePath(QStringLiteral("scrollbar-whole.png")));
        QFAIL("the bar in pieces differs from the bar painted whole (see scrollbar-*.png in the temporary folder)");
    }
}

// Every position of the slider that a length gives a different look, with the mouse over
// or pressing each part of the bar, in both directions, active or not, enabled or not.
void TestTiledScrollBars::samePixelsInEveryState()
{
    using S = QStyle;
    const QList<std::pair<int, int>> states = {
        {0, 0}, {S::State_MouseOver, S::SC_ScrollBarSlider}, {S::State_Sunken, S::SC_ScrollBarSlider},
        {S::State_MouseOver, S::SC_ScrollBarAddLine}, {S::State_Sunken, S::SC_ScrollBarSubLine},
        {S::State_Sunken, S::SC_ScrollBarAddPage}, {-S::State_Enabled, 0}};
    int painted = 0;
    for (bool horizontal : {true, false})
        for (int length : {65, 128, 257, 300, 785})
            for (int value : {0, 1, 137, 500, 964, 999, 1000})
                for (const auto& [state, active] : states)
                    for (bool rightToLeft : {false, true})
                        for (bool inactive : {false, true}) {
                            const Case c{.horizontal = horizontal,
                                         .length = length,
                                         .value = value,
                                         .state = state,
                                         .active = active,
                                         .rightToLeft = rightToLeft,
                                         .inactive = inactive};
                            bool pieces = false;
                            QImage inParts;
                            QImage whole;
                            paintBoth(c, pieces, inParts, whole);
                            QVERIFY(pieces);
                            QVERIFY2(inParts == whole,
                                     qPrintable(QStringLiteral("%1 bar %2 long at %3, state %4 on %5%6%7")
                                                    .arg(horizontal ? "horizontal" : "vertical")
                                                    .arg(length)
                                                    .arg(value)
                                                    .arg(state)
                                                    .arg(active)
                                                    .arg(rightToLeft ? ", right to left" : "")
                                                    .arg(inactive ? ", inactive" : "")));
                            ++painted;
                        }
    QCOMPARE(painted, 2 * 5 * 7 * 7 * 2 * 2);
}

// Every thread of Qt's pool is kept busy while a long bar is painted: painting that handed
// work to the pool would wait until they are free again. A list's bars are this long.
void TestTiledScrollBars::noWaitForTheThreadPool_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::newRow("horizontal") << Qt::Horizontal << QSize(785, 14);
    QTest::newRow("vertical") << Qt::Vertical << QSize(14, 313);
}

void TestTiledScrollBars::noWaitForTheThreadPool()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSize, size);
    Bar bar(orientation);
    TiledScrollBars::apply(&bar);
    bar.setRange(0, 1000);
    bar.resize(size);
    QStyleOptionSlider option;
    bar.initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    // The style draws some parts once into pictures it keeps for the next time; that first
    // drawing is its own affair, and happens once in a program's life. The bar is drawn
    // with its slider elsewhere, so that it is painted again below.
    QStyleOptionSlider elsewhere = option;
    elsewhere.sliderPosition = elsewhere.sliderValue = 500;
    painted(bar.style(), elsewhere, &bar, 1.0);
    // Made before the pool is busy: a fill of it may be handed over.
    QImage image = background(size, 1.0);

    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore started;
    QSemaphore release;
    for (int i = 0; i < threads; ++i)
        pool->start([&] {
            started.release();
            release.tryAcquire(1, 3000);
        });
    QVERIFY(started.tryAcquire(threads, 5000));

    QElapsedTimer timer;
    timer.start();
    const qint64 before = TiledScrollBars::paintedInPieces();
    {
        QPainter p(&image);
        bar.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &bar);
    }
    const qint64 elapsed = timer.elapsed();
    release.release(threads);
    pool->waitForDone();
    QCOMPARE(TiledScrollBars::paintedInPieces() - before, qint64(1));
    QVERIFY2(elapsed < 1500, qPrintable(QStringLiteral("painting waited %1 ms").arg(elapsed)));
}

// A bar painted a second time is laid from its first painting only when nothing its look
// is made from has changed; either way it shows what the style paints for it now.
enum class Change { Nothing, Value, Dragged, Range, Length, MouseOver, Pressed, Disabled, WindowInactive, Colour, RightToLeft,
                    OtherBar, PainterFont };
Q_DECLARE_METATYPE(Change)

void TestTiledScrollBars::paintedAgainOnlyWhenChanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("laidAgain");

    for (const bool horizontal : {true, false}) {
        const char* bar = horizontal ? "horizontal" : "vertical";
        const auto row = [&](const char* name, Change change, bool again) {
            QTest::addRow("%s, %s", bar, name) << change << horizontal << again;
        };
        row("nothing changed", Change::Nothing, true);
        row("slider moved", Change::Value, false);
        row("slider dragged, value not yet changed", Change::Dragged, false);
        row("list longer", Change::Range, false);
        row("bar longer", Change::Length, false);
        row("mouse over the slider", Change::MouseOver, false);
        row("arrow pressed", Change::Pressed, false);
        row("disabled", Change::Disabled, false);
        row("window no longer active", Change::WindowInactive, false);
        row("another colour", Change::Colour, false);
        row("right to left", Change::RightToLeft, false);
        row("another bar with the same look", Change::OtherBar, true);
        row("painter with another font", Change::PainterFont, false);
    }
}

void TestTiledScrollBars::paintedAgainOnlyWhenChanged()
{
    QFETCH(Change, change);
    QFETCH(bool, horizontal);
    QFETCH(bool, laidAgain);

    const Qt::Orientation orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
    const QSize size = horizontal ? QSize(785, 14) : QSize(14, 313);
    Bar first(orientation);
    Bar other(orientation);
    Bar plain(orientation);
    for (Bar* bar : {&first, &other, &plain}) {
        if (bar != &plain)
            TiledScrollBars::apply(bar);
        bar->setRange(0, 1000);
        bar->setPageStep(40);
        bar->setValue(300);
        bar->resize(size);
    }
    const auto optionOf = [](Bar& bar) {
        QStyleOptionSlider option;
        bar.initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        return option;
    };
    painted(first.style(), optionOf(first), &first, 1.0);

    Bar* again = &first;
    QFont font;
    switch (change) {
    case Change::Nothing:
        break;
    case Change::Value:
        first.setValue(301);
        plain.setValue(301);
        break;
    case Change::Range:
        first.setMaximum(1001);
        plain.setMaximum(1001);
        break;
    case Change::Length:
        first.resize(size + QSize(horizontal ? 1 : 0, horizontal ? 0 : 1));
        plain.resize(first.size());
        break;
    case Change::RightToLeft:
        first.setLayoutDirection(Qt::RightToLeft);
        plain.setLayoutDirection(Qt::RightToLeft);
        break;
    case Change::OtherBar:
        again = &other;
        break;
    case Change::PainterFont:
        font.setPointSize(font.pointSize() + 7);
        break;
    default:
        break;
    }
    QStyleOptionSlider option = optionOf(*again);
    switch (change) {
    case Change::Dragged:
        option.sliderPosition = 600;
        break;
    case Change::MouseOver:
        option.state |= QStyle::State_MouseOver;
        option.activeSubControls = QStyle::SC_ScrollBarSlider;
        break;
    case Change::Pressed:
        option.state |= QStyle::State_Sunken;
        option.activeSubControls = QStyle::SC_ScrollBarAddLine;
        break;
    case Change::Disabled:
        option.state &= ~QStyle::State_Enabled;
        break;
    case Change::WindowInactive:
        option.palette.setCurrentColorGroup(QPalette::Inactive);
        break;
    case Change::Colour:
        option.palette.setColor(QPalette::Button, QColor(0x80, 0x20, 0x20));
        break;
    default:
        break;
    }

    const qint64 laidBefore = TiledScrollBars::laidAgain();
    const qint64 paintedBefore = TiledScrollBars::paintedInPieces();
    QImage second = background(option.rect.size(), 1.0);
    {
        QPainter p(&second);
        if (change == Change::PainterFont)
            p.setFont(font);
        again->style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, again);
    }
    QCOMPARE(TiledScrollBars::laidAgain() - laidBefore, qint64(laidAgain ? 1 : 0));
    QCOMPARE(TiledScrollBars::paintedInPieces() - paintedBefore, qint64(laidAgain ? 0 : 1));

    QImage whole = background(option.rect.size(), 1.0);
    {
        QPainter p(&whole);
        if (change == Change::PainterFont)
            p.setFont(font);
        plain.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &plain);
    }
    QCOMPARE(second, whole);
}

// A look shown again and again (a list's bars back at its start after every search) stays
// kept however many other looks (those of the scrolling between) come and go meanwhile.
void TestTiledScrollBars::oftenShownLookStays()
{
    Bar bar(Qt::Vertical);
    TiledScrollBars::apply(&bar);
    bar.setRange(0, 1000);
    bar.resize(14, 313);
    const auto paintAt = [&bar](int value) {
        bar.setValue(value);
        QStyleOptionSlider option;
        bar.initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        return painted(bar.style(), option, &bar, 1.0);
    };
    const QImage start = paintAt(0);
    const qint64 laidBefore = TiledScrollBars::laidAgain();
    for (int value = 1; value <= 40; ++value) {
        paintAt(value * 20);
        QCOMPARE(paintAt(0), start);
    }
    QCOMPARE(TiledScrollBars::laidAgain() - laidBefore, qint64(40));
}

// The list windows' bars, under the windows' style sheets, paint in pieces as their own
// paint events show them, and look as the style would paint them whole.
void TestTiledScrollBars::listWindowBars()
{
    SeamsFixture fx;
    QList<QByteArray> records;
    for (int i = 0; i < 60; ++i)
        records << recipeRecord({{R::Nome, QStringLiteral("Ricetta %1").arg(i)}, {R::Prezzo, QStringLiteral("9")}}, true);
    QVERIFY(writeRecords(fx.path(QStringLiteral("Ricettario.pro")), records));
    TfrmRicetteSegnalate w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QListView* list = w.ui->lstRecords;
    QCOMPARE(list->model()->rowCount(), 60);

    // Shown again as the window shows it anew, the list's bars are laid as last painted.
    const auto tiled = [] { return TiledScrollBars::paintedInPieces() + TiledScrollBars::laidAgain(); };
    const QImage firstLook = w.grab().toImage();
    const qint64 laidBefore = TiledScrollBars::laidAgain();
    w.FormClose();
    w.FormShow();
    QCOMPARE(list->model()->rowCount(), 60);
    QCOMPARE(w.grab().toImage(), firstLook);
    QCOMPARE(TiledScrollBars::laidAgain() - laidBefore, qint64(2));

    list->verticalScrollBar()->setValue(20);
    for (QScrollBar* bar : {list->horizontalScrollBar(), list->verticalScrollBar()}) {
        QVERIFY(bar->isVisible());
        const qint64 before = tiled();
        const QImage pieces = bar->grab().toImage();
        QCOMPARE(tiled() - before, qint64(1));
        bar->setStyle(nullptr);
        const QImage whole = bar->grab().toImage();
        QCOMPARE(pieces, whole);
    }
}

QTEST_MAIN(TestTiledScrollBars)
#include "tst_tiledscrollbars.moc"
