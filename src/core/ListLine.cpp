/*
 * Builds the list-window line of a record straight from the record's Windows-1252 bytes. Each
 * Layout converts its pieces into parts once: labels are encoded ahead of time, and the bytes of
 * the labels and the padded fields are summed. appendBytes then only has to trim the fields,
 * measure the line and write it into the caller's buffer. Fields are read through the RawField the
 * layout was given, which turns an int field number back into the record's Field enum. The two
 * layouts are function-local statics, built on their first call and shared after that.
 */
#include "ListLine.h"

#include "Cp1252.h"
#include "MenuRecord.h"
#include "RecipeRecord.h"
#include "TextRules.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ListLine {
namespace {

using TextRules::trimBytes;

// The int is the RecipeRecord::Field value that Piece::padded or Piece::whole stored, cast back to
// the enum.
std::string_view recipeRaw(const char* record, int field)
{
    return RecipeRecord::rawText(record, RecipeRecord::Field(field));
}

std::string_view menuRaw(const char* record, int field)
{
    return MenuRecord::rawText(record, MenuRecord::Field(field));
}

} // namespace

Layout::Layout(QList<Piece> pieces, RawField rawField) : m_rawField(rawField)
{
    // appendBytes keeps the trimmed fields of a line on the stack, one place a piece.
    if (pieces.size() > kMaxParts)
        throw std::invalid_argument("a list line has more pieces than a line can hold");
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Label) {
            // The label is encoded here once, so building a line only copies its bytes.
            const QByteArray bytes = Cp1252::encode(p.label);
            m_parts.append({std::string(bytes.constData(), size_t(bytes.size())), -1, 0});
            m_fixedBytes += size_t(bytes.size());
        } else {
            // A padded field always takes exactly its width, so that width counts toward the fixed
            // bytes. A width of -1 marks a whole field, whose length is added per record.
            m_parts.append({{}, p.field, p.kind == Piece::Padded ? int(p.width) : -1});
            if (p.kind == Piece::Padded)
                m_fixedBytes += p.width;
        }
    }
}

void Layout::appendBytes(const char* record, std::string& out) const
{
    // The fields are trimmed first, so that the line's length is known and the line is
    // written in place, once, with no text of its own on the way.
    std::string_view fields[kMaxParts];
    const qsizetype parts = m_parts.size();
    size_t length = m_fixedBytes;
    for (qsizetype i = 0; i < parts; ++i) {
        const Part& part = m_parts[i];
        // Label bytes are already counted in m_fixedBytes.
        if (part.field < 0)
            continue;
        fields[i] = trimBytes(m_rawField(record, part.field));
        if (part.width < 0)
            length += fields[i].size();
    }
    // Blanks first: they are the padding, and every other byte is written over them.
    const size_t at = out.size();
    // For example, "Pasta" padded to 40 gets its 5 bytes copied over these blanks and keeps the
    // other 35.
    out.append(length, ' ');
    // The pointer is taken after the append, because append may reallocate the buffer.
    char* p = out.data() + at;
    for (qsizetype i = 0; i < parts; ++i) {
        const Part& part = m_parts[i];
        if (part.field < 0) {
            std::memcpy(p, part.label.data(), part.label.size());
            p += part.label.size();
        } else if (part.width < 0) {
            std::memcpy(p, fields[i].data(), fields[i].size());
            p += fields[i].size();
        } else {
            const size_t w = size_t(part.width);
            // A longer field is cut to the width: a 50-byte name keeps its first 40 bytes. p
            // advances by w either way.
            std::memcpy(p, fields[i].data(), std::min(fields[i].size(), w));
            p += w;
        }
    }
}

const Layout& recipeLayout()
{
    using R = RecipeRecord::Field;
    // The fixed part is 98 bytes of padded fields plus 41 bytes of labels, where "€" is one
    // Windows-1252 byte, so each line is 139 bytes plus the trimmed price.
    static const Layout layout({
        Piece::padded(R::Nome, 40),
        Piece::text(QStringLiteral("  Portata: ")),
        Piece::padded(R::Portata, 24),
        Piece::text(QStringLiteral("  Nazione: ")),
        Piece::padded(R::Nazionalita, 24),
        Piece::text(QStringLiteral("  kcal: ")),
        Piece::padded(R::Calorie, 10),
        Piece::text(QStringLiteral(" Prezzo: € ")),
        Piece::whole(R::Prezzo),
    }, recipeRaw);
    return layout;
}

const Layout& menuLayout()
{
    using M = MenuRecord::Field;
    // The fixed part is 70 bytes of padded fields plus 25 bytes of labels, so each line is 95
    // bytes plus the trimmed warnings.
    static const Layout layout({
        Piece::padded(M::Titolo, 40),
        Piece::text(QStringLiteral("  Stagione: ")),
        Piece::padded(M::Stagione, 30),
        Piece::text(QStringLiteral(" Avvertenze: ")),
        Piece::whole(M::Avvertenze),
    }, menuRaw);
    return layout;
}

} // namespace ListLine
