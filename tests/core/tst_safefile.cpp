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

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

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

    // The new content replaces the old in every folder set-up.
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
            if (refusesNewFiles)
                refused.emplace();
            SafeFile::write(path, after);
        }
        QCOMPARE(readFile(path), after);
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

    void whatIsNotARegularFileIsNotRewrittenInPlace()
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
    // folder alone would let a rename through); a file the user may write is.
    void protectedFileIsKept_data()
    {
        QTest::addColumn<bool>("refusesNewFiles");
        QTest::addColumn<bool>("readOnly");
        for (bool refuses : {false, true}) {
            const char* folder = refuses ? "folder refuses new files" : "open folder";
            QTest::addRow("%s: read-only file", folder) << refuses << true;
            QTest::addRow("%s: writable file", folder) << refuses << false;
        }
    }
    void protectedFileIsKept()
    {
        QFETCH(bool, refusesNewFiles);
        QFETCH(bool, readOnly);
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        QVERIFY(writeFile(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), readOnly ? 0444 : 0644), 0);
        QVERIFY(giveToOrdinaryUser(m_dir->path()));
        QVERIFY(giveToOrdinaryUser(path));

        const int outcome = asOrdinaryUser([&] {
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles)
                refused.emplace();
            try {
                SafeFile::write(path, "new");
            } catch (const SafeFile::Error&) {
                return 1;
            }
            return 0;
        });
        QCOMPARE(outcome, readOnly ? 1 : 0);
        QCOMPARE(readFile(path), readOnly ? QByteArray("old") : QByteArray("new"));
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

    // A link in the folder: the write puts a file in place of the link; in place, where
    // the link would lead the rewrite out of the folder, it is refused. Its target is
    // never written.
    void symbolicLink_data()
    {
        QTest::addColumn<bool>("refusesNewFiles");
        QTest::newRow("open folder: the link is replaced") << false;
        QTest::newRow("folder refuses new files: refused") << true;
    }
    void symbolicLink()
    {
        QFETCH(bool, refusesNewFiles);
        QTemporaryDir outside;
        const QString target = outside.filePath(QStringLiteral("altro.jpg"));
        QVERIFY(writeFile(target, "not ours"));
        const QString path = m_dir->filePath(QStringLiteral("3.jpg"));
        QVERIFY(QFile::link(target, path));
        {
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles) {
                refused.emplace();
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, SafeFile::write(path, "new"));
            } else {
                SafeFile::write(path, "new");
            }
        }
        QCOMPARE(readFile(target), QByteArray("not ours"));
        QCOMPARE(QFileInfo(path).isSymLink(), refusesNewFiles);
        if (!refusesNewFiles)
            QCOMPARE(readFile(path), QByteArray("new"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"3.jpg"});
    }

    // Content written piece by piece: the old file stays as it was until the commit, and
    // a writer dropped before it, or one whose write fails on a later piece, leaves the
    // old file whole and nothing beside it.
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
            if (ending == QLatin1String("full"))
                QVERIFY_THROWS_EXCEPTION(SafeFile::Error, writeAll());
            else
                writeAll();
        }
        QCOMPARE(readFile(path), ending == QLatin1String("commit") ? pieces.join() : before);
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
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
