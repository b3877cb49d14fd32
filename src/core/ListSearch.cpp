#include "ListSearch.h"

#include "Cp1252.h"
#include "MenuRecord.h"
#include "PartedScan.h"
#include "RecipeRecord.h"
#include "RecordFile.h"
#include "TextRules.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ListSearch {
namespace {

inline unsigned char lowerByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b;
}

// The criterion or line in the archive's code page. A character that the code page cannot
// hold is never in a decoded field, so such a text can never be found.
bool encodeAll(const QString& text, std::string& out)
{
    out.clear();
    out.reserve(size_t(text.size()));
    for (QChar ch : text) {
        if (!Cp1252::canEncode(ch))
            return false;
        out.push_back(static_cast<char>(Cp1252::fromUnicode(ch)));
    }
    return true;
}

// Whether the lower-cased, non-empty needle occurs in the haystack folded to a-z. On the
// bytes of the archive this is the same as on the decoded text: the code page keeps A-Z
// where ASCII has them and no other byte decodes to A-Z.
bool containsFolded(std::string_view hay, const std::string& needle)
{
    const size_t n = needle.size();
    if (n == 0 || n > hay.size())
        return false;
    const auto first = static_cast<unsigned char>(needle[0]);
    const unsigned char firstUpper = (first >= 'a' && first <= 'z') ? static_cast<unsigned char>(first - 32) : first;
    const char* p = hay.data();
    const size_t last = hay.size() - n;
    for (size_t i = 0; i <= last; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c != first && c != firstUpper)
            continue;
        size_t j = 1;
        while (j < n && lowerByte(p[i + j]) == static_cast<unsigned char>(needle[j]))
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

// A line's bytes as text: Latin-1 with the code page's own characters at 0x80 to 0x9F
// (the euro sign of every recipe line among them).
QString decodeLine(std::string_view bytes)
{
    QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = Cp1252::toUnicode(static_cast<unsigned char>(c.unicode()));
    return text;
}

// The code unit that decodeLine gives a byte.
char16_t decodeByte(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? Cp1252::toUnicode(b).unicode() : char16_t(b);
}

// Each byte's rank in the list's order, which compares lines code unit by code unit with
// a-z taken as A-Z (ListLine::compare): bytes of lines compare as their ranks do. Every
// byte ranks 1 or more, so that 0 can stand for the end of a line, which sorts a line
// before the longer ones it begins.
const std::array<unsigned char, 256>& ranks()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<std::pair<char16_t, int>, 256> units;
        for (int b = 0; b < 256; ++b)
            units[size_t(b)] = {TextRules::upperAZ(decodeByte(static_cast<unsigned char>(b))), b};
        std::sort(units.begin(), units.end());
        std::array<unsigned char, 256> out{};
        int rank = 0;
        for (size_t i = 0; i < units.size(); ++i) {
            if (i == 0 || units[i].first != units[i - 1].first)
                ++rank;
            out[size_t(units[i].second)] = static_cast<unsigned char>(rank);
        }
        return out;
    }();
    return table;
}

// A line while it is sorted: the ranks of eight of its bytes, from the first that the
// lines of its run do not all share, as one number; 0 past its end.
struct SortEntry {
    quint64 key;
    quint32 line; // in file order
};

quint64 rankChunk(std::string_view line, size_t at)
{
    const size_t n = at < line.size() ? std::min<size_t>(8, line.size() - at) : 0;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data()) + at;
    if (n == 8) {
        // Eight bytes below 0x80, the usual case, ranked all at once: their rank is the
        // byte plus 1, less 32 for a-z, which rank as A-Z, less 26 above z, where no
        // small letter is left to rank.
        quint64 x;
        std::memcpy(&x, p, 8);
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highs = 0x8080808080808080ULL;
        if ((x & highs) == 0) {
            const quint64 fromA = ((x + 0x1F * ones) & highs) >> 7; // 0x61 and above
            const quint64 aboveZ = ((x + 0x05 * ones) & highs) >> 7; // 0x7B and above
            const quint64 small = fromA & ~aboveZ;
            x = x + ones - small * 32 - aboveZ * 26;
            if constexpr (std::endian::native == std::endian::little)
                x = __builtin_bswap64(x);
            return x;
        }
    }
    const std::array<unsigned char, 256>& rank = ranks();
    quint64 key = 0;
    for (size_t i = 0; i < n; ++i)
        key |= quint64(rank[p[i]]) << (56 - 8 * i);
    return key;
}

