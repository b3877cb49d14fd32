#include "RecordFile.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, int err)
{
    throw ArchiveError(QStringLiteral("%1 %2: %3")
                           .arg(what, path, QString::fromLocal8Bit(std::strerror(err)))
                           .toStdString());
}

RecordFile::SyncFunction g_sync = nullptr;

int g_lockTimeoutMs = 10000;

RecordFile::FlockFunction g_flock = nullptr;
RecordFile::FcntlLockFunction g_fcntlLock = nullptr;
RecordFile::ReadFunction g_read = nullptr;
RecordFile::WaitFunction g_waitBegins = nullptr;
RecordFile::WaitFunction g_waitEnds = nullptr;

bool lockRefusedByFileSystem(int err)
{
    return err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS;
}

int fcntlLock(int fd, int command, struct flock* lock)
{
    return g_fcntlLock ? g_fcntlLock(fd, command, lock) : ::fcntl(fd, command, lock);
}

// An exclusive lock on the whole file through fcntl. A lock of the open file description
// behaves as flock does (two openings in one process exclude each other, and closing
// another descriptor of the file keeps it); where the kernel lacks it, a lock of the
// process. 0 or -1 with errno, as flock.
int takeRecordLock(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end of the file, however far it grows
    if (fcntlLock(fd, F_OFD_SETLK, &lock) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntlLock(fd, F_SETLK, &lock);
}

// The wait for another copy's lock, shown from its first refusal to its end, whichever
// way it ends.
class LockWait {
public:
    LockWait() = default;
    ~LockWait()
    {
        if (m_end)
            m_end();
    }
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;
    void refused()
    {
        if (m_begun)
            return;
        m_begun = true;
        m_end = g_waitEnds; // the end that matches this beginning
        if (g_waitBegins)
            g_waitBegins();
    }

private:
    bool m_begun = false;
    RecordFile::WaitFunction m_end = nullptr;
};

ssize_t readAt(int fd, char* data, size_t size, off_t offset)
{
    return g_read ? g_read(fd, data, size, offset) : ::pread(fd, data, size, offset);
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

    // Another copy of the program holds the file only for the length of one action; one
    // that holds it much longer has hung, and waiting for it would freeze this window.
    QElapsedTimer waited;
    waited.start();
    bool recordLock = false; // the file system refused flock: a POSIX record lock instead
    LockWait wait;
    for (;;) {
        const int rc = recordLock ? takeRecordLock(m_fd) : (g_flock ? g_flock : ::flock)(m_fd, LOCK_EX | LOCK_NB);
        if (rc == 0) {
            m_locked = true;
            break;
        }
        const int err = errno;
        if (lockRefusedByFileSystem(err)) {
            if (recordLock)
                break; // neither kind of lock works here: the action goes on without one
            recordLock = true;
            continue;
        }
        const bool busy = err == EWOULDBLOCK || err == EAGAIN || err == EACCES || err == EINTR;
        if (!busy || waited.elapsed() >= g_lockTimeoutMs) {
            ::close(m_fd);
            m_fd = -1;
            fail(QStringLiteral("cannot lock"), path, err);
        }
        wait.refused();
        QThread::msleep(10);
    }
}

void RecordFile::setLockTimeout(int milliseconds)
{
    g_lockTimeoutMs = milliseconds;
}

void RecordFile::setLockWaitFunctions(WaitFunction begin, WaitFunction end)
{
    g_waitBegins = begin;
    g_waitEnds = end;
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
        const ssize_t n = readAt(m_fd, buffer.data() + done, size_t(m_recordSize - done), base + done);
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
    const qint64 records = count();
    if (m_index > records)
        throw ArchiveError(QStringLiteral("record %1 lies beyond the end of %2")
                               .arg(m_index + 1).arg(m_path).toStdString());
    const bool appending = m_index == records;
    qint64 done = 0;
    const off_t base = off_t(m_index) * m_recordSize;
    int err = 0;
    const char* what = "cannot write";
    while (done < m_recordSize) {
        const ssize_t n = ::pwrite(m_fd, buffer.constData() + done, size_t(m_recordSize - done), base + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    if (!err && (g_sync ? g_sync(m_fd) : ::fdatasync(m_fd)) != 0) {
        err = errno;
        what = "cannot flush";
    }
    if (err) {
        // An append that failed adds nothing: what reached the file is taken back, so the
        // archive never holds a record whose save the user was told had failed (saving
        // again would store it twice). Only our own tail is cut, never a record beyond it.
        struct stat st {};
        if (appending && ::fstat(m_fd, &st) == 0 && st.st_size > base && st.st_size <= base + m_recordSize) {
            if (::ftruncate(m_fd, base) != 0) {
                // nothing more can be done; the failure below is what the user hears of
            }
        }
        fail(QString::fromLatin1(what), m_path, err);
    }
    ++m_index;
}

void RecordFile::scanPart(qint64 first, qint64 records,
                          const std::function<bool(const char*, qint64)>& visit) const
{
    const qint64 total = count();
    if (first < 0 || records < 0 || first > total || records > total - first)
        throw ArchiveError(QStringLiteral("records %1 to %2 lie beyond the end of %3")
                               .arg(first + 1).arg(first + records).arg(m_path).toStdString());
    // A block small enough to stay in the processor's cache while its records are visited:
    // the lines a pass builds meanwhile would push a larger one out, and each read into it
    // would then cost more than the read itself.
    const qint64 perBlock = qMax<qint64>(1, (128 << 10) / m_recordSize);
    std::vector<char> block(size_t(qMin(perBlock, qMax<qint64>(records, 1)) * m_recordSize));
    const qint64 end = first + records;
    qint64 next = first;
    while (next < end) {
        const qint64 want = qMin(perBlock, end - next);
        const size_t bytes = size_t(want * m_recordSize);
        size_t done = 0;
        const off_t base = off_t(next) * m_recordSize;
        int err = 0;
        while (done < bytes) {
            const ssize_t n = readAt(m_fd, block.data() + done, bytes - done, off_t(base + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                err = n < 0 ? errno : EIO;
                break;
            }
            done += size_t(n);
        }
        // Every whole record read before a failure is visited; then the failure is reported.
        const qint64 whole = qint64(done) / m_recordSize;
        for (qint64 i = 0; i < whole; ++i)
            if (!visit(block.data() + i * m_recordSize, next + i + 1))
                return;
        if (err)
            fail(QStringLiteral("cannot read"), m_path, err);
        next += want;
    }
}

bool RecordFile::inMemory() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size <= 0)
        return false;
    // A mapping that is never touched reads nothing; the system reports which of its pages
    // it holds.
    const size_t length = size_t(st.st_size);
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, m_fd, 0);
    if (map == MAP_FAILED)
        return false;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    bool held = true;
    for (const size_t at : {size_t(0), length / 2, length - 1}) {
        unsigned char state = 0;
        if (::mincore(static_cast<char*>(map) + at / page * page, 1, &state) != 0 || !(state & 1)) {
            held = false;
            break;
        }
    }
    ::munmap(map, length);
    return held;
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

void RecordFile::setSyncFunction(SyncFunction sync)
{
    g_sync = sync;
}

void RecordFile::setReadFunction(ReadFunction read)
{
    g_read = read;
}

void RecordFile::setLockFunctions(FlockFunction flock, FcntlLockFunction fcntlLock)
{
    g_flock = flock;
    g_fcntlLock = fcntlLock;
}

namespace RecordPosition {

qint64 fromText(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    if (b == e)
        return 0;
    qint64 value = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9' || value > (qint64(1) << 40))
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value > 0 ? value : -1;
}

QString toText(qint64 position)
{
    return position > 0 ? QString::number(position) : QString();
}

} // namespace RecordPosition

namespace FlagField {

std::optional<bool> fromText(const QString& trimmed)
{
    if (trimmed == kYes)
        return true;
    if (trimmed == kNo)
        return false;
    return std::nullopt;
}

} // namespace FlagField
