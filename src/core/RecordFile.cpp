#include "RecordFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, int err)
{
    throw ArchiveError(QStringLiteral("%1 %2: %3")
                           .arg(what, path, QString::fromLocal8Bit(std::strerror(err)))
                           .toStdString());
}

bool lockRefusedByFileSystem(int err)
{
    return err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS;
}

} // namespace

RecordFile::RecordFile(const QString& path, int recordSize)
    : m_path(path), m_recordSize(recordSize)
{
    const QByteArray native = path.toLocal8Bit();
    m_fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0 && errno == ENOENT) {
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno == EEXIST) // another copy created it meanwhile
            m_fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    }
    if (m_fd < 0)
        fail(QStringLiteral("cannot open"), path, errno);

    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno ? errno : EISDIR;
        ::close(m_fd);
        m_fd = -1;
        fail(QStringLiteral("not a regular file"), path, err);
    }

    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_locked = true;
    } else if (!lockRefusedByFileSystem(errno)) {
        const int err = errno;
        ::close(m_fd);
        m_fd = -1;
        fail(QStringLiteral("cannot lock"), path, err);
    }
}

RecordFile::~RecordFile()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing also releases the lock
}

qint64 RecordFile::count() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        fail(QStringLiteral("cannot measure"), m_path, errno);
    return qint64(st.st_size) / m_recordSize;
}

void RecordFile::seek(qint64 index)
{
    if (index < 0 || index > count())
        throw ArchiveError(QStringLiteral("record %1 lies beyond the end of %2")
                               .arg(index + 1).arg(m_path).toStdString());
    m_index = index;
}

void RecordFile::read(QByteArray& buffer)
{
    if (m_index >= count())
        throw ArchiveError(QStringLiteral("no record %1 in %2").arg(m_index + 1).arg(m_path).toStdString());
    buffer.resize(m_recordSize);
    qint64 done = 0;
    const off_t base = off_t(m_index) * m_recordSize;
    while (done < m_recordSize) {
        const ssize_t n = ::pread(m_fd, buffer.data() + done, size_t(m_recordSize - done), base + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(QStringLiteral("cannot read"), m_path, n < 0 ? errno : EIO);
        done += n;
    }
    ++m_index;
}

void RecordFile::write(const QByteArray& buffer)
{
    if (buffer.size() != m_recordSize)
        throw ArchiveError("record buffer of the wrong size");
    if (m_index > count())
        throw ArchiveError(QStringLiteral("record %1 lies beyond the end of %2")
                               .arg(m_index + 1).arg(m_path).toStdString());
    qint64 done = 0;
    const off_t base = off_t(m_index) * m_recordSize;
    while (done < m_recordSize) {
        const ssize_t n = ::pwrite(m_fd, buffer.constData() + done, size_t(m_recordSize - done), base + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(QStringLiteral("cannot write"), m_path, n < 0 ? errno : EIO);
        done += n;
    }
    if (::fdatasync(m_fd) != 0)
        fail(QStringLiteral("cannot flush"), m_path, errno);
    ++m_index;
}

void RecordFile::scan(const std::function<bool(const char*, qint64)>& visit)
{
    const qint64 total = count();
    const qint64 perBlock = qMax<qint64>(1, (1 << 20) / m_recordSize);
    std::vector<char> block(size_t(perBlock * m_recordSize));
    qint64 next = 0;
    while (next < total) {
        const qint64 want = qMin(perBlock, total - next);
        const size_t bytes = size_t(want * m_recordSize);
        size_t done = 0;
        const off_t base = off_t(next) * m_recordSize;
        while (done < bytes) {
            const ssize_t n = ::pread(m_fd, block.data() + done, bytes - done, off_t(base + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(QStringLiteral("cannot read"), m_path, n < 0 ? errno : EIO);
            done += size_t(n);
        }
        for (qint64 i = 0; i < want; ++i) {
            m_index = next + i + 1;
            if (!visit(block.data() + i * m_recordSize, next + i + 1))
                return;
        }
        next += want;
    }
}

void RecordFile::close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(QStringLiteral("cannot close"), m_path, errno);
}
