#include "SwitchedWindows.h"

#include "Look.h"

#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace SwitchedWindows {
namespace {
QPointer<QWidget> g_start;
QPointer<QWidget> g_recipes;
QPointer<QWidget> g_menus;

const char* const kPlaced = "saporelloPlaced";

// A window manager draws a frame around the windows it manages; without one, nobody
// maximises a window either. The window that hands over tells which desktop this is.
bool windowManagerPresent(const QWidget* from)
{
    return from && from->isVisible() && from->frameGeometry() != from->geometry();
}
} // namespace

void handOver(QWidget* from, QWidget* to, Showing how)
{
    if (!to)
        return;
    if (how == Maximised) {
        // The window's normal geometry is what the window manager restores it to: the
        // design client area centred on the screen, the first time; afterwards whatever
        // size and place the user gave it, which a maximised showing keeps.
        if (!to->property(kPlaced).toBool()) {
            to->setProperty(kPlaced, true);
            Look::centreOnScreen(to);
        } else if (!to->isVisible() && to->isMaximized()) {
            // A window hidden while maximised still has the screen's size; mapped so, the
            // window manager would keep that as the size to restore it to. It goes back
            // to its normal geometry first and is maximised from there.
            const QRect normal = to->normalGeometry();
            to->setWindowState(to->windowState() & ~Qt::WindowMaximized);
            if (normal.isValid())
                to->setGeometry(normal);
        }
        if (!windowManagerPresent(from) && to->screen())
            to->setGeometry(to->screen()->availableGeometry());
        to->showMaximized();
    }
    else
        to->show();
    to->raise();
    to->activateWindow();
    if (from && from != to)
        from->hide();
}

void setStartWindow(QWidget* w) { g_start = w; }
void setRecipeArchive(QWidget* w) { g_recipes = w; }
void setMenuArchive(QWidget* w) { g_menus = w; }
QWidget* startWindow() { return g_start; }
QWidget* recipeArchive() { return g_recipes; }
QWidget* menuArchive() { return g_menus; }

} // namespace SwitchedWindows
