#include "ListLineDelegate.h"

#include "core/FixedPitchGlyphs.h"
#include "ui/Look.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>

#include <list>
#include <memory>
#include <utility>

namespace {

qint64 g_cachedLines = 0;

// The glyphs of each font the lists use, for the life of the program: the lists show one
// font, and the next window finds its glyphs ready.
FixedPitchGlyphs& glyphsFor(const QFont& font)
{
    static std::list<std::pair<QFont, std::unique_ptr<FixedPitchGlyphs>>> fonts;
    for (auto& [f, glyphs] : fonts)
        if (f == font)
            return *glyphs;
    fonts.emplace_back(font, std::make_unique<FixedPitchGlyphs>(font, nullptr));
    return *fonts.back().second;
}

} // namespace

qint64 ListLineDelegate::cachedLines()
{
    return g_cachedLines;
}

void ListLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!paintCached(painter, opt))
        QStyledItemDelegate::paint(painter, option, index);
}

bool ListLineDelegate::paintCached(QPainter* painter, QStyleOptionViewItem& opt) const
{
    // Only a single line of text, left-aligned and centred in its row, left to right. The
    // row with the focus goes to the standard delegate as well: its focus frame is drawn
    // over its text, and may tint it.
    constexpr auto others = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator
        | QStyleOptionViewItem::HasDecoration;
    if (opt.text.isEmpty() || (opt.features & others) || (opt.state & (QStyle::State_Editing | QStyle::State_HasFocus))
        || opt.direction != Qt::LeftToRight || opt.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter))
        return false;
    FixedPitchGlyphs& glyphs = glyphsFor(opt.font);
    if (!glyphs.usable())
        return false;

    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Where the standard delegate puts the text: the style's text rectangle less a margin
    // on each side, the line's box centred in it from top to bottom. The rectangle is the
    // row's own, whatever the text: asked without it, the style does not lay the text out
    // to measure it. A line that does not fit its width would be cut short with an
    // ellipsis.
    const QString text = std::exchange(opt.text, QString());
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                               .adjusted(margin, 0, -margin, 0);
    if (qreal(text.size()) * glyphs.cell() > textRect.width())
        return false;
    const int top = textRect.top() + (textRect.height() - qRound(glyphs.height())) / 2;
    static QList<quint32> inked;
    static QList<QPointF> positions;
    inked.clear();
    positions.clear();
    if (!glyphs.addLine(text, QPointF(textRect.left(), top), inked, positions))
        return false;

    const QColor colour = Look::itemTextColour(opt);
    // The row without its text (background, selection), then the text.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QGlyphRun run;
    run.setRawFont(glyphs.rawFont());
    run.setGlyphIndexes(inked);
    run.setPositions(positions);
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(colour);
    painter->drawGlyphRun(QPointF(), run);
    painter->restore();
    ++g_cachedLines;
    return true;
}
