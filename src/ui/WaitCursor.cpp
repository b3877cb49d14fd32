#include "WaitCursor.h"

#include "core/RecordFile.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace WaitCursor {
namespace {

// The cursor belongs to the interface thread: an archive opened by another thread
// shows nothing.
bool onInterfaceThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

void begin()
{
    if (onInterfaceThread())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void end()
{
    if (onInterfaceThread())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

void showWhileArchivesAreHeld()
{
    RecordFile::setLockWaitFunctions(begin, end);
}

} // namespace WaitCursor