// Lists shorter than this are sorted on one thread: starting others would cost more than
// they save.
constexpr size_t kParallelSortLines = 16384;
// Lists shorter than this are merged on one thread.
constexpr size_t kParallelMergeLines = 4096;

bool byKey(const SortEntry& a, const SortEntry& b)
{
    return a.key != b.key ? a.key < b.key : a.line < b.line;
}

// Runs shorter than this are sorted by comparing: the counting below costs more for them.
constexpr size_t kCountingSortLines = 256;

// Sorts entries that come in the order of their lines as byKey does: by key, equal keys
// kept as they come. A long run is sorted a byte of its keys at a time, least significant
// first, skipping the bytes that all its keys share: a few passes over the run instead of
// the many comparisons of each entry that sorting by comparing makes.
void sortByKey(SortEntry* first, SortEntry* last)
{
    const auto n = size_t(last - first);
    if (n < kCountingSortLines) {
        std::sort(first, last, byKey);
        return;
    }
    std::array<std::array<quint32, 256>, 8> counts{};
    for (const SortEntry* e = first; e != last; ++e)
        for (size_t b = 0; b < 8; ++b)
            ++counts[b][(e->key >> (8 * b)) & 0xFF];
    const std::unique_ptr<SortEntry[]> scratch(new SortEntry[n]); // left unfilled: every entry is written before it is read
    SortEntry* from = first;
    SortEntry* to = scratch.get();
    for (size_t b = 0; b < 8; ++b) {
        std::array<quint32, 256>& at = counts[b];
        if (at[(first->key >> (8 * b)) & 0xFF] == n)
            continue; // every key has this byte
        quint32 sum = 0;
        for (quint32& c : at)
            sum += std::exchange(c, sum);
        for (const SortEntry* e = from; e != from + n; ++e)
            to[at[(e->key >> (8 * b)) & 0xFF]++] = *e;
        std::swap(from, to);
    }
    if (from != first)
        std::copy(from, from + n, first);
}

// Compares two lines in the list's order, as their ranks do: -1, 0 or 1. The bytes that
// they share are skipped eight at a time; where they differ, their ranks decide, unless
// they are a letter and its capital.
int compareRanked(std::string_view x, std::string_view y)
{
    const auto* p = reinterpret_cast<const unsigned char*>(x.data());
    const auto* q = reinterpret_cast<const unsigned char*>(y.data());
    const size_t n = std::min(x.size(), y.size());
    const std::array<unsigned char, 256>& rank = ranks();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 <= n) {
            quint64 u;
            quint64 v;
            std::memcpy(&u, p + i, 8);
            std::memcpy(&v, q + i, 8);
            if (u == v) {
                i += 7;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little)
                i += size_t(std::countr_zero(u ^ v)) / 8;
            else
                i += size_t(std::countl_zero(u ^ v)) / 8;
        }
        if (p[i] != q[i] && rank[p[i]] != rank[q[i]])
            return rank[p[i]] < rank[q[i]] ? -1 : 1;
    }
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1; // a line before the longer ones it begins
    return 0;
}

} // namespace

QString Lines::text(qsizetype i) const
{
    return decodeLine(bytes(m_order[size_t(i)]));
}

QStringList Lines::texts() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(text(i));
    return out;
}

QList<qint64> Lines::positions() const
{
    QList<qint64> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(position(i));
    return out;
}

std::string_view Lines::bytes(quint32 arrival) const
{
    const quint32 start = arrival ? m_ends[arrival - 1] : 0;
    return std::string_view(m_bytes).substr(start, m_ends[arrival] - start);
}

void Lines::append(std::string_view line, qint64 position)
{
    m_sorted = false;
    m_order.push_back(quint32(m_ends.size()));
    m_bytes += line;
    m_ends.push_back(quint32(m_bytes.size()));
    m_positions.push_back(position);
}

void Lines::append(const ListLine::Layout& layout, const char* record, qint64 position)
{
    m_sorted = false;
    m_order.push_back(quint32(m_ends.size()));
    layout.appendBytes(record, m_bytes);
    m_ends.push_back(quint32(m_bytes.size()));
    m_positions.push_back(position);
}

