#pragma once
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>

class QPaintDevice;

// The glyphs of one fixed-pitch font on one kind of device, each character shaped once.
// In such a font every character moves the next one on by the same cell, whatever its
// neighbours (no kerning), so a line of plain characters lies exactly where a text layout
// would put it: glyph i at i cells from the line's start, on the layout's baseline. A list
// report repeats a few dozen characters over thousands of lines; shaping every line again
// costs more than everything else printed with them.
class FixedPitchGlyphs {
public:
    // `device` gives the resolution the text is drawn at; null: the screen's.
    FixedPitchGlyphs(const QFont& font, const QPaintDevice* device);

    // False for a font the cache cannot serve (a proportional one, or one the layout does
    // not draw with a single font engine): its lines always need a full layout.
    bool usable() const { return m_usable; }
    const QRawFont& rawFont() const { return m_rawFont; }
    qreal cell() const { return m_cell; } // the advance of every character

    // Appends the glyphs of `line`, laid out with its top left corner at `topLeft`, and
    // their positions on its baseline. Blanks leave no ink: they only move the next glyph
    // on (a list line is nearly half blanks that pad its columns, and every glyph costs
    // its drawing, and a printer's file a command). False, with nothing appended, when the
    // line needs a full layout: a character that is not simple left-to-right text, or one
    // the font shapes otherwise (a fallback font, a combined or a wider glyph).
    bool addLine(QStringView line, const QPointF& topLeft, QList<quint32>& glyphs, QList<QPointF>& positions);

private:
    struct Glyph {
        bool known = false; // looked up already
        bool simple = false;
        quint32 index = 0;
    };
    struct Probe {
        QRawFont rawFont;
        quint32 index;
        qreal advance;
        qreal ascent;
        qreal height;
    };
    std::optional<Probe> probe(char16_t c) const;
    const Glyph& glyph(char16_t c);

    QFont m_font;
    const QPaintDevice* m_device;
    bool m_usable = false;
    QRawFont m_rawFont;
    qreal m_cell = 0;
    qreal m_ascent = 0; // from a line's top to its baseline
    qreal m_height = 0; // of a line, as a layout gives it
    QList<quint32> m_line; // the glyphs of the line being added
    // By character: 256 blocks of 256, a block made when first needed.
    std::array<std::unique_ptr<std::array<Glyph, 256>>, 256> m_glyphs{};
};
