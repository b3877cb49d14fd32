#include "PartedScan.h"

#include <system_error>
#include <thread>

namespace PartedScan {
namespace {

constexpr qint64 kPartBytes = qint64(8) << 20;
qint64 g_partBytes = kPartBytes;

} // namespace

int mostParts()
{
    return qBound(1, int(std::thread::hardware_concurrency()), 4);
}

std::vector<Part> split(qint64 records, int recordSize)
{
    // A part smaller than g_partBytes is not worth a thread of its own.
    const int count = int(qBound<qint64>(1, records * recordSize / g_partBytes, qint64(mostParts())));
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
        try {
            readPart(p);
        } catch (...) {
            failures[p] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts);
    std::vector<std::size_t> here; // read on this thread
    here.reserve(parts);
    if (parts > 0)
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

    Outcome outcome;
    while (outcome.whole < parts && !failures[outcome.whole])
        ++outcome.whole;
    if (outcome.whole < parts)
        outcome.failure = failures[outcome.whole];
    return outcome;
}

void setPartBytes(qint64 bytes)
{
    g_partBytes = bytes > 0 ? bytes : kPartBytes;
}

} // namespace PartedScan
