#pragma once
#include <QtGlobal>

class QWidget;

// Labels whose text is laid out once, and then drawn from that layout at every paint.
//
// Qt lays a label's text out afresh each time it paints it: the characters are shaped
// and measured again, which for a line of a hundred characters takes three times as long
// as drawing it. A list window shows such lines above its list, and paints them again at
// every search. A line of plain text (one line, no tabs, no mnemonic, left to right, not
// underlined, in a label that is enabled and wide and tall enough for it) is laid out as
// the painter would lay it out, kept, and drawn from the kept layout at the same place,
// which gives the same pixels. Any other text is drawn as before.
namespace KeptTextLayouts {

// The widget's plain lines of text are drawn from kept layouts from now on.
void apply(QWidget* widget);

// How many lines have been drawn from a layout made for the painting, and how many from a
// kept one, so far; for tests.
qint64 laidOut();
qint64 drawnAgain();

} // namespace KeptTextLayouts
