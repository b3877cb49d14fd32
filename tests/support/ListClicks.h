#pragma once
// The rows of a list window's list as the user meets them: through the view and its model.
#include <QAbstractItemView>
#include <QTest>

inline int listCount(const QAbstractItemView* list)
{
    return list->model()->rowCount();
}

inline QVariant listData(const QAbstractItemView* list, int row, int role = Qt::DisplayRole)
{
    return list->model()->index(row, 0).data(role);
}

inline QString listLine(const QAbstractItemView* list, int row)
{
    return listData(list, row).toString();
}

// The row with the keyboard focus, -1 when none.
inline int currentListRow(const QAbstractItemView* list)
{
    return list->currentIndex().row();
}

// As a click on the row does it in a list of single selection.
inline void setCurrentListRow(QAbstractItemView* list, int row)
{
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

inline bool listHasSelection(const QAbstractItemView* list)
{
    return list->selectionModel()->hasSelection();
}

// Double-clicking a line as the mouse does it: the first click selects the line, the
// second one is the double-click. Row -1 clicks below the last line.
inline void doubleClickListRow(QAbstractItemView* list, int row)
{
    const QPoint p = row >= 0 ? list->visualRect(list->model()->index(row, 0)).center()
                              : QPoint(list->viewport()->width() / 2, list->viewport()->height() - 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
}
