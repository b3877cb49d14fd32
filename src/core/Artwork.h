#pragma once
#include <QByteArray>
#include <QString>

// The program's own pictures, carried by this library, so that whatever links it (the
// program, a tool, a test) draws the same ornaments.
namespace Artwork {

// The vector artwork of that name (forms/art/<name>.svg). One that is missing is a broken
// build, never something a user could mend: the program stops, naming it, rather than
// print a sheet without its frame.
QByteArray svg(const QString& name);

} // namespace Artwork
