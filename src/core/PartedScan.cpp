#include "PartedScan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace PartedScan {
namespace {

constexpr qint64 kDiskPartBytes = qint64(8) << 20;
constexpr qint64 kMemoryPartBytes = qint64(4) << 20;
qint64 g_partBytes = 0; // 0: as above
thread_local bool t_inPart = false;

// The threads that read the parts, started when a pass first needs them and then kept,
// waiting, for the next pass: starting a thread costs here about what reading a megabyte
// does, and every search, list and export is a pass. One pass uses them at a time; a pass
// that finds them busy (another thread's, or one started from within a part) starts
// threads of its own, as when none were kept.
class Workers {
public:
    static Workers& instance()
    {
        static Workers workers;
        return workers;
    }

    ~Workers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    struct Pass {
        const std::function<void(std::size_t)>* run = nullptr;
        std::size_t parts = 0;
        std::atomic<std::size_t> next{0};
        // Threads working on the pass: each joins under m_mutex while m_pass names the
        // pass, and leaves under it, touching the pass no more once it has left.
        std::atomic<int> inside{0};
        bool shared = false; // offered to the kept threads
    };

    // Runs readPart(p) for every part p: part 0 on the calling thread, each other one on
    // whichever of the calling thread and the kept threads comes for it first, so that no
    // part waits for a thread to wake, nor a pass for a thread that could not be started.
    // False, with nothing run, when the threads are busy with another pass.
    bool run(std::size_t parts, const std::function<void(std::size_t)>& readPart)
    {
        Pass pass;
        pass.run = &readPart;
        pass.parts = parts;
        if (!begin(pass, 1))
            return false;
        readPart(0);
        finish(pass);
        return true;
    }

    // Offers the parts from `own` on to the kept threads, which start on them at once; the
    // first `own` parts wait for the calling thread. False, with nothing begun, when the
    // threads are busy with another pass. A pass begun ends with finish().
    bool begin(Pass& pass, std::size_t own)
    {
        if (m_busy.exchange(true, std::memory_order_acquire))
            return false;
        pass.next = own;
        std::size_t waking = 0;
        if (pass.parts > own) {
            const std::lock_guard lock(m_mutex);
            const std::size_t wanted = std::min(pass.parts - own, kMostThreads);
            while (m_threads.size() < wanted) {
                try {
                    m_threads.emplace_back([this] { work(); });
                } catch (const std::system_error&) {
                    break; // the parts left over are read by those there are
                }
            }
            m_pass = &pass;
            pass.shared = true;
            ++m_generation;
            waking = std::min(wanted, m_threads.size());
        }
        for (std::size_t i = 0; i < waking; ++i)
            m_wake.notify_one();
        return true;
    }

    // Reads on the calling thread every part no thread has come for yet, then waits for
    // the parts the kept threads are reading.
    void finish(Pass& pass)
    {
        take(pass);
        if (pass.shared) {
            {
                // No thread joins the pass after this; those in it finish their parts.
                const std::lock_guard lock(m_mutex);
                m_pass = nullptr;
            }
            // The other parts end about when this thread's did: watched for, their end is
            // seen at once, where a sleeping thread would take longer to wake than the last
            // of them takes to end.
            const Clock::time_point start = Clock::now();
            while (pass.inside.load(std::memory_order_acquire) != 0 && Clock::now() - start < kLongestWatch)
                pause();
            if (pass.inside.load(std::memory_order_acquire) != 0) {
                std::unique_lock lock(m_mutex);
                m_done.wait(lock, [&pass] { return pass.inside.load(std::memory_order_acquire) == 0; });
            }
            m_endedAt.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            m_ended.store(m_generation, std::memory_order_release);
        }
        m_busy.store(false, std::memory_order_release);
    }

private:
    static constexpr std::size_t kMostThreads = 7; // with the caller, eight parts at once
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds kWatch{250}; // after the pass has ended
    static constexpr std::chrono::microseconds kLongestWatch{2000}; // after the thread's own part

    static void pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }

    static void take(Pass& pass)
    {
        for (std::size_t p; (p = pass.next++) < pass.parts;)
            (*pass.run)(p);
    }

