#pragma once
#include <QStyledItemDelegate>

// Paints the lines of a list window as the standard delegate does, pixel for pixel, but
// draws the text of a plain line in a fixed-pitch font from glyphs shaped once per
// program, instead of laying the line out afresh at every paint: a list shows thirty
// lines of over a hundred characters each, and their layout cost more than reading the
// archive they come from. Any line the cache cannot draw exactly (a proportional font, a
// character that needs shaping, a line too long for its row) goes to the standard delegate.
class ListLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // For tests: how many lines have been drawn from the glyph cache so far.
    static qint64 cachedLines();

private:
    bool paintCached(QPainter* painter, QStyleOptionViewItem& option) const;
};
