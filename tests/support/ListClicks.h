#pragma once
// Double-clicking a line of a list window as the mouse does it.
#include <QListWidget>
#include <QTest>

// The first click selects the line, the second one is the double-click.
inline void doubleClickListRow(QListWidget* list, int row)
{
    const QPoint p = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
}
