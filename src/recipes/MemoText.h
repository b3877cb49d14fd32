#pragma once
#include <QString>

class QPlainTextEdit;

// The card's memos: their text as the archive stores it, and their length limit.
namespace MemoText {

// The memo's lines joined by LF, every character as typed (no-break spaces included).
QString text(const QPlainTextEdit* memo);

// The memo takes at most `maxChars` characters, a line break counting as one: typing
// stops there, and a paste or drop keeps only what fits.
void limit(QPlainTextEdit* memo, int maxChars);

} // namespace MemoText
