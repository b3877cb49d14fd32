#pragma once
#include "core/ListSearch.h"

#include <QAbstractListModel>
#include <QFont>
#include <QSize>

// The lines of a list window, over the result of its search or flagged list: one model
// for the whole list, no object per line. A row gives its line's text (made from the
// archive's bytes only when the view or a screen reader asks for it), the list's font and
// colour, its size once the list is complete, and its record's position.
class ListWindowModel : public QAbstractListModel {
public:
    static constexpr int PositionRole = Qt::UserRole;

    ListWindowModel(const QFont& font, QObject* parent);

    // Shows these lines, in their order; `itemSize`, when valid, is every row's size.
    void setLines(ListSearch::Lines lines, QSize itemSize);
    void clear();
    const ListSearch::Lines& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The same index as the base class gives, without its virtual calls: the view asks for
    // one per line each time it lays the list out.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    ListSearch::Lines m_lines;
    QFont m_font;
    QSize m_itemSize;
};
