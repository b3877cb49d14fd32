#pragma once
#include <QtGlobal>

class QScrollBar;

// Scroll bars painted in pieces of a few rows of pixels, each the same pixels as the bar
// painted whole.
//
// Qt's raster painting hands each fill of more than about 96 spans of pixels to its
// thread pool in parts and waits until they are done. A scroll bar's long edges make such
// fills: painted whole on a window, a list's two bars wake the pool dozens of times, and
// waiting for those threads takes longer than painting all the rest of the list. Painted
// on an image within a clip of one rectangle of at most 64 rows, and laid on the window
// 64 rows at a time, no fill is handed over: a horizontal bar is then painted and laid in
// one piece, a vertical one in pieces of 64 rows. At other scales than one, bars are
// painted whole.
//
// A bar painted again with everything its look is made from the same (a list filled anew
// after each search, with its bars back at the start) is laid from the image painted last
// time: painting it again would give the very same pixels.
namespace TiledScrollBars {

// The bar is painted in pieces from now on, whenever that gives the same pixels.
void apply(QScrollBar* bar);

// How many times a bar has been painted in pieces so far, for tests.
qint64 paintedInPieces();

// How many times a bar has been laid as it was last painted, with every input of its look
// the same, instead of being painted again; for tests.
qint64 laidAgain();

} // namespace TiledScrollBars
