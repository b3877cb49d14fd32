// The busy cursor while an action waits for another copy of the program to release an
// archive: shown from the first refusal until the wait ends, however it ends, and never
// for an archive locked at once or opened on another thread.
#include "ui_TfrmRicette.h"

#include "core/ListSearch.h"
#include "core/RecordFile.h"
#include "recipes/RicetteSegnalate.h"
#include "support/FileTrouble.h"
#include "support/RecipeFixture.h"
#include "ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <sys/file.h>

namespace {

// The override cursor as a word: "none" or "wait" (anything else is a fault too).
QString cursorNow()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c)
        return QStringLiteral("none");
    return c->shape() == Qt::WaitCursor ? QStringLiteral("wait") : QStringLiteral("other");
}

// A lock that refuses the first s_busy attempts as a lock held elsewhere does (all of
// them when negative), then fails with s_error or locks; each attempt notes the cursor.
struct FakeLock {
    static inline int busy = 0;
    static inline int error = 0;
    static inline QStringList cursors;
    static int flock(int fd, int operation)
    {
        cursors << cursorNow();
        if (busy != 0) {
            if (busy > 0)
                --busy;
            errno = EWOULDBLOCK;
            return -1;
        }
        if (error) {
            errno = error;
            return -1;
        }
        return ::flock(fd, operation);
    }
    // The real lock, with the cursor noted at each attempt.
    static int watched(int fd, int operation)
    {
        cursors << cursorNow();
        return ::flock(fd, operation);
    }
};

} // namespace

class TestWaitCursor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { WaitCursor::showWhileArchivesAreHeld(); }
    void init()
    {
        FakeLock::busy = 0;
        FakeLock::error = 0;
        FakeLock::cursors.clear();
    }
    void cleanup()
    {
        RecordFile::setLockFunctions(nullptr, nullptr);
        RecordFile::setLockTimeout(10000);
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void busyCursorWhileTheLockIsAwaited_data()
    {
        QTest::addColumn<int>("busy"); // refusals before the lock is taken; -1: every attempt
        QTest::addColumn<int>("error"); // then a failure that is no wait (0: none)
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("cursors"); // at each attempt; "..." repeats the last
        QTest::newRow("locked at once") << 0 << 0 << true << "none";
        QTest::newRow("locked after three refusals") << 3 << 0 << true << "none wait wait wait";
        QTest::newRow("given up after the timeout") << -1 << 0 << false << "none wait ...";
        QTest::newRow("a failure after a refusal") << 1 << EIO << false << "none wait";
        QTest::newRow("a failure at once") << 0 << EIO << false << "none";
    }
    void busyCursorWhileTheLockIsAwaited()
    {
        QFETCH(int, busy);
        QFETCH(int, error);
        QFETCH(bool, opens);
        QFETCH(QString, cursors);
        QTemporaryDir dir;
        FakeLock::busy = busy;
        FakeLock::error = error;
        RecordFile::setLockFunctions(FakeLock::flock, nullptr);
        RecordFile::setLockTimeout(150);

        bool opened = false;
        try {
            RecordFile file(dir.filePath(QStringLiteral("Ricettario.pro")), RecipeRecord::kSize);
            opened = true;
            // Gone once the wait is over, before the action goes on.
            QCOMPARE(cursorNow(), QStringLiteral("none"));
        } catch (const ArchiveError&) {
        }
        QCOMPARE(opened, opens);
        QCOMPARE(cursorNow(), QStringLiteral("none"));
        QStringList expected = cursors.split(QLatin1Char(' '));
        if (expected.last() == QLatin1String("...")) {
            expected.removeLast();
            QVERIFY2(FakeLock::cursors.size() > expected.size(), qPrintable(FakeLock::cursors.join(' ')));
            while (expected.size() < FakeLock::cursors.size())
                expected << expected.last();
        }
        QCOMPARE(FakeLock::cursors, expected);
    }

    // The cursor belongs to the interface thread: a wait on another thread leaves it be.
    void noCursorForAWaitOnAnotherThread()
    {
        QTemporaryDir dir;
        FakeLock::busy = 3;
        RecordFile::setLockFunctions(FakeLock::flock, nullptr);
        QStringList seenHere;
        QThread* worker = QThread::create([&] {
            RecordFile file(dir.filePath(QStringLiteral("Ricettario.pro")), RecipeRecord::kSize);
        });
        worker->start();
        while (!worker->wait(1))
            seenHere << cursorNow();
        delete worker;
        QCOMPARE(FakeLock::cursors, QStringList({"none", "none", "none", "none"}));
        QVERIFY(!seenHere.contains(QStringLiteral("wait")));
        QCOMPARE(cursorNow(), QStringLiteral("none"));
    }

    // Windows need nothing of their own: an action over a held archive shows the wait
    // cursor while it waits, and the box that says the archive could not be reached comes
    // with the ordinary cursor again.
    void windowsShowItWhileTheArchiveIsHeld_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("flagged recipes list") << "flagged";
        QTest::newRow("recipe card, next") << "next";
    }
    void windowsShowItWhileTheArchiveIsHeld()
    {
        QFETCH(QString, action);
        RecipeFixture fx;
        QVERIFY(fx.writeArchive(numberedRecipes(3)));
        QString cursorUnderBox;
        fx.seams.prompter.onPrompt = [&](const PromptRecord&) { cursorUnderBox = cursorNow(); };
        RecordFile::setLockFunctions(FakeLock::watched, nullptr);
        {
            HeldByAnotherCopy held(fx.archivePath(), 200);
            QVERIFY(held.held());
            if (action == QLatin1String("flagged")) {
                TfrmRicetteSegnalate list;
                list.show();
                QTRY_COMPARE(fx.seams.prompter.records.size(), 1);
            } else {
                fx.ui().lblPosizione->setText(QStringLiteral("1"));
                fx.window()->cmdAvantiClick();
                QCOMPARE(fx.seams.prompter.records.size(), 1);
            }
        }
        QCOMPARE(fx.seams.prompter.records.at(0).text, ListSearch::archiveAccessError());
        QVERIFY(FakeLock::cursors.size() > 2);
        QCOMPARE(FakeLock::cursors.first(), QStringLiteral("none"));
        QCOMPARE(FakeLock::cursors.mid(1), QStringList(FakeLock::cursors.size() - 1, QStringLiteral("wait")));
        QCOMPARE(cursorUnderBox, QStringLiteral("none"));
        QCOMPARE(cursorNow(), QStringLiteral("none"));
    }
};

QTEST_MAIN(TestWaitCursor)
#include "tst_waitcursor.moc"
