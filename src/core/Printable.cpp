/*
 * Chooses which pages a printout sends and in what order, and renders a whole document through the
 * virtual render. It also checks that a PDF's bytes are complete by following the trailer to the
 * cross-reference table and from there to every object in use. The PDF check works on raw bytes
 * with two small scanners, readNumber and startsAt. It returns false on anything it cannot parse,
 * never a partial yes.
 */
#include "Printable.h"

#include <QPageRanges>

#include <algorithm>

void Printable::render(QPagedPaintDevice& device) const
{
    QList<int> all;
    const int pages = pageCount(); // lays the whole document out: once, not once a page
    for (int i = 0; i < pages; ++i)
        all.append(i);
    render(device, all, Colours::AsDrawn);
}

QList<int> printedPages(int pageCount, const QPageRanges& ranges, int copies, bool collate, bool lastPageFirst)
{
    QList<int> run;
    for (int i = 0; i < pageCount; ++i)
        if (ranges.isEmpty() || ranges.contains(i + 1))
            run.append(i);
    if (lastPageFirst)
        std::reverse(run.begin(), run.end());
    // A copy count of zero or below still sends one copy.
    copies = std::max(1, copies);
    QList<int> out;
    // For pages {0, 1} and 2 copies, collated output is 0, 1, 0, 1 and uncollated output is 0, 0,
    // 1, 1.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            out += run;
    } else {
        for (int page : run)
            for (int c = 0; c < copies; ++c)
                out.append(page);
    }
    return out;
}

namespace {

bool isBlank(char c)
{
    // NUL counts as blank along with the usual white space characters.
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// Reads an unsigned number at `pos` (after any blanks); false when there is none.
bool readNumber(const QByteArray& bytes, qsizetype& pos, qint64& value)
{
    while (pos < bytes.size() && isBlank(bytes.at(pos)))
        ++pos;
    const qsizetype start = pos;
    value = 0;
    // At most 12 digits are read, which keeps the value well inside qint64. A longer run stops
    // while a digit still follows, and that makes the result false.
    while (pos < bytes.size() && bytes.at(pos) >= '0' && bytes.at(pos) <= '9' && pos - start < 12)
        value = value * 10 + (bytes.at(pos++) - '0');
    // The result is true only when there was at least one digit and the number ends at a non-digit
    // or at the end of the bytes.
    return pos > start && (pos == bytes.size() || bytes.at(pos) < '0' || bytes.at(pos) > '9');
}

bool startsAt(const QByteArray& bytes, qsizetype pos, const QByteArray& word)
{
    // The position comes from numbers in the file, so it is range-checked before mid.
    return pos >= 0 && pos + word.size() <= bytes.size() && bytes.mid(pos, word.size()) == word;
}

} // namespace

bool isWholePdf(const QByteArray& bytes)
{
    if (!bytes.startsWith("%PDF-"))
        return false;
    // The end: "startxref", the table's offset, "%%EOF", nothing after but blanks.
    qsizetype end = bytes.size();
    while (end > 0 && isBlank(bytes.at(end - 1)))
        --end;
    static const QByteArray eof("%%EOF");
    // Only blanks may follow "%%EOF"; anything else means the file does not end where its trailer
    // says.
    if (end < eof.size() || bytes.mid(end - eof.size(), eof.size()) != eof)
        return false;
    // The search covers only the bytes before the end marker, so the last "startxref" ahead of it
    // is used.
    const qsizetype startxref = bytes.lastIndexOf("startxref", end - eof.size());
    if (startxref < 0)
        return false;
    qsizetype pos = startxref + 9;
    qint64 table = 0;
    if (!readNumber(bytes, pos, table))
        return false;
    while (pos < end - eof.size() && isBlank(bytes.at(pos)))
        ++pos;
    // Only blanks may lie between the offset and "%%EOF". The offset must be positive, lie before
    // "startxref" and point at "xref".
    if (pos != end - eof.size() || table <= 0 || table >= startxref || !startsAt(bytes, table, "xref"))
        return false;

    // The table: sections of "first count", each entry 20 bytes "offset generation n|f".
    pos = table + 4;
    int entries = 0;
    for (;;) {
        qsizetype at = pos;
        // This looks ahead without moving pos, so a subsection header is still read from its start
        // when no trailer follows.
        while (at < startxref && isBlank(bytes.at(at)))
            ++at;
        if (startsAt(bytes, at, "trailer"))
            break;
        qint64 first = 0, count = 0;
        if (!readNumber(bytes, pos, first) || !readNumber(bytes, pos, count))
            return false;
        // After "first count" only spaces and carriage returns may come before the line feed that
        // ends the header.
        while (pos < startxref && (bytes.at(pos) == ' ' || bytes.at(pos) == '\r'))
            ++pos;
        if (pos >= startxref || bytes.at(pos) != '\n')
            return false;
        ++pos;
        for (qint64 i = 0; i < count; ++i, pos += 20) {
            if (pos + 20 > startxref)
                return false;
            const QByteArray entry = bytes.mid(pos, 20);
            qsizetype p = 0;
            qint64 offset = 0, generation = 0;
            // An entry is a 10-digit offset ending at byte 10, a 5-digit generation ending at byte
            // 16, then its kind at byte 17, e.g. "0000000017 00000 n" followed by two end-of-line
            // bytes.
            if (!readNumber(entry, p, offset) || p != 10 || !readNumber(entry, p, generation) || p != 16)
                return false;
            const char kind = entry.at(17);
            if (kind == 'f')
                continue;
            if (kind != 'n')
                return false;
            const QByteArray object = QByteArray::number(first + i) + ' ' + QByteArray::number(generation) + " obj";
            // Objects are numbered on from the section's first number, so section "3 2" lists
            // objects 3 and 4. Each must start before the table, with its "N G obj" header.
            if (offset >= table || !startsAt(bytes, offset, object))
                return false;
            ++entries;
        }
    }
    // A table that lists only free entries, or no entries at all, does not count as a whole file.
    return entries > 0;
}
