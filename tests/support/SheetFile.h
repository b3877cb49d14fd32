#pragma once
// The spreadsheet export file of a grid, as Spreadsheet::save writes it, read back.
#include "core/Spreadsheet.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace SheetFile {

inline QByteArray document(const Spreadsheet::Grid& grid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xls"));
    Spreadsheet::save(grid, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace SheetFile
