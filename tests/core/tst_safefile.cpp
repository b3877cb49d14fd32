// Whole small files: only regular files of a bounded size are read, and a failed write
// leaves the earlier file whole in every folder set-up.
#include "core/SafeFile.h"
#include "support/Fakes.h"
#include "support/FileTrouble.h"
#include "support/PasswordSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

class TestSafeFile : public QObject {
    Q_OBJECT

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void read_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("outcome"); // "bytes", "none" or "error"
        QTest::newRow("regular file") << "regular" << "bytes";
        QTest::newRow("regular file at the size limit") << "at limit" << "bytes";
        QTest::newRow("empty file") << "empty" << "bytes";
        QTest::newRow("no file") << "missing" << "none";
        QTest::newRow("regular file over the size limit") << "over limit" << "error";
        QTest::newRow("FIFO with no writer") << "fifo" << "error";
        QTest::newRow("link to /dev/zero") << "zero" << "error";
        QTest::newRow("folder") << "folder" << "error";
        QTest::newRow("link to nothing") << "dangling" << "none";
    }
    void read()
    {
        QFETCH(QString, kind);
        QFETCH(QString, outcome);
        constexpr qint64 kLimit = 100;
        const QString path = m_dir->filePath(QStringLiteral("f"));
        QByteArray content;
        if (kind == "regular")
            content = "[Accesso]\nValore=00\n";
        else if (kind == "at limit")
            content = QByteArray(kLimit, 'x');
        else if (kind == "empty")
            content = "";
        else if (kind == "over limit")
            content = QByteArray(kLimit + 1, 'x');
        if (!content.isNull())
            QVERIFY(writeFile(path, content));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "dangling")
            QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nothing")), path));

        QElapsedTimer took;
        took.start();
        if (outcome == "error") {
            QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::read(path, kLimit));
        } else {
            const std::optional<QByteArray> bytes = SafeFile::read(path, kLimit);
            QCOMPARE(bytes.has_value(), outcome == "bytes");
            if (bytes)
                QCOMPARE(*bytes, content);
        }
        QVERIFY(took.elapsed() < 2000); // nothing waits for a writer that never comes
    }

    // The new content replaces the old; where the folder refuses new files the write is
    // refused and the old file stays as it was, since the only way left, rewriting it where
    // it is, would leave it cut by a crash half way.
    void writeReplaces_data()
    {
        QTest::addColumn<bool>("refusesNewFiles");
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QByteArray>("after");
        for (bool refuses : {false, true}) {
            const char* folder = refuses ? "folder refuses new files" : "open folder";
            QTest::addRow("%s: longer", folder) << refuses << QByteArray("old") << QByteArray(5000, 'n');
            QTest::addRow("%s: shorter", folder) << refuses << QByteArray(5000, 'o') << QByteArray("new");
            QTest::addRow("%s: empty", folder) << refuses << QByteArray("old") << QByteArray("");
        }
        QTest::newRow("open folder: new file") << false << QByteArray() << QByteArray("new");
    }
    void writeReplaces()
    {
        QFETCH(bool, refusesNewFiles);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        if (!before.isNull())
            QVERIFY(writeFile(path, before));
        {
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles) {
                refused.emplace();
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, after));
            } else {
                SafeFile::write(path, after);
            }
        }
        QCOMPARE(readFile(path), refusesNewFiles ? before : after);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"unins000.dll"});
    }

    void aFolderThatRefusesNewFilesCannotGainOne()
    {
        NewFilesRefused refused;
        const QString path = m_dir->filePath(QStringLiteral("7.jpg"));
        QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, "x"));
        QVERIFY(!QFile::exists(path));
    }

    // A write that fails, whether the disk is full or the write stops half way, leaves
    // the old content whole and no other file behind, in every folder set-up.
    void failedWriteLeavesTheOldFileWhole_data()
    {
        QTest::addColumn<bool>("refusesNewFiles");
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QByteArray>("after");
        for (bool refuses : {false, true}) {
            const char* folder = refuses ? "folder refuses new files" : "open folder";
            QTest::addRow("%s: disk full", folder) << refuses << "full" << QByteArray(4096, 'n');
            QTest::addRow("%s: write stops half way, longer", folder) << refuses << "half" << QByteArray(4096, 'n');
            QTest::addRow("%s: write stops half way, shorter", folder) << refuses << "half" << QByteArray(100, 'n');
        }
    }
    void failedWriteLeavesTheOldFileWhole()
    {
        QFETCH(bool, refusesNewFiles);
        QFETCH(QString, trouble);
        QFETCH(QByteArray, after);
        QByteArray before;
        for (int i = 0; i < 300; ++i)
            before += char('A' + i % 26);
        const QString path = m_dir->filePath(QStringLiteral("3.jpg"));
        QVERIFY(writeFile(path, before));
        {
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles)
                refused.emplace();
            if (trouble == "full") {
                FileSizeLimit limit(1024);
                QVERIFY(limit.ok());
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, after));
            } else {
                WriteFailsHalfWay failing;
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, after));
            }
        }
        QCOMPARE(readFile(path), before);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"3.jpg"});
    }

    void whatIsNotARegularFileIsRefusedInAClosedFolder()
    {
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        NewFilesRefused refused;
        QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, "new"));
    }

    void replacementKeepsThePermissions()
    {
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        QVERIFY(writeFile(path, "old"));
        const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, perms));
        SafeFile::write(path, "new");
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), perms);
    }

    // A file its owner made read-only is never replaced, whatever the folder allows (the
    // folder alone would let a rename through); a file the user may write is, but only
    // where the folder takes the new file: a folder closed to the user, or one that refuses
    // new files, keeps even a writable file as it was.
    void protectedFileIsKept_data()
    {
        QTest::addColumn<QString>("folder"); // "open", "refuses new files" or "closed to the user"
        QTest::addColumn<bool>("readOnly");
        for (const char* folder : {"open", "refuses new files", "closed to the user"}) {
            QTest::addRow("%s folder: read-only file", folder) << folder << true;
            QTest::addRow("%s folder: writable file", folder) << folder << false;
        }
    }
    void protectedFileIsKept()
    {
        QFETCH(QString, folder);
        QFETCH(bool, readOnly);
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        QVERIFY(writeFile(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), readOnly ? 0444 : 0644), 0);
        QVERIFY(giveToOrdinaryUser(m_dir->path()));
        QVERIFY(giveToOrdinaryUser(path));
        const QByteArray nativeFolder = QFile::encodeName(m_dir->path());
        if (folder == QLatin1String("closed to the user"))
            QCOMPARE(::chmod(nativeFolder.constData(), 0555), 0);
        const auto reopen = qScopeGuard([&] { ::chmod(nativeFolder.constData(), 0700); });

        const int outcome = asOrdinaryUser([&] {
            std::optional<NewFilesRefused> refused;
            if (folder == QLatin1String("refuses new files"))
                refused.emplace();
            try {
                SafeFile::write(path, "new");
            } catch (const SafeFile::Error&) {
                return 1;
            }
            return 0;
        });
        const bool written = !readOnly && folder == QLatin1String("open");
        QCOMPARE(outcome, written ? 0 : 1);
        QCOMPARE(readFile(path), written ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"unins000.dll"});
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, readOnly ? 0444u : 0644u);
    }

    // Root, whom file modes do not bind, replaces a read-only file as before.
    void rootReplacesAReadOnlyFile()
    {
        if (::geteuid() != 0)
            QSKIP("needs root");
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        QVERIFY(writeFile(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        SafeFile::write(path, "new");
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    // Every name the file system takes can be written, up to 255 bytes: the new file
    // beside it has a short name of its own.
    void longNames_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("replacing");
        for (int bytes : {249, 250, 255}) {
            QTest::addRow("%d bytes, new", bytes) << bytes << false;
            QTest::addRow("%d bytes, replacing", bytes) << bytes << true;
        }
    }
    void longNames()
    {
        QFETCH(int, bytes);
        QFETCH(bool, replacing);
        const QString name = QString(bytes - 4, QLatin1Char('f')) + QStringLiteral(".jpg");
        const QString path = m_dir->filePath(name);
        if (replacing)
            QVERIFY(writeFile(path, "old"));
        SafeFile::write(path, "new");
        QCOMPARE(readFile(path), QByteArray("new"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A link in the folder: the new content goes to the file the link names, in that
    // file's folder, and the link stays, however the link is written; where that folder
    // refuses new files the write is refused and the file keeps its content. Nothing is
    // left beside either file.
    void symbolicLink_data()
    {
        QTest::addColumn<bool>("refusesNewFiles");
        QTest::addColumn<QString>("link"); // "absolute", "relative", "chain" or "to nothing"
        for (bool refuses : {false, true}) {
            const char* folder = refuses ? "folder refuses new files" : "open folder";
            QTest::addRow("%s: link to a file in another folder", folder) << refuses << "absolute";
            QTest::addRow("%s: relative link", folder) << refuses << "relative";
            QTest::addRow("%s: link to a link", folder) << refuses << "chain";
        }
        QTest::newRow("open folder: link to nothing makes the file it names") << false << "to nothing";
    }
    void symbolicLink()
    {
        QFETCH(bool, refusesNewFiles);
        QFETCH(QString, link);
        const QString elsewhere = m_dir->filePath(QStringLiteral("altrove"));
        QVERIFY(QDir().mkdir(elsewhere));
        const QString named = elsewhere + QStringLiteral("/altro.jpg");
        if (link != QLatin1String("to nothing"))
            QVERIFY(writeFile(named, "old"));
        const QString folder = m_dir->filePath(QStringLiteral("foto"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/3.jpg");
        if (link == QLatin1String("relative")) {
            QCOMPARE(::symlink("../altrove/altro.jpg", QFile::encodeName(path).constData()), 0);
        } else if (link == QLatin1String("chain")) {
            QVERIFY(QFile::link(named, elsewhere + QStringLiteral("/tramite.jpg")));
            QCOMPARE(::symlink("../altrove/tramite.jpg", QFile::encodeName(path).constData()), 0);
        } else {
            QVERIFY(QFile::link(named, path));
        }
        {
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles) {
                refused.emplace();
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, "new"));
            } else {
                SafeFile::write(path, "new");
            }
        }
        const QByteArray content = refusesNewFiles ? QByteArray("old") : QByteArray("new");
        QCOMPARE(readFile(named), content);
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(readFile(path), content);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"3.jpg"});
        QStringList inElsewhere{"altro.jpg"};
        if (link == QLatin1String("chain"))
            inElsewhere << "tramite.jpg";
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden | QDir::System), inElsewhere);
    }

    // Links that lead round in a circle name no file: the write is refused and the links
    // stay as they were.
    void linksInACircleAreRefused()
    {
        const QString path = m_dir->filePath(QStringLiteral("3.jpg"));
        const QString other = m_dir->filePath(QStringLiteral("4.jpg"));
        QVERIFY(QFile::link(other, path));
        QVERIFY(QFile::link(path, other));
        QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, "new"));
        QCOMPARE(QFileInfo(path).symLinkTarget(), other);
        QCOMPARE(QFileInfo(other).symLinkTarget(), path);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{"3.jpg", "4.jpg"}));
    }

    // In a folder others may write, anyone who may add files there could put a link where
    // the user's file belongs, to turn the user's next write onto a file of the user's own.
    // A link is followed only where its owner is the writer or the folder's owner, every
    // link of a chain, root being no exception; any other link is refused, stays as it is,
    // and the file it names keeps its bytes. Run as ordinary users of one group, so as root
    // only.
    void linksOfOtherUsers_data()
    {
        QTest::addColumn<int>("folderOwner"); // of the shared folder where the links are
        QTest::addColumn<int>("writer");
        QTest::addColumn<QList<int>>("linkOwners"); // the first link is the one written to
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("followed");
        const int root = 0;
        const int first = int(kFirstCook.uid);
        const int second = int(kSecondCook.uid);
        QTest::newRow("a link planted by the other member") << root << first << QList<int>{second} << true << false;
        QTest::newRow("a link to nothing planted by the other member")
            << root << first << QList<int>{second} << false << false;
        QTest::newRow("a link the user made") << root << first << QList<int>{first} << true << true;
        QTest::newRow("a link to nothing the user made") << root << first << QList<int>{first} << false << true;
        QTest::newRow("a link of the folder's owner") << second << first << QList<int>{second} << true << true;
        QTest::newRow("root, a link of one user in another's folder")
            << first << root << QList<int>{second} << true << false;
        QTest::newRow("root, a link of the folder's owner") << first << root << QList<int>{first} << true << true;
        QTest::newRow("a chain whose second link is the other member's")
            << root << first << QList<int>{first, second} << true << false;
        QTest::newRow("a chain whose first link is the other member's")
            << root << first << QList<int>{second, first} << true << false;
        QTest::newRow("a chain of the user's own links") << root << first << QList<int>{first, first} << true << true;
    }
    void linksOfOtherUsers()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to act as several ordinary users of the machine");
        QFETCH(int, folderOwner);
        QFETCH(int, writer);
        QFETCH(QList<int>, linkOwners);
        QFETCH(bool, targetExists);
        QFETCH(bool, followed);
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
        // The first cook's own folder, with the file the links lead to.
        const QString own = m_dir->filePath(QStringLiteral("privata"));
        QVERIFY(QDir().mkdir(own));
        QCOMPARE(::chown(QFile::encodeName(own).constData(), kFirstCook.uid, kFirstCook.ownGroup), 0);
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0700), 0);
        const QString named = own + QStringLiteral("/ricette.xls");
        if (targetExists) {
            QVERIFY(writeFile(named, "mine"));
            QCOMPARE(::chown(QFile::encodeName(named).constData(), kFirstCook.uid, kFirstCook.ownGroup), 0);
        }
        // The kitchen's folder, which every member of the group may add files to.
        const QString shared = m_dir->filePath(QStringLiteral("cucina"));
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), uid_t(folderOwner), kSharedGroup), 0);
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0775), 0);
        QStringList links;
        for (qsizetype i = 0; i < linkOwners.size(); ++i)
            links << shared + (i == 0 ? QStringLiteral("/Menu.xls") : QStringLiteral("/tramite%1.xls").arg(i));
        for (qsizetype i = 0; i < links.size(); ++i) {
            const QString to = i + 1 < links.size() ? links.at(i + 1) : named;
            QVERIFY(QFile::link(to, links.at(i)));
            QCOMPARE(::lchown(QFile::encodeName(links.at(i)).constData(), uid_t(linkOwners.at(i)), kSharedGroup), 0);
        }
        const auto entries = [](const QString& folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList ownBefore = entries(own);
        const QStringList sharedBefore = entries(shared);

        const auto write = [&] {
            try {
                SafeFile::write(links.first(), "new");
            } catch (const SafeFile::Error&) {
                return 1;
            }
            return 0;
        };
        QCOMPARE(writer == 0 ? write() : asGroupMember(kFirstCook, write), followed ? 0 : 1);

        if (followed)
            QCOMPARE(readFile(named), QByteArray("new"));
        else if (targetExists)
            QCOMPARE(readFile(named), QByteArray("mine"));
        else
            QVERIFY(!QFileInfo::exists(named));
        for (qsizetype i = 0; i < links.size(); ++i)
            QCOMPARE(QFileInfo(links.at(i)).symLinkTarget(), i + 1 < links.size() ? links.at(i + 1) : named);
        QCOMPARE(entries(shared), sharedBefore);
        QCOMPARE(entries(own), followed && !targetExists ? QStringList{"ricette.xls"} : ownBefore);
    }

    // A link that takes the file's place once the write has begun is never followed: where
    // the folder then refuses the new file, neither the file it leads to nor anything else
    // changes.
    void aLinkThatAppearsDuringTheWriteIsNotFollowed_data()
    {
        QTest::addColumn<bool>("throughALink");
        QTest::newRow("the file itself") << false;
        QTest::newRow("the file a link names") << true;
    }
    void aLinkThatAppearsDuringTheWriteIsNotFollowed()
    {
        QFETCH(bool, throughALink);
        const QString chosen = m_dir->filePath(QStringLiteral("3.jpg"));
        const QString named = throughALink ? m_dir->filePath(QStringLiteral("vero.jpg")) : chosen;
        QVERIFY(writeFile(named, "old"));
        if (throughALink)
            QVERIFY(QFile::link(named, chosen));
        const QString other = m_dir->filePath(QStringLiteral("altro.jpg"));
        QVERIFY(writeFile(other, "not ours"));
        s_swapped = QFile::encodeName(named);
        s_swapTo = QFile::encodeName(other);
        SafeFile::setCreateFunction(swapForALinkAndRefuse);
        const auto restore = qScopeGuard([] { SafeFile::setCreateFunction(nullptr); });

        QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(chosen, "new"));
        QCOMPARE(readFile(other), QByteArray("not ours"));
        QVERIFY(QFileInfo(named).isSymLink());
    }

    // Only a regular file is replaced: whatever else stands at the path, and whatever a
    // link there leads to, is refused and stays as it was, with nothing made beside it.
    void whatIsNotARegularFileIsRefused_data()
    {
        QTest::addColumn<bool>("refusesNewFiles");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inPieces");
        for (bool refuses : {false, true}) {
            const char* folder = refuses ? "folder refuses new files" : "open folder";
            for (const char* kind : {"fifo", "device", "socket", "folder", "link to a fifo"})
                QTest::addRow("%s: %s", folder, kind) << refuses << kind << false;
        }
        QTest::newRow("open folder: fifo, written in pieces") << false << "fifo" << true;
        QTest::newRow("open folder: device, written in pieces") << false << "device" << true;
    }
    void whatIsNotARegularFileIsRefused()
    {
        QFETCH(bool, refusesNewFiles);
        QFETCH(QString, kind);
        QFETCH(bool, inPieces);
        const QString path = m_dir->filePath(QStringLiteral("Ricette.xls"));
        const QByteArray native = QFile::encodeName(path);
        QString node = path; // what stands where the link leads, or at the path itself
        if (kind == QLatin1String("link to a fifo")) {
            node = m_dir->filePath(QStringLiteral("tubo"));
            QVERIFY(QFile::link(node, path));
        }
        const QByteArray nativeNode = QFile::encodeName(node);
        mode_t type = 0;
        if (kind == QLatin1String("device")) {
            type = S_IFCHR;
            if (::geteuid() == 0) {
                // A device node of its own, like /dev/null, that a fault could harm safely.
                if (::mknod(nativeNode.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                    QSKIP("this machine lets no device node be made, not even by root");
            } else {
                // Without root no device can be made, and /dev cannot be written: a link to
                // the real one shows the refusal without any risk to it.
                QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
            }
        } else if (kind == QLatin1String("socket")) {
            type = S_IFSOCK;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            const auto closing = qScopeGuard([fd] { ::close(fd); });
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(nativeNode.size()) < sizeof(address.sun_path));
            std::memcpy(address.sun_path, nativeNode.constData(), size_t(nativeNode.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        } else if (kind == QLatin1String("folder")) {
            type = S_IFDIR;
            QVERIFY(QDir().mkdir(node));
        } else {
            type = S_IFIFO;
            QCOMPARE(::mkfifo(nativeNode.constData(), 0600), 0);
        }
        const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        struct stat was {};
        QCOMPARE(::stat(native.constData(), &was), 0);

        {
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles)
                refused.emplace();
            if (inPieces) {
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, [&] {
                    SafeFile::Writer writer(path);
                    writer.append("new", 3);
                    writer.commit();
                }());
            } else {
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, "new"));
            }
        }
        struct stat is {};
        QCOMPARE(::stat(native.constData(), &is), 0);
        QCOMPARE(is.st_mode & S_IFMT, type);
        QCOMPARE(is.st_ino, was.st_ino);
        QCOMPARE(QFileInfo(path).isSymLink(), node != path || (type == S_IFCHR && ::geteuid() != 0));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    }

    // A replaced file keeps its mode, and its owner and group where the writer may set
    // them, so that a file kept in a folder shared by a group stays shared: its members
    // write it in turn, each finding it theirs to write. A set-group bit goes with the
    // change of owner. Run as ordinary users of the machine, so as root only.
    void replacementKeepsModeAndGroup_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("shared folder, file for the group") << 0775 << 0664 << false;
        QTest::newRow("shared folder, written in pieces") << 0775 << 0664 << true;
        QTest::newRow("shared folder that gives its group, file for the group") << 02775 << 0664 << false;
        QTest::newRow("shared folder, program run as its group") << 0775 << 02775 << false;
        QTest::newRow("shared folder, file for the group only") << 0770 << 0660 << false;
    }
    void replacementKeepsModeAndGroup()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to act as several ordinary users of the machine");
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(bool, inPieces);
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
        const QString folder = m_dir->filePath(QStringLiteral("cucina"));
        const QByteArray nativeFolder = QFile::encodeName(folder);
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chown(nativeFolder.constData(), 0, kSharedGroup), 0);
        QCOMPARE(::chmod(nativeFolder.constData(), mode_t(folderMode)), 0);
        const QString path = folder + QStringLiteral("/Menu.xls");
        const QByteArray native = QFile::encodeName(path);
        QVERIFY(writeFile(path, "first"));
        QCOMPARE(::chown(native.constData(), kFirstCook.uid, kSharedGroup), 0);
        QCOMPARE(::chmod(native.constData(), mode_t(fileMode)), 0);

        // The cooks write in turn; each write must find the file theirs to write.
        int turn = 0;
        for (const GroupMember& cook : {kSecondCook, kFirstCook, kSecondCook}) {
            const QByteArray content = "turn " + QByteArray::number(++turn);
            const int outcome = asGroupMember(cook, [&] {
                try {
                    if (inPieces) {
                        SafeFile::Writer writer(path);
                        writer.append(content.constData(), content.size());
                        writer.commit();
                    } else {
                        SafeFile::write(path, content);
                    }
                } catch (const SafeFile::Error&) {
                    return 1;
                }
                return 0;
            });
            QCOMPARE(outcome, 0);
            QCOMPARE(readFile(path), content);
            struct stat st {};
            QCOMPARE(::stat(native.constData(), &st), 0);
            QCOMPARE(st.st_gid, kSharedGroup);
            QCOMPARE(st.st_mode & 07777, mode_t(fileMode) & ~mode_t(S_ISUID | S_ISGID));
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Menu.xls"});
        }
    }

    // Where the writer may not set the group or owner, the write still succeeds and the
    // new file is the writer's with the old mode; root keeps both, and the set-user bit
    // that a change of owner takes away.
    void ownerAndGroupWhereTheyCannotBeKept_data()
    {
        QTest::addColumn<bool>("byRoot");
        QTest::addColumn<int>("fileMode");
        QTest::newRow("a writer outside the group") << false << 0666;
        QTest::newRow("root, a program run as its owner") << true << 04755;
        QTest::newRow("root, a program run as its group") << true << 02755;
    }
    void ownerAndGroupWhereTheyCannotBeKept()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to act as several ordinary users of the machine");
        QFETCH(bool, byRoot);
        QFETCH(int, fileMode);
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
        const QString path = m_dir->filePath(QStringLiteral("Menu.xls"));
        const QByteArray native = QFile::encodeName(path);
        QVERIFY(writeFile(path, "first"));
        QCOMPARE(::chown(native.constData(), kFirstCook.uid, kSharedGroup), 0);
        QCOMPARE(::chmod(native.constData(), mode_t(fileMode)), 0);

        const auto write = [&] {
            try {
                SafeFile::write(path, "second");
            } catch (const SafeFile::Error&) {
                return 1;
            }
            return 0;
        };
        QCOMPARE(byRoot ? write() : asGroupMember(kOutsider, write), 0);
        QCOMPARE(readFile(path), QByteArray("second"));
        struct stat st {};
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_uid, byRoot ? kFirstCook.uid : kOutsider.uid);
        QCOMPARE(st.st_gid, byRoot ? kSharedGroup : kOutsider.ownGroup);
        QCOMPARE(st.st_mode & 07777, mode_t(fileMode));
    }

    // The set-user and set-group bits stay with the file's owner: a file replaced by
    // another member of its group becomes the writer's without them (else one cook's
    // program would run as another), and the set-group bit also goes where the file's
    // group could not be kept. The owner who writes his own file keeps what he kept.
    void setUserAndSetGroupBits_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("inSharedGroup"); // the file's group, else the outsider's
        QTest::addColumn<bool>("byOwner");       // written by the first cook, its owner
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("set-user file, another member") << 04775 << true << false << 0775;
        QTest::newRow("set-group file, another member") << 02775 << true << false << 0775;
        QTest::newRow("both, another member") << 06775 << true << false << 0775;
        QTest::newRow("set-user file, its owner") << 04755 << true << true << 04755;
        QTest::newRow("both, its owner") << 06775 << true << true << 06775;
        QTest::newRow("both, its owner, of a group he is not in") << 06755 << false << true << 04755;
    }
    void setUserAndSetGroupBits()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to act as several ordinary users of the machine");
        QFETCH(int, fileMode);
        QFETCH(bool, inSharedGroup);
        QFETCH(bool, byOwner);
        QFETCH(int, modeAfter);
        const QByteArray nativeFolder = QFile::encodeName(m_dir->path());
        QCOMPARE(::chown(nativeFolder.constData(), 0, kSharedGroup), 0);
        QCOMPARE(::chmod(nativeFolder.constData(), 0775), 0);
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        const QByteArray native = QFile::encodeName(path);
        QVERIFY(writeFile(path, "first"));
        const gid_t group = inSharedGroup ? kSharedGroup : kOutsider.ownGroup;
        QCOMPARE(::chown(native.constData(), kFirstCook.uid, group), 0);
        QCOMPARE(::chmod(native.constData(), mode_t(fileMode)), 0);

        const GroupMember& writer = byOwner ? kFirstCook : kSecondCook;
        const int outcome = asGroupMember(writer, [&] {
            try {
                SafeFile::write(path, "second");
            } catch (const SafeFile::Error&) {
                return 1;
            }
            return 0;
        });
        QCOMPARE(outcome, 0);
        QCOMPARE(readFile(path), QByteArray("second"));
        struct stat st {};
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_uid, writer.uid);
        QCOMPARE(st.st_gid, inSharedGroup ? kSharedGroup : writer.ownGroup);
        QCOMPARE(st.st_mode & 07777, mode_t(modeAfter));
    }

    // A new file that cannot be given its permissions is never put in place: the write
    // fails, the old file stays whole with its own permissions, and nothing is left beside.
    void failedModeChangeLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("over a file") << true << false;
        QTest::newRow("over a file, written in pieces") << true << true;
        QTest::newRow("a new file") << false << false;
    }
    void failedModeChangeLeavesTheOldFile()
    {
        QFETCH(bool, earlier);
        QFETCH(bool, inPieces);
        const QString path = m_dir->filePath(QStringLiteral("Menu.xls"));
        if (earlier) {
            QVERIFY(writeFile(path, "old"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0664), 0);
        }
        {
            ModeChangeFails failing;
            QVERIFY_THROWS_EXCEPTION(SafeFile::Error, [&] {
                if (inPieces) {
                    SafeFile::Writer writer(path);
                    writer.append("new", 3);
                    writer.commit();
                } else {
                    SafeFile::write(path, "new");
                }
            }());
        }
        QCOMPARE(QFileInfo::exists(path), earlier);
        if (earlier) {
            QCOMPARE(readFile(path), QByteArray("old"));
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, 0664u);
        }
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), earlier ? QStringList{"Menu.xls"} : QStringList{});
    }

    // Content written piece by piece: the old file stays as it was until the commit, and
    // a writer dropped before it, or one whose write fails on a later piece, leaves the
    // old file whole and nothing beside it. Where the folder refuses new files the writer
    // is refused from the start.
    void writerInPieces_data()
    {
        QTest::addColumn<bool>("refusesNewFiles");
        QTest::addColumn<QString>("ending"); // "commit", "dropped" or "full"
        for (bool refuses : {false, true}) {
            const char* folder = refuses ? "folder refuses new files" : "open folder";
            QTest::addRow("%s: committed", folder) << refuses << "commit";
            QTest::addRow("%s: dropped before the commit", folder) << refuses << "dropped";
            QTest::addRow("%s: file size limit reached by a later piece", folder) << refuses << "full";
        }
    }
    void writerInPieces()
    {
        QFETCH(bool, refusesNewFiles);
        QFETCH(QString, ending);
        const QString path = m_dir->filePath(QStringLiteral("Menu.xls"));
        const QByteArray before(3000, 'o');
        QVERIFY(writeFile(path, before));
        const QList<QByteArray> pieces = {QByteArray(1000, 'a'), QByteArray(), QByteArray(2500, 'b'), "end"};
        {
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles)
                refused.emplace();
            std::optional<FileSizeLimit> limit;
            if (ending == QLatin1String("full")) {
                limit.emplace(2000);
                QVERIFY(limit->ok());
            }
            const auto writeAll = [&] {
                SafeFile::Writer writer(path);
                for (const QByteArray& piece : pieces) {
                    writer.append(piece.constData(), piece.size());
                    QCOMPARE(readFile(path), before); // not yet
                }
                if (ending != QLatin1String("dropped"))
                    writer.commit();
            };
            if (ending == QLatin1String("full") || refusesNewFiles)
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, writeAll());
            else
                writeAll();
        }
        const bool committed = ending == QLatin1String("commit") && !refusesNewFiles;
        QCOMPARE(readFile(path), committed ? pieces.join() : before);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Menu.xls"});
    }

    // Temporaries of a copy that stopped while it wrote go once they are an hour old;
    // a younger one may still be being written by another copy on a shared folder, and
    // nothing else in the folder is ever touched.
    void staleTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // "file", "folder" or "link"
        QTest::addColumn<int>("minutesOld");
        QTest::addColumn<bool>("removed");
        const QString ours = QStringLiteral(".saporello-a1B2c3");
        QTest::newRow("ours, two hours old") << ours << "file" << 120 << true;
        QTest::newRow("ours, just over an hour old") << ours << "file" << 62 << true;
        QTest::newRow("ours, just under an hour old") << ours << "file" << 58 << false;
        QTest::newRow("ours, being written") << ours << "file" << 0 << false;
        QTest::newRow("ours, dated ahead by another clock") << ours << "file" << -30 << false;
        QTest::newRow("the user's file") << "Ricettario.pro" << "file" << 120 << false;
        QTest::newRow("a name that only begins like ours") << ".saporello-appunti.txt" << "file" << 120 << false;
        QTest::newRow("a folder named like ours") << ours << "folder" << 120 << false;
        QTest::newRow("a link named like ours") << ours << "link" << 120 << false;
    }
    void staleTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, minutesOld);
        QFETCH(bool, removed);
        QTemporaryDir outside;
        const QString target = outside.filePath(QStringLiteral("bersaglio"));
        QVERIFY(writeFile(target, "kept"));
        const QString path = m_dir->filePath(name);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(target, path));
        else
            QVERIFY(writeFile(path, "left"));
        const timespec when{::time(nullptr) - minutesOld * 60, 0};
        const timespec times[2] = {when, when};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);

        SafeFile::removeStaleTemporaries(m_dir->path());

        QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
        QCOMPARE(readFile(target), QByteArray("kept"));
    }

private:
    // Stands in for making the new file: first puts a link to s_swapTo where the write
    // found the file s_swapped, then refuses as a folder closed to new files does.
    static int swapForALinkAndRefuse(char*)
    {
        ::unlink(s_swapped.constData());
        if (::symlink(s_swapTo.constData(), s_swapped.constData()) != 0)
            return -1;
        errno = EACCES;
        return -1;
    }
    static inline QByteArray s_swapped;
    static inline QByteArray s_swapTo;

    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
