/*
 * Reads and writes the text slots of a menu record in place, each slot a length byte followed by
 * its capacity in bytes, with Cp1252 doing the decoding and encoding and TextRules the trimming.
 * The flag is read in two ways: decoded and trimmed for the card, or compared as raw bytes for a
 * list pass.
 */
#include "MenuRecord.h"

#include "Cp1252.h"
#include "RecordFile.h"
#include "TextRules.h"

#include <cstring>

namespace MenuRecord {

// These asserts tie the computed kOffsets to fixed slot positions, so a changed capacity() stops
// the build instead of shifting every later field.
static_assert(offset(Nome01) == 439 && offset(Descrizione01) == 1649 && offset(Prezzo01) == 4159);
static_assert(offset(Allergeni) == 4319 && offset(Note) == 4570 && offset(Segnalato) == 4821);
static_assert(offset(Segnalato) + capacity(Segnalato) + 1 == kSize && kOffsets[FieldCount] == kSize);

QString text(const char* record, Field f)
{
    return Cp1252::decode(rawText(record, f));
}

QString trimmedText(const char* record, Field f)
{
    return TextRules::trim(text(record, f));
}

void setText(QByteArray& record, Field f, const QString& value)
{
    Q_ASSERT(record.size() == kSize);
    const QByteArray bytes = Cp1252::encode(TextRules::trim(value));
    // The encoded text is cut to the slot, so 130 bytes in a 120-byte name slot store length 120.
    // Every capacity is at most 250, so the count fits the length byte.
    const int n = int(qMin<qsizetype>(bytes.size(), capacity(f)));
    char* slot = record.data() + offset(f);
    slot[0] = char(n);
    std::memcpy(slot + 1, bytes.constData(), size_t(n));
    // Zeroing the unused room leaves no bytes of a longer text stored earlier.
    std::memset(slot + 1 + n, 0, size_t(capacity(f) - n));
}

std::optional<bool> flag(const char* record)
{
    return FlagField::fromText(trimmedText(record, Segnalato));
}

bool isFlagged(const char* record)
{
    // The bytes are compared without decoding, so a pass over every record builds no QString. It
    // matches exactly the two text bytes that setFlag writes for a flagged record.
    return TextRules::trimBytes(rawText(record, Segnalato)) == std::string_view("\x53\xEC", 2);
}

void setFlag(QByteArray& record, bool flagged)
{
    static const char yes[3] = {'\x02', '\x53', '\xEC'};
    static const char no[3] = {'\x02', '\x4E', '\x6F'};
    std::memcpy(record.data() + offset(Segnalato), flagged ? yes : no, 3);
}

QByteArray emptyRecord()
{
    return QByteArray(kSize, '\0');
}

} // namespace MenuRecord
