/*
 * Implements the shared behaviours as event filters installed on the configured widgets. One hint
 * filter serves every widget of a statusHints call and looks the watched widget up in its table.
 * For each focus frame, a painter object draws the frame on paint events and a focus filter on the
 * edit shows or hides it. Each return filter moves the focus onward. Every filter is parented to a
 * widget it serves, so it is deleted with that widget.
 */
#include "Behaviours.h"

#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace Behaviours {
namespace {

class HintFilter : public QObject {
public:
    HintFilter(QLabel* status, QObject* parent) : QObject(parent), m_status(status) {}
    // Keyed by the watched widget; background widgets map to a null string, so setText empties the
    // label.
    QHash<QObject*, QString> hints; // a null text empties the line

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const auto it = hints.constFind(watched);
            if (it != hints.constEnd())
                m_status->setText(*it);
        }
        // Never consumes the move, so the widget still handles it as usual.
        return false;
    }

private:
    QLabel* m_status;
};

// Paints a focus frame: rings from white outside to yellow inside, then the yellow fill
// that the edit covers. Painted rather than styled, so that it looks the same whatever
// the frame's size and whatever style sheets its window sets.
class FocusFramePainter : public QObject {
public:
    explicit FocusFramePainter(QWidget* frame) : QObject(frame) { frame->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        QPainter painter(w);
        const QColor yellow(Qt::yellow);
        const QColor white(Qt::white);
        constexpr int kRings = 4;
        QRect r = w->rect();
        for (int i = 0; i < kRings; ++i) {
            // With four rings t runs 1/5 to 4/5: the blue channel goes 0.8, 0.6, 0.4, 0.2 while
            // red and green stay 1, and the fill is pure yellow.
            const qreal t = qreal(i + 1) / (kRings + 1);
            const QColor c = QColor::fromRgbF(white.redF() + (yellow.redF() - white.redF()) * t,
                                              white.greenF() + (yellow.greenF() - white.greenF()) * t,
                                              white.blueF() + (yellow.blueF() - white.blueF()) * t);
            painter.fillRect(r, c);
            // Each ring is one pixel wide, so the yellow fill starts four pixels in from every
            // edge.
            r.adjust(1, 1, -1, -1);
        }
        painter.fillRect(r, yellow);
        return false;
    }
};

class FocusFrameFilter : public QObject {
public:
    // Parented to the edit, so it is deleted with the edit; the QPointer becomes null if the frame
    // is destroyed first.
    FocusFrameFilter(QWidget* edit, QWidget* frame) : QObject(edit), m_frame(frame) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // While a window is torn down its edit may lose the focus after the frame is gone.
        if (!m_frame)
            return false;
        if (event->type() == QEvent::FocusIn)
            m_frame->setVisible(true);
        else if (event->type() == QEvent::FocusOut)
            m_frame->setVisible(false);
        return false;
    }

private:
    QPointer<QWidget> m_frame;
};

class ReturnFilter : public QObject {
public:
    ReturnFilter(QWidget* from, QWidget* to) : QObject(from), m_to(to) {}
    // Modifier keys are not checked, so Shift+Return moves the focus too.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_to->setFocus(Qt::OtherFocusReason);
                // Consuming the key keeps the widget itself from acting on Return.
                return true;
            }
        }
        return false;
    }

private:
    QWidget* m_to;
};

} // namespace

void statusHints(QLabel* status, const QList<std::pair<QWidget*, QString>>& hints,
                 const QList<QWidget*>& background, const QList<QWidget*>& keepers)
{
    // One filter, owned by the status label, for every widget of this call.
    auto* filter = new HintFilter(status, status);
    for (const auto& [widget, hint] : hints) {
        filter->hints.insert(widget, hint);
        // Without mouse tracking, move events arrive only while a button is held.
        widget->setMouseTracking(true);
        // Stops moves this widget leaves unhandled from reaching a background parent, which would
        // empty the line again.
        widget->setAttribute(Qt::WA_NoMousePropagation);
        widget->installEventFilter(filter);
    }
    for (QWidget* widget : keepers)
        widget->setAttribute(Qt::WA_NoMousePropagation);
    for (QWidget* widget : background) {
        // Inserted after the hints, so a widget listed in both ends up emptying the line.
        filter->hints.insert(widget, QString());
        widget->setMouseTracking(true);
        widget->installEventFilter(filter);
    }
}

void focusFrame(QWidget* edit, QWidget* frame)
{
    new FocusFramePainter(frame);
    // The edit may already have the focus, and then no FocusIn will arrive to show the frame.
    frame->setVisible(edit->hasFocus());
    edit->installEventFilter(new FocusFrameFilter(edit, frame));
}

void returnOrder(const QList<std::pair<QWidget*, QWidget*>>& order)
{
    for (const auto& [from, to] : order)
        from->installEventFilter(new ReturnFilter(from, to));
}

} // namespace Behaviours
