// Lines of text drawn from a layout kept from an earlier painting give the pixels of the
// line laid out afresh, and only a plain line that fits its label is drawn that way.
#include "menus/MenuSegnalati.h"
#include "menus/TrovaMenu.h"
#include "recipes/Ricette.h"
#include "recipes/RicetteSegnalate.h"
#include "recipes/TrovaRicette.h"
#include "support/Fakes.h"
#include "ui/KeptTextLayouts.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Describes one label's line and how it is set up. Each data row overrides only the fields it
// names, so the defaults are a 400 by 16 label, left and vertically centred, 12px Verdana,
// enabled, left to right.
struct Line {
    QString text;
    QSize size{400, 16};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString styleSheet = QStringLiteral("font-family: \"Verdana\"; font-size: 12px;");
    bool enabled = true;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

// The line in a label painted by the application's style and by the kept layouts, each
// twice (the second painting of the kept one is drawn from its kept layout); `drawnKept`
// counts the paintings drawn from a layout of the cache's, fresh or kept.
void paintBoth(const Line& l, QImage& plain, QImage& keptFirst, QImage& keptAgain, qint64& drawnKept)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { background-color: #ececec; }"));
    // The window is 20 pixels larger each way, so that labels placed at (10, 10) with the line's
    // size lie wholly inside it.
    window.resize(l.size + QSize(20, 20));
    // Both labels get the same text and setup. Only b gets the kept layouts, so a is the reference
    // drawn by the application's style.
    QLabel a(l.text, &window);
    QLabel b(l.text, &window);
    for (QLabel* label : {&a, &b}) {
        label->setGeometry(QRect(QPoint(10, 10), l.size));
        label->setAlignment(l.alignment);
        label->setStyleSheet(l.styleSheet);
        label->setEnabled(l.enabled);
        label->setLayoutDirection(l.direction);
    }
    KeptTextLayouts::apply(&b);
    // The two counters are summed before and after the three grabs. The difference is expected to
    // be 2 when the line is kept (one fresh layout, then one drawn again) and 0 when it is drawn
    // as before.
    const qint64 before = KeptTextLayouts::laidOut() + KeptTextLayouts::drawnAgain();
    // Grabbing b twice is what makes the second image come from the layout kept by the first grab.
    plain = a.grab().toImage();
    keptFirst = b.grab().toImage();
    keptAgain = b.grab().toImage();
    drawnKept = KeptTextLayouts::laidOut() + KeptTextLayouts::drawnAgain() - before;
}

} // namespace

// This lets QTest::addColumn<Line> and QFETCH carry the struct through the data table.
Q_DECLARE_METATYPE(Line)

class TestKeptLayouts : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test function, so frmRicette is set for every row of every test.
    void initTestCase() { frmRicette = new TfrmRicette; }
    void samePixels_data();
    void samePixels();
    void listWindowLines_data();
    void listWindowLines();
    void oftenDrawnLineStays();
};

void TestKeptLayouts::samePixels_data()
{
    QTest::addColumn<Line>("line");
    QTest::addColumn<bool>("kept");

    const QString longLine = QString::fromUtf8(
        "Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da trovare e premere il "
        "pulsante Cerca.");
    const QString bold = QStringLiteral("font-family: \"Verdana\"; font-size: 12px; font-weight: bold;");
    // The line fits its 817 by 16 label, so it is expected to be drawn from a kept layout.
    QTest::newRow("long line, left and centred from top to bottom") << Line{.text = longLine, .size = {817, 16}} << true;
    QTest::newRow("in a taller label") << Line{.text = longLine, .size = {817, 21}} << true;
    QTest::newRow("at the top") << Line{.text = longLine, .size = {817, 21}, .alignment = Qt::AlignLeft | Qt::AlignTop}
                                << true;
    QTest::newRow("at the bottom")
        << Line{.text = longLine, .size = {817, 21}, .alignment = Qt::AlignLeft | Qt::AlignBottom} << true;
    QTest::newRow("centred across")
        << Line{.text = QStringLiteral("Stampa"), .size = {97, 17}, .alignment = Qt::AlignCenter} << true;
    QTest::newRow("bold, with accents and blanks at the end")
        << Line{.text = QString::fromUtf8("Caffè, tè e più   "), .styleSheet = bold} << true;
    QTest::newRow("another font and size")
        << Line{.text = QStringLiteral("Il presente riepilogo contiene 1526 schede."),
                .size = {400, 20},
                .styleSheet = QStringLiteral("font-family: \"Arial\"; font-size: 15px;")}
        << true;
    QTest::newRow("small font, a line's box of a fraction of a pixel")
        << Line{.text = QStringLiteral("Il presente riepilogo contiene 1526 schede."),
                .size = {400, 17},
                .styleSheet = QStringLiteral("font-family: \"Arial\"; font-size: 9px;")}
        << true;
    // Drawn as before: what the kept layouts do not draw.
    QTest::newRow("too wide for its label") << Line{.text = longLine, .size = {300, 16}} << false;
    // A label 9 pixels tall is shorter than one line of 12px text.
    QTest::newRow("too tall for its label") << Line{.text = longLine, .size = {817, 9}} << false;
    QTest::newRow("right-aligned") << Line{.text = QStringLiteral("Totale"), .alignment = Qt::AlignRight | Qt::AlignVCenter}
                                   << false;
    QTest::newRow("disabled") << Line{.text = QStringLiteral("Attendere..."), .enabled = false} << false;
    QTest::newRow("two lines") << Line{.text = QStringLiteral("Prima riga\nseconda riga"), .size = {400, 40}} << false;
    QTest::newRow("with a tab") << Line{.text = QStringLiteral("Nome\tPortata")} << false;
    // This row expects the line to be kept even with trailing blanks under centring.
    QTest::newRow("centred across, blanks at the end")
        << Line{.text = QStringLiteral("Stampa   "), .size = {97, 17}, .alignment = Qt::AlignCenter} << true;
    // Only the label's direction is right to left. The text itself reads left to right, and this
    // row expects it to be kept.
    QTest::newRow("a line read left to right in a window laid out right to left")
        << Line{.text = QStringLiteral("Menu"), .direction = Qt::RightToLeft} << true;
    // The text is in a right-to-left script, which this row expects to be drawn as before.
    QTest::newRow("a line read right to left") << Line{.text = QString::fromUtf8("\u05EA\u05E4\u05E8\u05D9\u05D8")} << false;
    QTest::newRow("underlined font")
        << Line{.text = QStringLiteral("Guida"),
                .styleSheet = QStringLiteral("font-family: \"Verdana\"; font-size: 12px; text-decoration: underline;")}
        << false;
}

