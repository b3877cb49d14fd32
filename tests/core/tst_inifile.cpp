// The INI reader and writer of the access password file: what is read, exactly what is
// written back, and that a failed write never damages the file already there.
#include "core/IniFile.h"
#include "support/Fakes.h"
#include "support/FileTrouble.h"
#include "support/PasswordSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Each test function, and each of its data rows, gets a folder of its own. init makes a new
// temporary folder and cleanup deletes it with whatever was left inside, so no file reaches the
// next row.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    // Each row gives the file's bytes and what reading Accesso/Valore returns. Blanks are trimmed
    // around lines, names and values and inside brackets. CR, LF and CR LF all end lines, and
    // lines starting with ';' are skipped. Keys of another section, or before any section, are not
    // seen, and a line without '=' is no key. The value runs from the first '='. Names match in
    // any case, the first of two equal keys wins, and a repeated section is searched again. A
    // UTF-8 byte order mark is skipped, and other bytes read as Latin-1.
    void readForm_data()
    {
        QTest::addColumn<QByteArray>("content"); // a null array: no file at all
        QTest::addColumn<QString>("value");      // "<none>": the default came back
        QTest::newRow("plain") << QByteArray("[Accesso]\nValore=ABCD\n") << "ABCD";
        QTest::newRow("missing file") << QByteArray() << "<none>";
        QTest::newRow("empty file") << QByteArray("") << "<none>";
        QTest::newRow("blanks around lines, key and value")
            << QByteArray("  [Accesso]\t\n   Valore  =  ABCD  \n") << "ABCD";
        QTest::newRow("blanks inside the brackets") << QByteArray("[ Accesso ]\nValore=ABCD\n") << "ABCD";
        QTest::newRow("CR LF line ends") << QByteArray("[Accesso]\r\nValore=ABCD\r\n") << "ABCD";
        QTest::newRow("CR line ends") << QByteArray("[Accesso]\rValore=ABCD\r") << "ABCD";
        QTest::newRow("no final line end") << QByteArray("[Accesso]\nValore=ABCD") << "ABCD";
        QTest::newRow("comments skipped")
            << QByteArray(";Valore=NO\n[Accesso]\n; Valore=NO\nValore=ABCD\n") << "ABCD";
        QTest::newRow("key before the first section") << QByteArray("Valore=NO\n[Accesso]\n") << "<none>";
        QTest::newRow("key of another section")
            << QByteArray("[Altro]\nValore=NO\n[Accesso]\nChiave=1\n") << "<none>";
        QTest::newRow("line without =") << QByteArray("[Accesso]\nValore\n") << "<none>";
        QTest::newRow("value holding =") << QByteArray("[Accesso]\nValore=A=B\n") << "A=B";
        QTest::newRow("empty value") << QByteArray("[Accesso]\nValore=\n") << "";
        QTest::newRow("names in other case") << QByteArray("[ACCESSO]\nvalore=ABCD\n") << "ABCD";
        QTest::newRow("first of two keys") << QByteArray("[Accesso]\nValore=1\nValore=2\n") << "1";
        QTest::newRow("repeated section")
            << QByteArray("[Accesso]\nA=1\n[Altro]\nB=2\n[Accesso]\nValore=ABCD\n") << "ABCD";
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF[Accesso]\nValore=ABCD\n") << "ABCD";
        QTest::newRow("Latin-1 value") << QByteArray("[Accesso]\nValore=caff\xE8\n") << QString::fromUtf8("caffè");
    }
    void readForm()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, value);
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        // A null array writes no file, while an empty one writes a file of no bytes; both give the
        // default.
        if (!content.isNull())
            QVERIFY(writeFile(path, content));
        const IniFile ini(path);
        QCOMPARE(ini.readString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("<none>")),
                 value);
        QCOMPARE(QFile::exists(path), !content.isNull()); // reading never makes a file
    }

    // Each row gives the file before and exactly what save writes. Lines end in LF, and blanks
    // around names and '=' go. Comments, empty lines and lines before the first section are
    // dropped, a line without '=' stays but trimmed, and each section ends with an empty line.
    void writtenForm_data()
    {
        QTest::addColumn<QByteArray>("content"); // a null array: no file at all
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("only the password: three lines")
            << QByteArray("[Accesso]\r\nValore=OLD\r\n") << QByteArray("[Accesso]\nValore=NEW\n\n");
        QTest::newRow("missing file") << QByteArray() << QByteArray("[Accesso]\nValore=NEW\n\n");
        QTest::newRow("other sections, comments, empty lines and a line without =")
            << QByteArray("; intestazione\nsciolta=1\n\n[Primo]\n  a = 1 \n; nota\n  riga senza uguale \n\n"
                          "[Accesso]\nValore=OLD\nAltro = x\n[Ultimo]\nz=9")
            << QByteArray("[Primo]\na=1\nriga senza uguale\n\n[Accesso]\nValore=NEW\nAltro=x\n\n[Ultimo]\nz=9\n\n");
        // A missing section goes after the last one; a missing key goes after the last line of its
        // section, as the next row shows.
        QTest::newRow("missing section added at the end")
            << QByteArray("[Altro]\nk=v\n") << QByteArray("[Altro]\nk=v\n\n[Accesso]\nValore=NEW\n\n");
        QTest::newRow("missing key added to its section")
            << QByteArray("[Accesso]\nAltro=1\n[Fine]\n")
            << QByteArray("[Accesso]\nAltro=1\nValore=NEW\n\n[Fine]\n\n");
        QTest::newRow("names keep their spelling")
            << QByteArray("[ACCESSO]\nVALORE=OLD\n") << QByteArray("[ACCESSO]\nVALORE=NEW\n\n");
        // Bytes of other sections, whether Latin-1, UTF-8 or neither, go back as they came: the
        // file is not re-encoded.
        QTest::newRow("other bytes go back unchanged")
            << QByteArray("[Note]\nk=caff\xE8 \xC3\xA8 \x80\n[Accesso]\nValore=OLD\n")
            << QByteArray("[Note]\nk=caff\xE8 \xC3\xA8 \x80\n\n[Accesso]\nValore=NEW\n\n");
    }
    void writtenForm()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, written);
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        if (!content.isNull())
            QVERIFY(writeFile(path, content));
        IniFile ini(path);
        ini.writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("NEW"));
        ini.save();
        QCOMPARE(readFile(path), written);
        // A fresh IniFile reads the file back, so the check covers what reached the disk, not what
        // the first object holds.
        QCOMPARE(IniFile(path).readString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QString()),
                 QStringLiteral("NEW"));
    }

    void unreadableFileFails()
    {
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        QVERIFY(QDir().mkpath(path)); // exists, cannot be read as a file
        // A folder at the path throws IniError, unlike a missing file, which reads as defaults.
        QVERIFY_THROWS_EXCEPTION(IniError, IniFile{path});
    }

    void failedWriteLeavesThePreviousFileWhole_data()
    {
        QTest::addColumn<bool>("folderMissing");
        QTest::newRow("disk full") << false;
        QTest::newRow("folder gone") << true;
    }
    void failedWriteLeavesThePreviousFileWhole()
    {
        QFETCH(bool, folderMissing);
        const QByteArray before = "[Note]\nk=1\n\n[Accesso]\nValore=OLD\n\n";
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        QVERIFY(writeFile(path, before));
        IniFile ini(path);
        // A 64-character value puts the new content well past the eight bytes given to
        // FileSizeLimit in the disk-full row.
        ini.writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QString(64, QLatin1Char('F')));
        if (folderMissing) {
            QVERIFY(m_dir->remove());
            QVERIFY_THROWS_EXCEPTION(IniError, ini.save());
            // With the folder gone, save throws and no file appears at the path.
            QVERIFY(!QFile::exists(path));
            return;
        }
        {
            FileSizeLimit limit(8);
            QVERIFY(limit.ok());
            QVERIFY_THROWS_EXCEPTION(IniError, ini.save());
        }
        // After the failure the old bytes are there whole. Listing hidden files as well finds no
        // leftover besides the file itself.
        QCOMPARE(readFile(path), before);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"unins000.dll"});
    }

    // The file is replaced, not rewritten: it keeps its permissions. Where the folder is
    // closed to the user the save is refused, even though the file itself could be
    // written, and the file stays as it was.
    void replacementKeepsPermissionsAndIsRefusedInAClosedFolder()
    {
        const QString path = m_dir->filePath(QStringLiteral("unins000.dll"));
        QVERIFY(writeFile(path, "[Accesso]\nValore=OLD\n"));
        const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, perms));
        IniFile ini(path);
        ini.writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("NEW"));
        ini.save();
        // The user bits describe the running process's own access and are masked out; the owner
        // and group bits must be those set before the save.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), perms);
        const QByteArray saved = readFile(path);

        QVERIFY(giveToOrdinaryUser(m_dir->path()));
        QVERIFY(giveToOrdinaryUser(path));
        // The folder is left readable and searchable only. Its owner can still open the file for
        // writing, but nothing in the folder can be created, renamed or removed, and save is
        // refused.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        const int outcome = asOrdinaryUser([&] {
            ini.writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("AGAIN"));
            try {
                ini.save();
            } catch (const IniError&) {
                return 1;
            }
            return 0;
        });
        // Write access comes back before any check: a failed QCOMPARE returns at once, and cleanup
        // could then not delete the folder's content.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(outcome, 1);
        // The refused save left the bytes of the first save and no other file.
        QCOMPARE(readFile(path), saved);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"unins000.dll"});
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
