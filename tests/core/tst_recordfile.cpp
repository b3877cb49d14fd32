// Record files: open-or-create, counting with a trailing fragment, positions, the lock
// held for an action, the flush to disk, and the record position text.
#include "support/Fakes.h"
#include "support/PasswordSupport.h"

#include "core/RecordFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRecipe = 12718;
constexpr int kMenu = 4824;

QByteArray records(int size, int n, char first = 'A')
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += QByteArray(size, char(first + i));
    return out;
}

// Whether another open file description can take the lock at this moment.
bool lockIsFree(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

QStringList g_syncLog;
int loggedSync(int fd)
{
    g_syncLog << QStringLiteral("sync");
    return ::fdatasync(fd);
}
int failingSync(int)
{
    errno = EIO;
    return -1;
}

// Reads that fail at a byte offset, as a damaged disk does, and may come in small pieces.
qint64 g_failAt = 0;
qint64 g_piece = 0; // 0: as much as asked
ssize_t failingRead(int fd, char* data, size_t size, off_t offset)
{
    if (offset >= g_failAt) {
        errno = EIO;
        return -1;
    }
    qint64 n = qMin<qint64>(qint64(size), g_failAt - offset);
    if (g_piece > 0)
        n = qMin(n, g_piece);
    return ::pread(fd, data, size_t(n), offset);
}

// A file system that refuses flock (as some network folders do).
int refusedFlock(int, int)
{
    errno = ENOLCK;
    return -1;
}
// ... and fcntl record locks too.
int refusedRecordLock(int, int, struct flock*)
{
    errno = ENOLCK;
    return -1;
}

// Whether another open file description can take a record lock on the whole file.
bool recordLockIsFree(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool free = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    ::close(fd);
    return free;
}

int noSync(int)
{
    return 0;
}

// A second opening while a first one holds the file, as two copies of the program make
// it. Every busy answer the second gets from the lock call is counted; after `releaseAfter`
// of them the first lets go, from within that call, so that the count and not a clock
// decides when (0: it never lets go).
struct TakingTurns {
    static inline std::unique_ptr<RecordFile> holder;
    static inline int busy = 0;
    static inline int releaseAfter = 0;

    static int answered(int rc)
    {
        const int err = errno;
        if (rc != 0 && (err == EWOULDBLOCK || err == EAGAIN || err == EACCES) && ++busy == releaseAfter)
            holder.reset();
        errno = err;
        return rc;
    }
    static int flock(int fd, int operation) { return answered(::flock(fd, operation)); }
    static int fcntlLock(int fd, int command, struct flock* lock) { return answered(::fcntl(fd, command, lock)); }
};

// Whether any page of bytes [from, to) of the file is in the system's memory, as the pages
// of a mapping of it report.
bool anyPageInMemory(const QString& path, qint64 from, qint64 to)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return true;
    const long page = ::sysconf(_SC_PAGESIZE);
    const qint64 start = from / page * page;
    const size_t length = size_t(to - start);
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, start);
    ::close(fd);
    if (map == MAP_FAILED)
        return true;
    std::vector<unsigned char> pages((length + size_t(page) - 1) / size_t(page));
    const bool known = ::mincore(map, length, pages.data()) == 0;
    ::munmap(map, length);
    return !known || std::any_of(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; });
}

// Has the system let go of the file's pages, then reads back all but bytes [from, to),
// without reading ahead, so that only those are not in memory.
void leaveOut(const QString& path, qint64 from, qint64 to)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd); // dirty pages are not let go
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    struct stat st {};
    ::fstat(fd, &st);
    std::vector<char> buffer(4096);
    for (qint64 at = 0; at < st.st_size; at += qint64(buffer.size()))
        if (at + qint64(buffer.size()) <= from || at >= to)
            (void)::pread(fd, buffer.data(), buffer.size(), at);
    ::close(fd);
}

} // namespace

