#include "SwitchedWindows.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace SwitchedWindows {
namespace {
QPointer<QWidget> g_recipes;
QPointer<QWidget> g_menus;
} // namespace

void handOver(QWidget* from, QWidget* to, Showing how)
{
    if (!to)
        return;
    if (how == Maximised) {
        // The geometry first, for desktops without a window manager that would maximise it.
        if (QScreen* screen = to->screen())
            to->setGeometry(screen->availableGeometry());
        to->showMaximized();
    }
    else
        to->show();
    to->raise();
    to->activateWindow();
    if (from && from != to)
        from->hide();
}

void setRecipeArchive(QWidget* w) { g_recipes = w; }
void setMenuArchive(QWidget* w) { g_menus = w; }
QWidget* recipeArchive() { return g_recipes; }
QWidget* menuArchive() { return g_menus; }

} // namespace SwitchedWindows
