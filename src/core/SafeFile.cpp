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

// A file larger than this is never rewritten in place: its old content could not be
// kept in memory to be put back.
constexpr qint64 kMaxInPlace = qint64(512) << 20;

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
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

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

void readAll(int fd, QByteArray& bytes, qint64 size, const QString& path)
{
    bytes.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("cannot read", path, n < 0 ? errno : EIO);
        done += n;
    }
}

// For the clean-up after a failure, which has nothing left to report.
void truncateQuietly(int fd, off_t size)
{
    if (::ftruncate(fd, size) != 0) {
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
QByteArray namedFile(const QByteArray& native, const QString& path)
{
    constexpr int kMostLinks = 40; // as many as the system itself follows
    QByteArray current = native;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            fail("cannot read the link", path, errno);
        if (n == target.size())
            fail("cannot read the link", path, ENAMETOOLONG);
        target.truncate(n);
        if (!target.startsWith('/'))
            target.prepend(current.left(current.lastIndexOf('/') + 1));
        current = target;
    }
    fail("cannot follow the link", path, ELOOP);
}

// The folder refuses new files: the file is rewritten where it is, but only after room
// for all of the new content has been reserved, so that a full disk fails before the
// first byte of the old content is touched.
void rewriteInPlace(const QString& path, const QByteArray& native, const QByteArray& bytes, int createError)
{
    // Any link was resolved when the write began: one that has appeared since would lead
    // the rewrite to a file nobody looked at.
    Descriptor fd(::open(native.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        if (errno == ELOOP)
            fail("cannot rewrite a link in place:", path, ELOOP);
        fail("cannot create a file beside", path, createError);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        fail("cannot measure", path, errno);
    if (!S_ISREG(st.st_mode))
        fail("cannot replace what is not a regular file:", path, EINVAL);
    if (st.st_size > kMaxInPlace)
        fail("cannot rewrite in place", path, EFBIG);

    QByteArray old;
    readAll(fd.get(), old, st.st_size, path);

    if (!bytes.isEmpty()) {
        const int rc = ::posix_fallocate(fd.get(), 0, off_t(bytes.size()));
        if (rc != 0) {
            truncateQuietly(fd.get(), st.st_size); // a reservation that failed half way
            fail("cannot reserve room in", path, rc);
        }
    }
    try {
        writeAll(fd.get(), bytes.constData(), bytes.size(), 0, path);
        if (::ftruncate(fd.get(), off_t(bytes.size())) != 0 || ::fdatasync(fd.get()) != 0)
            fail("cannot write", path, errno);
    } catch (const Error&) {
        // Put the old content back; it fits in the room the file already had.
        try {
            writeAll(fd.get(), old.constData(), old.size(), 0, path);
        } catch (const Error&) {
        }
        truncateQuietly(fd.get(), st.st_size);
        ::fdatasync(fd.get());
        throw;
    }
    if (::close(fd.release()) != 0)
        fail("cannot close", path, errno);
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
    // is, and nothing is made beside it.
    struct stat old {};
    const bool replacing = ::stat(m_native.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        fail("cannot replace what is not a regular file:", path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);

    // A short name of our own: the file's name may already be as long as names can be.
    const qsizetype slash = m_native.lastIndexOf('/');
    m_beside = m_native.left(slash + 1) + kTemporaryPrefix + "XXXXXX";
    m_fd = createBeside(m_beside.data());
    if (m_fd < 0) {
        m_createError = errno;
        m_beside.clear();
        if (m_createError != EACCES && m_createError != EPERM)
            fail("cannot create a file beside", path, m_createError);
        // The file will be rewritten in place: there must be one, and not a link.
        struct stat st {};
        if (::lstat(m_native.constData(), &st) != 0)
            fail("cannot create a file beside", path, m_createError);
        if (S_ISLNK(st.st_mode))
            fail("cannot rewrite a link in place:", path, ELOOP);
        m_state = State::InPlace;
        return;
    }
    m_state = State::Beside;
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
    if (m_state == State::Beside) {
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(m_beside.constData());
    }
    m_fd = -1;
    m_state = State::Done;
}

void Writer::append(const char* data, qint64 size)
{
    if (m_state == State::InPlace) {
        m_inPlace.append(data, size);
        return;
    }
    if (m_state != State::Beside)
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
    if (m_state == State::InPlace) {
        m_state = State::Done;
        rewriteInPlace(m_path, m_native, m_inPlace, m_createError);
        return;
    }
    if (m_state != State::Beside)
        fail("cannot write", m_path, EBADF);
    try {
        // Set once the content is written, since a write takes away the set-user and
        // set-group bits.
        keepOwnerAndMode();
        if (::fdatasync(m_fd) != 0)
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
    m_state = State::Done;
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
    // set-group bits from.
    ::fchmod(m_fd, m_mode);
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

} // namespace SafeFile
