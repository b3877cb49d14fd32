#include "ListSearch.h"

#include "Cp1252.h"
#include "MenuRecord.h"
#include "PartedScan.h"
#include "RecipeRecord.h"
#include "RecordFile.h"
#include "TextRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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

// Each byte's rank in the list's order, which compares the lines' text code unit by code
// unit with a-z taken as A-Z: bytes of lines compare as their ranks do.
const std::array<unsigned char, 256>& ranks()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<std::pair<char16_t, int>, 256> units;
        for (int b = 0; b < 256; ++b)
            units[size_t(b)] = {TextRules::upperAZ(Cp1252::toUnicode(static_cast<unsigned char>(b)).unicode()), b};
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
    return Cp1252::decode(bytes(m_order[size_t(i)]));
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
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this](quint32 a, quint32 b) { return compareRanked(bytes(a), bytes(b)) < 0; });
    m_sorted = true;
}

namespace {

// Appends the line of every record that `wanted` accepts, with its position, in `order`.
// A large archive is read in parts at once: the first part's lines go straight into
// `lines`, each later part into lines of its own, put after the first part's in file
// order. After a failed read `lines` holds the lines of the records before the failure in
// file order, in `order`, and the failure is thrown.
template <typename Wanted>
void collectLines(const QString& path, const Archive& archive, const Wanted& wanted, Lines& lines, Order order)
{
    RecordFile file(path, archive.recordSize);
    const qint64 count = file.count();
    const std::vector<PartedScan::Part> parts = PartedScan::split(count, archive.recordSize, file.inMemory());
    lines.reserve(count, *archive.line);
    std::vector<Lines> later(parts.size() - 1);
    const PartedScan::Outcome outcome = PartedScan::runParts(parts.size(), [&](size_t p) {
        Lines& out = p == 0 ? lines : later[p - 1];
        if (p > 0)
            out.reserve(parts[p].records, *archive.line);
        file.scanPart(parts[p].first, parts[p].records, [&](const char* record, qint64 position) {
            if (wanted(record))
                out.append(*archive.line, record, position);
            return true;
        });
    });
    // After a failure, the lines of the parts before it and those the failing part read
    // are kept.
    later.resize(std::min(later.size(), outcome.whole));
    for (const Lines& part : later)
        lines.append(part);
    if (order == Order::List)
        lines.sort();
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
    return TextRules::joinNotice({QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio."),
                                  QStringLiteral("Accertarsi di possedere i privilegi di scrittura nella cartella "
                                                 "di installazione del programma.")});
}

} // namespace ListSearch
