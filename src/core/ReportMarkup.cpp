/*
 * Turns text with a small set of inline tags into plain text plus format ranges. parseTags copies
 * every character that is not part of a recognised tag, asking readTag whether each '<' starts
 * one; a '<' that does not is kept as text. Bold, italic, underline and strike are counters,
 * sub/sup and font colours are stacks, and closeRun turns the state at each tag into one range
 * over the text added since the previous tag.
 */
#include "ReportMarkup.h"

#include "TextRules.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include <optional>

namespace Report {
namespace {

enum class Kind { Bold, Italic, Underline, Strike, Sub, Sup, Font };

struct Tag {
    Kind kind;
    bool closing = false;
    QColor colour; // of an opening font tag; invalid when its value names no colour
    qsizetype length = 0; // characters from '<' to '>' included
};

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isLetter(QChar c)
{
    // A character counts as a letter when TextRules::lowerAZ maps it into a to z; kindOf lowers
    // the name the same way before comparing.
    const char16_t u = TextRules::lowerAZ(c.unicode());
    return u >= u'a' && u <= u'z';
}

std::optional<Kind> kindOf(const QString& name)
{
    static const struct { const char* name; Kind kind; } kinds[] = {
        {"b", Kind::Bold}, {"i", Kind::Italic}, {"u", Kind::Underline}, {"s", Kind::Strike},
        {"sub", Kind::Sub}, {"sup", Kind::Sup}, {"font", Kind::Font}};
    const QString lower = TextRules::lowerAZ(name);
    for (const auto& k : kinds)
        if (lower == QLatin1String(k.name))
            return k.kind;
    return std::nullopt;
}

// The tag that starts at `at` (a '<'), when it is one of ours, written exactly:
// "<b>", "</b>", "<font color=red>", "<font color="#800080">", "</font>".
std::optional<Tag> readTag(const QString& in, qsizetype at)
{
    qsizetype i = at + 1;
    const qsizetype n = in.size();
    Tag tag{};
    if (i < n && in.at(i) == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && isLetter(in.at(i)))
        ++i;
    // The name ends at the first non-letter, so "<bx>" reads the name "bx", which is no kind, and
    // the text stays literal.
    const std::optional<Kind> kind = kindOf(in.mid(nameStart, i - nameStart));
    if (!kind)
        return std::nullopt;
    tag.kind = *kind;

    if (tag.kind == Kind::Font && !tag.closing) {
        // One attribute, the colour: blanks, "color", "=", a value quoted or not.
        const qsizetype blanks = i;
        while (i < n && isBlank(in.at(i)))
            ++i;
        if (i == blanks || TextRules::lowerAZ(in.mid(i, 5)) != QLatin1String("color"))
            return std::nullopt;
        i += 5;
        while (i < n && isBlank(in.at(i)))
            ++i;
        if (i >= n || in.at(i) != QLatin1Char('='))
            return std::nullopt;
        ++i;
        while (i < n && isBlank(in.at(i)))
            ++i;
        QString value;
        if (i < n && (in.at(i) == QLatin1Char('"') || in.at(i) == QLatin1Char('\''))) {
            const QChar quote = in.at(i);
            // A quoted value runs to the next matching quote, even past a '>'; without a closing
            // quote the tag is rejected.
            const qsizetype close = in.indexOf(quote, i + 1);
            if (close < 0)
                return std::nullopt;
            value = in.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (i < n && in.at(i) != QLatin1Char('>') && !isBlank(in.at(i)))
                ++i;
            value = in.mid(start, i - start);
        }
        tag.colour = QColor::fromString(value);
    }
    // Blanks before '>' are allowed, as in "<b >"; anything else, such as an attribute on a
    // closing tag or on any tag but font, rejects the tag.
    while (i < n && isBlank(in.at(i)))
        ++i;
    if (i >= n || in.at(i) != QLatin1Char('>'))
        return std::nullopt;
    tag.length = i + 1 - at;
    return tag;
}

} // namespace

StyledText parseTags(const QString& in)
{
    StyledText out;
    int bold = 0, italic = 0, underline = 0, strike = 0;
    QList<Kind> vertical;   // open <sub> and <sup>, the innermost last
    QList<QColor> colours;  // open <font> colours, the innermost last
    int runStart = 0;

    auto closeRun = [&] {
        const int length = int(out.text.size()) - runStart;
        QTextCharFormat f;
        if (bold)
            f.setFontWeight(QFont::Bold);
        if (italic)
            f.setFontItalic(true);
        if (underline)
            f.setFontUnderline(true);
        if (strike)
            f.setFontStrikeOut(true);
        if (!vertical.isEmpty())
            f.setVerticalAlignment(vertical.last() == Kind::Sup ? QTextCharFormat::AlignSuperScript
                                                                : QTextCharFormat::AlignSubScript);
        if (!colours.isEmpty() && colours.last().isValid())
            f.setForeground(colours.last());
        // Only a run with text and at least one property becomes a range, so adjacent tags add
        // nothing: "a<b>bc</b>d" gives "abcd" and one bold range starting at 1, length 2.
        if (length > 0 && !f.properties().isEmpty())
            out.formats.append({runStart, length, f});
        runStart = int(out.text.size());
    };

    qsizetype i = 0;
    while (i < in.size()) {
        if (in.at(i) == QLatin1Char('<')) {
            if (const std::optional<Tag> tag = readTag(in, i)) {
                closeRun();
                const int step = tag->closing ? -1 : 1;
                // Counters let nested tags of one kind balance: in "<b><b>x</b>y</b>" y stays
                // bold; a stray closing tag never takes a counter below zero.
                auto count = [step](int& c) { c = std::max(0, c + step); };
                switch (tag->kind) {
                case Kind::Bold: count(bold); break;
                case Kind::Italic: count(italic); break;
                case Kind::Underline: count(underline); break;
                case Kind::Strike: count(strike); break;
                case Kind::Sub:
                case Kind::Sup:
                    // Sub and sup share one stack whose last entry decides the alignment; a
                    // closing tag removes the last opening of its own kind, even when the other
                    // kind was opened inside it.
                    if (!tag->closing)
                        vertical.append(tag->kind);
                    else if (const qsizetype at = vertical.lastIndexOf(tag->kind); at >= 0)
                        vertical.removeAt(at);
                    break;
                case Kind::Font:
                    // Pushing a repeat of the outer colour keeps the stack balanced, so the
                    // matching closing tag's pop still leaves the outer colour in force; with no
                    // outer colour the invalid entry sets no foreground.
                    if (!tag->closing) {
                        // A value that names no colour keeps the colour around it.
                        colours.append(tag->colour.isValid() || colours.isEmpty() ? tag->colour
                                                                                  : colours.last());
                    } else if (!colours.isEmpty()) {
                        colours.removeLast();
                    }
                    break;
                }
                i += tag->length;
                continue;
            }
        }
        out.text.append(in.at(i));
        ++i;
    }
    // This call covers the text after the last tag, including text under tags never closed.
    closeRun();
    return out;
}

} // namespace Report
