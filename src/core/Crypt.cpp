/*
 * Enciphers and deciphers short texts as hexadecimal pairs with a 16-bit running key: the low byte
 * of each character is XORed with the key's high byte, and the key then advances from the
 * enciphered byte, so both directions replay the same key sequence. Example: 'A' (0x41) against
 * the initial key's high byte 0x6C gives 0x2D, written "2D".
 */
#include "Crypt.h"

#include <QList>

namespace {

// Fed the enciphered byte, not the plain one, so Desencripta can advance the key before it knows
// the character.
quint16 nextKey(quint16 key, quint8 enciphered)
{
    // Wraps modulo 65536 by the 16-bit result.
    return quint16((quint32(enciphered) + key) * TCrypt::kKeyMultiplier + TCrypt::kKeyAddend);
}

int hexValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace

QString TCrypt::Encripta(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 2);
    quint16 key = kInitialKey;
    for (QChar ch : text) {
        // Bits above the eighth are lost here; canHold tells when a text would not come back
        // whole.
        const quint8 c = quint8(ch.unicode() & 0xFF) ^ quint8(key >> 8);
        out += QLatin1Char(digits[c >> 4]);
        out += QLatin1Char(digits[c & 0x0F]);
        key = nextKey(key, c);
    }
    return out;
}

QString TCrypt::Desencripta(const QString& digits)
{
    const qsizetype pairs = digits.size() / 2;
    // Every pair is read before any character is deciphered.
    QList<quint8> bytes;
    bytes.reserve(pairs);
    for (qsizetype i = 0; i < pairs; ++i) {
        const int high = hexValue(digits.at(2 * i));
        const int low = hexValue(digits.at(2 * i + 1));
        if (high < 0 || low < 0)
            throw ConversionError("not a hexadecimal pair: " + digits.mid(2 * i, 2).toStdString());
        bytes.append(quint8(high * 16 + low));
    }
    QString out;
    out.reserve(pairs);
    quint16 key = kInitialKey;
    for (quint8 c : bytes) {
        out += QChar(char16_t(c ^ quint8(key >> 8)));
        key = nextKey(key, c);
    }
    return out;
}

bool TCrypt::canHold(const QString& text)
{
    if (text.size() > kMaxLength)
        return false;
    for (QChar ch : text)
        if (ch.unicode() > 0xFF)
            return false;
    return true;
}
