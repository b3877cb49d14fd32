// No button is a dialog default: a Return typed in an edit presses nothing, while a
// focused button is pressed by Space, Return and keypad Enter.
#include "ui/Look.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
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
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
