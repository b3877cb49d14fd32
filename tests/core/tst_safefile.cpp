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

#include <sys/stat.h>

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

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
