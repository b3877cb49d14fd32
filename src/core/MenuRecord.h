#pragma once
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

// The menu record of "Menu.pro": 37 length-prefixed Windows-1252 text slots, 4,824 bytes
// in all, no header. Each slot is a length byte followed by room for `capacity` bytes;
// texts are trimmed before they are stored. The flag is the last slot.
namespace MenuRecord {

constexpr int kSize = 4824;
inline const char* const kFileName = "Menu.pro";
constexpr int kDishRows = 10;

enum Field {
    Titolo, Stagione, Coperto, Avvertenze,
    Nome01, Nome02, Nome03, Nome04, Nome05, Nome06, Nome07, Nome08, Nome09, Nome10,
    Descrizione01, Descrizione02, Descrizione03, Descrizione04, Descrizione05,
    Descrizione06, Descrizione07, Descrizione08, Descrizione09, Descrizione10,
    Prezzo01, Prezzo02, Prezzo03, Prezzo04, Prezzo05, Prezzo06, Prezzo07, Prezzo08, Prezzo09, Prezzo10,
    Allergeni, Note, Segnalato, FieldCount
};
constexpr int kTextFields = Segnalato; // the 36 texts of the card, in file order

// The three fields of dish row 1 to 10.
constexpr Field nome(int row) { return Field(Nome01 + row - 1); }
constexpr Field descrizione(int row) { return Field(Descrizione01 + row - 1); }
constexpr Field prezzo(int row) { return Field(Prezzo01 + row - 1); }

constexpr int capacity(Field f)
{
    if (f == Titolo || (f >= Nome01 && f <= Nome10))
        return 120;
    if (f == Stagione)
        return 50;
    if (f == Coperto || (f >= Prezzo01 && f <= Prezzo10))
        return 15;
    if (f == Segnalato)
        return 2;
    return 250; // Avvertenze, the descriptions, Allergeni, Note
}

// Where each slot begins, worked out once: the list windows look fields up for every
// record of the archive.
inline constexpr std::array<int, FieldCount + 1> kOffsets = [] {
    std::array<int, FieldCount + 1> at{};
    for (int i = 0; i < FieldCount; ++i)
        at[size_t(i) + 1] = at[size_t(i)] + capacity(Field(i)) + 1;
    return at;
}();

constexpr int offset(Field f)
{
    return kOffsets[size_t(f)];
}

// The stored bytes of the text: as many as the length byte says, but never more than the
// slot holds (a damaged or foreign file may say more).
inline std::string_view rawText(const char* record, Field f)
{
    const char* slot = record + offset(f);
    const int length = std::min<int>(static_cast<unsigned char>(slot[0]), capacity(f));
    return {slot + 1, size_t(length)};
}
// Decoded from Windows-1252, untrimmed.
QString text(const char* record, Field f);
// Decoded and trimmed, as the text reaches a control or a list line.
QString trimmedText(const char* record, Field f);

// Stores the text trimmed and cut to the field's capacity; the rest of the slot is zeroed.
void setText(QByteArray& record, Field f, const QString& value);

// "Sì" -> true, "No" -> false, anything else -> no value (the card keeps its tick).
std::optional<bool> flag(const char* record);
bool isFlagged(const char* record);
// 02 53 EC when flagged, 02 4E 6F when not.
void setFlag(QByteArray& record, bool flagged);

// A zero-filled record buffer.
QByteArray emptyRecord();

} // namespace MenuRecord
