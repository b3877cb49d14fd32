#include "PartedScan.h"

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

    // Runs readPart(p) for every part p: part 0 on the calling thread, each other one on
    // whichever of the calling thread and the kept threads comes for it first, so that no
    // part waits for a thread to wake, nor a pass for a thread that could not be started.
    // False, with nothing run, when the threads are busy with another pass.
    bool run(std::size_t parts, const std::function<void(std::size_t)>& readPart)
    {
        const std::unique_lock busy(m_busy, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        Pass pass{&readPart, parts};
        pass.next = 1; // part 0 is the caller's
        std::size_t waking = 0;
        if (parts > 1) {
            const std::lock_guard lock(m_mutex);
            while (m_threads.size() < parts - 1 && m_threads.size() < kMostThreads) {
                try {
                    m_threads.emplace_back([this] { work(); });
                } catch (const std::system_error&) {
                    break; // the parts left over are read by those there are
                }
            }
            m_pass = &pass;
            ++m_generation;
            waking = std::min(parts - 1, m_threads.size());
        }
        for (std::size_t i = 0; i < waking; ++i)
            m_wake.notify_one();
        readPart(0);
        take(pass);
        if (parts > 1) {
            // No thread joins the pass after this; those in it finish their parts.
            std::unique_lock lock(m_mutex);
            m_pass = nullptr;
            m_done.wait(lock, [&pass] { return pass.inside == 0; });
            m_endedAt.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            m_ended.store(m_generation, std::memory_order_release);
        }
        return true;
    }

private:
    static constexpr std::size_t kMostThreads = 7; // with the caller, eight parts at once
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds kWatch{250}; // after the pass has ended
    static constexpr std::chrono::microseconds kLongestWatch{2000}; // after the thread's own part

    struct Pass {
        const std::function<void(std::size_t)>* run;
        std::size_t parts;
        std::atomic<std::size_t> next{0};
        int inside = 0; // threads working on the pass, under m_mutex
    };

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
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
        }
    }

    std::mutex m_busy;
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

std::vector<Part> split(qint64 records, int recordSize, bool inMemory)
{
    // A smaller part is not worth a thread of its own.
    const qint64 partBytes = g_partBytes ? g_partBytes : inMemory ? kMemoryPartBytes : kDiskPartBytes;
    const int count = int(qBound<qint64>(1, records * recordSize / partBytes, qint64(mostParts(inMemory))));
    std::vector<Part> parts(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p) {
        parts[std::size_t(p)].first = records * p / count;
        parts[std::size_t(p)].records = records * (p + 1) / count - parts[std::size_t(p)].first;
    }
    return parts;
}

Outcome read(std::size_t parts, const std::function<void(std::size_t part)>& readPart)
{
    std::vector<std::exception_ptr> failures(parts);
    const auto readOne = [&readPart, &failures](std::size_t p) {
        const bool outer = std::exchange(t_inPart, true);
        try {
            readPart(p);
        } catch (...) {
            failures[p] = std::current_exception();
        }
        t_inPart = outer;
    };
    if (parts > 0 && !Workers::instance().run(parts, readOne)) {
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

    Outcome outcome;
    while (outcome.whole < parts && !failures[outcome.whole])
        ++outcome.whole;
    if (outcome.whole < parts)
        outcome.failure = failures[outcome.whole];
    return outcome;
}

void setPartBytes(qint64 bytes)
{
    g_partBytes = bytes > 0 ? bytes : 0;
}

} // namespace PartedScan
