#pragma once
#include "Spreadsheet.h"

#include <QAbstractTableModel>

// The grid of an export window as a table model: headers from the sheet's columns, cells
// from the grid, and typing accepted in the columns that are not read-only. A view asks
// only for the cells it shows, so an archive of any size opens at once.
class SpreadsheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpreadsheetModel(const Spreadsheet::Sheet& sheet, QObject* parent = nullptr);

    Spreadsheet::Grid& grid() { return m_grid; }
    const Spreadsheet::Grid& grid() const { return m_grid; }

    // Loads the grid from the archive at `path` (Spreadsheet::load): the view shows
    // whatever was read, also when the load throws.
    void load(const QString& path);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Spreadsheet::Grid m_grid;
};
