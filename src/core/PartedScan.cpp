/*
 * Splits a record count into even runs of records and runs one job per run on Qt's global thread
 * pool. Each run's exception is kept apart, so the caller learns how many leading runs ended whole
 * and which failure came first in file order. split reads the part size on each call, and
 * setPartBytes can override it.
 */
#include "PartedScan.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <numeric>

namespace PartedScan {
namespace {

constexpr qint64 kDiskPartBytes = qint64(8) << 20;
constexpr qint64 kMemoryPartBytes = qint64(4) << 20;
qint64 g_partBytes = 0; // 0: as above

int mostParts(bool inMemory)
{
    // The result is at least 1 even when maxThreadCount reports 0; with 16 threads it gives 4
    // parts from disk and 8 from memory.
    return qBound(1, QThreadPool::globalInstance()->maxThreadCount(), inMemory ? 8 : 4);
}

} // namespace

std::vector<Part> split(qint64 records, int recordSize, bool inMemory)
{
    // A smaller part is not worth a thread of its own.
    const qint64 partBytes = g_partBytes ? g_partBytes : inMemory ? kMemoryPartBytes : kDiskPartBytes;
    // 1,000,000 records of 4,824 bytes on disk make 4,824,000,000 / 8,388,608 = 575 parts, bounded
    // to 4; a 1 MiB archive gives 0, raised to 1.
    const int count = int(qBound<qint64>(1, records * recordSize / partBytes, qint64(mostParts(inMemory))));
    std::vector<Part> parts(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p) {
        // Integer division spreads the remainder: 10 records in 3 parts start at 0, 3 and 6 and
        // hold 3, 3 and 4 records. The parts meet end to end and together cover every record.
        parts[std::size_t(p)].first = records * p / count;
        parts[std::size_t(p)].records = records * (p + 1) / count - parts[std::size_t(p)].first;
    }
    return parts;
}

Outcome runParts(std::size_t partCount, const std::function<void(std::size_t part)>& work)
{
    std::vector<std::exception_ptr> failures(partCount);
    const auto runOne = [&work, &failures](std::size_t p) {
        try {
            work(p);
        } catch (...) {
            // Each part writes only its own slot, so the parts need no lock.
            failures[p] = std::current_exception();
        }
    };
    if (partCount == 1) {
        runOne(0);
    } else if (partCount > 1) {
        std::vector<std::size_t> parts(partCount);
        std::iota(parts.begin(), parts.end(), std::size_t(0));
        QtConcurrent::blockingMap(parts, runOne);
    }
    Outcome outcome;
    // The loop counts the leading parts that did not fail; with failures in parts 2 and 0, whole
    // is 0 and the failure is part 0's.
    while (outcome.whole < partCount && !failures[outcome.whole])
        ++outcome.whole;
    if (outcome.whole < partCount)
        outcome.failure = failures[outcome.whole];
    return outcome;
}

void setPartBytes(qint64 bytes)
{
    g_partBytes = bytes > 0 ? bytes : 0;
}

} // namespace PartedScan
