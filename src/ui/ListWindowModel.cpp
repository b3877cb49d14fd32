/*
 * Backs a list view with one ListSearch::Lines value, swapped in whole by setLines inside a model
 * reset; each row answers its text, font, black colour, optional fixed size and record position
 * only when asked.
 */
#include "ListWindowModel.h"

#include <QBrush>

ListWindowModel::ListWindowModel(const QFont& font, QObject* parent) : QAbstractListModel(parent), m_font(font)
{
}

void ListWindowModel::setLines(ListSearch::Lines lines, QSize itemSize)
{
    beginResetModel();
    m_lines = std::move(lines);
    m_itemSize = itemSize;
    endResetModel();
}

void ListWindowModel::clear()
{
    // An invalid size also drops the fixed row size, so the next list is measured afresh until
    // given one.
    setLines({}, {});
}

int ListWindowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QModelIndex ListWindowModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_lines.size())
        return {};
    return createIndex(row, 0);
}

QVariant ListWindowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_lines.text(index.row());
    case Qt::FontRole:
        return m_font;
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::SizeHintRole:
        // Without a valid size the view measures the row itself.
        return m_itemSize.isValid() ? QVariant(m_itemSize) : QVariant();
    case PositionRole:
        return m_lines.position(index.row());
    default:
        return {};
    }
}
