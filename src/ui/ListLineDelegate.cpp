#include "ListLineDelegate.h"

#include "core/FixedPitchGlyphs.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>

#include <list>
#include <memory>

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
    static QList<quint32> indexes;
    if (!glyphs.indexes(opt.text, indexes))
        return false;

    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Where the standard delegate puts the text: the style's text rectangle less a margin
    // on each side, the line's box centred in it from top to bottom. A line that does not
    // fit its width would be cut short with an ellipsis.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                               .adjusted(margin, 0, -margin, 0);
    const qreal cell = glyphs.cell();
    if (qreal(opt.text.size()) * cell > textRect.width())
        return false;
    const int lineHeight = qRound(glyphs.height());
    const int top = textRect.top() + (textRect.height() - lineHeight) / 2;

    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QColor colour =
        opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);

    // The row without its text (background, selection), then the text.
    const qsizetype length = opt.text.size();
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QList<QPointF> positions(length);
    QPointF at(textRect.left(), top + glyphs.ascent());
    for (QPointF& p : positions) {
        p = at;
        at.rx() += cell;
    }
    QGlyphRun run;
    run.setRawFont(glyphs.rawFont());
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(colour);
    painter->drawGlyphRun(QPointF(), run);
    painter->restore();
    ++g_cachedLines;
    return true;
}
