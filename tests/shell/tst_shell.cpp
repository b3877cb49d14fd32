// The start window's hand-overs and exits, the help viewer, the information and credits
// windows, and TMisc.Open.
#include "support/Fakes.h"
#include "support/FileTrouble.h"
#include "support/WindowLog.h"

#include "core/HelpTexts.h"
#include "core/RecordFile.h"
#include "core/SafeFile.h"
#include "shell/App.h"
#include "shell/Avvio.h"
#include "shell/Info.h"
#include "shell/Splash.h"
#include "shell/Startup.h"
#include "ui/Guida.h"
#include "ui/Look.h"
#include "ui/OpenURL.h"
#include "ui/ReportPrinting.h"
#include "ui/SwitchedWindows.h"
#include "ui_TfrmAvvio.h"
#include "ui_TfrmGuida.h"
#include "ui_TfrmInfo.h"
#include "ui_TfrmSplash.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The colour a link's text is drawn in.
QColor textColour(const QWidget* link)
{
    // Reads the WindowText role of the widget's palette, the role linkColoursAndTargets compares
    // against the link colours in Look.
    return link->palette().color(QPalette::WindowText);
}

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after each one, so every
// test starts with fresh seams and a fresh start window.
class TestShell : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The seams fixture is made first, so its fakes and program folder are installed before
        // the start window is built.
        m_seams = std::make_unique<SeamsFixture>();
        // frmAvvio is the global start window pointer the code under test uses, which is why the
        // lambdas below reach it without capturing anything.
        frmAvvio = new TfrmAvvio;
        // ShowHideLog names events by object name, so this is the name in the expected "hide
        // frmAvvio".
        frmAvvio->setObjectName(QStringLiteral("frmAvvio"));
    }
    void cleanup()
    {
        // Deleting the start window also deletes any dialog still parented to it.
        delete frmAvvio;
        frmAvvio = nullptr;
        // Archives registered by a test are stack widgets that die with the test, so the global
        // pointers are cleared before the next test can follow them.
        SwitchedWindows::setRecipeArchive(nullptr);
        SwitchedWindows::setMenuArchive(nullptr);
        m_seams.reset();
    }

    void archivePicturesShowTheArchiveThenHideTheStart_data()
    {
        // Each row names the widget to click and whether it hands over to the recipe archive
        // (true) or to the menu archive (false).
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("recipes");
        QTest::newRow("recipe picture") << "imgRicette" << true;
        QTest::newRow("recipe button") << "btnRicette" << true;
        QTest::newRow("menu picture") << "imgMenu" << false;
        QTest::newRow("menu button") << "btnMenu" << false;
    }
    void archivePicturesShowTheArchiveThenHideTheStart()
    {
        QFETCH(QString, picture);
        QFETCH(bool, recipes);
        QWidget archive;
        archive.setObjectName(QStringLiteral("archive"));
        (recipes ? SwitchedWindows::setRecipeArchive : SwitchedWindows::setMenuArchive)(&archive);
        frmAvvio->show();
        // The log records show and hide events of the watched widgets in the order they arrive.
        ShowHideLog log;
        log.watch(frmAvvio);
        log.watch(&archive);

        // The widget is found by the object name from the data row.
        QTest::mouseClick(frmAvvio->findChild<QWidget*>(picture), Qt::LeftButton);

        // The list fixes the order: the archive is shown first and only then is the start window
        // hidden.
        QCOMPARE(log.events, (QStringList{"show archive", "hide frmAvvio"}));
        QVERIFY(archive.isVisible());
        // The archive opens maximized.
        QVERIFY(archive.windowState() & Qt::WindowMaximized);
        QVERIFY(!frmAvvio->isVisible());
    }

    // cleanup cleared both archive pointers, so here no menu archive exists and the click must
    // leave the start window shown.
    void archiveThatDoesNotExistYetLeavesTheStartWindow()
    {
        frmAvvio->show();
        QTest::mouseClick(frmAvvio->ui->imgMenu, Qt::LeftButton);
        QVERIFY(frmAvvio->isVisible());
    }

    void exitPictureAndClosingEndTheProgram_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("exit picture") << false;
        QTest::newRow("window closed") << true;
    }
    void exitPictureAndClosingEndTheProgram()
    {
        QFETCH(bool, byClosing);
        frmAvvio->show();
        // The spy counts emissions of App::terminated from here on.
        QSignalSpy ended(App::instance(), &App::terminated);
        if (byClosing)
            frmAvvio->close();
        else
            QTest::mouseClick(frmAvvio->ui->imgEsci, Qt::LeftButton);
        // Exactly one emission for either way out, neither none nor two.
        QCOMPARE(ended.count(), 1);
    }

    void otherPicturesDoNotEndTheProgram()
    {
        QSignalSpy ended(App::instance(), &App::terminated);
        // The site picture and the logo are clicked with the spy watching; neither may announce
        // the end.
        QTest::mouseClick(frmAvvio->ui->imgSito, Qt::LeftButton);
        QTest::mouseClick(frmAvvio->ui->icoLogo, Qt::LeftButton);
        QCOMPARE(ended.count(), 0);
    }

    void helpViewerIsFreshAtEveryOpening()
    {
        // A QPointer turns null once its dialog is destroyed, so the list can prove afterwards
        // that no showing left its dialog alive.
        QList<QPointer<QDialog>> seen;
        for (int i = 0; i < 2; ++i) {
            // The first lambda opens the viewer; the second inspects the dialog while it is
            // showing, and whileModal's result tells whether one appeared.
            const bool shown = whileModal([] { frmAvvio->imgGuidaClick(); }, [&](QDialog* d) {
                auto* guida = qobject_cast<TfrmGuida*>(d);
                QVERIFY(guida);
                QCOMPARE(guida->parent(), frmAvvio);
                QCOMPARE(guida->ui->lblTitolo->text(), QStringLiteral("Uno sguardo a Saporello 3.0."));
                // The viewer joins the paragraphs with blank lines, while HelpTexts::general
                // separates them with CRLF pairs.
                QCOMPARE(guida->ui->txtGuida->toPlainText(),
                         HelpTexts::generalParagraphs().join(QStringLiteral("\n\n")));
                QVERIFY(guida->ui->txtGuida->isReadOnly());
                seen << d;
            });
            QVERIFY(shown);
        }
        // Two openings recorded two dialogs.
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0].isNull()); // destroyed when its showing ended
        QVERIFY(seen[1].isNull());
    }

    void generalHelpTextHasItsParagraphs()
    {
        const QString text = HelpTexts::general();
        // CRLF pairs separate 22 paragraphs.
        QCOMPARE(text.split(QStringLiteral("\r\n\r\n")).size(), 22);
        // With no leading CR and no trailing LF, the split yields no empty first or last part.
        QVERIFY(!text.startsWith(QLatin1Char('\r')) && !text.endsWith(QLatin1Char('\n')));
        QVERIFY(text.contains(QStringLiteral("\"pomodorosalato\" (scritta senza le virgolette)")));
    }

    void infoAndCreditsAreFreshChildWindows_data()
    {
        QTest::addColumn<bool>("info");
        QTest::newRow("information") << true;
        QTest::newRow("credits") << false;
    }
    void infoAndCreditsAreFreshChildWindows()
    {
        QFETCH(bool, info);
        QList<QPointer<QDialog>> seen;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(whileModal([&] { info ? frmAvvio->imgInfoClick() : frmAvvio->imgCopyrightClick(); },
                               [&](QDialog* d) {
                                   // Information opens TfrmInfo, while the credits open the
                                   // TfrmSplash form.
                                   QVERIFY(info ? qobject_cast<TfrmInfo*>(d) != nullptr
                                                : qobject_cast<TfrmSplash*>(d) != nullptr);
                                   QCOMPARE(d->parent(), frmAvvio);
                                   seen << d;
                               }));
        }
        // Both dialogs were destroyed when their showings ended.
        QVERIFY(seen[0].isNull() && seen[1].isNull());
    }

    // Press on the link or its icon turns the link orange, release turns it dark blue,
    // and a click opens the target.
    void linkColoursAndTargets_data()
    {
        QTest::addColumn<int>("window"); // 0 help, 1 information, 2 credits
        // When true, the press goes to the icon beside the link rather than to the link, and the
        // link's colour must still change.
        QTest::addColumn<bool>("onIcon");
        QTest::newRow("help link") << 0 << false;
        QTest::newRow("help PDF icon") << 0 << true;
        QTest::newRow("information link") << 1 << false;
        QTest::newRow("information mail icon") << 1 << true;
        QTest::newRow("credits link") << 2 << false;
        QTest::newRow("credits web icon") << 2 << true;
    }
    void linkColoursAndTargets()
    {
        QFETCH(int, window);
        QFETCH(bool, onIcon);
        // The unique_ptr deletes the dialog at the end of the test, before cleanup deletes
        // frmAvvio; deleting a Qt child removes it from its parent, so it is not deleted twice.
        std::unique_ptr<QDialog> dialog;
        QWidget* link = nullptr;
        QWidget* icon = nullptr;
        if (window == 0) {
            auto* d = new TfrmGuida(frmAvvio);
            link = d->ui->lnkWeb, icon = d->ui->imgPDF, dialog.reset(d);
        } else if (window == 1) {
            auto* d = new TfrmInfo(frmAvvio);
            link = d->ui->lnkWeb, icon = d->ui->imgEmail, dialog.reset(d);
        } else {
            auto* d = new TfrmSplash(frmAvvio);
            link = d->ui->lnkWeb, icon = d->ui->imgWeb, dialog.reset(d);
        }
        dialog->show();
        QWidget* target = onIcon ? icon : link;
        // Before any press, the link shows its normal colour.
        QCOMPARE(textColour(link), Look::kLinkColour);
        QTest::mousePress(target, Qt::LeftButton);
        QCOMPARE(textColour(link), Look::kLinkPressedColour);
        // A press alone opens nothing.
        QVERIFY(m_seams->opener.urls.isEmpty());
        QTest::mouseRelease(target, Qt::LeftButton);
        QCOMPARE(textColour(link), Look::kLinkColour);
        // The release completes a click, which hands exactly one URL to the fake opener.
        QCOMPARE(m_seams->opener.urls.size(), 1);

        const QUrl url = m_seams->opener.urls.first();
        if (window == 0) {
            // The help link opens Guida.pdf in the fixture's program folder as a local file URL.
            QCOMPARE(url, QUrl::fromLocalFile(m_seams->path(QStringLiteral("Guida.pdf"))));
        } else if (window == 1) {
            QCOMPARE(url.scheme(), QStringLiteral("mailto"));
            QCOMPARE(url.path(), QStringLiteral("info@saporello.example"));
            const QUrlQuery q(url);
            // FullyDecoded compares the subject and body as text, with no percent-encoding.
            QCOMPARE(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                     QStringLiteral("Software Saporello 3.0"));
            QCOMPARE(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                     QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
        } else {
            QCOMPARE(url, QUrl(QStringLiteral("https://www.saporello.example")));
        }
    }

    // Chiudi has the focus when the viewer opens; the keys that press a focused button
    // close it.
    void helpViewerClosesFromTheKeyboard_data()
    {
        // The key and modifiers are stored as ints and cast back to Qt::Key and
        // Qt::KeyboardModifiers for keyClick.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // A keypad Enter arrives with KeypadModifier set.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void helpViewerClosesFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        bool closedByKey = false;
        const bool shown = whileModal([] { frmAvvio->imgGuidaClick(); }, [&](QDialog* d) {
            auto* guida = qobject_cast<TfrmGuida*>(d);
            QCOMPARE(guida->focusWidget(), guida->ui->btnChiudi);
            QTest::keyClick(guida->ui->btnChiudi, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Visibility is read right after the key, while whileModal is still in its callback.
            closedByKey = !d->isVisible();
        });
        QVERIFY(shown);
        QVERIFY(closedByKey);
    }

    void helpViewerKeepsItsSize()
    {
        TfrmGuida guida(frmAvvio);
        guida.show();
        // The viewer shows at 670 by 572.
        QCOMPARE(guida.size(), QSize(670, 572));
        guida.hide();
        // A resize while hidden is undone at the next show.
        guida.resize(300, 200);
        guida.show();
        QCOMPARE(guida.size(), QSize(670, 572));
    }

    void startPictureOpensTheWebSite()
    {
        QTest::mouseClick(frmAvvio->ui->imgSito, Qt::LeftButton);
        // Exactly one URL is opened, and no window has to be shown for the click.
        QCOMPARE(m_seams->opener.urls, (QList<QUrl>{QUrl(QStringLiteral("https://www.saporello.example"))}));
    }

    void guideInAFolderWithBlanks()
    {
        // A program folder with blanks in its path.
        Seams::setProgramFolder(QStringLiteral("/tmp/la mia cartella/Saporello"));
        TfrmGuida guida(frmAvvio);
        guida.lnkWebClick();
        // value(0) gives an empty QUrl when nothing was opened, so the compare fails instead of
        // reading past the list.
        QCOMPARE(m_seams->opener.urls.value(0).toLocalFile(),
                 QStringLiteral("/tmp/la mia cartella/Saporello/Guida.pdf"));
    }

    // No shell ever sees the target: whatever a path holds reaches the opener unchanged,
    // as one local file.
    void openHandsHostilePathsOverUnchanged_data()
    {
        QTest::addColumn<QString>("path");
        // Each row puts characters a shell would read specially into the path.
        QTest::newRow("quote") << "/tmp/ab\"c.rtf";
        QTest::newRow("command substitution") << "/tmp/$(touch /tmp/pwned).rtf";
        QTest::newRow("backquote") << "/tmp/`rm -rf ~`.rtf";
        QTest::newRow("semicolon") << "/tmp/a; reboot.rtf";
        QTest::newRow("blanks and accents") << "/tmp/le mie ricette/Pietà è.rtf";
        QTest::newRow("backslash") << "/tmp/a\\b.rtf";
    }
    void openHandsHostilePathsOverUnchanged()
    {
        QFETCH(QString, path);
        // The path is wrapped in one pair of quotes, which Open strips (see
        // openStripsOnlyOneEnclosingPair).
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
        QCOMPARE(m_seams->opener.urls.size(), 1);
        QVERIFY(m_seams->opener.urls.first().isLocalFile());
        // The local file path comes back character for character.
        QCOMPARE(m_seams->opener.urls.first().toLocalFile(), path);
    }

    // At start-up the temporaries a stopped copy left in the program folder go once they
    // are an hour old; a younger one, which another copy may be writing, stays.
    void startUpRemovesOldTemporaries()
    {
        // Both names carry the program-folder temporary prefix and differ only in their last six
        // characters.
        const QString old = m_seams->path(QStringLiteral(".saporello-Ab12Cd"));
        const QString young = m_seams->path(QStringLiteral(".saporello-Ef34Gh"));
        QVERIFY(writeFile(old, "left by a copy that stopped"));
        QVERIFY(writeFile(young, "being written"));
        // setFileTime needs an open file, so the file is opened before its modification time is
        // moved back by the given seconds.
        const auto age = [](const QString& path, int seconds) {
            QFile file(path);
            return file.open(QIODevice::ReadWrite)
                && file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
        };
        // 3700 seconds is just over the hour of 3600 and 3500 just under it, bracketing the limit.
        QVERIFY(age(old, 3700));
        QVERIFY(age(young, 3500));
        Startup::removeStaleTemporaries();
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(young));
    }

    // A copy that stopped while it printed a PDF left its temporary in the system's
    // temporary folder: start-up removes this user's once they are an hour old, and
    // nothing else there (another user's files are theirs, a younger one may be printing).
    void startUpRemovesOldPrintTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // "mine", "another user's" or "link"
        QTest::addColumn<int>("minutesOld");
        QTest::addColumn<bool>("removed");
        // The print temporary prefix followed by six characters, the form that may be removed.
        const QString ours = QLatin1String(ReportPrinting::kTemporaryPrefix) + QStringLiteral("a1B2c3");
        QTest::newRow("mine, two hours old") << ours << "mine" << 120 << true;
        // 58 minutes is under the hour, so the file stays.
        QTest::newRow("mine, just under an hour old") << ours << "mine" << 58 << false;
        QTest::newRow("another user's, two hours old") << ours << "another user's" << 120 << false;
        // A different prefix with the same tail is not ours.
        QTest::newRow("another program's name") << "altro-stampa-a1B2c3" << "mine" << 120 << false;
        // Beginning with the prefix is not enough when the rest has another form.
        QTest::newRow("a name that only begins like ours")
            << QLatin1String(ReportPrinting::kTemporaryPrefix) + QStringLiteral("ricetta.pdf") << "mine" << 120
            << false;
        // A program-folder name found in the system temporary folder is left alone.
        QTest::newRow("a program folder temporary") << ".saporello-a1B2c3" << "mine" << 120 << false;
        // A symbolic link with our name points at a file in the program folder; the link stays and
        // the check at 388 shows its target is untouched.
        QTest::newRow("a link named like ours") << ours << "link" << 120 << false;
    }
    void startUpRemovesOldPrintTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, minutesOld);
        QFETCH(bool, removed);
        // Handing a file to another user takes root, so without it this row is skipped.
        if (kind == QLatin1String("another user's") && ::geteuid() != 0)
            QSKIP("giving a file to another user takes root");
        QTemporaryDir temporaries;
        // QDir::tempPath reads TMPDIR on Unix; the old value is kept so the scope guard can
        // restore it even when a check returns early.
        const QByteArray oldTemporaries = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporaries.path()));
        const auto restore = qScopeGuard([&] {
            // A null value means TMPDIR was unset, which differs from being set to an empty
            // string.
            if (oldTemporaries.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", oldTemporaries);
        });
        // Confirms the redirection took effect before anything is removed.
        QCOMPARE(QDir::tempPath(), temporaries.path());
        const QString target = m_seams->path(QStringLiteral("Ricettario.pro"));
        QVERIFY(writeFile(target, "kept"));
        const QString path = temporaries.filePath(name);
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(target, path));
        else
            QVERIFY(writeFile(path, "left by a copy that stopped"));
        if (kind == QLatin1String("another user's"))
            QVERIFY(giveToOrdinaryUser(path));
        // Moves the times back by minutesOld minutes, e.g. 120 gives 7200 seconds.
        const timespec when{::time(nullptr) - minutesOld * 60, 0};
        const timespec times[2] = {when, when};
        // AT_SYMLINK_NOFOLLOW sets the times of the link itself, not of its target.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);

        Startup::removeStaleTemporaries();

        // exists follows a link to its target, so isSymLink checks for the link itself as well.
        QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
        QCOMPARE(readFile(target), QByteArray("kept"));
    }

    // Where the system limits the size of the files this process writes, a save beyond
    // the limit is a failure the window reports, as on a full disk; the program goes on.
    void aSaveBeyondTheFileSizeLimitFailsWithoutEndingTheProgram_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("archive record") << "Ricettario.pro";
        QTest::newRow("password file") << "unins000.dll";
    }
    void aSaveBeyondTheFileSizeLimitFailsWithoutEndingTheProgram()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // 12718 bytes is more than three times the 4096-byte limit set below.
        const QByteArray bytes(12718, 'x');
        // The child process alone takes the size limit and the signal change, so the test runner
        // is not affected.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The default action of SIGXFSZ ends the process, so the child survives only if
            // surviveFileSizeLimit changes how it is handled.
            std::signal(SIGXFSZ, SIG_DFL);
            Startup::surviveFileSizeLimit();
            // Soft and hard limits of 4096 bytes.
            const rlimit limit{4096, 4096};
            // Exit code 3 means the limit could not be set and fails the check at 428.
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
            try {
                if (file.endsWith(QLatin1String(".pro"))) {
                    // The record size is the whole byte count, so one record exceeds the limit.
                    RecordFile archive(path, int(bytes.size()));
                    archive.write(bytes);
                } else {
                    SafeFile::write(path, bytes);
                }
            } catch (const std::exception&) {
                ::_exit(0); // reported as a failure
            }
            ::_exit(1); // confirmed a save that cannot be whole
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child killed by a signal does not count as exited.
        QVERIFY2(WIFEXITED(status), "the save ended the program");
        // 0 only when the save threw.
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void openStripsOnlyOneEnclosingPair_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("bare web address") << "https://www.saporello.example" << QUrl("https://www.saporello.example");
        QTest::newRow("quoted path") << "\"/tmp/a.rtf\"" << QUrl::fromLocalFile("/tmp/a.rtf");
        // Only the outer pair goes; the inner quotes stay in the path.
        QTest::newRow("doubly quoted") << "\"\"/tmp/a.rtf\"\"" << QUrl::fromLocalFile("\"/tmp/a.rtf\"");
        // A lone quote is no pair and stays as the path.
        QTest::newRow("lone quote") << "\"" << QUrl::fromLocalFile("\"");
    }
    void openStripsOnlyOneEnclosingPair()
    {
        QFETCH(QString, target);
        QFETCH(QUrl, url);
        // urlFor is the conversion Open uses, checked here without opening anything.
        QCOMPARE(TMisc::urlFor(target), url);
    }

private:
    // Built in init and reset in cleanup, so each test has its own.
    std::unique_ptr<SeamsFixture> m_seams;
};

// QTEST_MAIN builds the QApplication the widgets need and runs every slot.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
