// The change-password window: the checks of the old password and of the confirmation, a
// new password the cipher cannot hold, what is written, what a failed write leaves, and
// the hand-back to the login window whichever way the window closes.
#include "support/Fakes.h"
#include "support/WindowLog.h"
#include "support/FileTrouble.h"
#include "support/PasswordSupport.h"

#include "shell/App.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "ui_TfrmCambiaPassword.h"
#include "ui_TfrmPassword.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected prompt texts, each compared in full against what the fake prompter recorded. kDefault
// is the password the access file holds at the start of every test.
const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non è stata confermata correttamente. "
    "E' necessario reinserire entrambi i valori.");
const QString kCannotHold =
    QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi o è troppo lunga.");
const QString kDone = QStringLiteral("Modifica della password completata con successo.");
const QString kChangeError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
const QString kWrong = QStringLiteral("Attenzione: password errata.");
const QString kDefault = QStringLiteral("pomodorosalato");


} // namespace

// Each test starts with the change-password window open, the login window hidden behind it and an
// access file holding kDefault. The checks read the fake prompter's records, the file's bytes and
// the log of shows and hides.
class TestCambiaPassword : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh seams fixture is made for each test before the file is written, since
        // accessPath() asks the fixture where the file lives.
        m_seams = std::make_unique<SeamsFixture>();
        QVERIFY(writeFile(accessPath(), accessFileFor(kDefault)));
        m_windows = std::make_unique<AccessWindows>();
        // Watching both windows lets expectLoginBack check the exact order of their show and hide
        // events.
        m_log.watch(frmPassword);
        m_log.watch(frmCambiaPassword);
        frmPassword->show();
        // The user typed something, then chose to change the password.
        frmPassword->ui->txtPassword->setText(QStringLiteral("qualcosa"));
        QTest::mouseClick(frmPassword->ui->btnCambiaPassword, Qt::LeftButton);
        QVERIFY(frmCambiaPassword->isVisible());
        // The events of the hand-over above are dropped, so each test's log holds only what the
        // test itself causes.
        m_log.events.clear();
    }
    void cleanup()
    {
        // The windows are destroyed before the seams fixture, the reverse of their creation in
        // init.
        m_windows.reset();
        m_seams.reset();
    }

    // Hiding and showing again must reset all three fields and the memory label, disable OK and
    // put the focus on the old-password field, whatever the previous showing left behind.
    void everyShowingStartsEmpty()
    {
        fill(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        frmCambiaPassword->ui->lblMemory->setText(QStringLiteral("x"));
        frmCambiaPassword->hide();
        frmCambiaPassword->show();
        QVERIFY(ui()->txtPasswordOld->text().isEmpty());
        QVERIFY(ui()->txtPasswordNew->text().isEmpty());
        QVERIFY(ui()->txtConferma->text().isEmpty());
        QVERIFY(ui()->lblMemory->text().isEmpty());
        // OK is disabled here because all three fields are now empty.
        QVERIFY(!ui()->cmdOK->isEnabled());
        QCOMPARE(frmCambiaPassword->focusWidget(), ui()->txtPasswordOld);
        QCOMPARE(frmCambiaPassword->windowTitle(), QStringLiteral(" Modifica Password"));
        QCOMPARE(frmCambiaPassword->size(), QSize(434, 371));
    }

    // A field holding only blanks counts as empty. Spaces in the new password, or a lone tab in
    // the confirmation, keep OK disabled just as an empty field does.
    void okNeedsThreeNonBlankFields_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("conferma");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all filled") << "a" << "b" << "c" << true;
        QTest::newRow("old empty") << "" << "b" << "c" << false;
        QTest::newRow("new blanks only") << "a" << "  " << "c" << false;
        QTest::newRow("confirmation tab only") << "a" << "b" << "\t" << false;
    }
    void okNeedsThreeNonBlankFields()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, conferma);
        QFETCH(bool, enabled);
        // The values are typed as key events, so the check covers the window's reaction to typing
        // and not only to setText.
        QTest::keyClicks(ui()->txtPasswordOld, oldPw);
        QTest::keyClicks(ui()->txtPasswordNew, newPw);
        QTest::keyClicks(ui()->txtConferma, conferma);
        QCOMPARE(ui()->cmdOK->isEnabled(), enabled);
    }

    // Return in any of the three fields only moves the focus to the next field, wrapping from the
    // confirmation back to the old password. It never submits, even with a right old password and
    // a matching confirmation.
    void returnCyclesAndNeverChanges()
    {
        fill(kDefault, QStringLiteral("nuova"), QStringLiteral("nuova"));
        QVERIFY(ui()->cmdOK->isEnabled());
        // The fourth entry repeats the first, so order[i + 1] is the expected target for each of
        // the three presses, the wrap included.
        QLineEdit* const order[] = {ui()->txtPasswordOld, ui()->txtPasswordNew, ui()->txtConferma,
                                    ui()->txtPasswordOld};
        order[0]->setFocus();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(order[i], Qt::Key_Return);
            QCOMPARE(frmCambiaPassword->focusWidget(), order[i + 1]);
        }
        // No prompt and an unchanged file together show that no change was attempted.
        QVERIFY(m_seams->prompter.records.isEmpty());
        QCOMPARE(readFile(accessPath()), accessFileFor(kDefault));
        QVERIFY(frmCambiaPassword->isVisible());
    }

    // Each line edit's frame is visible exactly while that edit holds the focus; moving the focus
    // to Esci hides all three frames.
    void focusFramesFollowTheFocus()
    {
        // The window is activated first because Qt delivers focus-in and focus-out events only
        // within the active window.
        frmCambiaPassword->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frmCambiaPassword));
        const std::pair<QLineEdit*, QWidget*> pairs[] = {{ui()->txtPasswordOld, ui()->effPasswordOld},
                                                         {ui()->txtPasswordNew, ui()->effPasswordNew},
                                                         {ui()->txtConferma, ui()->effConferma}};
        for (const auto& [edit, frame] : pairs) {
            edit->setFocus();
            for (const auto& [other, otherFrame] : pairs)
                QCOMPARE(otherFrame->isVisible(), other == edit);
        }
        ui()->cmdEsci->setFocus();
        for (const auto& [edit, frame] : pairs)
            QVERIFY(!frame->isVisible());
    }

    // Each refusal shows its plain message, empties only its own fields, writes nothing
    // and keeps the window open.
    void refusals_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("conferma");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("oldEmptied");
        // The old-password rows: "pomodoro" is simply wrong, and "POMODOROSALATÒ" is also refused
        // against kDefault. Both empty only the old field.
        QTest::newRow("wrong old password") << "pomodoro" << "Nuova" << "Nuova" << kWrongOld << true;
        QTest::newRow("old password, accented letter in other case")
            << "POMODOROSALATÒ" << "Nuova" << "Nuova" << kWrongOld << true;
        // The confirmation must match the new password in case and in inner blanks. On a mismatch
        // both new fields are emptied and the old field is kept.
        QTest::newRow("confirmation in other case") << kDefault << "Nuova" << "nuova" << kNotConfirmed << false;
        QTest::newRow("confirmation with a blank inside")
            << kDefault << "nuova pw" << "nuovapw" << kNotConfirmed << false;
        // € lies above U+00FF, and 256 characters is one more than the 255 that successfulChange
        // accepts. Both rows give the message that the cipher cannot hold the password.
        QTest::newRow("character above U+00FF") << kDefault << QString::fromUtf8("pizza€") << QString::fromUtf8("pizza€")
                                                 << kCannotHold << false;
        QTest::newRow("256 characters") << kDefault << QString(256, QLatin1Char('x'))
                                        << QString(256, QLatin1Char('x')) << kCannotHold << false;
    }
    void refusals()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, conferma);
        QFETCH(QString, message);
        QFETCH(bool, oldEmptied);
        // fill sets the texts directly, so OK is already enabled by the three non-blank fields
        // when it is clicked.
        fill(oldPw, newPw, conferma);

        QTest::mouseClick(ui()->cmdOK, Qt::LeftButton);

        QCOMPARE(m_seams->prompter.texts(), QStringList{message});
        QCOMPARE(m_seams->prompter.records[0].type, PromptRecord::Plain);
        QCOMPARE(readFile(accessPath()), accessFileFor(kDefault));
        QVERIFY(frmCambiaPassword->isVisible());
        QVERIFY(!frmPassword->isVisible());
        // oldEmptied splits the outcomes. A wrong old password empties only the old field and
        // focuses it. The other refusals keep the old field, empty the new pair and focus the new
        // password. Either way a field is left empty, so OK ends disabled.
        QCOMPARE(ui()->txtPasswordOld->text(), oldEmptied ? QString() : oldPw);
        QCOMPARE(ui()->txtPasswordNew->text(), oldEmptied ? newPw : QString());
        QCOMPARE(ui()->txtConferma->text(), oldEmptied ? conferma : QString());
        QCOMPARE(frmCambiaPassword->focusWidget(), oldEmptied ? ui()->txtPasswordOld : ui()->txtPasswordNew);
        QVERIFY(!ui()->cmdOK->isEnabled());
    }

    void successfulChange_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("conferma");
        QTest::addColumn<QString>("stored");
        // stored is what the file must hold: the new password with its outer blanks trimmed and
        // its ASCII letters upper-cased.
        QTest::newRow("plain") << kDefault << "Basilico" << "Basilico" << "BASILICO";
        // Example: " basilico fresco " trims to "basilico fresco", which matches the confirmation,
        // and is stored as "BASILICO FRESCO". The old entry "  PomodoroSalato\t" passes once it is
        // trimmed and compared without regard to case.
        QTest::newRow("old in mixed case with blanks, new with blanks")
            << "  PomodoroSalato\t" << " basilico fresco " << "basilico fresco" << "BASILICO FRESCO";
        QTest::newRow("same as the old one") << kDefault << kDefault << kDefault << "POMODOROSALATO";
        // "caffè" becomes "CAFFè", because only the ASCII letters change case.
        QTest::newRow("accented letters stay as typed")
            << kDefault << QString::fromUtf8("caffè") << QString::fromUtf8("caffè") << QString::fromUtf8("CAFFè");
        // The raw new password is 257 characters long; trimmed to 255 it fits, so the length limit
        // applies after trimming.
        QTest::newRow("255 characters once trimmed")
            << kDefault << " " + QString(255, QLatin1Char('x')) + " " << QString(255, QLatin1Char('x'))
            << QString(255, QLatin1Char('X'));
    }
    void successfulChange()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, conferma);
        QFETCH(QString, stored);
        fill(oldPw, newPw, conferma);

        QTest::mouseClick(ui()->cmdOK, Qt::LeftButton);

        QCOMPARE(m_seams->prompter.texts(), QStringList{kDone});
        QCOMPARE(m_seams->prompter.records[0].type, PromptRecord::Plain);
        // The whole file is compared byte for byte: the section line, the Valore key carrying the
        // cipher of the stored form as Latin-1, and a closing blank line.
        QCOMPARE(readFile(accessPath()), "[Accesso]\nValore=" + TCrypt::Encripta(stored).toLatin1() + "\n\n");
        // A successful change hands back to the login window, which must come back emptied.
        expectLoginBack();
    }

    // The whole road as a user takes it: change, then the old password is refused and
    // the new one, typed in other case, opens the start window.
    void loginAfterAChange()
    {
        fill(kDefault, QStringLiteral("Origano"), QStringLiteral("Origano"));
        QTest::mouseClick(ui()->cmdOK, Qt::LeftButton);
        QVERIFY(frmPassword->isVisible());

        QTest::keyClicks(frmPassword->ui->txtPassword, kDefault);
        QTest::keyClick(frmPassword->ui->txtPassword, Qt::Key_Return);
        // After the change, kDefault is refused at login with kWrong, which becomes the second
        // prompt after kDone.
        QCOMPARE(m_seams->prompter.texts(), (QStringList{kDone, kWrong}));

        // Outer blanks and a different case are accepted at login, and no further prompt is added.
        QTest::keyClicks(frmPassword->ui->txtPassword, QStringLiteral(" oRIGANO "));
        QTest::keyClick(frmPassword->ui->txtPassword, Qt::Key_Return);
        QCOMPARE(m_seams->prompter.records.size(), 2);
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmPassword->isVisible());
    }

    // trouble names the file problem set up before OK, and message is the single prompt expected.
    // A missing file gives the wrong-old-password message; every other trouble gives the change
    // error.
    void failures_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing" << kWrongOld;
        QTest::newRow("unreadable file") << "folder" << kChangeError;
        QTest::newRow("stored value not hexadecimal") << "not hex" << kChangeError;
        QTest::newRow("write fails") << "disk full" << kChangeError;
        QTest::newRow("the folder refuses new files") << "closed folder" << kChangeError;
        QTest::newRow("the new file cannot be given its permissions") << "mode change fails" << kChangeError;
        QTest::newRow("write fails where the folder refuses new files") << "closed folder, disk full" << kChangeError;
        QTest::newRow("write stops half way where the folder refuses new files")
            << "closed folder, half write" << kChangeError;
    }
    void failures()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, message);
        // before stays null when no file should exist after OK. Otherwise it holds the exact bytes
        // the file must still have afterwards.
        QByteArray before;
        if (trouble == "missing") {
            QVERIFY(QFile::remove(accessPath()));
        } else if (trouble == "folder") {
            QVERIFY(QFile::remove(accessPath()));
            // A folder in the file's place leaves nothing that can be read as a file.
            QVERIFY(QDir().mkpath(accessPath()));
        } else if (trouble == "not hex") {
            // A value that the row names as not hexadecimal, under the expected section and key.
            before = "[Accesso]\nValore=3C6E9DD6C6FD92D6FF29500D26AG\n";
            QVERIFY(writeFile(accessPath(), before));
        } else {
            before = accessFileFor(kDefault);
        }
        // A right old password and a matching new pair, so only the file trouble can stop the
        // change.
        fill(kDefault, QStringLiteral("Nuova"), QStringLiteral("Nuova"));

        // Each trouble object is declared inside its branch, so its lifetime ends with that
        // branch, before the checks below run. cmdOKClick is called directly while the object
        // exists.
        if (trouble.endsWith("disk full")) {
            // The optional lets the refusal of new files be added only for the "closed folder,
            // disk full" row, while the size limit applies to both disk-full rows.
            std::optional<NewFilesRefused> refused;
            if (trouble.startsWith("closed folder"))
                refused.emplace();
            FileSizeLimit limit(8);
            // Checking ok() makes the test fail outright if the limit could not be put in place,
            // instead of letting the write go through unhindered.
            QVERIFY(limit.ok());
            frmCambiaPassword->cmdOKClick();
        } else if (trouble == "mode change fails") {
            ModeChangeFails failing;
            frmCambiaPassword->cmdOKClick();
        } else if (trouble == "closed folder") {
            NewFilesRefused refused;
            frmCambiaPassword->cmdOKClick();
        } else if (trouble == "closed folder, half write") {
            // Both troubles act at once here: new files are refused and the write stops half way.
            NewFilesRefused refused;
            WriteFailsHalfWay failing;
            frmCambiaPassword->cmdOKClick();
        } else {
            frmCambiaPassword->cmdOKClick();
        }

        QCOMPARE(m_seams->prompter.texts(), QStringList{message});
        QCOMPARE(m_seams->prompter.records[0].type, PromptRecord::Plain);
        QVERIFY(frmCambiaPassword->isVisible());
        // After the change error all three fields keep their text, so the user can try again
        // without retyping anything.
        if (message == kChangeError) {
            QCOMPARE(ui()->txtPasswordOld->text(), kDefault);
            QCOMPARE(ui()->txtPasswordNew->text(), QStringLiteral("Nuova"));
            QCOMPARE(ui()->txtConferma->text(), QStringLiteral("Nuova"));
        }
        // For the "missing" and "folder" rows no regular file may exist afterwards. In the folder
        // row the directory is still there, and isFile rejects it.
        if (before.isNull())
            QVERIFY(!QFileInfo(accessPath()).isFile()); // the file cannot be made from here
        else
            QCOMPARE(readFile(accessPath()), before);   // whole, as it was
        // filter keeps every name that contains "unins000", so a leftover side file such as
        // "unins000.dll.tmp" would add a second entry. QDir::Files leaves out the folder of the
        // "folder" row, so that row expects an empty list.
        QCOMPARE(QDir(m_seams->folder()).entryList(QDir::Files | QDir::Hidden).filter("unins000"),
                 before.isNull() ? QStringList() : QStringList{"unins000.dll"});
    }

    // Whatever OK ends in, neither the old nor the new password is ever the text of a
    // widget of either window, hidden or not: any accessibility client could read it. (The
    // login form's own hint names the installation's password, so another is stored here.)
    void passwordsInNoWidget_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("conferma");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong old password") << "prezzemolo" << "Zafferano" << "Zafferano" << kWrongOld;
        QTest::newRow("not confirmed") << " Rosmarino" << "Zafferano" << "zafferano" << kNotConfirmed;
        QTest::newRow("new one the cipher cannot hold")
            << "rosmarino" << QString::fromUtf8("Zafferano€") << QString::fromUtf8("Zafferano€") << kCannotHold;
        // The changed row shows that outer blanks in the confirmation and a different case in the
        // old password do not stop a change.
        QTest::newRow("changed") << "ROSMARINO" << "Zafferano" << " Zafferano " << kDone;
    }
    void passwordsInNoWidget()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, conferma);
        QFETCH(QString, message);
        // Accessibility is switched on for this test only; the scope guard switches it off again
        // on every exit, including a failed check.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        // The file holds "rosmarino" instead of kDefault, for the reason given above, and
        // "rosmarino" is among the texts searched for.
        QVERIFY(writeFile(accessPath(), accessFileFor(QStringLiteral("rosmarino"))));
        fill(oldPw, newPw, conferma);

        QTest::mouseClick(ui()->cmdOK, Qt::LeftButton);

        QCOMPARE(m_seams->prompter.texts(), QStringList{message});
        // Only a successful change brings the login window back.
        QCOMPARE(frmPassword->isVisible(), message == kDone);
        // textsHoldingPasswords lists the widget texts that hold any of the given strings. The
        // list must be empty for every outcome.
        QCOMPARE(textsHoldingPasswords({frmPassword, frmCambiaPassword},
                                       {QStringLiteral("rosmarino"), oldPw, newPw, conferma}),
                 QStringList());
    }

    // "Chiudi" and the window manager both hand back to the login window, write nothing,
    // and leave this window's fields as they were until its next showing.
    void closingHandsBack_data()
    {
        QTest::addColumn<bool>("byChiudi");
        QTest::newRow("Chiudi") << true;
        QTest::newRow("window closed") << false;
    }
    void closingHandsBack()
    {
        QFETCH(bool, byChiudi);
        // terminated must not fire: unlike closing the login window, closing this window does not
        // end the program.
        QSignalSpy ended(App::instance(), &App::terminated);
        // A text placed in the login window's memory label checks that the hand-back empties that
        // label too.
        frmPassword->ui->lblMemory->setText(QStringLiteral("POMODOROSALATO"));
        fill(kDefault, QStringLiteral("Nuova"), QStringLiteral("Nuova"));

        if (byChiudi)
            QTest::mouseClick(ui()->cmdEsci, Qt::LeftButton);
        else
            QVERIFY(frmCambiaPassword->close());

        QVERIFY(m_seams->prompter.records.isEmpty());
        QCOMPARE(readFile(accessPath()), accessFileFor(kDefault));
        QCOMPARE(ended.count(), 0);
        // The fields keep their text until the next showing clears them, as
        // everyShowingStartsEmpty checks.
        QCOMPARE(ui()->txtPasswordNew->text(), QStringLiteral("Nuova"));
        expectLoginBack();
    }

