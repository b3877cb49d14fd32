#pragma once
// Reads an exported file back the way our users do, with the office suite's own import:
// the file is converted headless by LibreOffice, each conversion in a profile folder of
// its own so that runs never share (or wait on) one profile.
#include <QString>

namespace OfficeConvert {

// Whether the office suite can be run (scripts/setup installs it).
bool available();

// Converts `input` to `format` ("txt:Text", "csv", ...) and returns the converted file's
// path, in a folder of its own under `outFolder`. On failure returns the empty text and
// puts what went wrong into `error`. With `locale` ("it_IT.UTF-8") the office suite reads
// the file as a user of that locale would (LC_ALL).
QString convert(const QString& input, const QString& format, const QString& outFolder,
                QString* error, const QString& locale = QString());

} // namespace OfficeConvert
