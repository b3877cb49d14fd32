#include "KeptTextLayouts.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTextLayout>
#include <QWidget>

#include <list>
#include <memory>

namespace KeptTextLayouts {
namespace {

// Enough for every line of a window and its neighbours; the longest undrawn goes first.
constexpr std::size_t kKeptLayouts = 64;

qint64 g_laidOut = 0;
qint64 g_drawnAgain = 0;

// Whether the text is one line that the painter would draw without any of its special
// treatments: line breaks, tabs, a mnemonic's ampersand, text that runs right to left.
bool plainLine(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == '&' || u == 0x2028 || u == 0x2029 || c.isSurrogate())
            return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirAN:
            return false;
        default:
            break;
        }
    }
    return !text.isEmpty();
}

class KeptTextStyle : public QProxyStyle {
public:
    // A style of the application's own kind: the application's style itself is not ours
    // to hand over.
    KeptTextStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        if (!drawKept(painter, rect, flags, palette, enabled, text, textRole))
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    }

    void forget() { m_kept.clear(); }

private:
    struct Kept {
        QString text;
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        std::unique_ptr<QTextLayout> layout;
    };

    bool drawKept(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                  const QString& text, QPalette::ColorRole textRole) const
    {
        // Alignment, and what makes no difference to a plain line read left to right: the
        // showing of a mnemonic (which needs an ampersand), tabs, the direction forced.
        constexpr int simple = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter | Qt::AlignBottom
            | Qt::AlignAbsolute | Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextExpandTabs
            | Qt::TextForceLeftToRight;
        const QFont font = painter->font();
        const bool leftToRight = (flags & Qt::TextForceLeftToRight) || painter->layoutDirection() == Qt::LeftToRight;
        if (!enabled || (flags & ~simple) || !leftToRight || font.underline() || font.strikeOut() || font.overline()
            || !plainLine(text) || !painter->device())
            return false;

        bool kept = false;
        QTextLayout& layout = layoutFor(text, font, painter->device(), kept);
        const QTextLine line = layout.lineAt(0);
        // As the painter places a line: its box of the font's ascent and descent (not
        // rounded up, as the line's height is), in the rectangle as aligned; a line that
        // does not fit would be cut to the rectangle.
        const qreal width = line.naturalTextWidth();
        const qreal height = line.ascent() + line.descent();
        if (width > rect.width() || height > rect.height())
            return false;
        qreal x = rect.x();
        qreal y = rect.y();
        if (flags & Qt::AlignHCenter)
            x += (rect.width() - line.horizontalAdvance()) / 2;
        if (flags & Qt::AlignBottom)
            y += rect.height() - height;
        else if (flags & Qt::AlignVCenter)
            y += (rect.height() - height) / 2;

        const QPen pen = painter->pen();
        if (textRole != QPalette::NoRole)
            painter->setPen(QPen(palette.brush(textRole), pen.widthF()));
        line.draw(painter, QPointF(x, y));
        if (textRole != QPalette::NoRole)
            painter->setPen(pen);
        ++(kept ? g_drawnAgain : g_laidOut);
        return true;
    }

    // The line laid out for the device, and whether it was kept from before.
    QTextLayout& layoutFor(const QString& text, const QFont& font, QPaintDevice* device, bool& kept) const
    {
        const int dpiX = device->logicalDpiX();
        const int dpiY = device->logicalDpiY();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            if (it->text == text && it->font == font && it->dpiX == dpiX && it->dpiY == dpiY) {
                // Moved to the front: the lines a window shows at every paint stay, however
                // many others (a count that changes with every search) come and go.
                m_kept.splice(m_kept.begin(), m_kept, it);
                kept = true;
                return *m_kept.front().layout;
            }
        auto layout = std::make_unique<QTextLayout>(text, font, device);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000); // no wrapping
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        m_kept.push_front({text, font, dpiX, dpiY, std::move(layout)});
        if (m_kept.size() > kKeptLayouts)
            m_kept.pop_back();
        return *m_kept.front().layout;
    }

    mutable std::list<Kept> m_kept; // the most recently drawn first
};

KeptTextStyle* keptTextStyle()
{
    // Made once and kept for the life of the program: every widget given it refers to it.
    // Its layouts hold on to fonts, which must go before the application does.
    static KeptTextStyle* const style = [] {
        auto* made = new KeptTextStyle;
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [made] { made->forget(); });
        return made;
    }();
    return style;
}

} // namespace

void apply(QWidget* widget)
{
    widget->setStyle(keptTextStyle());
}

qint64 laidOut()
{
    return g_laidOut;
}

qint64 drawnAgain()
{
    return g_drawnAgain;
}

} // namespace KeptTextLayouts
