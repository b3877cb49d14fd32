#pragma once

// The busy cursor while an action waits for another copy of the program to release an
// archive: it may wait up to ten seconds, and a window that does not answer would look hung.
namespace WaitCursor {

// From then on, every archive opened on the interface thread shows the wait cursor from
// the moment it finds the archive held until the wait ends, however it ends. Start-up
// calls it once.
void showWhileArchivesAreHeld();

} // namespace WaitCursor
