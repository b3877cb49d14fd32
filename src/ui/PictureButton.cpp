/*
 * Turns a label into a button: a left press emits pressed, its release emits released and, inside
 * the label, clicked, and every move emits hovered; wireLinkColours recolours a link while it or
 * its icon is held.
 */
#include "PictureButton.h"

#include "ui/Look.h"

#include <QMouseEvent>

PictureButton::PictureButton(QWidget* parent) : QLabel(parent)
{
    // Without tracking, move events, and so hovered, would arrive only while a mouse button is
    // held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_down = true;
    emit pressed();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_down)
        return QLabel::mouseReleaseEvent(event);
    m_down = false;
    emit released();
    // A release outside the picture ends the press without a click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    emit hovered();
    QLabel::mouseMoveEvent(event);
}

void wireLinkColours(PictureButton* link, PictureButton* icon)
{
    Look::setTextColour(link, Look::kLinkColour);
    for (PictureButton* b : {link, icon}) {
        QObject::connect(b, &PictureButton::pressed, link,
                         [link] { Look::setTextColour(link, Look::kLinkPressedColour); });
        QObject::connect(b, &PictureButton::released, link, [link] { Look::setTextColour(link, Look::kLinkColour); });
    }
}
