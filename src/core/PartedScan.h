#pragma once
#include <QtGlobal>

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

// A pass over a large archive read in parts at once: the reads and the work on each record
// then share the processors, and the pass takes a fraction of the time of one read from
// the first record to the last. Each part is read (RecordFile::scanPart) into what belongs
// to that part alone, and the caller puts the parts together in file order.
namespace PartedScan {

// A run of records: the 0-based index of its first record and how many follow.
struct Part {
    qint64 first = 0;
    qint64 records = 0;
};

// The parts in which `records` records of `recordSize` bytes are read: one after the other
// in file order, as even as they can be, none smaller than 8 MiB (4 MiB when the file is
// in memory, RecordFile::inMemory), so that a small archive is one part. There are no more
// parts than Qt's thread pool runs at once, and at most four where a disk may be what the
// pass waits for (more would only make it seek back and forth), eight where the file is in
// memory. Always one part at least.
std::vector<Part> split(qint64 records, int recordSize, bool inMemory = false);

// How the parts ended. The first `whole` parts ran without a failure; when that is fewer
// than all, `failure` is what part `whole` threw, the first failure in file order. What
// the parts after it read is not to be kept: a failed pass leaves only what came before
// the failure in file order, as a pass from the first record to the last would.
struct Outcome {
    std::size_t whole = 0;
    std::exception_ptr failure;
};

// Runs work(p) once for every part p below partCount through Qt Concurrent on Qt's global
// thread pool, which may run them at once and in any order, and returns once every part
// has ended. A single part runs on the calling thread. An exception thrown by work is that
// part's failure; the other parts run all the same.
Outcome runParts(std::size_t partCount, const std::function<void(std::size_t part)>& work);

// Tests make parts smaller, to read small archives in parts, the same from a disk or from
// memory; 0 restores 8 and 4 MiB.
void setPartBytes(qint64 bytes);

} // namespace PartedScan
