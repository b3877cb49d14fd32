/*
 * Implements the archive's text rules on QString: trimming and blank checks treat codes 0 to 32 as
 * space, and case changes map each character through the one-character helpers.
 */
#include "TextRules.h"

#include <QStringList>

namespace TextRules {

QString trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    // When nothing is trimmed, the input itself is returned and no new string is built.
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString& text)
{
    // An empty text also counts as blank, since the loop never runs.
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

QString upperAZ(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(upperAZ(c.unicode()));
    return out;
}

QString lowerAZ(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(lowerAZ(c.unicode()));
    return out;
}

QString leftStr(const QString& text, quint16 n)
{
    // n is 16-bit unsigned, so at most 65535 characters are ever kept.
    return text.size() <= n ? text : text.left(n);
}

QString joinParagraphs(const QStringList& paragraphs)
{
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

QString joinNotice(const QStringList& paragraphs)
{
    return paragraphs.join(QStringLiteral("\n\r\n\r"));
}

} // namespace TextRules
