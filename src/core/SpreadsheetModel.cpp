/*
 * Presents a Spreadsheet::Grid, built from the sheet given to the constructor, as a flat Qt table.
 * Counts and cell text come from the grid, headers and the read-only rule come from the sheet's
 * columns, and setData writes through to the grid. load wraps Spreadsheet::load in a model reset
 * so that attached views drop their cached rows.
 */
#include "SpreadsheetModel.h"

SpreadsheetModel::SpreadsheetModel(const Spreadsheet::Sheet& sheet, QObject* parent)
    : QAbstractTableModel(parent), m_grid(sheet)
{
    // The grid starts at Spreadsheet::kDesignRows, which is its shape before any archive is
    // loaded.
    m_grid.reset(Spreadsheet::kDesignRows);
}

void SpreadsheetModel::load(const QString& path)
{
    beginResetModel();
    // endResetModel must follow beginResetModel even when the load throws, or attached views stay
    // in the reset state. The exception then goes on to the caller.
    try {
        Spreadsheet::load(path, m_grid);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

int SpreadsheetModel::rowCount(const QModelIndex& parent) const
{
    // A table has rows only under the invalid root index, so views never look for children.
    return parent.isValid() ? 0 : m_grid.rowCount();
}

int SpreadsheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant SpreadsheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_grid.text(index.row(), index.column());
}

bool SpreadsheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checking flags here also refuses edits made by program into read-only columns, not only
    // edits typed in the view.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_grid.setText(index.row(), index.column(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SpreadsheetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Editability belongs to the column: every row of a column shares that column's readOnly
    // setting.
    if (!m_grid.sheet().columns.at(index.column()).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant SpreadsheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows have no headers, and a section outside the grid's columns gets nothing instead of
    // reaching into the column list.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_grid.columnCount())
        return {};
    return m_grid.sheet().columns.at(section).gridHeader;
}
