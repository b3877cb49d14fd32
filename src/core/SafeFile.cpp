#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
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
void writeAll(int fd, const char* data, qint64 size, const QString& path)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = g_write ? g_write(fd, data + done, size_t(size - done), off_t(done))
                                  : ::pwrite(fd, data + done, size_t(size - done), off_t(done));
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

// The folder refuses new files: the file is rewritten where it is, but only after room
// for all of the new content has been reserved, so that a full disk fails before the
// first byte of the old content is touched.
void rewriteInPlace(const QString& path, const QByteArray& native, const QByteArray& bytes, int createError)
{
    Descriptor fd(::open(native.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        fail("cannot create a file beside", path, createError);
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
        writeAll(fd.get(), bytes.constData(), bytes.size(), path);
        if (::ftruncate(fd.get(), off_t(bytes.size())) != 0 || ::fdatasync(fd.get()) != 0)
            fail("cannot write", path, errno);
    } catch (const Error&) {
        // Put the old content back; it fits in the room the file already had.
        try {
            writeAll(fd.get(), old.constData(), old.size(), path);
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
    const QByteArray native = QFile::encodeName(path);
    struct stat old {};
    const bool replacing = ::stat(native.constData(), &old) == 0 && S_ISREG(old.st_mode);

    QByteArray beside = native + ".XXXXXX";
    Descriptor fd(createBeside(beside.data()));
    if (fd.get() < 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM) {
            rewriteInPlace(path, native, bytes, err);
            return;
        }
        fail("cannot create a file beside", path, err);
    }
    try {
        // The new file takes the old one's permissions and, where allowed, its owner.
        ::fchmod(fd.get(), replacing ? (old.st_mode & 07777) : (0666 & ~currentUmask()));
        if (replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
            if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
                // only root may give a file away; otherwise the new file stays ours
            }
        }
        writeAll(fd.get(), bytes.constData(), bytes.size(), path);
        if (::fdatasync(fd.get()) != 0)
            fail("cannot flush", path, errno);
        if (::close(fd.release()) != 0)
            fail("cannot close", path, errno);
        if (::rename(beside.constData(), native.constData()) != 0)
            fail("cannot replace", path, errno);
    } catch (const Error&) {
        ::unlink(beside.constData());
        throw;
    }
    syncFolder(native);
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
