#include "Look.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMargins>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace Look {
namespace {

class GradientPainter : public QObject {
public:
    GradientPainter(QWidget* target, const QColor& top, const QColor& bottom)
        : QObject(target), m_top(top), m_bottom(bottom)
    {
        target->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(watched);
            QPainter painter(w);
            QLinearGradient g(0, 0, 0, w->height());
            g.setColorAt(0, m_top);
            g.setColorAt(1, m_bottom);
            painter.fillRect(w->rect(), g);
        }
        return false;
    }

private:
    QColor m_top, m_bottom;
};

// Return and keypad Enter press the focused button, as Space does on every desktop. The
// key is taken on its first press only: a Return held down in an edit whose Return order
// leads to the button does not run on into it.
class ReturnPressesButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (!key->isAutoRepeat())
            static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

// Takes Esc away from the window it watches, before the dialog would close on it.
class EscapeDoesNothing : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }
};

// Qt places a child window over its owner before the window manager has framed it, and
// guesses the frame (10 px at the sides, 40 px above), so that the window lands left of
// and above the middle. Here the window is placed at the show, from its size alone, and
// placed again as soon as its frame turns out other than it was: once the window manager
// has framed it, which Qt learns without a move of its own, before the first paint at
// the latest. From then on a move (the user's) is left alone.
class OwnerCentring : public QObject {
public:
    explicit OwnerCentring(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            m_placing = true;
            m_placedWith.reset();
            place(window);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            if (m_placing)
                place(window);
            break;
        case QEvent::Hide:
            m_placing = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place(QWidget* window)
    {
        const QRect frame = window->frameGeometry();
        const QRect inside = window->geometry();
        const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                               frame.right() - inside.right(), frame.bottom() - inside.bottom());
        if (m_placedWith == margins)
            return;
        m_placedWith = margins;
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible())
            return;
        const QScreen* screen = window->screen();
        window->move(centredOn(owner->frameGeometry(), frame.size(),
                               screen ? screen->availableGeometry() : QRect()));
        // Framed and placed: from now on the window is where the user puts it.
        if (!margins.isNull())
            m_placing = false;
    }

    bool m_placing = false;
    std::optional<QMargins> m_placedWith;
};

QString css(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

} // namespace

void verticalGradient(QWidget* widget, const QColor& top, const QColor& bottom)
{
    widget->setAttribute(Qt::WA_StyledBackground, false);
    // An opaque gradient covers every pixel, so the plain background Qt would fill first
    // is never seen.
    if (top.alpha() == 255 && bottom.alpha() == 255)
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
    new GradientPainter(widget, top, bottom);
}

void centreContainer(QWidget* window, QWidget* container)
{
    container->setFixedSize(container->size());
    auto* grid = new QGridLayout(window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(container, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

QString rectangleStyle(const QColor& fill, const QColor& border)
{
    return QStringLiteral("background-color: %1; border: 1px solid %2;")
        .arg(css(fill), css(border.isValid() ? border : fill));
}

QString gradientStyle(const QColor& top, const QColor& bottom, const QColor& border)
{
    return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
                          " border: 1px solid %3;")
        .arg(css(top), css(bottom), css(border.isValid() ? border : top));
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // A widget whose font comes from a style sheet takes its colour from there too.
    QString css = widget->styleSheet();
    static const QRegularExpression colourRule(QStringLiteral("(^|;|\\s)color:[^;]*;?"));
    css.remove(colourRule);
    if (!css.isEmpty() || widget->styleSheet() != css) {
        css = css.trimmed();
        if (!css.isEmpty() && !css.endsWith(QLatin1Char(';')))
            css += QLatin1Char(';');
        widget->setStyleSheet(css + QStringLiteral(" color: %1;").arg(colour.name()));
    }
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

void fixedWindow(QWidget* window)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setFixedSize(window->size());
}

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void centreOnOwner(QWidget* window)
{
    new OwnerCentring(window);
}

QPoint centredOn(const QRect& ownerFrame, const QSize& frame, const QRect& area)
{
    QPoint topLeft(ownerFrame.x() + (ownerFrame.width() - frame.width()) / 2,
                   ownerFrame.y() + (ownerFrame.height() - frame.height()) / 2);
    if (area.isValid()) {
        topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.x() + area.width() - frame.width())));
        topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.y() + area.height() - frame.height())));
    }
    return topLeft;
}

void noDefaultButtons(QWidget* window)
{
    auto* returnPresses = new ReturnPressesButton(window);
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(returnPresses);
    }
}

void escapeDoesNothing(QWidget* window)
{
    window->installEventFilter(new EscapeDoesNothing(window));
}

} // namespace Look
