#pragma once
#include "RecordFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

// The spreadsheet export of an archive: every record in a grid of text cells, written on
// request as one HTML table behind the office spreadsheet header, in Windows-1252. What
// differs between the two archives is a table of columns and a few names; the grid, its
// loading and the file are written once, here.
namespace Spreadsheet {

// One column of the grid. The first column of every sheet shows the record position and
// never reaches the file.
struct Column {
    QString name;       // of the grid column (colNome)
    QString gridHeader;
    int gridWidth;
    bool readOnly;
    int field;          // of the archive's record; kPosition for the record position
    QString exportHeader;
    int exportWidth;
};
constexpr int kPosition = -1;

struct Sheet {
    QString archiveFileName; // in the program folder
    int recordSize;
    // The stored bytes of a field, untrimmed.
    std::string_view (*rawText)(const char* record, int field);
    QString worksheetName;
    QString exportFileName; // in the program folder
    QList<Column> columns;
};
const Sheet& recipeSheet();
const Sheet& menuSheet();

// The rows shown when the archive holds no record, all of their cells empty.
constexpr int kDesignRows = 10;

// The cells of the grid. A cell read from the archive is kept as its trimmed bytes in the
// archive's code page and decoded only when it is shown, so that a large archive costs
// little memory and time; what the user types into a cell replaces it and lives here only.
class Grid {
public:
    // Throws std::invalid_argument when the sheet's fields of one record could hold 64 KiB
    // or more.
    explicit Grid(const Sheet& sheet);

    const Sheet& sheet() const { return *m_sheet; }
    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_sheet->columns.size()); }

    // Empties the grid to `rows` rows of empty cells without record positions.
    void reset(int rows);
    // Empties the grid to `rows` rows to be filled from the archive by fillRow, a part of
    // them on each of several threads if need be, then counted by setFilledRows.
    void prepareRows(int rows);
    // Where the cells of a part of the rows that begins at `row` are stored: each row
    // takes at most the room of its fields, so parts never reach one another.
    char* partStart(int row) { return m_bytes.get() + qsizetype(row) * m_rowCapacity; }
    // Fills `row` with the record's fields, stored at `at`, which moves past them.
    void fillRow(int row, const char* record, char*& at);
    // The rows from the first up to `rows` hold records; those after them stay empty.
    void setFilledRows(int rows) { m_filled = rows; }
    // How many rows hold a record.
    int filledRows() const { return m_filled; }

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);

    // Writes the cell as it goes into the file at `out` and returns the end: trimmed, in
    // the code page, with "&", "<" and ">" written as entities, so that no cell text can
    // break the table. It takes at most 5 bytes a byte stored or a character typed.
    char* putCell(char* out, int row, int column) const;
    // The bytes stored and the characters typed in the row's cells, all together: what
    // putCell takes for the whole row is at most 5 times this.
    qsizetype rowTextBound(int row) const;

private:
    qsizetype cellIndex(int row, int column) const { return qsizetype(row) * m_fields + column - 1; }
    std::string_view stored(int row, int column) const;
    void allocate();

    const Sheet* m_sheet;
    int m_fields; // the columns after the position
    std::vector<int> m_fieldIds; // the record field of each of those columns
    qsizetype m_rowCapacity; // the most a record can store in those fields, under 64 KiB
    int m_rows = 0;
    int m_filled = 0;
    // The stored cells of the filled rows, one after another, in room taken once for the
    // longest texts the records could hold: room never written costs no memory, and
    // nothing read is ever copied again.
    std::unique_ptr<char[]> m_bytes;
    std::vector<qsizetype> m_rowStarts; // where each filled row begins in m_bytes
    std::unique_ptr<quint16[]> m_ends;  // where each stored cell ends, from its row's start
    QHash<qsizetype, QString> m_typed;
};

// Fills `grid` from the archive at `path`: opened (created empty when missing), locked,
// read and closed; a large archive is read in parts at once (PartedScan).
// With no record the grid gets its design rows; otherwise one row per record. Throws
// ArchiveError when the archive cannot be opened or read; the rows before the failure in
// file order keep their texts, the rest stay empty.
void load(const QString& path, Grid& grid);

// Writes the export file for the grid as it stands at `path` while it is made, a piece at
// a time, so that even the largest archive's file is never held whole in memory; the
// earlier file is replaced only once the new one is whole (SafeFile::Writer). Throws
// SafeFile::Error.
void save(const Grid& grid, const QString& path);

// The messages of the export.
QString exportQuestion();
QString exportDone();
QString exportFailure();

} // namespace Spreadsheet