class TestRecordFile : public QObject {
    Q_OBJECT

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        RecordFile::setSyncFunction(nullptr);
        RecordFile::setReadFunction(nullptr);
        RecordFile::setLockFunctions(nullptr, nullptr);
        RecordFile::setLockTimeout(10000);
        TakingTurns::holder.reset();
    }

    // (record size, file bytes or none) -> count, and where the next append lands.
    void countAndAppend_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("fragment");
        for (int size : {kRecipe, kMenu}) {
            const char* kind = size == kRecipe ? "recipes" : "menus";
            QTest::addRow("%s: no file", kind) << size << false << 0 << 0;
            QTest::addRow("%s: empty file", kind) << size << true << 0 << 0;
            QTest::addRow("%s: 3 records", kind) << size << true << 3 << 0;
            QTest::addRow("%s: 2 records and a fragment", kind) << size << true << 2 << 100;
            QTest::addRow("%s: fragment one byte short", kind) << size << true << 1 << size - 1;
        }
    }
    void countAndAppend()
    {
        QFETCH(int, size);
        QFETCH(bool, exists);
        QFETCH(int, records);
        QFETCH(int, fragment);
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        const QByteArray before = ::records(size, records) + QByteArray(fragment, 'z');
        if (exists)
            QVERIFY(writeFile(path, before));

        {
            RecordFile file(path, size);
            QCOMPARE(file.count(), records);
            QCOMPARE(file.index(), 0);
            file.seek(file.count());
            file.write(QByteArray(size, 'N'));
            QCOMPARE(file.index(), records + 1); // the new record's position
            file.close();
        }
        const QByteArray after = readFile(path);
        QCOMPARE(after.size(), qsizetype(size) * (records + 1)); // the fragment is gone
        QCOMPARE(after.left(qsizetype(size) * records), before.left(qsizetype(size) * records));
        QCOMPARE(after.right(size), QByteArray(size, 'N'));
    }

    void openingCreatesOnlyAMissingFile()
    {
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        { RecordFile file(path, kMenu); }
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);

        QVERIFY(writeFile(path, records(kMenu, 2) + "tail"));
        { RecordFile file(path, kMenu); }
        QCOMPARE(readFile(path), records(kMenu, 2) + "tail"); // never emptied
    }

    void openingFailsWithoutTouchingAnything_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder where the file should be") << QStringLiteral("dir.pro");
        QTest::newRow("a folder that does not exist") << QStringLiteral("missing/a.pro");
        QTest::newRow("a FIFO where the file should be") << QStringLiteral("fifo.pro");
        QTest::newRow("a link to a device") << QStringLiteral("zero.pro");
        QTest::newRow("a link to nothing") << QStringLiteral("dangling.pro");
    }
    void openingFailsWithoutTouchingAnything()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dir.pro")));
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("fifo.pro"))).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_dir->filePath(QStringLiteral("zero.pro"))));
        // Opening never creates a file where a link points: the archive is not made anew elsewhere.
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("elsewhere.pro")), m_dir->filePath(QStringLiteral("dangling.pro"))));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(m_dir->filePath(name), kRecipe));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("missing"))));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("elsewhere.pro"))));
    }

    void readAndRewriteByPosition()
    {
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        QVERIFY(writeFile(path, records(kMenu, 3)));
        RecordFile file(path, kMenu);
        QByteArray buffer;
        file.seek(1);
        file.read(buffer);
        QCOMPARE(buffer, QByteArray(kMenu, 'B'));
        QCOMPARE(file.index(), 2);
        file.seek(2);
        file.write(QByteArray(kMenu, 'x'));
        QCOMPARE(file.index(), 3);
        QCOMPARE(file.count(), 3);
        file.close();
        QCOMPARE(readFile(path), records(kMenu, 2) + QByteArray(kMenu, 'x'));
    }

    void nothingIsReadOrWrittenPastTheEnd()
    {
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        QVERIFY(writeFile(path, records(kMenu, 2) + "frag"));
        RecordFile file(path, kMenu);
        QByteArray buffer;
        file.seek(2);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, file.read(buffer)); // the fragment is no record
        QVERIFY_THROWS_EXCEPTION(ArchiveError, file.seek(3));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, file.seek(-1));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, file.write(QByteArray(kMenu - 1, 'x')));
        file.close();
        QCOMPARE(readFile(path), records(kMenu, 2) + "frag");
    }

    void theLockIsHeldWhileTheFileIsOpen()
    {
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        {
            RecordFile file(path, kRecipe);
            QVERIFY(file.locked());
            QVERIFY(!lockIsFree(path));
            file.close();
            QVERIFY(lockIsFree(path));
        }
        {
            RecordFile file(path, kRecipe);
            QVERIFY(!lockIsFree(path));
        } // released by the destructor too
        QVERIFY(lockIsFree(path));
    }

    // A copy of the program that hangs while it holds the file makes the action fail after
    // a while, instead of freezing this one for good; a short hold is simply waited out.
    void aLockHeldElsewhereIsWaitedForThenRefused()
    {
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        QVERIFY(writeFile(path, QByteArray()));
        const int other = ::open(QFile::encodeName(path).constData(), O_RDWR);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        RecordFile::setLockTimeout(200);

        QElapsedTimer waited;
        waited.start();
        QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(path, kRecipe));
        QVERIFY(waited.elapsed() >= 150);

        RecordFile::setLockTimeout(5000); // ample, however busy the machine
        QThread* releaser = QThread::create([other] { QThread::msleep(50); ::flock(other, LOCK_UN); });
        releaser->start();
        RecordFile file(path, kRecipe);
        QVERIFY(file.locked());
        releaser->wait();
        delete releaser;
        ::close(other);
        RecordFile::setLockTimeout(10000);
    }

    // Two openings of one archive take turns, with either kind of lock: the second waits
    // while the first holds the file and gets it once the first lets go, or gives up with
    // the access error when the first holds on too long.
    void aSecondOpeningWaitsForTheFirst_data()
    {
        QTest::addColumn<bool>("recordLock"); // the file system refuses flock
        QTest::addColumn<int>("releaseAfter"); // busy answers before the first lets go; 0: never
        QTest::newRow("flock: waits, then takes it") << false << 3;
        QTest::newRow("flock: gives up") << false << 0;
        QTest::newRow("record lock: waits, then takes it") << true << 3;
        QTest::newRow("record lock: gives up") << true << 0;
    }
    void aSecondOpeningWaitsForTheFirst()
    {
        QFETCH(bool, recordLock);
        QFETCH(int, releaseAfter);
        RecordFile::setLockFunctions(recordLock ? refusedFlock : TakingTurns::flock,
                                     recordLock ? TakingTurns::fcntlLock : nullptr);
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        TakingTurns::busy = 0;
        TakingTurns::releaseAfter = releaseAfter;
        TakingTurns::holder = std::make_unique<RecordFile>(path, kMenu);
        QVERIFY(TakingTurns::holder->locked());
        QCOMPARE(TakingTurns::busy, 0);

        if (releaseAfter > 0) {
            RecordFile::setLockTimeout(60000); // the holder lets go long before
            RecordFile second(path, kMenu);
            QVERIFY(second.locked());
            QCOMPARE(TakingTurns::busy, releaseAfter);
            QVERIFY(!TakingTurns::holder);
            QCOMPARE(recordLock ? recordLockIsFree(path) : lockIsFree(path), false);
        } else {
            RecordFile::setLockTimeout(100);
            QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(path, kMenu));
            QVERIFY(TakingTurns::busy >= 1);
            QVERIFY(TakingTurns::holder);
        }
        RecordFile::setLockTimeout(10000);
        TakingTurns::holder.reset();
    }

    // Where flock is refused, a record lock keeps other openings out for the action;
    // where both are refused, the action still goes on.
    void lockWhereTheFileSystemRefusesFlock_data()
    {
        QTest::addColumn<bool>("recordLocksWork");
        QTest::newRow("record locks work") << true;
        QTest::newRow("no lock works") << false;
    }
    void lockWhereTheFileSystemRefusesFlock()
    {
        QFETCH(bool, recordLocksWork);
        RecordFile::setLockFunctions(refusedFlock, recordLocksWork ? nullptr : refusedRecordLock);
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        {
            RecordFile file(path, kMenu);
            QCOMPARE(file.locked(), recordLocksWork);
            QCOMPARE(recordLockIsFree(path), !recordLocksWork);
            file.write(QByteArray(kMenu, 'x'));
            file.close();
            QVERIFY(recordLockIsFree(path));
        }
        QCOMPARE(readFile(path), QByteArray(kMenu, 'x'));

        if (!recordLocksWork)
            return;
        // Held elsewhere: waited for, then refused.
        const int other = ::open(QFile::encodeName(path).constData(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(other, F_OFD_SETLK, &lock), 0);
        RecordFile::setLockTimeout(100);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, RecordFile(path, kMenu));
        RecordFile::setLockTimeout(10000);
        ::close(other);
    }

    // Two copies appending at once on a folder that refuses flock: every record arrives.
    void concurrentAppendsWithoutFlockLoseNothing()
    {
        RecordFile::setLockFunctions(refusedFlock, nullptr);
        RecordFile::setSyncFunction(noSync); // the race, not the disk, is under test
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        constexpr int kEach = 300;
        auto appender = [&](char tag) {
            return QThread::create([&path, tag] {
                for (int i = 0; i < kEach; ++i) {
                    RecordFile file(path, kMenu);
                    file.seek(file.count());
                    QByteArray record(kMenu, tag);
                    record.replace(0, 4, QByteArray::number(i).rightJustified(4, '0'));
                    file.write(record);
                    file.close();
                }
            });
        };
        std::unique_ptr<QThread> a(appender('a')), b(appender('b'));
        a->start();
        b->start();
        QVERIFY(a->wait(60000) && b->wait(60000));

        const QByteArray all = readFile(path);
        QCOMPARE(all.size(), qsizetype(2 * kEach) * kMenu);
        QSet<QByteArray> seen;
        for (qsizetype at = 0; at < all.size(); at += kMenu) {
            const QByteArray record = all.mid(at, kMenu);
            QCOMPARE(record.mid(4), QByteArray(kMenu - 4, record.at(4))); // not interleaved
            seen.insert(record.left(5));
        }
        QCOMPARE(seen.size(), 2 * kEach);
    }

    // A read that fails part way through a pass: every whole record read before it is
    // visited, in order, and then the failure is reported.
    void scanVisitsWhatWasReadBeforeAFailure_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<qint64>("failAt"); // byte offset
        QTest::addColumn<qint64>("piece");  // largest read; 0: as much as asked
        QTest::addColumn<int>("visited");
        QTest::newRow("first record") << 10 << qint64(100) << qint64(0) << 0;
        QTest::newRow("inside record 8") << 10 << qint64(7 * kMenu + 100) << qint64(0) << 7;
        QTest::newRow("at the end of record 8") << 10 << qint64(8 * kMenu) << qint64(0) << 8;
        QTest::newRow("inside record 8, small reads") << 10 << qint64(7 * kMenu + 100) << qint64(1000) << 7;
        QTest::newRow("second block") << 300 << qint64(250 * kMenu + 10) << qint64(0) << 250;
    }
    void scanVisitsWhatWasReadBeforeAFailure()
    {
        QFETCH(int, records);
        QFETCH(qint64, failAt);
        QFETCH(qint64, piece);
        QFETCH(int, visited);
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        QByteArray content;
        for (int i = 0; i < records; ++i)
            content += QByteArray(kMenu, char('0' + i % 64));
        QVERIFY(writeFile(path, content));
        g_failAt = failAt;
        g_piece = piece;
        RecordFile::setReadFunction(failingRead);

        RecordFile file(path, kMenu);
        QList<qint64> positions;
        bool recordsIntact = true;
        QVERIFY_THROWS_EXCEPTION(ArchiveError, file.scanPart(0, records, [&](const char* record, qint64 position) {
            positions << position;
            recordsIntact = recordsIntact
                            && QByteArray(record, kMenu) == content.mid((position - 1) * kMenu, kMenu);
            return true;
        }));
        QList<qint64> expected;
        for (int i = 1; i <= visited; ++i)
            expected << i;
        QCOMPARE(positions, expected);
        QVERIFY(recordsIntact);
    }

    // A part of the file: its own records from the first of them, the index left as it
    // is, a part beyond the end refused, and a failed read reported after the whole
    // records read before it.
    void scanPart_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("failAt"); // byte offset; -1: none
        QTest::addColumn<int>("visited");   // -1: refused before any read
        QTest::newRow("whole file") << qint64(0) << qint64(300) << qint64(-1) << 300;
        QTest::newRow("middle, across blocks") << qint64(20) << qint64(250) << qint64(-1) << 250;
        QTest::newRow("last record") << qint64(299) << qint64(1) << qint64(-1) << 1;
        QTest::newRow("empty part at the end") << qint64(300) << qint64(0) << qint64(-1) << 0;
        QTest::newRow("past the end") << qint64(290) << qint64(11) << qint64(-1) << -1;
        QTest::newRow("negative start") << qint64(-1) << qint64(5) << qint64(-1) << -1;
        QTest::newRow("failure inside record 161") << qint64(100) << qint64(200) << qint64(160 * kMenu + 10) << 60;
    }
    void scanPart()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, count);
        QFETCH(qint64, failAt);
        QFETCH(int, visited);
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        QByteArray content;
        for (int i = 0; i < 300; ++i)
            content += QByteArray(kMenu, char('0' + i % 64));
        QVERIFY(writeFile(path, content));
        if (failAt >= 0) {
            g_failAt = failAt;
            g_piece = 0;
            RecordFile::setReadFunction(failingRead);
        }

        RecordFile file(path, kMenu);
        file.seek(7);
        QList<qint64> positions;
        bool recordsIntact = true;
        const auto visit = [&](const char* record, qint64 position) {
            positions << position;
            recordsIntact = recordsIntact
                            && QByteArray(record, kMenu) == content.mid((position - 1) * kMenu, kMenu);
            return true;
        };
        if (visited < 0 || failAt >= 0)
            QVERIFY_THROWS_EXCEPTION(ArchiveError, file.scanPart(first, count, visit));
        else
            file.scanPart(first, count, visit);
        QList<qint64> expected;
        for (int i = 1; i <= visited; ++i)
            expected << first + i;
        QCOMPARE(positions, expected);
        QVERIFY(recordsIntact);
        QCOMPARE(file.index(), qint64(7));
    }

    // A file just written and read is in memory; a file whose start, middle or end the
    // system has let go of is not, nor is an empty file: a pass over a file that is not
    // would wait on the disk.
    void inMemory_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<double>("outFrom"); // of the file's length; -1: all in memory
        QTest::addColumn<double>("outTo");
        QTest::addColumn<bool>("inMemory");
        QTest::newRow("read a moment ago") << 1000 << -1.0 << -1.0 << true;
        QTest::newRow("all let go") << 1000 << 0.0 << 1.0 << false;
        QTest::newRow("its start let go") << 1000 << 0.0 << 0.1 << false;
        QTest::newRow("its middle let go") << 1000 << 0.4 << 0.6 << false;
        QTest::newRow("its end let go") << 1000 << 0.9 << 1.0 << false;
        QTest::newRow("empty") << 0 << -1.0 << -1.0 << false;
    }
    void inMemory()
    {
        QFETCH(int, records);
        QFETCH(double, outFrom);
        QFETCH(double, outTo);
        QFETCH(bool, inMemory);
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        const QByteArray content = QByteArray(qsizetype(records) * kMenu, 'M');
        QVERIFY(writeFile(path, content));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
        if (records > 0 && !anyPageInMemory(path, 0, content.size()))
            QSKIP("this system does not tell what of a file is in memory");
        if (outFrom >= 0) {
            const qint64 from = qint64(outFrom * double(content.size()));
            const qint64 to = qint64(outTo * double(content.size()));
            leaveOut(path, from, to);
            if (anyPageInMemory(path, from, to))
                QSKIP("this file system keeps its files in memory");
        }
        QCOMPARE(RecordFile(path, kMenu).inMemory(), inMemory);
    }

    void writeReachesTheDiskBeforeItReturns()
    {
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        g_syncLog.clear();
        RecordFile::setSyncFunction(loggedSync);
        RecordFile file(path, kMenu);
        file.write(QByteArray(kMenu, 'x'));
        QCOMPARE(g_syncLog, QStringList{QStringLiteral("sync")});
    }

    void failuresOfWritingAreReported_data()
    {
        QTest::addColumn<bool>("syncFails");
        QTest::newRow("flush to disk fails") << true;
        QTest::newRow("disk full") << false;
    }
    void failuresOfWritingAreReported()
    {
        QFETCH(bool, syncFails);
        const QString path = m_dir->filePath(QStringLiteral("a.pro"));
        QVERIFY(writeFile(path, records(kMenu, 1)));
        RecordFile file(path, kMenu);
        file.seek(1);
        if (syncFails) {
            RecordFile::setSyncFunction(failingSync);
            QVERIFY_THROWS_EXCEPTION(ArchiveError, file.write(QByteArray(kMenu, 'x')));
        } else {
            FileSizeLimit limit(kMenu + 10);
            QVERIFY_THROWS_EXCEPTION(ArchiveError, file.write(QByteArray(kMenu, 'x')));
        }
        QCOMPARE(file.index(), 1); // the position does not move on a failure
        // A failed append adds no record, whole or cut: saving the card again stores it once.
        QCOMPARE(file.count(), 1);
        QCOMPARE(QFileInfo(path).size(), qint64(kMenu));
    }

    void recordPositionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("position");
        QTest::newRow("empty: new card") << QString() << qint64(0);
        QTest::newRow("blanks: new card") << QStringLiteral(" \t") << qint64(0);
        QTest::newRow("7") << QStringLiteral("7") << qint64(7);
        QTest::newRow("trimmed") << QStringLiteral(" 12 ") << qint64(12);
        QTest::newRow("zero") << QStringLiteral("0") << qint64(-1);
        QTest::newRow("sign") << QStringLiteral("-3") << qint64(-1);
        QTest::newRow("letters") << QStringLiteral("1a") << qint64(-1);
        QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0661)) << qint64(-1);
        QTest::newRow("too large") << QStringLiteral("99999999999999999999") << qint64(-1);
    }
    void recordPositionText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, position);
        QCOMPARE(RecordPosition::fromText(text), position);
        if (position > 0)
            QCOMPARE(RecordPosition::toText(position), TextRules::trim(text));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
