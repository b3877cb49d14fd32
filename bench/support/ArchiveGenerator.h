#pragma once
#include <QByteArray>
#include <QString>

// Realistic recipe archives for benchmarks: the same index always gives the same record,
// so runs compare like with like.
namespace ArchiveGenerator {

// The recipe record of the 0-based index i: varied names, courses, nationalities,
// ingredients of several lines, prices such as "12,50", accented text in Windows-1252.
// Every third record (i = 0, 3, 6, ...) is flagged; the others read "No".
QByteArray recipe(int i);

// Writes a recipe archive of `count` records (recipe(0) .. recipe(count - 1)) at path,
// replacing any file there. Throws std::runtime_error when the file cannot be written.
void writeRecipeArchive(const QString& path, int count);

// The menu record of the 0-based index i: a title, a season, warnings, ten dish rows taken
// from the recipes, prices and a cover charge with "€". Every third record is flagged.
QByteArray menu(int i);

// Writes a menu archive of `count` records (menu(0) .. menu(count - 1)) at path.
void writeMenuArchive(const QString& path, int count);

} // namespace ArchiveGenerator
