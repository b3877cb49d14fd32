#include "ListLine.h"

#include "Cp1252.h"
#include "MenuRecord.h"
#include "RecipeRecord.h"
#include "TextRules.h"

#include <algorithm>
#include <cstring>
#include <numeric>

QString LeftStr(const QString& text, quint16 n)
{
    return TextRules::leftStr(text, n);
}

namespace ListLine {
namespace {

using TextRules::trimBytes;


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
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Label) {
            const QByteArray bytes = Cp1252::encode(p.label);
            m_parts.append({std::string(bytes.constData(), size_t(bytes.size())), -1, 0});
            m_fixedBytes += size_t(bytes.size());
        } else {
            m_parts.append({{}, p.field, p.kind == Piece::Padded ? int(p.width) : -1});
            if (p.kind == Piece::Padded)
                m_fixedBytes += p.width;
        }
    }
}

void Layout::buildBytes(const char* record, std::string& out) const
{
    out.clear();
    appendBytes(record, out);
}

void Layout::appendBytes(const char* record, std::string& out) const
{
    // The fields are trimmed first, so that the line's length is known and the line is
    // written in place, once, with no text of its own on the way.
    constexpr qsizetype kMaxParts = 16;
    std::string_view fields[kMaxParts];
    const qsizetype parts = m_parts.size();
    Q_ASSERT(parts <= kMaxParts);
    size_t length = m_fixedBytes;
    for (qsizetype i = 0; i < parts; ++i) {
        const Part& part = m_parts[i];
        if (part.field < 0)
            continue;
        fields[i] = trimBytes(m_rawField(record, part.field));
        if (part.width < 0)
            length += fields[i].size();
    }
    // Blanks first: they are the padding, and every other byte is written over them.
    const size_t at = out.size();
    out.append(length, ' ');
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
            std::memcpy(p, fields[i].data(), std::min(fields[i].size(), w));
            p += w;
        }
    }
}

QString Layout::build(const char* record) const
{
    std::string bytes;
    buildBytes(record, bytes);
    return Cp1252::decode(bytes);
}

const Layout& recipeLayout()
{
    using R = RecipeRecord::Field;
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

QString recipeListLine(const char* record)
{
    return recipeLayout().build(record);
}

const Layout& menuLayout()
{
    using M = MenuRecord::Field;
    static const Layout layout({
        Piece::padded(M::Titolo, 40),
        Piece::text(QStringLiteral("  Stagione: ")),
        Piece::padded(M::Stagione, 30),
        Piece::text(QStringLiteral(" Avvertenze: ")),
        Piece::whole(M::Avvertenze),
    }, menuRaw);
    return layout;
}

QString menuListLine(const char* record)
{
    return menuLayout().build(record);
}

int compare(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = TextRules::upperAZ(pa[i].unicode());
        const char16_t cb = TextRules::upperAZ(pb[i].unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QList<qsizetype> order(const QStringList& lines)
{
    QList<qsizetype> out(lines.size());
    std::iota(out.begin(), out.end(), 0);
    std::stable_sort(out.begin(), out.end(), [&](qsizetype a, qsizetype b) { return less(lines.at(a), lines.at(b)); });
    return out;
}

} // namespace ListLine