    void work()
    {
        quint64 seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_quit || (m_pass && m_generation != seen); });
            if (m_quit)
                return;
            seen = m_generation;
            Pass& pass = *m_pass;
            ++pass.inside;
            lock.unlock();
            take(pass);
            lock.lock();
            if (--pass.inside == 0)
                m_done.notify_all();
            lock.unlock();
            watchForNextPass(seen);
            lock.lock();
        }
    }

    // A pass often follows another at once: a list is read in parts, then its sorted parts
    // are merged. Waking a sleeping thread costs here about 0.1 ms, as much as merging ten
    // thousand lines, so for a short while after a pass has ended the threads watch for the
    // next one instead of going to sleep; a thread that ends its part early watches while
    // the others finish theirs, but not for long, as when the others read from a slow disk.
    void watchForNextPass(quint64 seen) const
    {
        const Clock::time_point start = Clock::now();
        while (m_generation.load(std::memory_order_acquire) == seen) {
            const Clock::time_point now = Clock::now();
            if (now - start >= kLongestWatch)
                return;
            if (m_ended.load(std::memory_order_acquire) == seen
                && now >= Clock::time_point(Clock::duration(m_endedAt.load(std::memory_order_relaxed))) + kWatch)
                return;
            pause();
        }
    }

    std::atomic<bool> m_busy{false}; // a pass is between begin() and finish()
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    Pass* m_pass = nullptr;
    std::atomic<quint64> m_generation{0}; // changed under m_mutex, watched without it
    std::atomic<quint64> m_ended{0}; // the generation of the last pass that has ended
    std::atomic<Clock::rep> m_endedAt{0}; // and when
    bool m_quit = false;
};

} // namespace

bool inPart()
{
    return t_inPart;
}

int mostParts(bool inMemory)
{
    return qBound(1, int(std::thread::hardware_concurrency()), inMemory ? 8 : 4);
}

std::vector<Part> split(qint64 records, int recordSize, bool inMemory, int shares)
{
    // A smaller part is not worth a thread of its own.
    const int cuts = qMax(1, shares);
    const qint64 wholeBytes = g_partBytes ? g_partBytes : inMemory ? kMemoryPartBytes : kDiskPartBytes;
    const qint64 partBytes = qMax<qint64>(1, wholeBytes / cuts);
    const qint64 most = qint64(mostParts(inMemory)) * cuts;
    const int count = int(qBound<qint64>(1, records * recordSize / partBytes, most));
    std::vector<Part> parts(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p) {
        parts[std::size_t(p)].first = records * p / count;
        parts[std::size_t(p)].records = records * (p + 1) / count - parts[std::size_t(p)].first;
    }
    return parts;
}

namespace {

// Runs part p, keeping what it throws as the part's failure.
void readOne(const std::function<void(std::size_t)>& readPart, std::vector<std::exception_ptr>& failures,
             std::size_t p)
{
    const bool outer = std::exchange(t_inPart, true);
    try {
        readPart(p);
    } catch (...) {
        failures[p] = std::current_exception();
    }
    t_inPart = outer;
}

// Every part at once, on the kept threads or, where those are busy, on threads of the
// pass's own.
void readAll(std::size_t parts, const std::function<void(std::size_t)>& readOne)
{
    if (parts == 0 || Workers::instance().run(parts, readOne))
        return;
    std::vector<std::thread> threads;
    threads.reserve(parts);
    std::vector<std::size_t> here; // read on this thread
    here.reserve(parts);
    here.push_back(0);
    for (std::size_t p = 1; p < parts; ++p) {
        try {
            threads.emplace_back(readOne, p);
        } catch (const std::system_error&) {
            here.push_back(p); // no thread to be had: this one reads it as well
        }
    }
    for (std::size_t p : here)
        readOne(p);
    for (std::thread& thread : threads)
        thread.join();
}

Outcome outcomeOf(const std::vector<std::exception_ptr>& failures)
{
    Outcome outcome;
    while (outcome.whole < failures.size() && !failures[outcome.whole])
        ++outcome.whole;
    if (outcome.whole < failures.size())
        outcome.failure = failures[outcome.whole];
    return outcome;
}

} // namespace

Outcome read(std::size_t parts, const std::function<void(std::size_t part)>& readPart)
{
    std::vector<std::exception_ptr> failures(parts);
    readAll(parts, [&readPart, &failures](std::size_t p) { readOne(readPart, failures, p); });
    return outcomeOf(failures);
}

struct Background::State {
    std::function<void(std::size_t)> readPart;
    std::vector<std::exception_ptr> failures;
    std::function<void(std::size_t)> readOne;
    Workers::Pass pass;
    bool begun = false; // on the kept threads
    bool ended = false;
};

Background::Background(std::size_t parts, std::function<void(std::size_t part)> readPart)
    : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.readPart = std::move(readPart);
    s.failures.resize(parts);
    s.readOne = [&s](std::size_t p) { PartedScan::readOne(s.readPart, s.failures, p); };
    s.pass.run = &s.readOne;
    s.pass.parts = parts;
    s.begun = parts > 0 && Workers::instance().begin(s.pass, 0);
}

Background::~Background()
{
    end();
}

Outcome Background::end()
{
    State& s = *m_state;
    if (!s.ended) {
        s.ended = true;
        if (s.begun)
            Workers::instance().finish(s.pass);
        else // the kept threads were busy when the pass began
            readAll(s.pass.parts, s.readOne);
    }
    return outcomeOf(s.failures);
}

void setPartBytes(qint64 bytes)
{
    g_partBytes = bytes > 0 ? bytes : 0;
}

} // namespace PartedScan
