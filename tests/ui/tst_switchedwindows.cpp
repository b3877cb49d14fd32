// Hand-overs between switched windows: a window shown maximised comes back, when the user
// restores it, at its design size centred on the screen, or at the size the user gave it.
#include "ui/SwitchedWindows.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

class TestSwitchedWindows : public QObject {
    Q_OBJECT

private slots:
    void restoredWindowTakesItsDesignSizeCentred()
    {
        QWidget from;
        from.resize(434, 419);
        from.show();
        QVERIFY(QTest::qWaitForWindowExposed(&from));
        QWidget to;
        to.resize(1016, 713); // its design client area

        SwitchedWindows::handOver(&from, &to, SwitchedWindows::Maximised);
        QVERIFY(to.windowState() & Qt::WindowMaximized);
        QVERIFY(!from.isVisible());
        const QRect screen = to.screen()->availableGeometry();
        QTRY_COMPARE(to.frameGeometry().size(), screen.size());

        to.setWindowState(Qt::WindowNoState); // the title bar's restore button
        QTRY_COMPARE(to.size(), QSize(1016, 713));
        QVERIFY(qAbs(to.geometry().center().x() - screen.center().x()) <= 8);
        QVERIFY(qAbs(to.geometry().center().y() - screen.center().y()) <= 40);
    }

    void aSizeTheUserChoseOutlivesTheNextMaximisedHandOver()
    {
        QWidget from;
        from.show();
        QVERIFY(QTest::qWaitForWindowExposed(&from));
        QWidget to;
        to.resize(1016, 713);
        SwitchedWindows::handOver(&from, &to, SwitchedWindows::Maximised);
        to.setWindowState(Qt::WindowNoState);
        const QRect chosen(60, 50, 700, 500);
        to.setGeometry(chosen); // the user drags it smaller
        QTRY_COMPARE(to.geometry(), chosen);

        SwitchedWindows::handOver(&to, &from);
        SwitchedWindows::handOver(&from, &to, SwitchedWindows::Maximised);
        QVERIFY(to.windowState() & Qt::WindowMaximized);
        to.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(to.geometry(), chosen);
    }
};

QTEST_MAIN(TestSwitchedWindows)
#include "tst_switchedwindows.moc"
