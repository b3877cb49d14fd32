/*
 * Reads and writes the text slots of one in-memory recipe record: reading decodes a slot up to its
 * first NUL from Windows-1252, writing encodes, cuts and zero-pads it, and the flag slot is
 * compared and written as raw bytes.
 */
#include "RecipeRecord.h"

#include "Cp1252.h"
#include "RecordFile.h"
#include "TextRules.h"

#include <cstring>

namespace RecipeRecord {

static_assert(kSlots[Desc03].offset + kSlots[Desc03].size == kSize);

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
    const QByteArray bytes = Cp1252::encode(value);
    // The text is cut first to the capacity, then at any NUL it carries, since rawText would stop
    // reading there.
    qsizetype n = qMin<qsizetype>(bytes.size(), capacity(f));
    const void* nul = std::memchr(bytes.constData(), 0, size_t(n));
    if (nul)
        n = static_cast<const char*>(nul) - bytes.constData();
    char* slot = record.data() + kSlots[f].offset;
    std::memcpy(slot, bytes.constData(), size_t(n));
    // Zeroing the rest clears a longer earlier value: "12,50" in Prezzo (size 16) leaves eleven
    // zero bytes.
    std::memset(slot + n, 0, size_t(kSlots[f].size - n));
}

std::optional<bool> flag(const char* record)
{
    return FlagField::fromText(trimmedText(record, Segnalata));
}

bool isFlagged(const char* record)
{
    // "Sì" once trimmed: the two bytes 53 EC, without decoding the field.
    return TextRules::trimBytes(rawText(record, Segnalata)) == std::string_view("\x53\xEC", 2);
}

void setFlag(QByteArray& record, bool flagged)
{
    static const char yes[3] = {'\x53', '\xEC', '\x00'};
    static const char no[3] = {'\x4E', '\x6F', '\x00'};
    // The three bytes fill the whole flag slot, NUL included, so no padding is needed.
    std::memcpy(record.data() + kSlots[Segnalata].offset, flagged ? yes : no, 3);
}

QByteArray emptyRecord()
{
    return QByteArray(kSize, '\0');
}

} // namespace RecipeRecord