void Lines::append(const Lines& other)
{
    const auto base = quint32(m_bytes.size());
    const auto arrival = quint32(m_ends.size());
    m_bytes += other.m_bytes;
    for (quint32 end : other.m_ends)
        m_ends.push_back(base + end);
    m_positions.insert(m_positions.end(), other.m_positions.begin(), other.m_positions.end());
    m_sorted = (arrival == 0 || other.isEmpty()) && m_sorted && other.m_sorted;
    for (quint32 line : other.m_order)
        m_order.push_back(arrival + line);
}

void Lines::reserve(qsizetype count, const ListLine::Layout& layout)
{
    // Room for lines of a usual length, the layout's own bytes and a short whole field:
    // space that no line fills is never touched, and the list grows no more than once or
    // twice as long lines arrive.
    constexpr size_t usualWholeFields = 32;
    m_bytes.reserve(size_t(count) * (layout.fixedBytes() + usualWholeFields));
    m_ends.reserve(size_t(count));
    m_positions.reserve(size_t(count));
    m_order.reserve(size_t(count));
}

void Lines::clear()
{
    m_bytes.clear();
    m_ends.clear();
    m_positions.clear();
    m_order.clear();
    m_sorted = true;
}

void Lines::sort()
{
    if (!m_sorted)
        sortAll();
    m_sorted = true;
}

