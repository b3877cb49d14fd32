#pragma once
#include <QByteArray>
#include <QString>
#include <string_view>

// Windows-1252, the 8-bit code page of the archives, the RTF document and the spreadsheet
// files. Our own table, so the result never depends on the system's converters.
namespace Cp1252 {

// One byte to its character. 0x80 is the euro sign; the five unassigned codes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
QChar toUnicode(unsigned char byte);

// One character to its byte; '?' when the code page has no such character.
unsigned char fromUnicode(QChar ch);

// Whether the code page can hold the character as it is.
bool canEncode(QChar ch);

QString decode(std::string_view bytes);
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

} // namespace Cp1252
