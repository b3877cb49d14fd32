// The splitting of an archive into parts read at once, and how the parts' reads end.
#include "core/PartedScan.h"

#include <QtTest>

#include <QMutex>
#include <QSet>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>

#include <time.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The processors a pass may use, as the parts are bounded by them: four from a disk, eight
// from memory.
qint64 partsAtMost(bool inMemory)
{
    return qBound(1, int(std::thread::hardware_concurrency()), inMemory ? 8 : 4);
}

// The system's number of the calling thread: unlike a std::thread::id, never given again
// to a thread started after this one ended.
long threadNumber()
{
    return long(::syscall(SYS_gettid));
}

} // namespace

class TestPartedScan : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { PartedScan::setPartBytes(0); }

    // The parts cover the records once, in file order, as evenly as they can; a part is
    // never smaller than the part size (8 MiB from a disk, 4 MiB from memory), except the
    // one part of a small archive. Cut in shares, the parts are that many times more and
    // that many times smaller, within the same bounds.
    void split_data()
    {
        QTest::addColumn<qint64>("records");
        QTest::addColumn<int>("recordSize");
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<qint64>("partBytes"); // 0: as the program reads
        QTest::addColumn<qint64>("wanted");    // parts before the processors bound them
        QTest::addColumn<int>("shares");

        constexpr qint64 MiB = qint64(1) << 20;
        QTest::newRow("no record") << qint64(0) << 12718 << false << qint64(0) << qint64(1) << 1;
        QTest::newRow("one record") << qint64(1) << 4824 << false << qint64(0) << qint64(1) << 1;
        QTest::newRow("just under two parts") << (16 * MiB - 1) << 1 << false << qint64(0) << qint64(1) << 1;
        QTest::newRow("two parts") << 16 * MiB / 4824 + 1 << 4824 << false << qint64(0) << qint64(2) << 1;
        QTest::newRow("10,000 menus") << qint64(10000) << 4824 << false << qint64(0) << qint64(4) << 1;
        QTest::newRow("50,000 recipes, never more than four parts") << qint64(50000) << 12718 << false << qint64(0) << qint64(4) << 1;
        QTest::newRow("parts made small") << qint64(1001) << 4824 << false << qint64(4824 * 250) << qint64(4) << 1;
        QTest::newRow("fewer records than parts") << qint64(3) << 4824 << false << qint64(1) << qint64(4) << 1;
        QTest::newRow("in memory: just under two parts") << (8 * MiB - 1) << 1 << true << qint64(0) << qint64(1) << 1;
        QTest::newRow("in memory: two parts") << 8 * MiB / 4824 + 1 << 4824 << true << qint64(0) << qint64(2) << 1;
        QTest::newRow("in memory: 10,000 menus") << qint64(10000) << 4824 << true << qint64(0) << qint64(8) << 1;
        QTest::newRow("in memory: 50,000 recipes, never more than eight parts") << qint64(50000) << 12718 << true << qint64(0) << qint64(8) << 1;
        QTest::newRow("in memory: parts made small") << qint64(1001) << 4824 << true << qint64(4824 * 100) << qint64(8) << 1;
        QTest::newRow("in memory, four shares: just under two parts") << (2 * MiB - 1) << 1 << true << qint64(0) << qint64(1) << 4;
        QTest::newRow("in memory, four shares: two parts") << 2 * MiB / 4824 + 1 << 4824 << true << qint64(0) << qint64(2) << 4;
        QTest::newRow("in memory, four shares: 10,000 menus") << qint64(10000) << 4824 << true << qint64(0) << qint64(46) << 4;
        QTest::newRow("in memory, four shares: 1,000 menus") << qint64(1000) << 4824 << true << qint64(0) << qint64(4) << 4;
        QTest::newRow("four shares from a disk: 10,000 menus") << qint64(10000) << 4824 << false << qint64(0) << qint64(23) << 4;
    }
    void split()
    {
        QFETCH(qint64, records);
        QFETCH(int, recordSize);
        QFETCH(bool, inMemory);
        QFETCH(qint64, partBytes);
        QFETCH(qint64, wanted);
        QFETCH(int, shares);
        PartedScan::setPartBytes(partBytes);
        const std::vector<PartedScan::Part> parts = PartedScan::split(records, recordSize, inMemory, shares);
        QCOMPARE(qint64(parts.size()), qMin(wanted, partsAtMost(inMemory) * shares));
        qint64 next = 0;
        for (const PartedScan::Part& part : parts) {
            QCOMPARE(part.first, next);
            QVERIFY(part.records >= records / qint64(parts.size()));
            QVERIFY(part.records <= records / qint64(parts.size()) + 1);
            next += part.records;
        }
        QCOMPARE(next, records);
    }

    // Every part is read once, whatever the others do; the outcome names the parts read
    // whole before the first failure in file order and that failure, never a later one.
    void read_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<int>("whole");

        QTest::newRow("all read") << 4 << QList<int>{} << 4;
        QTest::newRow("one part, failed") << 1 << QList<int>{0} << 0;
        QTest::newRow("first of four") << 4 << QList<int>{0} << 0;
        QTest::newRow("a middle one") << 4 << QList<int>{2} << 2;
        QTest::newRow("the last") << 4 << QList<int>{3} << 3;
        QTest::newRow("two: the earlier counts") << 4 << QList<int>{3, 1} << 1;
        QTest::newRow("many parts, more than threads") << 64 << QList<int>{40, 63} << 40;
    }
    void read()
    {
        QFETCH(int, parts);
        QFETCH(QList<int>, failing);
        QFETCH(int, whole);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        std::atomic<int> onCaller{0};
        const std::thread::id caller = std::this_thread::get_id();
        const PartedScan::Outcome outcome = PartedScan::read(size_t(parts), [&](size_t p) {
            ++runs[p];
            if (std::this_thread::get_id() == caller)
                ++onCaller;
            if (failing.contains(int(p)))
                throw std::runtime_error(std::to_string(p));
        });
        for (int p = 0; p < parts; ++p)
            QCOMPARE(runs[size_t(p)].load(), 1);
        QVERIFY(onCaller >= 1); // the first part, at least, is read on the calling thread
        QCOMPARE(outcome.whole, size_t(whole));
        QCOMPARE(bool(outcome.failure), whole < parts);
        if (outcome.failure) {
            try {
                std::rethrow_exception(outcome.failure);
            } catch (const std::runtime_error& e) {
                QCOMPARE(QString::fromStdString(e.what()), QString::number(whole));
            }
        }
    }

    // A pass begun in the background reads its parts while the caller does something else
    // (here: waits until every part has been read, without ending the pass); ending it
    // gives the outcome read() would. Where the kept threads are busy with another pass,
    // nothing is read until the end, which then reads every part. A pass never ended is
    // ended by its destructor, every part read before it returns.
    void background_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<int>("whole");
        QTest::addColumn<bool>("threadsBusy");
        QTest::addColumn<bool>("ended"); // by end(); otherwise by the destructor

        QTest::newRow("eight parts") << 8 << QList<int>{} << 8 << false << true;
        QTest::newRow("one part") << 1 << QList<int>{} << 1 << false << true;
        QTest::newRow("more parts than threads") << 32 << QList<int>{} << 32 << false << true;
        QTest::newRow("failures: the earlier counts") << 32 << QList<int>{20, 7} << 7 << false << true;
        QTest::newRow("threads busy") << 8 << QList<int>{} << 8 << true << true;
        QTest::newRow("threads busy, a failure") << 8 << QList<int>{3} << 3 << true << true;
        QTest::newRow("ended by its destructor") << 32 << QList<int>{} << 32 << false << false;
        QTest::newRow("threads busy, ended by its destructor") << 8 << QList<int>{} << 8 << true << false;
    }
    void background()
    {
        QFETCH(int, parts);
        QFETCH(QList<int>, failing);
        QFETCH(int, whole);
        QFETCH(bool, threadsBusy);
        QFETCH(bool, ended);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        std::atomic<int> read{0};
        std::atomic<int> outsideParts{0};
        const auto readPart = [&](size_t p) {
            if (!PartedScan::inPart())
                ++outsideParts;
            ++runs[p];
            ++read;
            if (failing.contains(int(p)))
                throw std::runtime_error(std::to_string(p));
        };
        const auto allRead = [&] {
            for (int waited = 0; waited < 5000 && read < parts; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return read == parts;
        };

        // Another pass holds the kept threads until this one has begun.
        std::atomic<bool> release{false};
        std::optional<PartedScan::Background> other;
        if (threadsBusy)
            other.emplace(1, [&](size_t) {
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        std::optional<PartedScan::Outcome> outcome;
        {
            PartedScan::Background pass(size_t(parts), readPart);
            if (threadsBusy) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                QCOMPARE(read.load(), 0);
                release = true;
                QCOMPARE(other->end().whole, size_t(1));
            } else {
                QVERIFY(allRead());
            }
            if (ended)
                outcome = pass.end();
        }
        QCOMPARE(read.load(), parts);
        for (int p = 0; p < parts; ++p)
            QCOMPARE(runs[size_t(p)].load(), 1);
        QCOMPARE(outsideParts.load(), 0);
        QVERIFY(!PartedScan::inPart());
        if (!ended)
            return;
        QCOMPARE(outcome->whole, size_t(whole));
        QCOMPARE(bool(outcome->failure), whole < parts);
        if (outcome->failure) {
            try {
                std::rethrow_exception(outcome->failure);
            } catch (const std::runtime_error& e) {
                QCOMPARE(QString::fromStdString(e.what()), QString::number(whole));
            }
        }
        // The threads are free again: a pass after it reads on them.
        QCOMPARE(PartedScan::read(8, [](size_t) {}).whole, size_t(8));
    }

    // Pass after pass, the parts are read by the same few threads, kept between the
    // passes: starting threads for every pass would cost more than a small archive's read.
    void passesKeepTheirThreads()
    {
        QSet<long> threads;
        QMutex mutex;
        for (int pass = 0; pass < 50; ++pass) {
            std::vector<std::atomic<int>> runs(8);
            PartedScan::read(8, [&](size_t p) {
                ++runs[p];
                const QMutexLocker lock(&mutex);
                threads.insert(threadNumber());
            });
            for (const std::atomic<int>& r : runs)
                QCOMPARE(r.load(), 1);
        }
        QVERIFY2(threads.size() <= 8, qPrintable(QString::number(threads.size())));
    }

    // A part knows it is one, on the calling thread as on the others, within a pass inside
    // a part too; outside the passes, and after them, no thread is in a part.
    void inPart()
    {
        QVERIFY(!PartedScan::inPart());
        std::vector<std::atomic<int>> inside(8);
        std::atomic<int> nestedInside{0};
        PartedScan::read(8, [&](size_t p) {
            inside[p] = PartedScan::inPart() ? 1 : 0;
            if (p == 5) {
                PartedScan::read(2, [&](size_t) { nestedInside += PartedScan::inPart() ? 1 : 0; });
                inside[p] += PartedScan::inPart() ? 1 : 0; // still in its part after the pass inside
            }
        });
        for (size_t p = 0; p < inside.size(); ++p)
            QCOMPARE(inside[p].load(), p == 5 ? 2 : 1);
        QCOMPARE(nestedInside.load(), 2);
        QVERIFY(!PartedScan::inPart());
    }

    // The kept threads may watch for a next pass for a moment, but then sleep: a program
    // left alone after a search uses no processor time, whether the last pass ended at once
    // or one of its parts took long while the others had ended.
    void threadsSleepAfterPasses_data()
    {
        QTest::addColumn<int>("lastPartMs"); // how long the last part of the pass takes
        QTest::addColumn<bool>("background");
        QTest::newRow("parts that end together") << 0 << false;
        QTest::newRow("a part that ends late") << 30 << false;
        QTest::newRow("background passes") << 0 << true;
        QTest::newRow("background passes, a part that ends late") << 30 << true;
    }
    void threadsSleepAfterPasses()
    {
        QFETCH(int, lastPartMs);
        QFETCH(bool, background);
        const auto readPart = [&](size_t p) {
            if (p == 7)
                std::this_thread::sleep_for(std::chrono::milliseconds(lastPartMs));
        };
        for (int pass = 0; pass < 5; ++pass) {
            if (background) {
                PartedScan::Background b(8, readPart);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                b.end();
            } else {
                PartedScan::read(8, readPart);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto processorTime = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
        };
        const qint64 before = processorTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const qint64 used = processorTime() - before;
        QVERIFY2(used < 10000, qPrintable(QStringLiteral("%1 us of processor time while idle").arg(used)));
    }

    // Passes started at once from several threads, and passes started from within a part,
    // each read every one of their parts once, and end with their own outcome.
    void passesAtOnce_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("from four threads at once") << false;
        QTest::newRow("a pass within each part") << true;
    }
    void passesAtOnce()
    {
        QFETCH(bool, nested);
        std::atomic<int> wrong{0};
        const auto pass = [&wrong](size_t parts, size_t failing) {
            std::vector<std::atomic<int>> runs(parts);
            const PartedScan::Outcome outcome = PartedScan::read(parts, [&](size_t p) {
                ++runs[p];
                if (p == failing)
                    throw std::runtime_error("failed");
            });
            for (const std::atomic<int>& r : runs)
                if (r != 1)
                    ++wrong;
            if (outcome.whole != std::min(failing, parts) || bool(outcome.failure) != (failing < parts))
                ++wrong;
        };
        if (nested) {
            for (int i = 0; i < 20; ++i) {
                const PartedScan::Outcome outer = PartedScan::read(6, [&](size_t p) { pass(4 + p, p); });
                QCOMPARE(outer.whole, size_t(6));
            }
        } else {
            std::vector<std::thread> callers;
            for (size_t t = 0; t < 4; ++t)
                callers.emplace_back([&, t] {
                    for (int i = 0; i < 100; ++i)
                        pass(2 + t * 2, size_t(i) % 12);
                });
            for (std::thread& caller : callers)
                caller.join();
        }
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPartedScan)
#include "tst_partedscan.moc"