void Lines::merge(std::vector<Lines>& parts)
{
    // The lines already here came first: they are merged as the first part.
    Lines here;
    std::swap(here, *this);
    std::vector<Lines*> runs; // the parts with lines, each sorted
    size_t lineCount = 0;
    size_t byteCount = 0;
    const auto take = [&](Lines& part) {
        if (part.isEmpty())
            return;
        part.sort();
        runs.push_back(&part);
        lineCount += part.m_ends.size();
        byteCount += part.m_bytes.size();
    };
    take(here);
    for (Lines& part : parts)
        take(part);
    if (runs.size() <= 1) {
        if (!runs.empty())
            std::swap(*this, *runs.front());
        return;
    }

    // A line of a part as one number: the part in the high half, the line's place in the
    // part's order in the low one. Equal lines then compare as their numbers do, by part
    // and then by their place in it, which is the order they arrived in.
    const auto line = [&runs](quint64 ref) {
        const Lines& run = *runs[ref >> 32];
        return run.bytes(run.m_order[quint32(ref)]);
    };
    const auto less = [&line](quint64 a, quint64 b) {
        const int c = compareRanked(line(a), line(b));
        return c != 0 ? c < 0 : a < b;
    };
    const auto ref = [](size_t run, size_t i) { return (quint64(run) << 32) | quint64(i); };

    // The merged list is cut in slices, each merged from its share of every part on a
    // thread of its own. The cuts are lines taken evenly from the parts: a slice holds the
    // lines from its cut up to the next, whichever parts they are in.
    const size_t slices =
        lineCount >= kParallelMergeLines && !PartedScan::inPart() ? size_t(PartedScan::mostParts(true)) : 1;
    std::vector<quint64> samples;
    for (size_t r = 0; r < runs.size(); ++r)
        for (size_t j = 1; j < slices; ++j)
            samples.push_back(ref(r, runs[r]->m_ends.size() * j / slices));
    std::sort(samples.begin(), samples.end(), less);
    // bounds[s * runs + r]: the first line of part r in slice s; one more row for the ends.
    const size_t n = runs.size();
    std::vector<size_t> bounds((slices + 1) * n);
    for (size_t r = 0; r < n; ++r) {
        bounds[slices * n + r] = runs[r]->m_ends.size();
        for (size_t s = 1; s < slices; ++s) {
            const quint64 cut = samples[samples.size() * s / slices];
            size_t low = bounds[(s - 1) * n + r];
            size_t high = runs[r]->m_ends.size();
            while (low < high) {
                const size_t mid = low + (high - low) / 2;
                if (less(ref(r, mid), cut))
                    low = mid + 1;
                else
                    high = mid;
            }
            bounds[s * n + r] = low;
        }
    }

    // The bytes of each part's lines before each of its lines, in its order: where a slice's
    // lines go in the merged bytes.
    std::vector<std::vector<quint32>> bytesBefore(n);
    for (size_t r = 0; r < n; ++r) {
        const Lines& run = *runs[r];
        std::vector<quint32>& before = bytesBefore[r];
        before.resize(run.m_order.size() + 1);
        quint32 sum = 0;
        for (size_t i = 0; i < run.m_order.size(); ++i) {
            before[i] = sum;
            const quint32 line = run.m_order[i];
            sum += run.m_ends[line] - (line ? run.m_ends[line - 1] : 0);
        }
        before.back() = sum;
    }

    m_bytes.resize(byteCount);
    m_ends.resize(lineCount);
    m_positions.resize(lineCount);
    m_order.resize(lineCount);
    const PartedScan::Outcome outcome = PartedScan::read(slices, [&](size_t s) {
        // Where the slice goes: after the lines, and their bytes, of the slices before it.
        size_t at = 0;
        size_t byteAt = 0;
        std::vector<quint64> refs;
        std::vector<std::pair<size_t, size_t>> spans; // in refs
        for (size_t r = 0; r < n; ++r) {
            const size_t from = bounds[s * n + r];
            const size_t to = bounds[(s + 1) * n + r];
            at += from;
            byteAt += bytesBefore[r][from];
            if (to == from)
                continue;
            spans.emplace_back(refs.size(), refs.size() + (to - from));
            for (size_t i = from; i < to; ++i)
                refs.push_back(ref(r, i));
        }
        // Two spans at a time, until one is left.
        std::vector<quint64> next(refs.size());
        while (spans.size() > 1) {
            std::vector<std::pair<size_t, size_t>> merged;
            for (size_t i = 0; i < spans.size(); i += 2) {
                const auto [first, end] = spans[i];
                if (i + 1 < spans.size()) {
                    const size_t last = spans[i + 1].second;
                    std::merge(refs.begin() + qsizetype(first), refs.begin() + qsizetype(end),
                               refs.begin() + qsizetype(end), refs.begin() + qsizetype(last),
                               next.begin() + qsizetype(first), less);
                    merged.emplace_back(first, last);
                } else {
                    std::copy(refs.begin() + qsizetype(first), refs.begin() + qsizetype(end),
                              next.begin() + qsizetype(first));
                    merged.emplace_back(first, end);
                }
            }
            refs.swap(next);
            spans = std::move(merged);
        }
        for (quint64 r : refs) {
            const std::string_view bytes = line(r);
            std::memcpy(m_bytes.data() + byteAt, bytes.data(), bytes.size());
            byteAt += bytes.size();
            m_ends[at] = quint32(byteAt);
            const Lines& run = *runs[r >> 32];
            m_positions[at] = run.m_positions[run.m_order[quint32(r)]];
            m_order[at] = quint32(at);
            ++at;
        }
    });
    if (outcome.failure) {
        clear();
        std::swap(*this, here);
        std::rethrow_exception(outcome.failure);
    }
    m_sorted = true;
}

