#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

// Why an archive action failed; the window that started the action chooses the message.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of fixed-size records in the program folder, open for the length of one action.
//
// Opening creates a missing file empty (never empties an existing one) and takes an
// exclusive advisory lock, so that two copies of the program sharing a folder never
// interleave their appends; where the file system refuses locks the action goes on
// without one. A trailing fragment shorter than a record is not counted, and the next
// append lands on it. Every failure throws ArchiveError.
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
    // The data reaches the disk before this returns.
    void write(const QByteArray& buffer);

    // Reads every record from the first in file order, in large blocks; `visit` gets the
    // record's bytes and its 1-based position and returns false to stop early.
    void scan(const std::function<bool(const char* record, qint64 position)>& visit);

    // Closes the file, reporting a failure to do so; the destructor closes silently.
    void close();

    // For tests and tools: whether the last open had to go on without a lock.
    bool locked() const { return m_locked; }

private:
    QString m_path;
    int m_recordSize;
    int m_fd = -1;
    qint64 m_index = 0;
    bool m_locked = false;
};