private:
    // The change window's form, reached through the window's ui member.
    Ui::TfrmCambiaPassword* ui() const { return frmCambiaPassword->ui.get(); }
    // The access file's full path, inside the folder that the seams fixture provides.
    QString accessPath() const { return m_seams->path(QStringLiteral("unins000.dll")); }

    // Sets the three fields directly, without key events.
    void fill(const QString& oldPw, const QString& newPw, const QString& conferma)
    {
        ui()->txtPasswordOld->setText(oldPw);
        ui()->txtPasswordNew->setText(newPw);
        ui()->txtConferma->setText(conferma);
    }

    // Checks that the login window comes back as on a first showing: one show of it before one
    // hide of this window, an empty entry and memory label, OK disabled and the focus in the
    // entry.
    void expectLoginBack()
    {
        QCOMPARE(m_log.events, (QStringList{"show frmPassword", "hide frmCambiaPassword"}));
        QVERIFY(frmPassword->ui->txtPassword->text().isEmpty());
        QVERIFY(frmPassword->ui->lblMemory->text().isEmpty());
        QVERIFY(!frmPassword->ui->cmdOK->isEnabled());
        QCOMPARE(frmPassword->focusWidget(), frmPassword->ui->txtPassword);
    }

    // Both fixtures are rebuilt for each test in init and dropped in cleanup; m_log keeps the show
    // and hide events of the watched windows.
    std::unique_ptr<SeamsFixture> m_seams;
    std::unique_ptr<AccessWindows> m_windows;
    ShowHideLog m_log;
};

QTEST_MAIN(TestCambiaPassword)
#include "tst_cambiapassword.moc"
