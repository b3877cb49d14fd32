#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The RTF recipe card: one recipe as a short RTF document in Windows-1252 that a word
// processor opens, adjusts and prints.
namespace RecipeRtf {

constexpr int kRows = 14;

// "Scheda_Ricetta.rtf", the one document every export replaces.
QString fileName();

// One value as the document holds it: a backslash or a brace is written as text, not
// as markup; every line break (CR LF, CR, LF, or a Unicode line or paragraph separator)
// becomes one RTF line break, so that a memo keeps its lines; a character the code page
// cannot hold becomes "?", as in the archives.
QByteArray value(const QString& text);

// The whole document for the values of rows 1 to 14 (name, course, cuisine, difficulty,
// wine, time, calories, ingredients, preparation, description for menus, price, source,
// serving, notes), taken as they stand; missing values are empty.
QByteArray document(const QStringList& values);

// The question before the export, the question after it and the failure message.
QString askMessage();
QString doneMessage();
QString failureMessage();

} // namespace RecipeRtf
