#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <utility>

class QWidget;
class QLabel;

// Small behaviours that several windows share, configured from tables.
namespace Behaviours {

// Moving the mouse over a control of `hints` puts its hint into `status`; moving it over
// one of `background` empties the line; a move over one of `keepers` (or over a control
// of `hints`) never reaches the background behind it. Only real moves count: a window
// appearing under a resting pointer leaves the line as it is.
void statusHints(QLabel* status, const QList<std::pair<QWidget*, QString>>& hints,
                 const QList<QWidget*>& background, const QList<QWidget*>& keepers = {});

// The frame is visible exactly while the edit has the keyboard focus. Every focus frame
// looks alike: a yellow fill, which the edit covers, whose border fades to white.
void focusFrame(QWidget* edit, QWidget* frame);

// Return (or Enter), whatever modifier keys are held, moves the focus from the first
// widget of each pair to the second. The key does nothing else in those widgets.
void returnOrder(const QList<std::pair<QWidget*, QWidget*>>& order);

} // namespace Behaviours
