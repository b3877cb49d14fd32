#pragma once
#include <QList>
#include <QString>

#include <string>
#include <string_view>

// The one-line texts of the list windows, built from one record alone.

namespace ListLine {

// The bytes of one text field of a record, in the archive's code page, untrimmed.
using RawField = std::string_view (*)(const char* record, int field);

// One piece of a line: a fixed label, a field padded with blanks or cut to a width, or a
// field trimmed and taken whole.
struct Piece {
    enum Kind { Label, Padded, Whole } kind;
    QString label; // Label only
    int field = -1; // Padded and Whole
    quint16 width = 0; // Padded only

    static Piece text(const QString& label) { return {Label, label, -1, 0}; }
    static Piece padded(int field, quint16 width) { return {Padded, {}, field, width}; }
    static Piece whole(int field) { return {Whole, {}, field, 0}; }
};

// How the lines of one archive are built. Both archives store one Windows-1252 byte per
// character, so a line is built on the record's bytes, and only the fields of the line
// are read.
class Layout {
public:
    // A line is built from at most kMaxParts pieces; more throw std::invalid_argument.
    static constexpr qsizetype kMaxParts = 16;
    Layout(QList<Piece> pieces, RawField rawField);

    // The line in the archive's code page, added at the end of `out`, where a list keeps
    // its lines back to back.
    void appendBytes(const char* record, std::string& out) const;

    RawField rawField() const { return m_rawField; }
    // The bytes of every line's labels and padded fields: a line is as long, plus its
    // whole fields.
    size_t fixedBytes() const { return m_fixedBytes; }

private:
    struct Part {
        std::string label; // encoded label, or empty for a field
        int field;
        int width; // -1: whole
    };
    QList<Part> m_parts;
    RawField m_rawField;
    size_t m_fixedBytes = 0; // of the labels and the padded fields, the same in every line
};

// The line of a recipe record: name 40, course 24, nationality 24, calories 10, price whole.
const Layout& recipeLayout();
// The line of a menu record: title 40, season 30, warnings whole.
const Layout& menuLayout();

} // namespace ListLine
