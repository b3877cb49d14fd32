#pragma once
#include <QtGlobal>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// A pass over a large archive read in parts at once, each part on a thread of its own: the
// reads and the work on each record then share the processors, and the pass takes a
// fraction of the time of one read from the first record to the last. Each part is read
// (RecordFile::scanPart) into what belongs to that part alone, and the caller puts the
// parts together in file order.
namespace PartedScan {

// A run of records: the 0-based index of its first record and how many follow.
struct Part {
    qint64 first = 0;
    qint64 records = 0;
};

// How many parts are worked on at once at most: one per processor, up to four where a disk
// may be what the pass waits for (more parts would only make it seek back and forth), up
// to eight where the file is already in memory (RecordFile::inMemory), whose copying then
// shares out over more processors.
int mostParts(bool inMemory = false);

// The parts in which `records` records of `recordSize` bytes are read: one after the other
// in file order, as many as there are processors up to mostParts(inMemory), none smaller
// than 8 MiB (4 MiB in memory), so that a small archive is one part read on the calling
// thread. Always one part at least. With `shares` above 1, each of those parts is cut in
// that many, none smaller than the size above divided by `shares`: a thread that comes to
// the pass late (one woken last, or a caller that joins a Background pass when it ends)
// then leaves its share to those already reading, where a whole part would keep the pass
// waiting for it. Meant for parts read each into a place of its own: parts whose results
// are joined afterwards (a list merged in order) cost more to join the more there are.
std::vector<Part> split(qint64 records, int recordSize, bool inMemory = false, int shares = 1);

// How the parts ended. The first `whole` parts were read without a failure; when that is
// fewer than all, `failure` is what part `whole` threw, the first failure in file order.
// What the parts after it read is not to be kept: a failed pass leaves only what came
// before the failure in file order, as a pass from the first record to the last would.
struct Outcome {
    std::size_t whole = 0;
    std::exception_ptr failure;
};

// Runs readPart(p) for each of the `parts` parts at once: the first on the calling thread,
// the others on threads kept for the passes, and on the calling thread as well once its
// own is read, whichever comes for a part first; where a part's own thread cannot be
// started, the calling thread reads it. Returns once every part has ended; an exception
// thrown by readPart is that part's failure. Any work split in parts may run through it (a
// long list's sort does), from any thread, one pass within another too.
Outcome read(std::size_t parts, const std::function<void(std::size_t part)>& readPart);

// A pass begun in the background: its parts are read on the threads kept for the passes
// while the calling thread goes on with other work. end() then reads on the calling thread
// every part no thread has come for yet, and returns once every part has ended, with what
// read() would return. Where the kept threads are busy when the pass begins, nothing is
// read before end(), which then runs the pass as read() does. The destructor ends a pass
// not yet ended; readPart may be called until then.
class Background {
public:
    Background(std::size_t parts, std::function<void(std::size_t part)> readPart);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    Outcome end();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Whether the calling thread is running a part of a pass: work that would be split in
// parts of its own (a sort) is then done on this thread, as the other parts already keep
// the processors busy.
bool inPart();

// Tests make parts smaller, to read small archives in parts, the same from a disk or from
// memory; 0 restores 8 and 4 MiB.
void setPartBytes(qint64 bytes);

} // namespace PartedScan