void Lines::sortAll()
{
    // Eight bytes at a time, most significant first: the entries are sorted by the chunk
    // at `at` (then by their order so far, which keeps equal lines as they came), and each
    // run that shares it is sorted on by the next one. Lines that share long beginnings, as
    // the padded names of a list do, cost a pass per chunk rather than a comparison of
    // whole lines at every step.
    const auto sortRuns = [&](auto& sortRun, SortEntry* first, SortEntry* last, size_t at) {
        for (SortEntry* run = first; run != last;) {
            SortEntry* end = run + 1;
            while (end != last && end->key == run->key)
                ++end;
            if (end - run > 1 && (run->key & 0xFF) != 0)
                sortRun(sortRun, run, end, at + 8);
            run = end;
        }
    };
    const auto sortRun = [&](auto& self, SortEntry* first, SortEntry* last, size_t at) -> void {
        while (last - first > 1) {
            bool shared = true;
            for (SortEntry* e = first; e != last; ++e) {
                e->key = rankChunk(bytes(e->line), at);
                shared = shared && e->key == first->key;
            }
            if (!shared) {
                sortByKey(first, last);
                sortRuns(self, first, last, at);
                return;
            }
            // Lines that have all ended are equal, and already in the order they came.
            if ((first->key & 0xFF) == 0)
                return;
            at += 8;
        }
    };

    // A long list is sorted on several threads: its first chunks in parts, merged, then
    // its runs, each on whichever thread is free.
    const size_t count = m_ends.size();
    const int threads = count >= kParallelSortLines && !PartedScan::inPart() ? PartedScan::mostParts() : 1;

    std::vector<SortEntry> entries(count);
    std::vector<size_t> bounds; // of the parts, each sorted on its own
    for (int p = 0; p <= threads; ++p)
        bounds.push_back(count * size_t(p) / size_t(threads));
    PartedScan::read(size_t(threads), [&](size_t p) {
        for (size_t i = bounds[p]; i < bounds[p + 1]; ++i)
            entries[i] = {rankChunk(bytes(quint32(i)), 0), quint32(i)};
        sortByKey(entries.data() + bounds[p], entries.data() + bounds[p + 1]);
    });
    // Parts merged two by two; every key is unique (the line's file order ends it), so the
    // merge keeps equal lines as they came.
    for (size_t width = 1; width < size_t(threads); width *= 2)
        for (size_t p = 0; p + width < size_t(threads); p += 2 * width)
            std::inplace_merge(entries.begin() + qsizetype(bounds[p]), entries.begin() + qsizetype(bounds[p + width]),
                               entries.begin() + qsizetype(bounds[std::min(p + 2 * width, size_t(threads))]), byKey);

    // The lines are laid out again in this first order, so that the sorting of each run
    // below reads memory close together instead of all over the list.
    {
        std::string laidOut;
        laidOut.reserve(m_bytes.size());
        std::vector<quint32> ends(entries.size());
        std::vector<qint64> positions(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            laidOut += bytes(entries[i].line);
            ends[i] = quint32(laidOut.size());
            positions[i] = m_positions[entries[i].line];
            entries[i].line = quint32(i);
        }
        m_bytes.swap(laidOut);
        m_ends.swap(ends);
        m_positions.swap(positions);
    }

    if (threads == 1) {
        sortRuns(sortRun, entries.data(), entries.data() + entries.size(), 0);
    } else {
        std::vector<std::pair<SortEntry*, SortEntry*>> runs;
        const auto collect = [&runs](auto&, SortEntry* first, SortEntry* last, size_t) { runs.emplace_back(first, last); };
        sortRuns(collect, entries.data(), entries.data() + entries.size(), 0);
        std::atomic<size_t> next{0};
        PartedScan::read(size_t(threads), [&](size_t) {
            for (size_t r; (r = next++) < runs.size();)
                sortRun(sortRun, runs[r].first, runs[r].second, 8);
        });
    }
    for (size_t i = 0; i < entries.size(); ++i)
        m_order[i] = entries[i].line;
}

namespace {

// Appends the line of every record that `wanted` accepts, with its position, in `order`.
// A large archive is read in parts at once: in file order each part after the first into
// lines of its own, put after the first part's; in list order every part into lines of
// its own, merged with those already in `lines`. After a failed read `lines` holds the
// lines of the records before the failure in file order, and the failure is thrown.
template <typename Wanted>
void collectLines(const QString& path, const Archive& archive, const Wanted& wanted, Lines& lines, Order order)
{
    RecordFile file(path, archive.recordSize);
    const qint64 count = file.count();
    const std::vector<PartedScan::Part> parts = PartedScan::split(count, archive.recordSize, file.inMemory());
    // In file order the first part's lines go straight into `lines`, made room for all. In
    // list order each part's lines are sorted by the thread that read them, while the
    // others still wait for the file, and the sorted parts are then merged.
    const bool listOrder = order == Order::List;
    const size_t ownFirst = listOrder ? 0 : 1; // the first part with lines of its own
    if (!listOrder)
        lines.reserve(count, *archive.line);
    std::vector<Lines> own(parts.size() - ownFirst);
    const PartedScan::Outcome outcome = PartedScan::read(parts.size(), [&](size_t p) {
        Lines& out = p < ownFirst ? lines : own[p - ownFirst];
        if (p >= ownFirst)
            out.reserve(parts[p].records, *archive.line);
        file.scanPart(parts[p].first, parts[p].records, [&](const char* record, qint64 position) {
            if (wanted(record))
                out.append(*archive.line, record, position);
            return true;
        });
        if (listOrder)
            out.sort();
    });
    // After a failure, the lines of the parts before it and those the failing part read
    // are kept; in list order, merge() sorts that part first.
    own.resize(std::min(own.size(), outcome.whole + 1 - ownFirst));
    if (listOrder)
        lines.merge(own);
    else
        for (const Lines& part : own)
            lines.append(part);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    file.close();
}

} // namespace

