#pragma once
class QApplication;

namespace Startup {
// Italian for Qt's own dialogs and buttons: Qt's catalogues, then ours for what they lack.
void loadTranslations(QApplication& app);
// Creates one instance of every window class, in the program's fixed order.
void createWindows();
// A write beyond the file size the system allows this process then fails as on a full
// disk, and the action reports it, instead of the system ending the program.
void surviveFileSizeLimit();
// Removes the temporaries a copy of the program left in its folder when it stopped while
// writing a file, and this user's PDF print temporaries in the system's temporary folder,
// once they are an hour old.
void removeStaleTemporaries();
// The whole program: translations, windows, the first window, the event loop.
int run(QApplication& app);
} // namespace Startup
