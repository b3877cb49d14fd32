/*
 * Caches, for each character, the glyph index a fixed-pitch font gives it, so whole lines can be
 * placed without a text layout. The constructor probes 'M' to fix the reference raw font, cell,
 * ascent and height. glyph() probes each other character once and accepts it only when it matches
 * that reference. addLine() turns a line into glyphs and baseline positions from those cached
 * values, or refuses the line.
 */
#include "FixedPitchGlyphs.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QTextLayout>

namespace {

// A character a line lays out on its own, left to right: no combining mark, format control,
// right-to-left letter or tab.
bool isSimple(char16_t c)
{
    const QChar ch(c);
    const QChar::Direction d = ch.direction();
    return ch.isPrint() && !ch.isSurrogate() && !ch.isMark() && ch.category() != QChar::Other_Format && c != u'\t'
        && d != QChar::DirR && d != QChar::DirAL && d != QChar::DirAN && d != QChar::DirNSM;
}

} // namespace

FixedPitchGlyphs::FixedPitchGlyphs(const QFont& font, const QPaintDevice* device) : m_font(font), m_device(device)
{
    const bool fixedPitch = device ? QFontInfo(QFont(font, device)).fixedPitch() : QFontInfo(font).fixedPitch();
    if (!fixedPitch)
        return;
    // 'M' sets the reference; if it does not lay out as one run of two identical glyphs, the cache
    // stays unusable.
    if (const std::optional<Probe> m = probe(u'M')) {
        m_usable = true;
        m_rawFont = m->rawFont;
        m_cell = m->advance;
        m_ascent = m->ascent;
        m_height = m->height;
    }
}

std::optional<FixedPitchGlyphs::Probe> FixedPitchGlyphs::probe(char16_t c) const
{
    // The character twice, laid out as a line would be: its glyph, its advance (the second
    // glyph's position) and the line's ascent and height, from the font engines the layout
    // picks.
    QTextLayout layout(QString(2, QChar(c)), m_font, const_cast<QPaintDevice*>(m_device));
    layout.setTextOption(QTextOption(Qt::AlignLeft));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return std::nullopt;
    const QGlyphRun& run = runs.at(0);
    if (run.glyphIndexes().size() != 2 || run.glyphIndexes().at(0) != run.glyphIndexes().at(1)
        || run.positions().at(0).x() != 0 || run.positions().at(1).y() != run.positions().at(0).y())
        return std::nullopt;
    return Probe{run.rawFont(), run.glyphIndexes().at(0), run.positions().at(1).x(), run.positions().at(0).y(),
                 line.height()};
}

const FixedPitchGlyphs::Glyph& FixedPitchGlyphs::glyph(char16_t c)
{
    auto& block = m_glyphs[c >> 8];
    if (!block)
        block = std::make_unique<std::array<Glyph, 256>>();
    Glyph& g = (*block)[c & 0xFF];
    if (g.known)
        return g;
    // Marked known before probing, so a character that fails is never probed again.
    g.known = true;
    if (m_usable && isSimple(c)) {
        const std::optional<Probe> p = probe(c);
        // Any difference from 'M', such as a fallback font or a wider advance, leaves the
        // character not simple.
        if (p && p->rawFont == m_rawFont && p->advance == m_cell && p->ascent == m_ascent && p->height == m_height) {
            g.simple = true;
            g.index = p->index;
        }
    }
    return g;
}

bool FixedPitchGlyphs::addLine(QStringView line, const QPointF& topLeft, QList<quint32>& glyphs,
                               QList<QPointF>& positions)
{
    if (!m_usable)
        return false;
    m_line.resize(line.size());
    quint32* out = m_line.data();
    // Every character is checked before anything is appended, so a refused line leaves glyphs and
    // positions untouched.
    for (QChar c : line) {
        const Glyph& g = glyph(c.unicode());
        if (!g.simple)
            return false;
        *out++ = g.index;
    }
    QPointF at = topLeft + QPointF(0, m_ascent);
    // Glyph i sits at topLeft.x plus i cells on the baseline; with a cell of 6, "a b" puts 'a' at
    // x 0 and 'b' at x 12, the blank only advancing.
    for (qsizetype i = 0; i < line.size(); ++i, at.rx() += m_cell) {
        if (line.at(i) != QLatin1Char(' ')) {
            glyphs.append(m_line.at(i));
            positions.append(at);
        }
    }
    return true;
}
