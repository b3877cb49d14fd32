#include "TiledScrollBars.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <optional>

namespace TiledScrollBars {
namespace {

// The most rows of pixels painted or laid at a time: a fill of so few rows within a clip
// of one rectangle is too small to be handed to the thread pool.
constexpr int kPieceRows = 64;

// Bars laid again as last painted, kept for the looks shown most recently.
constexpr std::size_t kKeptLooks = 8;

qint64 g_paintedInPieces = 0;
qint64 g_laidAgain = 0;

bool whole(qreal v)
{
    return v == std::round(v);
}

// Whether every pixel of the image covers what lies under it: only then does laying it on
// the window give the very pixels that painting the bar there would.
bool opaque(const QImage& image)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if ((line[x] >> 24) != 0xFF)
                return false;
    }
    return true;
}

// Everything a bar's pixels are made from: the bar's style option and what the painter
// hands on to the style. Two paintings with the same look give the same pixels, whichever
// bar they are of: the style paints a bar from its option alone (the bar itself would
// matter only to bars that fade in and out, which this style's are not), so a window made
// anew finds its bars' looks kept from the last one.
struct Look {
    QRect rect;
    QStyle::State state;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qint64 palette = 0;
    QPalette::ColorGroup colourGroup = QPalette::Active;
    QFontMetrics fontMetrics{QFont()};
    QStyle::SubControls subControls;
    QStyle::SubControls activeSubControls;
    Qt::Orientation orientation = Qt::Horizontal;
    int minimum = 0;
    int maximum = 0;
    int sliderPosition = 0;
    int sliderValue = 0;
    int singleStep = 0;
    int pageStep = 0;
    bool upsideDown = false;
    int dpiX = 0;
    int dpiY = 0;
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QFont font;
    QBrush background;
    Qt::LayoutDirection painterDirection = Qt::LeftToRight;
    QPainter::RenderHints renderHints;

    bool operator==(const Look&) const = default;
};

// Null where the option is not a scroll bar's: such a bar is painted afresh each time.
std::optional<Look> lookOf(const QStyleOptionComplex* option, const QPainter* painter)
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar)
        return std::nullopt;
    Look look;
    look.rect = bar->rect;
    look.state = bar->state;
    look.direction = bar->direction;
    // The key tells the palette's colours; the group it paints with is the option's own.
    look.palette = bar->palette.cacheKey();
    look.colourGroup = bar->palette.currentColorGroup();
    look.fontMetrics = bar->fontMetrics;
    look.subControls = bar->subControls;
    look.activeSubControls = bar->activeSubControls;
    look.orientation = bar->orientation;
    look.minimum = bar->minimum;
    look.maximum = bar->maximum;
    look.sliderPosition = bar->sliderPosition;
    look.sliderValue = bar->sliderValue;
    look.singleStep = bar->singleStep;
    look.pageStep = bar->pageStep;
    look.upsideDown = bar->upsideDown;
    look.dpiX = painter->device()->logicalDpiX();
    look.dpiY = painter->device()->logicalDpiY();
    look.pen = painter->pen();
    look.brush = painter->brush();
    look.brushOrigin = painter->brushOrigin();
    look.font = painter->font();
    look.background = painter->background();
    look.painterDirection = painter->layoutDirection();
    look.renderHints = painter->renderHints();
    return look;
}

