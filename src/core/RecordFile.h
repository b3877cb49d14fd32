#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

#include <sys/types.h>

struct flock;

// Why an archive action failed; the window that started the action chooses the message.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of fixed-size records in the program folder, open for the length of one action.
//
// Opening creates a missing file empty (never empties an existing one) and takes an
// exclusive advisory lock, so that two copies of the program sharing a folder never
// interleave their appends: flock, or where the file system refuses it a POSIX record
// lock (fcntl); where it refuses both, the action goes on without a lock. A trailing
// fragment shorter than a record is not counted, and the next append lands on it. Every
// failure throws ArchiveError.
class RecordFile {
public:
    RecordFile(const QString& path, int recordSize);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    int recordSize() const { return m_recordSize; }
    qint64 count() const;

    // The 0-based index of the next record; after a read or write it equals the
    // 1-based position of the record just handled.
    qint64 index() const { return m_index; }
    void seek(qint64 index); // 0 <= index <= count

    // Reads the record at the current index into buffer (resized to the record size).
    void read(QByteArray& buffer);
    // Rewrites the record at the current index, or appends when index == count.
    // The data reaches the disk before this returns; an append that fails leaves no
    // record behind, whole or cut.
    void write(const QByteArray& buffer);

    // Reads the `records` records from the 0-based index `first` on in file order, in large
    // blocks, leaving the index as it is: several threads may each read their own part of
    // the file at once. `visit` gets the record's bytes and its 1-based position and returns
    // false to stop early. When a read fails, every whole record read before the failure is
    // visited first.
    void scanPart(qint64 first, qint64 records,
                  const std::function<bool(const char* record, qint64 position)>& visit) const;

    // Whether the file is in memory (the system's page cache) as far as the pages of its
    // first, middle and last bytes tell, found out without reading them: a pass over it
    // then waits on the memory rather than on a disk, and gains from more parts read at
    // once. False where the system cannot tell, and for an empty file.
    bool inMemory() const;

    // Closes the file, reporting a failure to do so; the destructor closes silently.
    void close();

    // How long opening waits for another copy of the program to release the file before
    // the action fails (10 seconds; tests shorten it).
    static void setLockTimeout(int milliseconds);

    // While opening waits for another copy of the program to release the file, the
    // interface shows that it is busy: `begin` runs when the first attempt finds the file
    // held, `end` when the wait is over, however it ended (locked, given up, failed). Both
    // run on the thread that opens the file; an open that locks at once runs neither.
    // nullptr: nothing runs.
    using WaitFunction = void (*)();
    static void setLockWaitFunctions(WaitFunction begin, WaitFunction end);

    // For tests and tools: whether the last open had to go on without a lock.
    bool locked() const { return m_locked; }

    // Tests replace the flush to disk to watch it or to make it fail (return -1 and set
    // errno); nullptr restores fdatasync.
    using SyncFunction = int (*)(int fd);
    static void setSyncFunction(SyncFunction sync);

    // Tests replace the reads (pread) and the two kinds of lock (flock, and fcntl with a
    // lock command) to make them fail as a disk or a file system would; nullptr restores
    // the real call.
    using ReadFunction = ssize_t (*)(int fd, char* data, size_t size, off_t offset);
    static void setReadFunction(ReadFunction read);
    using FlockFunction = int (*)(int fd, int operation);
    using FcntlLockFunction = int (*)(int fd, int command, struct flock* lock);
    static void setLockFunctions(FlockFunction flock, FcntlLockFunction fcntlLock);

private:
    QString m_path;
    int m_recordSize;
    int m_fd = -1;
    qint64 m_index = 0;
    bool m_locked = false;
};

// The record position shown by an archive window: the 1-based index of its record, as
// decimal digits; the empty text is a new card, which has no record yet.
namespace RecordPosition {
// 0 for a blank text (a new card), -1 for a text that is not a position.
qint64 fromText(const QString& text);
QString toText(qint64 position);
} // namespace RecordPosition

// The flag field of both archives reads "Sì" or "No"; any other text is no value, and
// the card's check box then keeps its tick.
namespace FlagField {
inline const QString kYes = QStringLiteral("S\u00EC");
inline const QString kNo = QStringLiteral("No");
std::optional<bool> fromText(const QString& trimmed);
} // namespace FlagField
