#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

// The recipe record of "Ricettario.pro": 21 fixed slots of NUL-terminated Windows-1252
// text, 12,718 bytes in all, no header.
namespace RecipeRecord {

constexpr int kSize = 12718;
inline const char* const kFileName = "Ricettario.pro";

enum Field {
    Nome, Portata, Nazionalita, Difficolta, Vino, Tempo, Calorie, Ingredienti, Preparazione,
    Descrizione, Prezzo, Fonte, Servizio, Note, Segnalata, File01, File02, File03,
    Desc01, Desc02, Desc03, FieldCount
};

struct Slot {
    int offset;
    int size; // capacity + 1 (the NUL); the flag field is three fixed bytes
};

constexpr std::array<Slot, FieldCount> kSlots = {{
    {0, 121}, {121, 51}, {172, 51}, {223, 51}, {274, 51}, {325, 31}, {356, 31},
    {387, 5001}, {5388, 5001}, {10389, 251}, {10640, 16}, {10656, 51}, {10707, 251},
    {10958, 251}, {11209, 3}, {11212, 251}, {11463, 251}, {11714, 251}, {11965, 251},
    {12216, 251}, {12467, 251},
}};

constexpr int capacity(Field f) { return kSlots[f].size - 1; }

// The slot's bytes up to the first NUL (the whole slot when it has none).
inline std::string_view rawText(const char* record, Field f)
{
    const char* p = record + kSlots[f].offset;
    const void* nul = std::memchr(p, 0, size_t(kSlots[f].size));
    const size_t n = nul ? size_t(static_cast<const char*>(nul) - p) : size_t(kSlots[f].size);
    return {p, n};
}
// Decoded from Windows-1252, untrimmed.
QString text(const char* record, Field f);
// Decoded and trimmed, as the text reaches a control or a list line.
QString trimmedText(const char* record, Field f);

// Stores the text untrimmed, cut to the field's capacity (and at a NUL of its own),
// followed by zeros to the end of the slot.
void setText(QByteArray& record, Field f, const QString& value);

// "Sì" -> true, "No" -> false, anything else -> no value (the card keeps its tick).
std::optional<bool> flag(const char* record);
bool isFlagged(const char* record);
void setFlag(QByteArray& record, bool flagged);

// A zero-filled record buffer.
QByteArray emptyRecord();

} // namespace RecipeRecord