class TiledStyle : public QProxyStyle {
public:
    // A style of the application's own kind: the application's style itself is not ours
    // to hand over.
    TiledStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control != CC_ScrollBar || !paintInPieces(option, painter, widget))
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    // Paints the bar piece by piece into an image and lays the image in its place, when
    // that gives the same pixels: on a raster device at a scale of one, moved by whole
    // pixels at most, composed plainly, and with every pixel of the bar covered. Otherwise
    // paints nothing and returns false, for the bar to be painted whole.
    bool paintInPieces(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
    {
        const QRect bar = option->rect;
        const QTransform& toDevice = painter->deviceTransform();
        if (bar.isEmpty() || painter->device()->devicePixelRatio() != 1.0 || !painter->paintEngine()
            || painter->paintEngine()->type() != QPaintEngine::Raster || toDevice.type() > QTransform::TxTranslate
            || !whole(toDevice.dx()) || !whole(toDevice.dy())
            || painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0)
            return false;
        if (std::max(bar.width(), bar.height()) <= kPieceRows)
            return false;
        const auto piece = [&bar](int top) {
            return QRect(0, top, bar.width(), std::min(kPieceRows, bar.height() - top));
        };
        // Laid in place piece by piece as well: on a window whose clip is more than one
        // rectangle an image is laid as spans, one per line of its pixels.
        const auto lay = [&](const QImage& all) {
            for (int top = 0; top < bar.height(); top += kPieceRows) {
                const QRect p = piece(top);
                painter->drawImage(bar.topLeft() + p.topLeft(), all, p);
            }
        };

        // A bar shown again as it was (a list filled anew, a window shown again) is laid
        // from the pixels it was given last time.
        const std::optional<Look> look = styleHint(SH_ScrollBar_Transient, option, widget)
            ? std::nullopt // a bar that fades looks as its fading has got to
            : lookOf(option, painter);
        if (look) {
            const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                           [&look](const Kept& k) { return k.look == *look; });
            if (kept != m_kept.end()) {
                // To the front: the look a list shows after every search stays kept while
                // the looks of its scrolling come and go.
                m_kept.splice(m_kept.begin(), m_kept, kept);
                lay(m_kept.front().image);
                ++g_laidAgain;
                return true;
            }
        }

        // Each piece is the whole bar painted within the piece's bounds, on an image of the
        // whole bar's size: painted on an image of its own size, a shape that runs past the
        // piece would have its edge pixels worked out differently. Each piece is copied out
        // at once, so that a style that paints past its clip cannot spoil pieces already
        // done. A horizontal bar is one piece.
        QImage all(bar.size(), QImage::Format_ARGB32_Premultiplied);
        QImage painted(bar.size(), QImage::Format_ARGB32_Premultiplied);
        for (int top = 0; top < bar.height(); top += kPieceRows) {
            const QRect p = piece(top);
            {
                QPainter on(&painted);
                on.setCompositionMode(QPainter::CompositionMode_Source);
                on.fillRect(p, Qt::transparent);
                on.setCompositionMode(QPainter::CompositionMode_SourceOver);
                on.setPen(painter->pen());
                on.setBrush(painter->brush());
                on.setFont(painter->font());
                on.setBackground(painter->background());
                on.setLayoutDirection(painter->layoutDirection());
                on.setRenderHints(painter->renderHints());
                on.setClipRect(p);
                on.translate(-bar.topLeft());
                QProxyStyle::drawComplexControl(CC_ScrollBar, option, &on, widget);
            }
            for (int y = p.top(); y <= p.bottom(); ++y)
                std::memcpy(all.scanLine(y), painted.constScanLine(y), size_t(p.width()) * 4);
        }
        if (!opaque(all))
            return false;

        lay(all);
        ++g_paintedInPieces;
        if (look) {
            m_kept.push_front({*look, all});
            if (m_kept.size() > kKeptLooks)
                m_kept.pop_back();
        }
        return true;
    }

    struct Kept {
        Look look;
        QImage image;
    };
    mutable std::list<Kept> m_kept; // the most recently shown first
};

TiledStyle* tiledStyle()
{
    // Made once and kept for the life of the program: every tiled bar refers to it.
    static TiledStyle* const style = new TiledStyle;
    return style;
}

} // namespace

void apply(QScrollBar* bar)
{
    bar->setStyle(tiledStyle());
}

qint64 paintedInPieces()
{
    return g_paintedInPieces;
}

qint64 laidAgain()
{
    return g_laidAgain;
}

} // namespace TiledScrollBars