void TestKeptLayouts::samePixels()
{
    QFETCH(Line, line);
    QFETCH(bool, kept);

    QImage plain;
    QImage keptFirst;
    QImage keptAgain;
    qint64 drawnKept = 0;
    paintBoth(line, plain, keptFirst, keptAgain, drawnKept);
    // A wrong count fails the row before any pixels are compared.
    QCOMPARE(drawnKept, kept ? 2 : 0);
    // Both kept paintings must match the plain one pixel for pixel. On failure, only plain and
    // keptAgain are saved, under fixed names, so each failing row overwrites the previous files.
    if (keptFirst != plain || keptAgain != plain) {
        plain.save(QDir::temp().filePath(QStringLiteral("line-plain.png")));
        keptAgain.save(QDir::temp().filePath(QStringLiteral("line-kept.png")));
        QFAIL("the line drawn from its kept layout differs (see line-*.png in the temporary folder)");
    }
}

// Every label and button of the list windows, as the window paints it, against the same
// one painted by the application's style.
void TestKeptLayouts::listWindowLines_data()
{
    // An index picks the window in the switch below. Any value other than 0 to 2 gives the flagged
    // recipes window.
    QTest::addColumn<int>("window");
    QTest::newRow("menu search") << 0;
    QTest::newRow("recipe search") << 1;
    QTest::newRow("flagged menus") << 2;
    QTest::newRow("flagged recipes") << 3;
}

void TestKeptLayouts::listWindowLines()
{
    QFETCH(int, window);
    SeamsFixture fx;
    std::unique_ptr<QWidget> w;
    switch (window) {
    case 0:
        w = std::make_unique<TfrmTrovaMenu>();
        break;
    case 1:
        w = std::make_unique<TfrmTrovaRicette>();
        break;
    case 2:
        w = std::make_unique<TfrmMenuSegnalati>();
        break;
    default:
        w = std::make_unique<TfrmRicetteSegnalate>();
        break;
    }
    w->show();
    // Waiting for exposure lets the labels have their final geometry and style before they are
    // grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    int lines = 0;
    QList<QWidget*> texts;
    // Labels without text are skipped, but every button is taken, and buttons are counted for the
    // checks below.
    for (QLabel* label : w->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label);
    int buttons = 0;
    for (QPushButton* button : w->findChildren<QPushButton*>()) {
        texts.append(button);
        ++buttons;
    }
    QVERIFY(buttons >= 2);
    for (QWidget* label : texts) {
        const QWidget* panel = label->parentWidget();
        // The parent's visibility is saved so that showing it for the grab can be undone
        // afterwards.
        const bool panelShown = panel->isVisible();
        label->parentWidget()->show(); // both panels of a search window
        const qint64 before = KeptTextLayouts::laidOut() + KeptTextLayouts::drawnAgain();
        const QImage kept = label->grab().toImage();
        // The widget counts as a kept line only if its own grab raised either counter.
        if (KeptTextLayouts::laidOut() + KeptTextLayouts::drawnAgain() > before)
            ++lines;
        // Passing nullptr returns the widget to the application's style, so the second grab is the
        // plain reference.
        label->setStyle(nullptr);
        const QImage plain = label->grab().toImage();
        label->parentWidget()->setVisible(panelShown);
        QVERIFY2(kept == plain, qPrintable(label->objectName()));
    }
    // At least three labels besides every button must have been drawn from kept layouts, so a
    // window that silently falls back everywhere fails.
    QVERIFY2(lines >= 3 + buttons, qPrintable(QStringLiteral("%1 lines drawn from kept layouts").arg(lines)));
}

// A line painted again and again (one above a list) stays kept however many other lines
// (the count of each search) come and go meanwhile.
void TestKeptLayouts::oftenDrawnLineStays()
{
    QLabel often(QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."));
    QLabel count;
    for (QLabel* label : {&often, &count}) {
        // Both labels are wide enough for one line of their text, so both are eligible for kept
        // layouts.
        label->resize(600, 16);
        KeptTextLayouts::apply(label);
    }
    // The first grab lays out the often-drawn line before the baseline is taken, so that layout is
    // not counted.
    often.grab();
    const qint64 laidBefore = KeptTextLayouts::laidOut();
    for (int i = 0; i < 200; ++i) {
        // Each pass gives count new text, so each of the 200 grabs of count needs a fresh layout.
        count.setText(QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(i));
        count.grab();
        often.grab();
    }
    // Exactly 200 means that every grab of often in the loop was drawn from its kept layout. If it
    // had been dropped while the count lines came and went, it would be laid out again and the
    // difference would exceed 200.
    QCOMPARE(KeptTextLayouts::laidOut() - laidBefore, qint64(200));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestKeptLayouts)
#include "tst_keptlayouts.moc"