const Archive& recipeArchive()
{
    static const Archive archive{QString::fromLatin1(RecipeRecord::kFileName), RecipeRecord::kSize,
                                 &ListLine::recipeLayout(), RecipeRecord::isFlagged};
    return archive;
}

const Archive& menuArchive()
{
    static const Archive archive{QString::fromLatin1(MenuRecord::kFileName), MenuRecord::kSize,
                                 &ListLine::menuLayout(), MenuRecord::isFlagged};
    return archive;
}

int takingPart(const QList<Criterion>& criteria)
{
    int n = 0;
    for (const Criterion& c : criteria)
        if (!TextRules::isBlank(c.text))
            ++n;
    return n;
}

QStringList criteriaSearch(const QString& path, const Archive& archive, const QList<Criterion>& criteria,
                           QList<qint64>* positions)
{
    Lines lines;
    criteriaSearch(path, archive, criteria, lines);
    if (positions)
        positions->append(lines.positions());
    return lines.texts();
}

void criteriaSearch(const QString& path, const Archive& archive, const QList<Criterion>& criteria, Lines& lines,
                    Order order)
{
    struct Needle {
        int field;
        std::string bytes; // lower-cased
        bool possible;
    };
    QList<Needle> needles;
    for (const Criterion& c : criteria) {
        if (TextRules::isBlank(c.text))
            continue;
        Needle n{c.field, {}, false};
        n.possible = encodeAll(TextRules::lowerAZ(c.text), n.bytes);
        needles.append(std::move(n));
    }

    const ListLine::RawField raw = archive.line->rawField();
    collectLines(path, archive, [&](const char* record) {
        for (const Needle& n : std::as_const(needles))
            if (!n.possible || !containsFolded(raw(record, n.field), n.bytes))
                return false;
        return true;
    }, lines, order);
}

void flaggedLines(const QString& path, const Archive& archive, QStringList& lines, QList<qint64>* positions)
{
    Lines found;
    const auto keep = [&] {
        lines.append(found.texts());
        if (positions)
            positions->append(found.positions());
    };
    try {
        flaggedLines(path, archive, found);
    } catch (...) {
        keep();
        throw;
    }
    keep();
}

void flaggedLines(const QString& path, const Archive& archive, Lines& lines, Order order)
{
    collectLines(path, archive, archive.isFlagged, lines, order);
}

bool loadRecord(const QString& path, const Archive& archive, qint64 position, const LoadAction& load)
{
    QByteArray record;
    {
        RecordFile file(path, archive.recordSize);
        if (position < 1 || position > file.count()) {
            file.close();
            return false;
        }
        file.seek(position - 1);
        file.read(record);
        file.close();
    }
    load(record.constData(), position);
    return true;
}

FindResult findInList(const QStringList& lines, int selected, const QString& findText,
                      const QString& lastFindText)
{
    FindResult result;
    if (lines.isEmpty()) {
        result.emptyList = true;
        result.selected = selected;
        result.lastFindText = lastFindText;
        return result;
    }
    const int last = int(lines.size()) - 1;
    if (selected < 0 || selected > last)
        selected = 0;

    const QString s = TextRules::lowerAZ(findText);
    // An empty text occurs nowhere.
    auto occurs = [&](int i) { return !s.isEmpty() && TextRules::lowerAZ(lines.at(i)).contains(s); };

    int start;
    bool hit;
    if (s == lastFindText) {
        start = selected; // the selected line is tested last
        hit = false;
    } else {
        start = 0;
        hit = occurs(0);
    }
    int i = start;
    while (!hit) {
        ++i;
        if (i > last)
            i = 0;
        hit = occurs(i);
        if (i == start)
            break;
    }
    result.selected = hit ? i : selected;
    result.lastFindText = s;
    return result;
}

QString emptyListNotice()
{
    return QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
}

QString archiveAccessError()
{
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione "
                          "del programma.");
}

} // namespace ListSearch
