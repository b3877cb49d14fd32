#pragma once
// The list lines and their order as text, the model the list windows' byte-level lines
// and sorting are checked against.
#include "core/Cp1252.h"
#include "core/ListLine.h"
#include "core/ListSearch.h"
#include "core/TextRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <string>

namespace ListLineText {

// The record's line as a list shows it.
inline QString line(const ListLine::Layout& layout, const char* record)
{
    std::string bytes;
    layout.appendBytes(record, bytes);
    return Cp1252::decode(bytes);
}
inline QString recipeListLine(const char* record)
{
    return line(ListLine::recipeLayout(), record);
}
inline QString menuListLine(const char* record)
{
    return line(ListLine::menuLayout(), record);
}

// Appends `text` to `lines` as the line of the record at `position`, through a layout of
// that one text, as a pass appends a record's line.
inline void append(ListSearch::Lines& lines, const QString& text, qint64 position)
{
    const ListLine::Layout layout({ListLine::Piece::text(text)}, [](const char*, int) { return std::string_view(); });
    lines.append(layout, nullptr, position);
}

// Order of the lists: character by character by UTF-16 code unit, with a-z compared as
// A-Z; a line that begins a longer one comes first. -1, 0 or 1.
inline int compare(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = TextRules::upperAZ(a.at(i).unicode());
        const char16_t cb = TextRules::upperAZ(b.at(i).unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The indexes of the lines in list order; lines that compare equal keep the order they
// came in.
inline QList<qsizetype> order(const QStringList& lines)
{
    QList<qsizetype> out(lines.size());
    std::iota(out.begin(), out.end(), 0);
    std::stable_sort(out.begin(), out.end(),
                     [&](qsizetype a, qsizetype b) { return compare(lines.at(a), lines.at(b)) < 0; });
    return out;
}

} // namespace ListLineText
