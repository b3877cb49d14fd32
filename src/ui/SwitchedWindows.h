#pragma once
class QWidget;

// The switched windows hand the screen to one another: the next window is shown first,
// then the current one hidden, so that one of them is always visible.
namespace SwitchedWindows {

enum Showing { Normal, Maximised };
void handOver(QWidget* from, QWidget* to, Showing how = Normal);

// The start window and the archive windows register themselves when they are created;
// until a window exists the command that leads to it does nothing.
void setStartWindow(QWidget* w);
void setRecipeArchive(QWidget* w);
void setMenuArchive(QWidget* w);
QWidget* startWindow();
QWidget* recipeArchive();
QWidget* menuArchive();

} // namespace SwitchedWindows
