#pragma once
#include <QString>

#include <string_view>

// The archive's text rules. Trimming removes only the codes 0 to 32 at both ends, and
// case changes touch only a-z and A-Z: accented letters, U+00A0 and the rest stay as
// they are (QString::trimmed and toUpper would change them).
namespace TextRules {

QString trim(const QString& text);
bool isBlank(const QString& text);
QString upperAZ(const QString& text);
QString lowerAZ(const QString& text);
inline char16_t lowerAZ(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
inline char16_t upperAZ(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// Trimming on Windows-1252 bytes: a byte of 32 or less is a character of code 32 or less,
// and every other byte a character above it.
inline std::string_view trimBytes(std::string_view bytes)
{
    size_t b = 0, e = bytes.size();
    while (b < e && static_cast<unsigned char>(bytes[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(bytes[e - 1]) <= 32)
        --e;
    return bytes.substr(b, e - b);
}

// The first n characters of text, or all of it when it is shorter.
QString leftStr(const QString& text, quint16 n);

// Joins paragraphs with CR LF CR LF, the way help texts and two-part messages are built.
QString joinParagraphs(const QStringList& paragraphs);
// Joins the paragraphs of a notice, a warning and what to check or do next, with
// LF CR LF CR: the break those boxes have always shown, kept apart from the one above.
QString joinNotice(const QStringList& paragraphs);

} // namespace TextRules
