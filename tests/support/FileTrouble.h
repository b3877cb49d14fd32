#pragma once
// Folders and disks in trouble, for the tests of saves that must leave the old file whole
// and of reads that fail half way.
#include "core/RecordFile.h"
#include "core/SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// While it lives, the program folder refuses new files (as a folder the user may not write
// to, whose files the user could still write), also for root.
class NewFilesRefused {
public:
    NewFilesRefused() { SafeFile::setCreateFunction(refuse); }
    ~NewFilesRefused() { SafeFile::setCreateFunction(nullptr); }
    NewFilesRefused(const NewFilesRefused&) = delete;
    NewFilesRefused& operator=(const NewFilesRefused&) = delete;

private:
    static int refuse(char*)
    {
        errno = EACCES;
        return -1;
    }
};

// While it lives, the next write stops half way and the one after it fails as on a full
// disk; later writes work again.
class WriteFailsHalfWay {
public:
    WriteFailsHalfWay()
    {
        s_calls = 0;
        SafeFile::setWriteFunction(write);
    }
    ~WriteFailsHalfWay() { SafeFile::setWriteFunction(nullptr); }
    WriteFailsHalfWay(const WriteFailsHalfWay&) = delete;
    WriteFailsHalfWay& operator=(const WriteFailsHalfWay&) = delete;

private:
    static ssize_t write(int fd, const void* data, size_t size, off_t offset)
    {
        switch (++s_calls) {
        case 1:
            return ::pwrite(fd, data, size > 1 ? size / 2 : size, offset);
        case 2:
            errno = ENOSPC;
            return -1;
        default:
            return ::pwrite(fd, data, size, offset);
        }
    }
    static inline int s_calls = 0;
};

// While it lives, giving a new file its permissions fails, as on a file system that
// refuses the change.
class ModeChangeFails {
public:
    ModeChangeFails() { SafeFile::setModeFunction(refuse); }
    ~ModeChangeFails() { SafeFile::setModeFunction(nullptr); }
    ModeChangeFails(const ModeChangeFails&) = delete;
    ModeChangeFails& operator=(const ModeChangeFails&) = delete;

private:
    static int refuse(int, mode_t)
    {
        errno = EPERM;
        return -1;
    }
};

// While it lives, the archive files give their first `goodReads` reads and then fail as a
// disk with a bad sector would.
class ReadsFailAfter {
public:
    explicit ReadsFailAfter(int goodReads)
    {
        s_good = goodReads;
        RecordFile::setReadFunction(read);
    }
    ~ReadsFailAfter() { RecordFile::setReadFunction(nullptr); }
    ReadsFailAfter(const ReadsFailAfter&) = delete;
    ReadsFailAfter& operator=(const ReadsFailAfter&) = delete;

private:
    static ssize_t read(int fd, char* data, size_t size, off_t offset)
    {
        if (s_good-- > 0)
            return ::pread(fd, data, size, offset);
        errno = EIO;
        return -1;
    }
    static inline int s_good = 0;
};

// While it lives, every read of the archive files that reaches byte `badByte` fails as a
// bad sector would, whichever thread reads it and in whatever order: a read that starts
// before it gives the bytes up to it. Reads elsewhere work.
class ReadFailsAtByte {
public:
    explicit ReadFailsAtByte(qint64 badByte)
    {
        s_bad = badByte;
        RecordFile::setReadFunction(read);
    }
    ~ReadFailsAtByte() { RecordFile::setReadFunction(nullptr); }
    ReadFailsAtByte(const ReadFailsAtByte&) = delete;
    ReadFailsAtByte& operator=(const ReadFailsAtByte&) = delete;

private:
    static ssize_t read(int fd, char* data, size_t size, off_t offset)
    {
        if (offset <= s_bad && s_bad < qint64(offset) + qint64(size)) {
            if (offset < s_bad)
                return ::pread(fd, data, size_t(s_bad - offset), offset);
            errno = EIO;
            return -1;
        }
        return ::pread(fd, data, size, offset);
    }
    static inline qint64 s_bad = -1;
};

// While it lives, another copy of the program holds the file at `path` (made when
// missing): opening it as an archive waits `waitMilliseconds` and fails.
class HeldByAnotherCopy {
public:
    HeldByAnotherCopy(const QString& path, int waitMilliseconds)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        RecordFile::setLockTimeout(waitMilliseconds);
    }
    ~HeldByAnotherCopy()
    {
        RecordFile::setLockTimeout(10000);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool held() const { return m_held; }
    HeldByAnotherCopy(const HeldByAnotherCopy&) = delete;
    HeldByAnotherCopy& operator=(const HeldByAnotherCopy&) = delete;

private:
    int m_fd = -1;
    bool m_held = false;
};

// File modes do not bind root, as whom the suite runs in CI. `action` runs in a child
// process as an ordinary user (nobody, when the tests run as root; otherwise the user
// they run as) and its return value comes back; -1 when the child could not become that
// user or did not end normally. What the action reads or writes must belong to that user
// (giveToOrdinaryUser).
inline constexpr uid_t kOrdinaryUser = 65534;

inline bool giveToOrdinaryUser(const QString& path)
{
    if (::geteuid() != 0)
        return true;
    return ::lchown(QFile::encodeName(path).constData(), kOrdinaryUser, kOrdinaryUser) == 0;
}

// What a child process made for a test returned: -1 when it did not end normally, or
// ended with 255 (it could not become the user it was to act as).
inline int childOutcome(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

inline int asOrdinaryUser(const std::function<int()>& action)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0))
            ::_exit(255);
        ::_exit(action());
    }
    return childOutcome(child);
}

// Users who share a group besides their own, as the cooks of one kitchen share a folder.
// Plain numbers: the system acts as a user or a group without an account for it.
inline constexpr gid_t kSharedGroup = 64100;
struct GroupMember {
    uid_t uid;
    gid_t ownGroup;
    bool inSharedGroup;
};
inline constexpr GroupMember kFirstCook{64101, 64101, true};
inline constexpr GroupMember kSecondCook{64102, 64102, true};
inline constexpr GroupMember kOutsider{64103, 64103, false};

// Root only: `action` runs in a child process as `member` (with the shared group among
// their groups where they are in it) and its return value comes back; -1 as for
// asOrdinaryUser.
inline int asGroupMember(const GroupMember& member, const std::function<int()>& action)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const gid_t groups[] = {member.ownGroup, kSharedGroup};
        if (::setgroups(member.inSharedGroup ? 2 : 1, groups) != 0 || ::setgid(member.ownGroup) != 0
            || ::setuid(member.uid) != 0)
            ::_exit(255);
        ::_exit(action());
    }
    return childOutcome(child);
}
