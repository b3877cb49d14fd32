// The splitting of an archive into parts read at once, and how the parts' reads end.
#include "core/PartedScan.h"

#include <QtTest>

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// The threads a pass may use, as the parts are bounded by them: four from a disk, eight
// from memory.
qint64 partsAtMost(bool inMemory)
{
    return qBound(1, QThreadPool::globalInstance()->maxThreadCount(), inMemory ? 8 : 4);
}

} // namespace

class TestPartedScan : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { PartedScan::setPartBytes(0); }

    // The parts cover the records once, in file order, as evenly as they can; a part is
    // never smaller than the part size (8 MiB from a disk, 4 MiB from memory), except the
    // one part of a small archive.
    void split_data()
    {
        QTest::addColumn<qint64>("records");
        QTest::addColumn<int>("recordSize");
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<qint64>("partBytes"); // 0: as the program reads
        QTest::addColumn<qint64>("wanted");    // parts before the threads bound them

        constexpr qint64 MiB = qint64(1) << 20;
        QTest::newRow("no record") << qint64(0) << 12718 << false << qint64(0) << qint64(1);
        QTest::newRow("one record") << qint64(1) << 4824 << false << qint64(0) << qint64(1);
        QTest::newRow("a few MB: one part") << qint64(1000) << 4824 << false << qint64(0) << qint64(1);
        QTest::newRow("just under two parts") << (16 * MiB - 1) << 1 << false << qint64(0) << qint64(1);
        QTest::newRow("two parts") << 16 * MiB / 4824 + 1 << 4824 << false << qint64(0) << qint64(2);
        QTest::newRow("10,000 menus") << qint64(10000) << 4824 << false << qint64(0) << qint64(4);
        QTest::newRow("50,000 recipes, never more than four parts") << qint64(50000) << 12718 << false << qint64(0) << qint64(4);
        QTest::newRow("parts made small") << qint64(1001) << 4824 << false << qint64(4824 * 250) << qint64(4);
        QTest::newRow("fewer records than parts") << qint64(3) << 4824 << false << qint64(1) << qint64(4);
        QTest::newRow("in memory: a few MB, one part") << qint64(700) << 4824 << true << qint64(0) << qint64(1);
        QTest::newRow("in memory: just under two parts") << (8 * MiB - 1) << 1 << true << qint64(0) << qint64(1);
        QTest::newRow("in memory: two parts") << 8 * MiB / 4824 + 1 << 4824 << true << qint64(0) << qint64(2);
        QTest::newRow("in memory: 10,000 menus") << qint64(10000) << 4824 << true << qint64(0) << qint64(8);
        QTest::newRow("in memory: 50,000 recipes, never more than eight parts") << qint64(50000) << 12718 << true << qint64(0) << qint64(8);
        QTest::newRow("in memory: parts made small") << qint64(1001) << 4824 << true << qint64(4824 * 100) << qint64(8);
    }
    void split()
    {
        QFETCH(qint64, records);
        QFETCH(int, recordSize);
        QFETCH(bool, inMemory);
        QFETCH(qint64, partBytes);
        QFETCH(qint64, wanted);
        PartedScan::setPartBytes(partBytes);
        const std::vector<PartedScan::Part> parts = PartedScan::split(records, recordSize, inMemory);
        QCOMPARE(qint64(parts.size()), qMin(wanted, partsAtMost(inMemory)));
        qint64 next = 0;
        for (const PartedScan::Part& part : parts) {
            QCOMPARE(part.first, next);
            QVERIFY(part.records >= records / qint64(parts.size()));
            QVERIFY(part.records <= records / qint64(parts.size()) + 1);
            next += part.records;
        }
        QCOMPARE(next, records);
    }

    // Every part runs once, whatever the others do; the outcome names the parts that ran
    // whole before the first failure in file order and that failure, never a later one. A
    // single part runs on the calling thread.
    void runParts_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<int>("whole");

        QTest::newRow("no part") << 0 << QList<int>{} << 0;
        QTest::newRow("one part") << 1 << QList<int>{} << 1;
        QTest::newRow("all ran") << 4 << QList<int>{} << 4;
        QTest::newRow("one part, failed") << 1 << QList<int>{0} << 0;
        QTest::newRow("first of four") << 4 << QList<int>{0} << 0;
        QTest::newRow("a middle one") << 4 << QList<int>{2} << 2;
        QTest::newRow("the last") << 4 << QList<int>{3} << 3;
        QTest::newRow("two: the earlier counts") << 4 << QList<int>{3, 1} << 1;
        QTest::newRow("many parts, more than threads") << 64 << QList<int>{40, 63} << 40;
    }
    void runParts()
    {
        QFETCH(int, parts);
        QFETCH(QList<int>, failing);
        QFETCH(int, whole);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        std::atomic<int> onCaller{0};
        const std::thread::id caller = std::this_thread::get_id();
        const PartedScan::Outcome outcome = PartedScan::runParts(size_t(parts), [&](size_t p) {
            ++runs[p];
            if (std::this_thread::get_id() == caller)
                ++onCaller;
            if (failing.contains(int(p)))
                throw std::runtime_error(std::to_string(p));
        });
        for (int p = 0; p < parts; ++p)
            QCOMPARE(runs[size_t(p)].load(), 1);
        if (parts == 1)
            QCOMPARE(onCaller.load(), 1);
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

    // The first failure in file order decides, whichever part fails first in time. Each
    // failing part holds its failure back while a later failing part is running, so that
    // where parts run at once the later ones fail first. A part waits only for parts that
    // have begun, and the last of those waits for none: the pass always ends.
    void firstFailureInFileOrderDecides_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<int>("whole");

        QTest::newRow("the last two of four") << 4 << QList<int>{2, 3} << 2;
        QTest::newRow("the second and the last of four") << 4 << QList<int>{1, 3} << 1;
        QTest::newRow("every part of eight") << 8 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 0;
        QTest::newRow("many parts, more than threads") << 64 << QList<int>{5, 20, 40, 63} << 5;
    }
    void firstFailureInFileOrderDecides()
    {
        QFETCH(int, parts);
        QFETCH(QList<int>, failing);
        QFETCH(int, whole);
        enum State { NotBegun, Running, Ended };
        std::vector<State> state(static_cast<size_t>(parts), NotBegun);
        std::vector<int> runs(static_cast<size_t>(parts), 0);
        std::mutex mutex;
        std::condition_variable changed;
        const auto laterFailingRunning = [&](int p) {
            return std::any_of(failing.cbegin(), failing.cend(),
                               [&](int q) { return q > p && state[size_t(q)] == Running; });
        };
        const PartedScan::Outcome outcome = PartedScan::runParts(size_t(parts), [&](size_t p) {
            std::unique_lock lock(mutex);
            ++runs[p];
            state[p] = Running;
            if (failing.contains(int(p)))
                changed.wait(lock, [&] { return !laterFailingRunning(int(p)); });
            state[p] = Ended;
            changed.notify_all();
            if (failing.contains(int(p)))
                throw std::runtime_error(std::to_string(p));
        });
        QCOMPARE(runs, std::vector<int>(static_cast<size_t>(parts), 1));
        QCOMPARE(outcome.whole, size_t(whole));
        QVERIFY(outcome.failure);
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromStdString(e.what()), QString::number(whole));
        }
    }

    // Passes started at once from several threads each run every one of their parts once,
    // and end with their own outcome.
    void passesAtOnce()
    {
        std::atomic<int> wrong{0};
        const auto pass = [&wrong](size_t parts, size_t failing) {
            std::vector<std::atomic<int>> runs(parts);
            const PartedScan::Outcome outcome = PartedScan::runParts(parts, [&](size_t p) {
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
        std::vector<std::thread> callers;
        for (size_t t = 0; t < 4; ++t)
            callers.emplace_back([&, t] {
                for (int i = 0; i < 100; ++i)
                    pass(2 + t * 2, size_t(i) % 12);
            });
        for (std::thread& caller : callers)
            caller.join();
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPartedScan)
#include "tst_partedscan.moc"
