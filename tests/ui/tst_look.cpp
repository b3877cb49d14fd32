// No button is a dialog default: a Return typed in an edit presses nothing, while a
// focused button is pressed by Space, Return and keypad Enter. A child window sits in the
// middle of its owner. A gradient background covers the whole window.
#include "ui/Look.h"

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestLook : public QObject {
    Q_OBJECT

private slots:
    void keysAndButtons_data()
    {
        QTest::addColumn<QString>("focus"); // "edit", "first" or "second" button
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("pressed"); // the button pressed, or empty
        const int none = int(Qt::NoModifier);
        QTest::newRow("Return in the edit") << "edit" << int(Qt::Key_Return) << none << false << "";
        QTest::newRow("keypad Enter in the edit")
            << "edit" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << "";
        QTest::newRow("Return on a button") << "second" << int(Qt::Key_Return) << none << false << "second";
        QTest::newRow("keypad Enter on a button")
            << "second" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << "second";
        QTest::newRow("Space on a button") << "first" << int(Qt::Key_Space) << none << false << "first";
        QTest::newRow("Return held down, reaching a button")
            << "second" << int(Qt::Key_Return) << none << true << "";
        QTest::newRow("Esc on a button") << "second" << int(Qt::Key_Escape) << none << false << "";
    }
    void keysAndButtons()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, pressed);

        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        auto* first = new QPushButton(QStringLiteral("first"), &dialog);
        auto* second = new QPushButton(QStringLiteral("second"), &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
            layout->addWidget(w);
        first->setDefault(true); // as a form might leave it
        Look::noDefaultButtons(&dialog);
        QSignalSpy firstClicks(first, &QPushButton::clicked);
        QSignalSpy secondClicks(second, &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget* target = focus == "edit" ? static_cast<QWidget*>(edit) : focus == "first" ? first : second;
        target->setFocus();

        // A held key arrives as repeats only: its first press went to the edit before the
        // Return order moved the focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
        QApplication::sendEvent(target, &release);

        QCOMPARE(firstClicks.count(), pressed == "first" ? 1 : 0);
        QCOMPARE(secondClicks.count(), pressed == "second" ? 1 : 0);
        QVERIFY(!first->isDefault() && !first->autoDefault() && !second->autoDefault());
        QCOMPARE(dialog.isVisible(), key != Qt::Key_Escape); // Esc stays the window's own
    }

    void centredOn_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("over a maximised owner") << QRect(0, 0, 1280, 1000) << QSize(400, 300) << screen
                                                << QPoint(440, 350);
        QTest::newRow("over an owner elsewhere") << QRect(100, 50, 800, 600) << QSize(366, 386) << screen
                                                 << QPoint(317, 157);
        QTest::newRow("owner on a second screen, right of the first")
            << QRect(1380, 100, 800, 600) << QSize(400, 300) << QRect(1280, 0, 1280, 1024) << QPoint(1580, 250);
        QTest::newRow("owner partly left of the screen") << QRect(-200, 100, 300, 300) << QSize(400, 300)
                                                         << screen << QPoint(0, 100);
        QTest::newRow("owner near the bottom right corner") << QRect(1100, 900, 300, 200) << QSize(400, 300)
                                                            << screen << QPoint(880, 724);
        QTest::newRow("child larger than the screen: its top left corner stays on it")
            << QRect(0, 0, 1280, 1024) << QSize(1400, 1100) << screen << QPoint(0, 0);
        QTest::newRow("no screen known") << QRect(-200, 100, 300, 300) << QSize(400, 300) << QRect()
                                         << QPoint(-250, 100);
    }
    void centredOn()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, topLeft);
        QCOMPARE(Look::centredOn(owner, frame, area), topLeft);
    }

    // Shown over its owner, the child window's middle is the owner's middle, each time it
    // is shown; without a window manager the frame is the window itself.
    void childOverOwner()
    {
        QWidget owner;
        owner.setGeometry(100, 80, 500, 420);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        auto* child = new QDialog(&owner);
        child->resize(364, 361);
        Look::centreOnOwner(child);
        for (int shown = 0; shown < 2; ++shown) {
            child->show();
            QVERIFY(QTest::qWaitForWindowExposed(child));
            QCOMPARE(child->frameGeometry().center(), owner.frameGeometry().center());
            child->hide();
            owner.move(owner.pos() + QPoint(40, 30));
        }
        // Once placed, the window stays where it is moved.
        child->show();
        QVERIFY(QTest::qWaitForWindowExposed(child));
        child->move(child->pos() + QPoint(25, -15));
        QCoreApplication::processEvents();
        QCOMPARE(child->frameGeometry().center(), owner.frameGeometry().center() + QPoint(25, -15));
    }

    // A window with a gradient background shows the gradient in every pixel, each row of
    // one colour from the top colour to the bottom one, and never the plain background Qt
    // would otherwise fill under it.
    void gradientCoversWindow_data()
    {
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::newRow("one colour") << QColor(0xEE, 0xED, 0xED) << QColor(0xEE, 0xED, 0xED);
        QTest::newRow("black to white") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("white to brown") << QColor(Qt::white) << QColor(0x35, 0x25, 0x25);
    }
    void gradientCoversWindow()
    {
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QWidget w;
        QPalette palette = w.palette();
        palette.setColor(QPalette::Window, Qt::magenta);
        w.setPalette(palette);
        w.resize(200, 150);
        Look::verticalGradient(&w, top, bottom);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.size(), QSize(200, 150));
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
        };
        for (int y = 0; y < shot.height(); ++y) {
            const QColor row = shot.pixelColor(0, y);
            QVERIFY2(row != QColor(Qt::magenta), qPrintable(QStringLiteral("row %1").arg(y)));
            for (int x = 1; x < shot.width(); ++x)
                QCOMPARE(shot.pixelColor(x, y), row);
            if (top == bottom)
                QCOMPARE(row, top);
        }
        QVERIFY(near(shot.pixelColor(0, 0), top));
        QVERIFY(near(shot.pixelColor(0, shot.height() - 1), bottom));
    }
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
