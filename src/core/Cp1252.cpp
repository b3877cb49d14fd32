#include "Cp1252.h"

#include <array>

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return int(0x80 + i);
    return -1;
}

} // namespace

namespace Cp1252 {

QChar toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

unsigned char fromUnicode(QChar ch)
{
    const int b = byteOf(ch.unicode());
    return b < 0 ? '?' : static_cast<unsigned char>(b);
}

bool canEncode(QChar ch)
{
    return byteOf(ch.unicode()) >= 0;
}

QString decode(std::string_view bytes)
{
    // Latin-1 first, which Qt converts many bytes at a time, then the few characters of
    // 0x80 to 0x9F that differ: a whole list decodes line by line in this.
    QString out = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    for (QChar& c : out)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(kHigh[c.unicode() - 0x80]);
    return out;
}

QString decode(const QByteArray& bytes)
{
    return decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

QByteArray encode(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (QChar ch : text)
        *p++ = static_cast<char>(fromUnicode(ch));
    return out;
}

} // namespace Cp1252
