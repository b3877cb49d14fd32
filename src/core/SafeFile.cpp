#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace SafeFile {
namespace {

SafeFile::CreateFunction g_create = nullptr;
SafeFile::WriteFunction g_write = nullptr;
SafeFile::ModeFunction g_mode = nullptr;

[[noreturn]] void fail(const char* what, const QString& path, int err)
{
    throw Error(QStringLiteral("%1 %2: %3")
                    .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(err)))
                    .toStdString());
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

int createBeside(char* pathTemplate)
{
    return g_create ? g_create(pathTemplate) : ::mkostemp(pathTemplate, O_CLOEXEC);
}

// Writes every byte at `offset`, or throws; a write that moves nothing counts as a full disk.
void writeAll(int fd, const char* data, qint64 size, qint64 offset, const QString& path)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = g_write ? g_write(fd, data + done, size_t(size - done), off_t(offset + done))
                                  : ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("cannot write", path, n < 0 ? errno : ENOSPC);
        done += n;
    }
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

void syncFolder(const QByteArray& nativePath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(nativePath)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename itself reaches the disk; best effort only
        ::close(fd);
    }
}

// The file that `native` names: where it is a symbolic link, the file the link leads to,
// link by link as the system follows them (a relative target is read from the link's own
// folder), so that the new content goes to that file, in its folder, and the link stays.
// A link to nothing leads to the file it names, which the write then makes. Anything else
// that is not there yet, or that cannot be looked at, is left to the steps that follow.
// A link is followed only where its owner is this user or the owner of the folder that
// holds it, as the system itself does in folders that others may write: anyone else who
// may add files to the folder could have put it there to turn this user's write onto a
// file of this user's own. Root is no exception. Each link is looked at through a
// descriptor of its own, so the owner checked is the owner of the link that is read.
QByteArray namedFile(const QByteArray& native, const QString& path)
{
    constexpr int kMostLinks = 40; // as many as the system itself follows
    QByteArray current = native;
    for (int links = 0; links <= kMostLinks; ++links) {
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray folderName = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : current.left(slash);
        Descriptor folder(::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0)
            return current;
        Descriptor link(::openat(folder.get(), current.mid(slash + 1).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (link.get() < 0 || ::fstat(link.get(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        if (st.st_uid != ::geteuid()) {
            struct stat holder {};
            if (::fstat(folder.get(), &holder) != 0)
                fail("cannot look at the folder of", path, errno);
            if (st.st_uid != holder.st_uid)
                fail("may not follow a link another user made:", path, EACCES);
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlinkat(link.get(), "", target.data(), size_t(target.size()));
        if (n < 0)
            fail("cannot read the link", path, errno);
        if (n == target.size())
            fail("cannot read the link", path, ENAMETOOLONG);
        target.truncate(n);
        if (!target.startsWith('/'))
            target.prepend(current.left(slash + 1));
        current = target;
    }
    fail("cannot follow the link", path, ELOOP);
}

} // namespace

std::optional<QByteArray> read(const QString& path, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
    Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        fail("cannot open", path, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        fail("cannot measure", path, errno);
    if (!S_ISREG(st.st_mode))
        fail("not a regular file:", path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (st.st_size > maxBytes)
        fail("too large to be read:", path, EFBIG);

    // The file may grow while it is read: never more than maxBytes is taken.
    QByteArray bytes;
    bytes.resize(qMin<qint64>(maxBytes, st.st_size) + 1);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes)
                fail("too large to be read:", path, EFBIG);
            bytes.resize(qMin<qint64>(maxBytes + 1, done * 2));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read", path, errno);
        if (n == 0)
            break;
        done += n;
    }
    if (done > maxBytes)
        fail("too large to be read:", path, EFBIG);
    bytes.resize(done);
    return bytes;
}

void write(const QString& path, const QByteArray& bytes)
{
    Writer writer(path);
    writer.append(bytes.constData(), bytes.size());
    writer.commit();
}

Writer::Writer(const QString& path) : m_path(path), m_native(namedFile(QFile::encodeName(path), path))
{
    // Replacing needs only the folder's permission; a file its owner protected is refused
    // as opening it would be (root, whom modes do not bind, passes as it would there).
    if (::faccessat(AT_FDCWD, m_native.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        fail("may not write", path, errno);

    // Only a regular file is replaced: a device, a pipe, a socket or a folder stays what it
    // is, and nothing is made beside it. Every link has been followed: one found here has
    // taken the file's place since, and is refused rather than followed unchecked.
    struct stat old {};
    const bool replacing = ::lstat(m_native.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        fail("cannot replace what is not a regular file:", path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);

    // A short name of our own: the file's name may already be as long as names can be.
    const qsizetype slash = m_native.lastIndexOf('/');
    m_beside = m_native.left(slash + 1) + kTemporaryPrefix + "XXXXXX";
    m_fd = createBeside(m_beside.data());
    // A folder that takes no new file takes no write either: a file rewritten where it is
    // would be left cut if the program stopped half way.
    if (m_fd < 0)
        fail("cannot create a file beside", path, errno);
    m_open = true;
    m_replacing = replacing;
    m_owner = old.st_uid;
    m_group = old.st_gid;
    m_mode = replacing ? mode_t(old.st_mode & 07777) : mode_t(0666 & ~currentUmask());
}

Writer::~Writer()
{
    discard();
}

void Writer::discard()
{
    if (m_open) {
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(m_beside.constData());
    }
    m_fd = -1;
    m_open = false;
}

void Writer::append(const char* data, qint64 size)
{
    if (!m_open)
        fail("cannot write", m_path, EBADF);
    try {
        writeAll(m_fd, data, size, m_written, m_path);
    } catch (const Error&) {
        discard();
        throw;
    }
    m_written += size;
}

void Writer::commit()
{
    if (!m_open)
        fail("cannot write", m_path, EBADF);
    try {
        // Set once the content is written, since a write takes away the set-user and
        // set-group bits, and before the new file takes the old one's place: a failure
        // leaves the old file as it was. The owner and mode reach the disk with the content.
        keepOwnerAndMode();
        if (::fsync(m_fd) != 0)
            fail("cannot flush", m_path, errno);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            fail("cannot close", m_path, errno);
        if (::rename(m_beside.constData(), m_native.constData()) != 0)
            fail("cannot replace", m_path, errno);
    } catch (const Error&) {
        discard();
        throw;
    }
    // The new content is whole and in place: nothing from here on may report a failure.
    m_open = false;
    syncFolder(m_native);
}

void Writer::keepOwnerAndMode()
{
    // The new file takes the old one's owner and group where this user may set them: root
    // may set both, a member of the file's group its group, so that a file shared by a
    // group stays shared.
    if (m_replacing && ::fchown(m_fd, m_owner, m_group) != 0 && ::fchown(m_fd, uid_t(-1), m_group) != 0) {
        // Neither may be set: the file stays the writer's, as a file they made would be.
    }
    // Then its permissions, which a change of owner or group also takes the set-user and
    // set-group bits from. Those bits are never handed on to another owner, nor the
    // set-group bit to another group: one user's program would run as another.
    struct stat now {};
    if (::fstat(m_fd, &now) != 0)
        fail("cannot measure", m_path, errno);
    mode_t mode = m_mode;
    if (m_replacing && now.st_uid != m_owner)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    if (m_replacing && now.st_gid != m_group)
        mode &= ~mode_t(S_ISGID);
    if ((g_mode ? g_mode(m_fd, mode) : ::fchmod(m_fd, mode)) != 0)
        fail("cannot set the permissions of", m_path, errno);
}

void removeStaleTemporaries(const QString& folder, const char* prefix, Owners owners, qint64 minimumAgeSeconds)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    const size_t prefixLength = std::strlen(prefix);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Exactly the prefix and the six characters mkstemp adds.
        if (std::strlen(name) != prefixLength + 6 || std::strncmp(name, prefix, prefixLength) != 0)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (owners == Owners::ThisUser && st.st_uid != ::geteuid())
            continue;
        if (now - st.st_mtime > minimumAgeSeconds)
            ::unlinkat(dirFd, name, 0);
    }
    ::closedir(dir);
}

void setCreateFunction(CreateFunction create)
{
    g_create = create;
}

void setWriteFunction(WriteFunction write)
{
    g_write = write;
}

void setModeFunction(ModeFunction mode)
{
    g_mode = mode;
}

} // namespace SafeFile
