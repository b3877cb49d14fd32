#include "TiledScrollBars.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionComplex>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TiledScrollBars {
namespace {

// The most rows of pixels painted or laid at a time: a fill of so few rows within a clip
// of one rectangle is too small to be handed to the thread pool.
constexpr int kPieceRows = 64;

qint64 g_paintedInPieces = 0;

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

        // Laid in place piece by piece as well: on a window whose clip is more than one
        // rectangle an image is laid as spans, one per line of its pixels.
        for (int top = 0; top < bar.height(); top += kPieceRows) {
            const QRect p = piece(top);
            painter->drawImage(bar.topLeft() + p.topLeft(), all, p);
        }
        ++g_paintedInPieces;
        return true;
    }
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

} // namespace TiledScrollBars
