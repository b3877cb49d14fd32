#pragma once
#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

#include <sys/types.h>

// Whole small files of the program folder (the access password file, the photos), read
// and written so that a failure never hangs the program and never damages what is there.
namespace SafeFile {

// Why a read or a write failed; the caller chooses what the user is told.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file, or nothing when there is no file at `path`. Only a regular file of at
// most `maxBytes` is read: a FIFO, a device, a folder or anything larger throws Error, so
// that a strange file can neither block the program nor fill its memory.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);

// Puts `bytes` at `path` so that a failure leaves the earlier file whole. The new content
// is written beside the old file, flushed to the disk and then put in its place, keeping
// the old file's permissions. Where the folder refuses new files but the file itself may
// be written, the file is rewritten in place, but only once room for the whole new
// content has been reserved; if a write fails even then, the old content is put back.
// Every byte count is checked; throws Error on failure.
void write(const QString& path, const QByteArray& bytes);

// Tests stand in for the system calls that decide the outcome: making the new file
// beside the old one (mkstemp) and writing at an offset (pwrite). Each must behave like
// the call it replaces (result and errno); nullptr puts the real call back.
using CreateFunction = int (*)(char* pathTemplate);
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size, off_t offset);
void setCreateFunction(CreateFunction create);
void setWriteFunction(WriteFunction write);

} // namespace SafeFile
