#pragma once
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// What the windows share of their look.
namespace Look {

// Paints the widget's background as a vertical gradient, top colour to bottom colour.
void verticalGradient(QWidget* widget, const QColor& top, const QColor& bottom);

// Keeps the fixed-size container centred in the window, whatever the window's size.
void centreContainer(QWidget* window, QWidget* container);

// Style of a plain rectangle: fill and a border of the given colour (the fill's own
// colour when none is given).
QString rectangleStyle(const QColor& fill, const QColor& border = QColor());
// Style of a rectangle with a vertical gradient fill.
QString gradientStyle(const QColor& top, const QColor& bottom, const QColor& border = QColor());

// The link colours: dark blue at rest, orange while pressed.
inline const QColor kLinkColour{0x00, 0x00, 0x8B};
inline const QColor kLinkPressedColour{0xFF, 0xA5, 0x00};
void setTextColour(QWidget* widget, const QColor& colour);

// A window of fixed size whose title bar has no buttons.
void fixedWindow(QWidget* window);
// Puts the window in the middle of its screen.
void centreOnScreen(QWidget* window);

// Each time the child window is shown, puts it in the middle of its owner's window: the
// centre of its frame on the centre of the owner's frame, once the window manager has
// framed it. A window the user moves afterwards stays where it is put.
void centreOnOwner(QWidget* window);
// Where a frame of the given size goes so that its centre lies on the centre of
// `ownerFrame`, kept inside `area` (the screen's free area; ignored when invalid) as far
// as it fits, its top left corner first. Screen coordinates.
QPoint centredOn(const QRect& ownerFrame, const QSize& frame, const QRect& area);

// No push button of the window is a default: Return or Esc typed elsewhere never presses
// one. A button that has the focus is pressed by Space, Return and keypad Enter alike.
void noDefaultButtons(QWidget* window);

// Esc does nothing in the window: it is left through its own buttons only. A control that
// uses Esc itself (an open cell editor) still gets it first.
void escapeDoesNothing(QWidget* window);

} // namespace Look
