#pragma once
#include <QtGlobal>

class QScrollBar;

// Scroll bars painted in short pieces, each the same pixels as the bar painted whole.
//
// Qt's raster painting hands each fill of more than about 96 spans of pixels to its
// thread pool in parts and waits until they are done, and a line one pixel wide is one
// span per pixel. A scroll bar's long edges are such lines: painted whole, a list's two
// bars wake the pool dozens of times, and waiting for those threads takes longer than
// painting all the rest of the list. Painted in pieces of 64 pixels along the bar, no fill
// is large enough to be handed over. At other scales than one, bars are painted whole.
namespace TiledScrollBars {

// The bar is painted in pieces from now on, whenever that gives the same pixels.
void apply(QScrollBar* bar);

// How many times a bar has been painted in pieces so far, for tests.
qint64 paintedInPieces();

} // namespace TiledScrollBars
