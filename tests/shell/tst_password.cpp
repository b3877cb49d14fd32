// The login window: the password check with its case and blank rules, the messages of a
// wrong password and of a damaged file, Return, the focus frame and the three ways out.
#include "support/Fakes.h"
#include "support/WindowLog.h"
#include "support/PasswordSupport.h"

#include "shell/App.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "recipes/TrovaRicette.h"
#include "ui_TfrmCambiaPassword.h"
#include "ui_TfrmPassword.h"
#include "ui_TfrmTrovaRicette.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString kWrong = QStringLiteral("Attenzione: password errata.");
const QString kReadError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");


} // namespace

// Each test starts with the login window shown, three windows watched and an empty log. Tests that
// need an access file write it themselves.
class TestPassword : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_seams = std::make_unique<SeamsFixture>();
        m_windows = std::make_unique<AccessWindows>();
        for (QWidget* w : {static_cast<QWidget*>(frmPassword), static_cast<QWidget*>(frmAvvio),
                           static_cast<QWidget*>(frmCambiaPassword)})
            m_log.watch(w);
        frmPassword->show();
        // The login window's own showing is dropped from the log, so tests compare only the events
        // their actions cause.
        m_log.events.clear();
    }
    void cleanup()
    {
        m_windows.reset();
        m_seams.reset();
    }

    // The first showing has an empty, masked entry, OK disabled, the focus in the entry and the
    // memory label hidden.
    void startsEmptyWithOKDisabled()
    {
        QVERIFY(frmPassword->ui->txtPassword->text().isEmpty());
        QVERIFY(!frmPassword->ui->cmdOK->isEnabled());
        QCOMPARE(frmPassword->focusWidget(), frmPassword->ui->txtPassword);
        QCOMPARE(frmPassword->ui->txtPassword->echoMode(), QLineEdit::Password);
        QVERIFY(frmPassword->ui->lblMemory->isHidden());
        QCOMPARE(frmPassword->windowTitle(), QStringLiteral(" Saporello 3.0 - Accesso"));
        QCOMPARE(frmPassword->size(), QSize(434, 419));
    }

    // stored is written to the access file through accessFileFor, and entry is what is typed at
    // login. The check trims blanks and tabs at both ends and ignores case only for ASCII letters.
    void checkOfTheEntry_data()
    {
        QTest::addColumn<QString>("stored"); // as it was typed when it was set
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("accepted");
        const QString dflt = QStringLiteral("pomodorosalato");
        QTest::newRow("default") << dflt << dflt << true;
        QTest::newRow("capitals") << dflt << "POMODOROSALATO" << true;
        QTest::newRow("mixed case") << dflt << "PomoDoroSalaTO" << true;
        QTest::newRow("blanks around") << dflt << "  pomodorosalato \t" << true;
        QTest::newRow("blank inside") << dflt << "pomodoro salato" << false;
        QTest::newRow("one letter short") << dflt << "pomodorosalat" << false;
        // U+00A0 is not trimmed, so the entry keeps an extra leading character and is refused.
        QTest::newRow("no-break space is not a blank") << dflt << QString(QChar(0xA0)) + dflt << false;
        // "CAFFè" matches "caffè" because only its ASCII letters differ in case; "CAFFÈ" changes
        // the è as well and is refused.
        QTest::newRow("accented, same case") << QString::fromUtf8("caffè") << QString::fromUtf8("CAFFè") << true;
        QTest::newRow("accented, other case") << QString::fromUtf8("caffè") << QString::fromUtf8("CAFFÈ") << false;
    }
    void checkOfTheEntry()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        QFETCH(bool, accepted);
        QVERIFY(writeFile(accessPath(), accessFileFor(stored)));
        frmPassword->ui->txtPassword->setText(entry);
        // setText alone enables OK, so the click below reaches the check.
        QVERIFY(frmPassword->ui->cmdOK->isEnabled());

        QTest::mouseClick(frmPassword->ui->cmdOK, Qt::LeftButton);

        if (accepted) {
            QVERIFY(m_seams->prompter.records.isEmpty());
            // On acceptance the start window is shown, maximized, before the login window is
            // hidden, and no prompt appears.
            QCOMPARE(m_log.events, (QStringList{"show frmAvvio", "hide frmPassword"}));
            QVERIFY(frmAvvio->windowState() & Qt::WindowMaximized);
        } else {
            // A refusal is one warning message with kWrong and no change of window. The entry is
            // emptied, OK is disabled and the focus goes back to the entry.
            QCOMPARE(m_seams->prompter.records.size(), 1);
            QCOMPARE(m_seams->prompter.records[0].type, PromptRecord::Message);
            QCOMPARE(m_seams->prompter.records[0].kind, Seams::MessageKind::Warning);
            QCOMPARE(m_seams->prompter.records[0].text, kWrong);
            QVERIFY(m_log.events.isEmpty());
            QVERIFY(frmPassword->ui->txtPassword->text().isEmpty());
            QVERIFY(!frmPassword->ui->cmdOK->isEnabled());
            QCOMPARE(frmPassword->focusWidget(), frmPassword->ui->txtPassword);
        }
        // Login never writes the file, whatever the outcome.
        QCOMPARE(readFile(accessPath()), accessFileFor(stored)); // never written
    }

    // What the file holds decides between a wrong password and the read error.
    void damagedOrMissingFile_data()
    {
        // An empty message means the entry is accepted. plain tells whether the prompt record is
        // Plain, as for the read error, or Message, as for a wrong password.
        QTest::addColumn<QByteArray>("content"); // null: no file; "<folder>": a folder in its place
        QTest::addColumn<QString>("message");    // empty: accepted
        QTest::addColumn<bool>("plain");
        // digits is the stored cipher of the default password; the damaged files are built around
        // it.
        const QByteArray digits = TCrypt::Encripta(QStringLiteral("POMODOROSALATO")).toLatin1();
        // A missing file is treated as a wrong password, not as a read error.
        QTest::newRow("missing file") << QByteArray() << kWrong << false;
        QTest::newRow("unreadable file") << QByteArray("<folder>") << kReadError << true;
        // A FIFO, a link to /dev/zero and a file of more than a megabyte of ';' all give the read
        // error.
        QTest::newRow("FIFO in its place") << QByteArray("<fifo>") << kReadError << true;
        QTest::newRow("link to /dev/zero in its place") << QByteArray("<zero>") << kReadError << true;
        QTest::newRow("far too large for a password file")
            << "[Accesso]\nValore=" + digits + "\n" + QByteArray(1 << 20, ';') << kReadError << true;
        // The two characters at positions 4 and 5 are replaced by "ZZ", which keeps the value's
        // length unchanged.
        QTest::newRow("not hexadecimal") << "[Accesso]\nValore=" + digits.left(4) + "ZZ" + digits.mid(6) + "\n"
                                         << kReadError << true;
        // A trailing bad digit that makes the length odd, and lower-case digits, both still let
        // the default password in.
        QTest::newRow("odd length, bad last digit") << "[Accesso]\nValore=" + digits + "Z\n" << QString() << false;
        QTest::newRow("lower-case digits") << "[Accesso]\nValore=" + digits.toLower() + "\n" << QString() << false;
        // An empty value, or a file without the Accesso section, gives a wrong password rather
        // than the read error.
        QTest::newRow("empty value") << QByteArray("[Accesso]\nValore=\n") << kWrong << false;
        QTest::newRow("no section") << QByteArray("[Altro]\nValore=" + digits + "\n") << kWrong << false;
    }
    void damagedOrMissingFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(bool, plain);
        // content selects what is put at the access path: a folder, a FIFO made with mode 0600, a
        // symbolic link to /dev/zero, the given bytes, or nothing when content is null.
        if (content == "<folder>")
            QVERIFY(QDir().mkpath(accessPath()));
        else if (content == "<fifo>")
            QCOMPARE(::mkfifo(QFile::encodeName(accessPath()).constData(), 0600), 0);
        else if (content == "<zero>")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), accessPath()));
        else if (!content.isNull())
            QVERIFY(writeFile(accessPath(), content));
        const QString entry = QStringLiteral("pomodorosalato");
        frmPassword->ui->txtPassword->setText(entry);

        frmPassword->cmdOKClick();

        // Rows with no message expect the start window and no prompt; the checks below do not
        // apply to them.
        if (message.isEmpty()) {
            QVERIFY(m_seams->prompter.records.isEmpty());
            QVERIFY(frmAvvio->isVisible());
            return;
        }
        QCOMPARE(m_seams->prompter.texts(), QStringList{message});
        QCOMPARE(m_seams->prompter.records[0].type, plain ? PromptRecord::Plain : PromptRecord::Message);
        QVERIFY(frmPassword->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        // The read error leaves the entry as it was; a wrong password empties it.
        QCOMPARE(frmPassword->ui->txtPassword->text(), plain ? entry : QString());
        // The read error keeps the entry, so OK stays enabled; a wrong password empties the entry
        // and disables OK.
        QCOMPARE(frmPassword->ui->cmdOK->isEnabled(), plain);
        // Where there was no file, OK must not have created one. Rows with content pass this check
        // at once.
        QVERIFY(!QFileInfo(accessPath()).isFile() || !content.isNull()); // never created
    }

    // The second attempt reads the file as rewritten in between. "rosmarino" is refused against
    // the first file, then accepted against the second, which holds "Rosmarino", and no second
    // prompt is added.
    void fileIsReadAfreshAtEveryAttempt()
    {
        QVERIFY(writeFile(accessPath(), accessFileFor(QStringLiteral("pomodorosalato"))));
        frmPassword->ui->txtPassword->setText(QStringLiteral("rosmarino"));
        frmPassword->cmdOKClick();
        QCOMPARE(m_seams->prompter.texts(), QStringList{kWrong});

        QVERIFY(writeFile(accessPath(), accessFileFor(QStringLiteral("Rosmarino"))));
        frmPassword->ui->txtPassword->setText(QStringLiteral("rosmarino"));
        frmPassword->cmdOKClick();
        QCOMPARE(m_seams->prompter.records.size(), 1);
        QVERIFY(frmAvvio->isVisible());
    }

    // Neither the stored password nor anything typed at the login is ever the text of a
    // widget, hidden or not: any accessibility client could read it for the rest of the
    // session. (The form's own hint names the installation's password, so another is
    // stored here.)
    void passwordsInNoWidget_data()
    {
        // Each attempt is typed as keys into the entry and followed by a click on OK. A wrong
        // attempt empties the entry, so the next one is typed into an empty field.
        QTest::addColumn<QStringList>("attempts"); // typed in turn, each ended by OK
        QTest::addColumn<bool>("accepted");
        QTest::newRow("wrong") << QStringList{"prezzemolo"} << false;
        QTest::newRow("wrong, then right") << QStringList{"prezzemolo", " Rosmarino "} << true;
        QTest::newRow("right at once") << QStringList{"ROSMARINO"} << true;
    }
    void passwordsInNoWidget()
    {
        QFETCH(QStringList, attempts);
        QFETCH(bool, accepted);
        // Accessibility stays on only for this test; the guard turns it off again on every exit.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QVERIFY(writeFile(accessPath(), accessFileFor(QStringLiteral("rosmarino"))));

        for (const QString& typed : std::as_const(attempts)) {
            QTest::keyClicks(frmPassword->ui->txtPassword, typed);
            QTest::mouseClick(frmPassword->ui->cmdOK, Qt::LeftButton);
        }

        QCOMPARE(frmAvvio->isVisible(), accepted);
        // All three windows are searched for every attempt and for the stored password.
        QCOMPARE(textsHoldingPasswords({frmPassword, frmAvvio, frmCambiaPassword},
                                       attempts + QStringList{QStringLiteral("rosmarino")}),
                 QStringList());
    }

    // OK follows the entry's text with blanks ignored. "  a" with one Backspace leaves "  ", which
    // disables OK again.
    void okFollowsTheTypedEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing") << "" << 0 << false;
        QTest::newRow("blanks only") << "   " << 0 << false;
        QTest::newRow("one letter") << "a" << 0 << true;
        QTest::newRow("letter in blanks") << "  a  " << 0 << true;
        QTest::newRow("letter erased again") << "  a" << 1 << false;
    }
    void okFollowsTheTypedEntry()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(bool, enabled);
        QTest::keyClicks(frmPassword->ui->txtPassword, typed);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(frmPassword->ui->txtPassword, Qt::Key_Backspace);
        QCOMPARE(frmPassword->ui->cmdOK->isEnabled(), enabled);
    }

    // Return on a non-blank entry is OK; on a blank one it does nothing. It never moves
    // the focus.
    void returnKey_data()
    {
        QTest::addColumn<QString>("typed");
        // The key is kept in an int column and turned back into a Qt::Key when it is pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome"); // "nothing", "wrong", "accepted"
        // A blank entry does nothing and keeps its text; a wrong one gives kWrong and is emptied;
        // a right one, entered with Return or with the keypad Enter, opens the start window.
        QTest::newRow("blank entry") << "   " << int(Qt::Key_Return) << "nothing";
        QTest::newRow("wrong entry") << "basilico" << int(Qt::Key_Return) << "wrong";
        QTest::newRow("right entry") << " PomodoroSalato " << int(Qt::Key_Return) << "accepted";
        QTest::newRow("keypad Enter") << "pomodorosalato" << int(Qt::Key_Enter) << "accepted";
    }
    void returnKey()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        QVERIFY(writeFile(accessPath(), accessFileFor(QStringLiteral("pomodorosalato"))));
        QTest::keyClicks(frmPassword->ui->txtPassword, typed);

        QTest::keyClick(frmPassword->ui->txtPassword, Qt::Key(key));

        if (outcome == "nothing") {
            QVERIFY(m_seams->prompter.records.isEmpty());
            QCOMPARE(frmPassword->ui->txtPassword->text(), typed);
        } else if (outcome == "wrong") {
            QCOMPARE(m_seams->prompter.texts(), QStringList{kWrong});
            QVERIFY(frmPassword->ui->txtPassword->text().isEmpty());
        } else {
            QVERIFY(m_seams->prompter.records.isEmpty());
            QVERIFY(frmAvvio->isVisible());
            QVERIFY(!frmPassword->isVisible());
        }
        // In every case the login window's focus widget stays the entry, even once the window is
        // hidden.
        QCOMPARE(frmPassword->focusWidget(), frmPassword->ui->txtPassword);
    }

    void focusFrameFollowsTheEntry()
    {
        // The window is activated so that focus changes reach its widgets as focus events.
        frmPassword->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmPassword));
        // The entry holds the focus from the start, so its frame is visible at once.
        QVERIFY(frmPassword->ui->txtPassword->hasFocus());
        QVERIFY(frmPassword->ui->effPassword->isVisible());
        frmPassword->ui->cmdEsci->setFocus();
        QVERIFY(!frmPassword->ui->effPassword->isVisible());
        frmPassword->ui->txtPassword->setFocus();
        QVERIFY(frmPassword->ui->effPassword->isVisible());
    }

    // The focus frame looks as the one around a criterion of a search window: the same
    // rings at its sides, top and bottom, fading from white outside to yellow inside.
    void focusFrameLooksAsTheSearchWindows()
    {
        // Only the frames' heights must agree; their widths are not compared, so the pixels are
        // compared in strips.
        const QImage login = frmPassword->ui->effPassword->grab().toImage();
        TfrmTrovaRicette search;
        search.show();
        const QImage criterion = search.ui->effCampo01->grab().toImage();
        QCOMPARE(criterion.height(), login.height());
        // Pixel (4, 4) lies just inside the rings, where the fill is yellow.
        QCOMPARE(login.pixelColor(4, 4), QColor(Qt::yellow));
        // The rings sit within 4 pixels of each side; 8 columns take in some of the fill.
        constexpr int kSide = 8;
        // Each image yields its left 8 columns, its right 8 columns and the single column at half
        // its width, all at full height; that middle column crosses the top and bottom rings. For
        // a frame 300 pixels wide these are x 0 to 7, x 292 to 299 and x 150.
        const auto sides = [&](const QImage& image) {
            return QList<QImage>{image.copy(0, 0, kSide, image.height()),
                                 image.copy(image.width() - kSide, 0, kSide, image.height()),
                                 image.copy(image.width() / 2, 0, 1, image.height())};
        };
        // QImage equality compares size and every pixel, so the strips of the two frames must
        // match exactly.
        QCOMPARE(sides(criterion), sides(login));
    }

    // "Esci" and closing the window through the window manager both end the program.
    void endsTheProgram_data()
    {
        QTest::addColumn<bool>("byEsci");
        QTest::newRow("Esci") << true;
        QTest::newRow("window closed") << false;
    }
    void endsTheProgram()
    {
        QFETCH(bool, byEsci);
        // Both ways out emit App::terminated exactly once and hide the login window.
        QSignalSpy ended(App::instance(), &App::terminated);
        if (byEsci)
            QTest::mouseClick(frmPassword->ui->cmdEsci, Qt::LeftButton);
        else
            QVERIFY(frmPassword->close());
        QCOMPARE(ended.count(), 1);
        QVERIFY(!frmPassword->isVisible());
    }

    // The change button hands over without ending the program. The change window is shown before
    // the login window is hidden, and the focus lands in the old-password field.
    void cambiaPasswordHandsOver()
    {
        QSignalSpy ended(App::instance(), &App::terminated);
        frmPassword->ui->txtPassword->setText(QStringLiteral("qualcosa"));
        QTest::mouseClick(frmPassword->ui->btnCambiaPassword, Qt::LeftButton);
        QCOMPARE(m_log.events, (QStringList{"show frmCambiaPassword", "hide frmPassword"}));
        QCOMPARE(frmCambiaPassword->focusWidget(), frmCambiaPassword->ui->txtPasswordOld);
        QCOMPARE(ended.count(), 0);
    }

private:
    // The access file's path within the seams fixture's folder, the same file the change-password
    // tests use.
    QString accessPath() const { return m_seams->path(QStringLiteral("unins000.dll")); }

    // All three members are rebuilt or cleared in init, so no state carries over from one test to
    // the next.
    std::unique_ptr<SeamsFixture> m_seams;
    std::unique_ptr<AccessWindows> m_windows;
    ShowHideLog m_log;
};

QTEST_MAIN(TestPassword)
#include "tst_password.moc"
