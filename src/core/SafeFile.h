#pragma once
#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

#include <sys/types.h>

// Files the user keeps (the access password file, the photos, the exports), read and
// written so that a failure never hangs the program and never damages what is there.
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
// the old file's permissions and, where this user may set them, its owner and group.
// Where the folder refuses new files the write is refused, even where the file itself
// could be written: a file rewritten where it is would be left cut by a crash half way.
// Only a regular file is replaced: a device, a pipe, a socket or a folder at `path` is
// refused and left as it is. Where `path` is a symbolic link, the file it names is
// written, in that file's folder, and the link stays; a link that appears after that is
// never followed. A link is followed only where its owner is this user or the owner of
// the folder that holds it, every link of a chain: any other link is refused and left as
// it is, also for root. An existing file this user may not write (one its owner made
// read-only) is never replaced. Every byte count is checked; throws Error on failure.
void write(const QString& path, const QByteArray& bytes);

// The same safe write for content made piece by piece: each piece goes to the disk as it
// comes, so that a large file never has to be held whole in memory. The file at `path`
// changes only at commit(); a writer dropped before that, or a failure, leaves it as it
// was and removes the new file.
class Writer {
public:
    // Checks that the file may be replaced and opens the new one beside it; throws Error.
    explicit Writer(const QString& path);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Throws Error; after a failure the writer only removes what it made.
    void append(const char* data, qint64 size);
    // Flushes the new content to the disk and puts it in the old file's place; throws Error.
    void commit();

private:
    void discard();
    void keepOwnerAndMode();

    bool m_open = false; // the new file is there, not yet in the old one's place
    QString m_path;
    QByteArray m_native;
    QByteArray m_beside; // the new file's name
    int m_fd = -1;
    qint64 m_written = 0;
    // What the new file takes from the old one it replaces (only the mode for a new file).
    bool m_replacing = false;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    mode_t m_mode = 0;
};

// Temporaries are named with this prefix in the folder of the file they replace.
inline constexpr char kTemporaryPrefix[] = ".saporello-";
// Whose temporaries may be removed: anyone's (a folder the program's users share), or
// only this user's (the system's temporary folder, where other users' files are theirs).
enum class Owners { Anyone, ThisUser };
// Removes this program's temporaries in `folder` left by a copy that stopped while it
// wrote: regular files named `prefix` and six more characters, only those untouched for
// longer than `minimumAgeSeconds`, since another copy may be writing a younger one.
// Failures are ignored.
void removeStaleTemporaries(const QString& folder, const char* prefix = kTemporaryPrefix,
                            Owners owners = Owners::Anyone, qint64 minimumAgeSeconds = 3600);

// Tests stand in for the system calls that decide the outcome: making the new file
// beside the old one (mkstemp), writing at an offset (pwrite) and giving the new file its
// permissions (fchmod). Each must behave like the call it replaces (result and errno);
// nullptr puts the real call back.
using CreateFunction = int (*)(char* pathTemplate);
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size, off_t offset);
using ModeFunction = int (*)(int fd, mode_t mode);
void setCreateFunction(CreateFunction create);
void setWriteFunction(WriteFunction write);
void setModeFunction(ModeFunction mode);

} // namespace SafeFile
