// The recipe archive window's card: loading, Salva, Duplica, new card, showing and closing
// (the navigation of both archive windows is in tst_archivecard's one table).
#include "ui_TfrmGuida.h"
#include "ui_TfrmRicette.h"

#include "support/PasswordSupport.h"
#include "support/RecipeFixture.h"
#include "support/WindowLog.h"

#include "core/HelpTexts.h"
#include "core/RecordFile.h"
#include "recipes/Photo.h"
#include "recipes/PhotoView.h"
#include "shell/Avvio.h"
#include "ui/Guida.h"
#include "ui/SwitchedWindows.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using Seams::MessageKind;

namespace {

// Expected text of the error shown whenever the archive cannot be opened or written. Prompts are
// compared against it word for word.
const QString kAccessError = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
// The two Information notices of Salva: one for a new card appended, one for a saved card
// rewritten in place.
const QString kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// What the sync seam saw: whether another copy of the program could have taken the lock
// while the record was being flushed.
struct SyncWatch {
    // Path of the archive that sync probes. It is static because sync is installed as a plain
    // function and has no other way to learn it.
    static inline QString archive;
    // Ordered seam and prompt events, compared whole at the end of the durability test.
    static inline QStringList log;
    // Installed as the record file's flush function. It opens the archive a second time and tries
    // a non-blocking exclusive flock on that new descriptor. flock locks belong to the open file,
    // so this attempt fails while the save in progress still holds the archive locked. "sync
    // locked" therefore means the flush ran under the lock. The real fdatasync follows, so the
    // data still reaches the disk.
    static int sync(int fd)
    {
        const int other = ::open(archive.toLocal8Bit().constData(), O_RDONLY);
        const bool lockFree = ::flock(other, LOCK_EX | LOCK_NB) == 0;
        ::close(other);
        log << (lockFree ? QStringLiteral("sync unlocked") : QStringLiteral("sync locked"));
        return ::fdatasync(fd);
    }
    // Flush function that fails with errno set to EIO, which drives the save down its
    // flush-failure path.
    static int fail(int)
    {
        errno = EIO;
        return -1;
    }
};

} // namespace

class TestRicette : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh fixture, so archive, window and prompter records never carry over
    // from one test to the next.
    void init() { f = std::make_unique<RecipeFixture>(); }
    // Clearing the sync function keeps a seam installed by one test out of the next. The start
    // window, if the test made one, is deleted and the pointer nulled before the fixture goes.
    void cleanup()
    {
        RecordFile::setSyncFunction(nullptr);
        delete frmAvvio;
        frmAvvio = nullptr;
        f.reset();
    }

    void archiveThatCannotBeOpenedLeavesTheCard()
    {
        // A folder at the archive path makes opening the archive as a file fail.
        QVERIFY(QDir().mkdir(f->archivePath()));
        f->ui().txtNome->setText(QStringLiteral("bozza"));
        // The navigation fails, so the card must keep the typed name and stay unpositioned (empty
        // position), with exactly one prompt, of the Error kind.
        f->window()->cmdPrimoClick();
        QCOMPARE(f->name(), QStringLiteral("bozza"));
        QCOMPARE(f->position(), QString());
        QCOMPARE(f->seams.prompter.texts(), QStringList{kAccessError});
        QCOMPARE(f->seams.prompter.records.first().kind, MessageKind::Error);
    }

    void loadingFillsTheWholeCard()
    {
        // Padding, blank lines and a tab are stored so the checks below show what the loader
        // trims. "  Lasagne  " shows as "Lasagne", "\npasta\nragù\n\n" as "pasta\nragù", "\tDa
        // provare" as "Da provare" and "/a.pdf " as "/a.pdf".
        const QByteArray record = recipeNamed(QStringLiteral("  Lasagne  "), true, {
            {RecipeRecord::Portata, QStringLiteral("Primo")},
            {RecipeRecord::Nazionalita, QStringLiteral("Italiana")},
            {RecipeRecord::Difficolta, QStringLiteral("Media")},
            {RecipeRecord::Vino, QStringLiteral("Sangiovese")},
            {RecipeRecord::Tempo, QStringLiteral("2 ore")},
            {RecipeRecord::Calorie, QStringLiteral("650")},
            {RecipeRecord::Ingredienti, QStringLiteral("\npasta\nragù\n\n")},
            {RecipeRecord::Preparazione, QStringLiteral("Stendere.\nInfornare.")},
            {RecipeRecord::Descrizione, QStringLiteral("Al forno")},
            {RecipeRecord::Prezzo, QStringLiteral("12,50 €")},
            {RecipeRecord::Fonte, QStringLiteral("Quaderno")},
            {RecipeRecord::Servizio, QStringLiteral("Caldo")},
            {RecipeRecord::Note, QStringLiteral("\tDa provare")},
            {RecipeRecord::File01, QStringLiteral("/a.pdf ")},
            {RecipeRecord::File02, QStringLiteral("/b.pdf")},
            {RecipeRecord::File03, QStringLiteral("/c.pdf")},
            {RecipeRecord::Desc01, QStringLiteral("uno")},
            {RecipeRecord::Desc02, QStringLiteral("due")},
            {RecipeRecord::Desc03, QStringLiteral("tre")},
        });
        // Two records, so cmdUltimo has to reach record 2 and not just the first.
        QVERIFY(f->writeArchive({recipeNamed(QStringLiteral("R1")), record}));
        f->window()->cmdUltimoClick();

        const Ui::TfrmRicette& ui = f->ui();
        // Gathers every text widget in a fixed order, so one comparison reports all twenty values
        // at once.
        const QStringList shown = {
            ui.txtNome->text(), ui.txtPortata->text(), ui.txtNazionalita->text(), ui.txtDifficolta->text(),
            ui.txtVino->text(), ui.txtTempo->text(), ui.txtCalorie->text(), ui.txtIngredienti->toPlainText(),
            ui.txtPreparazione->toPlainText(), ui.txtDescrizione->text(), ui.txtPrezzo->text(),
            ui.txtFonte->text(), ui.txtServizio->text(), ui.txtNote->text(), ui.lblFile01->text(),
            ui.lblFile02->text(), ui.lblFile03->text(), ui.lblDesc01->text(), ui.lblDesc02->text(),
            ui.lblDesc03->text(),
        };
        QCOMPARE(shown, (QStringList{
            "Lasagne", "Primo", "Italiana", "Media", "Sangiovese", "2 ore", "650", "pasta\nragù",
            "Stendere.\nInfornare.", "Al forno", "12,50 €", "Quaderno", "Caldo", "Da provare", "/a.pdf",
            "/b.pdf", "/c.pdf", "uno", "due", "tre"}));
        QVERIFY(ui.chkSegnalata->isChecked());
        QCOMPARE(f->position(), QStringLiteral("2"));
        for (QLineEdit* edit : ui.panContainer->findChildren<QLineEdit*>())
            QCOMPARE(edit->cursorPosition(), 0); // long texts show their beginning
    }

    void flagOfALoadedRecord_data()
    {
        // Each row writes three raw bytes into the record's flag slot and presets the checkbox. A
        // recognised value sets the tick either way, and an all-zero slot leaves the checkbox as
        // it was.
        QTest::addColumn<QByteArray>("flagBytes");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("Sì ticks") << QByteArray("\x53\xEC\x00", 3) << false << true;
        QTest::newRow("No unticks") << QByteArray("\x4E\x6F\x00", 3) << true << false;
        QTest::newRow("zeros keep a tick") << QByteArray(3, '\0') << true << true;
        QTest::newRow("zeros keep no tick") << QByteArray(3, '\0') << false << false;
    }
    void flagOfALoadedRecord()
    {
        QFETCH(QByteArray, flagBytes);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QByteArray record = recipeNamed(QStringLiteral("R1"));
        // 11209 is where the Segnalata flag sits within a record. Every row replaces the same
        // three bytes.
        record.replace(11209, 3, flagBytes);
        QVERIFY(f->writeArchive({record}));
        f->ui().chkSegnalata->setChecked(before);
        f->window()->cmdPrimoClick();
        QCOMPARE(f->ui().chkSegnalata->isChecked(), after);
    }

    void salvaAppendsANewCard()
    {
        // Three existing records, so the appended card must land as number 4.
        QVERIFY(f->writeArchive(numberedRecipes(3)));
        f->ui().txtNome->setText(QStringLiteral("  Pasta e fagioli "));
        f->ui().txtIngredienti->setPlainText(QStringLiteral("a\nb"));
        f->ui().chkSegnalata->setChecked(true);

        f->window()->cmdSalvaClick();

        QCOMPARE(f->position(), QStringLiteral("4"));
        QCOMPARE(f->seams.prompter.texts(), QStringList{kInserted});
        QCOMPARE(f->seams.prompter.records.first().kind, MessageKind::Information);
        const QByteArray file = f->archive();
        // The file grows by exactly one record: 4 × RecipeRecord::kSize bytes, with no partial
        // record.
        QCOMPARE(file.size(), 4 * RecipeRecord::kSize);
        const QByteArray r4 = recordAt(file, 4);
        QCOMPARE(r4.left(18), QByteArray("  Pasta e fagioli \0", 18)); // stored untrimmed
        // The ingredients slot starts at byte 387. The line break is kept as a single \n and the
        // text ends in NUL.
        QCOMPARE(r4.mid(387, 4), QByteArray("a\nb\0", 4));
        // A ticked checkbox saves the same three bytes that the "Sì ticks" row of
        // flagOfALoadedRecord loads.
        QCOMPARE(r4.mid(11209, 3), QByteArray("\x53\xEC\x00", 3));
        // Appending must leave earlier records byte for byte as they were.
        QCOMPARE(recordAt(file, 1), numberedRecipes(1).first());
        // Salva also writes a photo file numbered after the new record, although no photo was
        // loaded here.
        QVERIFY(QFileInfo::exists(f->photoFile(4)));
    }

    // A no-break space typed in a memo is a character of its own, 0xA0 in the archive, not a
    // blank: a blank would let the line break where the cook meant it not to.
    void memosKeepNoBreakSpaces_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        // QChar 0xA0 is the no-break space. It is typed into the memo as text and must come back
        // as the single byte 0xA0.
        const QString nbsp(QChar(0xA0));
        QTest::newRow("ingredients: between words, on two lines")
            << int(RecipeRecord::Ingredienti) << "200" + nbsp + "g\n1" + nbsp + "uovo" << QByteArray("200\xA0g\n1\xA0uovo");
        QTest::newRow("preparation: at both ends")
            << int(RecipeRecord::Preparazione) << nbsp + "Cuocere" + nbsp << QByteArray("\xA0" "Cuocere\xA0");
    }
    void memosKeepNoBreakSpaces()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        f->ui().txtNome->setText(QStringLiteral("Frittata"));
        (field == RecipeRecord::Ingredienti ? f->ui().txtIngredienti : f->ui().txtPreparazione)->setPlainText(typed);

        f->window()->cmdSalvaClick();

        QCOMPARE(f->seams.prompter.texts(), QStringList{kInserted});
        // Looks up where the chosen memo starts, then reads one byte past the expected text to
        // check that a NUL ends it right there.
        const int offset = RecipeRecord::kSlots[field].offset;
        QCOMPARE(recordAt(f->archive(), 1).mid(offset, stored.size() + 1), stored + '\0');
    }

    void twoNewCardsMakeTwoRecords()
    {
        // Nuovo before each card means the second Salva must append, not rewrite the record the
        // first one created.
        for (const char* name : {"Primo", "Secondo"}) {
            f->window()->cmdNuovoClick();
            f->ui().txtNome->setText(QString::fromLatin1(name));
            f->ui().chkSegnalata->setChecked(true);
            f->window()->cmdSalvaClick();
        }
        const QByteArray file = f->archive();
        // 25436 is 2 × 12718, two whole records. The second record's name is therefore read at
        // byte 12718, and 11209 is the first record's flag.
        QCOMPARE(file.size(), 25436);
        QCOMPARE(file.mid(12718, 8), QByteArray("Secondo\0", 8));
        QCOMPARE(file.mid(11209, 3), QByteArray("\x53\xEC\x00", 3));
        QCOMPARE(f->seams.prompter.texts(), (QStringList{kInserted, kInserted}));
        QVERIFY(QFileInfo::exists(f->photoFile(1)) && QFileInfo::exists(f->photoFile(2)));
    }

    void salvaOverAFragment()
    {
        // Two full records followed by 700 stray bytes, less than one record.
        QVERIFY(f->writeArchive(numberedRecipes(2), QByteArray(700, 'z')));
        f->ui().txtNome->setText(QStringLiteral("Nuova"));
        f->window()->cmdSalvaClick();
        // The fragment is not counted as a card. The new card is number 3, written over the stray
        // bytes, and the file ends as exactly three records.
        QCOMPARE(f->position(), QStringLiteral("3"));
        const QByteArray file = f->archive();
        QCOMPARE(file.size(), 3 * RecipeRecord::kSize);
        QCOMPARE(recordAt(file, 3).left(6), QByteArray("Nuova\0", 6));
    }

    void salvaRewritesASavedCardWithZerosAfterEachText()
    {
        // Bytes after the NULs, as another writer may have left them.
        QByteArray old = recipeNamed(QStringLiteral("Vecchia"));
        // Every NUL in the record first becomes 'q', as if the slots' tails held leftover bytes.
        for (int i = 0; i < RecipeRecord::kSize; ++i)
            if (old[i] == '\0')
                old[i] = 'q';
        // A NUL goes back at the start of each text slot except the flag's, and seven bytes into
        // the name slot so it still reads "Vecchia". Every field then reads correctly, but the
        // bytes after each text are not zero.
        for (int fld = 0; fld < RecipeRecord::FieldCount; ++fld)
            if (fld != RecipeRecord::Segnalata)
                old[RecipeRecord::kSlots[fld].offset + (fld == 0 ? 7 : 0)] = '\0';
        QVERIFY(f->writeArchive({recipeNamed(QStringLiteral("R1")), old, recipeNamed(QStringLiteral("R3"))}));
        // Position 1 followed by cmdAvanti loads record 2, the altered record.
        f->ui().lblPosizione->setText(QStringLiteral("1"));
        f->window()->cmdAvantiClick();
        QCOMPARE(f->name(), QStringLiteral("Vecchia"));
        f->ui().txtNome->setText(QStringLiteral("Nuova"));

        f->window()->cmdSalvaClick();

        QCOMPARE(f->position(), QStringLiteral("2"));
        QCOMPARE(f->seams.prompter.texts(), QStringList{kUpdated});
        const QByteArray file = f->archive();
        QCOMPARE(file.size(), 3 * RecipeRecord::kSize);
        // The rewritten record must equal a freshly built "Nuova" record. Salva therefore zeroes
        // the leftover 'q' bytes after each text, not only the text and one NUL. Record 3 stays
        // untouched.
        QCOMPARE(recordAt(file, 2), recipeNamed(QStringLiteral("Nuova")));
        QCOMPARE(recordAt(file, 3), recipeNamed(QStringLiteral("R3")));
    }

    void blankNameIsRefusedBeforeTheFileIsOpened()
    {
        // The window is shown and active, so focus changes are real and can be checked.
        f->window()->show();
        QVERIFY(QTest::qWaitForWindowActive(f->window()));
        // A name of only blanks and a tab counts as no name.
        f->ui().txtNome->setText(QStringLiteral(" \t "));
        // Focus is moved away first, so the focus check shows that the refusal puts it back on the
        // name.
        f->ui().txtPortata->setFocus();
        f->window()->cmdSalvaClick();
        QCOMPARE(f->seams.prompter.texts(), QStringList{QStringLiteral(
            "Attenzione: per salvare la scheda è necessario indicare il nome della ricetta.")});
        QCOMPARE(f->seams.prompter.records.first().kind, MessageKind::Warning);
        QCOMPARE(QApplication::focusWidget(), f->ui().txtNome);
        // The refusal comes before any file access: the archive is never created.
        QVERIFY(!QFileInfo::exists(f->archivePath()));
    }

    // Every failure shows the access error in a plain box; nothing claims success, and a
    // new card stays new.
    void salvaFailures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("position");
        // "folder" blocks opening, "sync" makes the flush fail and "full" caps the file size. The
        // position rows point at or past record 4 of three, or hold no number.
        QTest::newRow("archive is a folder") << "folder" << "";
        QTest::newRow("flush to disk fails") << "sync" << "";
        QTest::newRow("disk full") << "full" << "";
        QTest::newRow("saved card beyond the end") << "" << "5";
        QTest::newRow("saved card just past the end") << "" << "4";
        QTest::newRow("position not a number") << "" << "4b";
    }
    void salvaFailures()
    {
        QFETCH(QString, how);
        QFETCH(QString, position);
        // Every row except "folder" starts from three records, which the checks compare against.
        if (how == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(f->archivePath()));
        else
            QVERIFY(f->writeArchive(numberedRecipes(3)));
        const QByteArray before = f->archive();
        f->ui().txtNome->setText(QStringLiteral("Nuova"));
        f->ui().lblPosizione->setText(position);

        if (how == QLatin1String("sync"))
            RecordFile::setSyncFunction(SyncWatch::fail);
        std::unique_ptr<FileSizeLimit> limit;
        // The cap is 100 bytes past the current size, too little for a record of
        // RecipeRecord::kSize, so the append fails part way. The limit is held only around the
        // click.
        if (how == QLatin1String("full"))
            limit = std::make_unique<FileSizeLimit>(before.size() + 100);
        f->window()->cmdSalvaClick();
        limit.reset();

        QCOMPARE(f->seams.prompter.texts(), QStringList{kAccessError});
        // The error comes as a Plain prompt.
        QCOMPARE(f->seams.prompter.records.first().type, PromptRecord::Plain);
        // The position label keeps its value: a new card stays new, and a bad position stays as it
        // was.
        QCOMPARE(f->position(), position);
        QCOMPARE(f->name(), QStringLiteral("Nuova"));
        // After a failed flush or a capped write, part of the record may already be in the file,
        // so only the other rows require an unchanged archive.
        if (how != QLatin1String("sync") && how != QLatin1String("full"))
            QCOMPARE(f->archive(), before);
        // A failed save leaves no photo file in the folder.
        QCOMPARE(QDir(f->seams.folder()).entryList({QStringLiteral("*.jpg")}), QStringList());
    }

    // The record is on the disk, under the lock, before the notice says so.
    void salvaIsDurableAndLockedWhenItConfirms()
    {
        QVERIFY(f->writeArchive(numberedRecipes(1)));
        // Tells the seam which file to probe. The log starts empty because it is static and shared
        // by every test.
        SyncWatch::archive = f->archivePath();
        SyncWatch::log.clear();
        RecordFile::setSyncFunction(SyncWatch::sync);
        QByteArray atNotice;
        // The prompter hook runs when the notice is shown. It logs the notice and snapshots the
        // archive at that moment.
        f->seams.prompter.onPrompt = [&](const PromptRecord&) {
            SyncWatch::log << QStringLiteral("notice");
            atNotice = f->archive();
        };
        f->ui().txtNome->setText(QStringLiteral("Nuova"));
        f->window()->cmdSalvaClick();
        // The flush ran with the lock still held, and before the notice.
        QCOMPARE(SyncWatch::log, (QStringList{QStringLiteral("sync locked"), QStringLiteral("notice")}));
        // The snapshot taken at the notice already holds the new record as number 2.
        QCOMPARE(recordAt(atNotice, 2).left(6), QByteArray("Nuova\0", 6));
    }

    void duplicaOfASavedCard()
    {
        QVERIFY(f->writeArchive(numberedRecipes(3)));
        f->window()->show();
        QVERIFY(QTest::qWaitForWindowActive(f->window()));
        // Position 1 followed by cmdAvanti loads record 2, "R2".
        f->ui().lblPosizione->setText(QStringLiteral("1"));
        f->window()->cmdAvantiClick();
        Ui::TfrmRicette& ui = f->ui();
        ui.txtNote->setText(QStringLiteral("nota"));
        ui.chkSegnalata->setChecked(true);
        // The attachment labels and the photo are filled in, so the checks show that Duplica
        // clears them.
        for (QLabel* l : {ui.lblFile01, ui.lblFile02, ui.lblFile03, ui.lblDesc01, ui.lblDesc02, ui.lblDesc03})
            l->setText(QStringLiteral("allegato"));
        ui.imgFoto->setImage(plainImage({50, 50}, Qt::red));
        ui.txtNote->setFocus();
        const QByteArray before = f->archive();

        f->window()->cmdDuplicaClick();

        QCOMPARE(f->seams.prompter.texts(), QStringList{QStringLiteral(
            "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
            "Al termine premere Salva per inserire la scheda in archivio.")});
        QCOMPARE(f->seams.prompter.records.first().kind, MessageKind::Information);
        // Duplica turns the card into a new one. Position is emptied while name, note and flag are
        // kept. Attachments are blanked, the photo becomes imgBianco's image, focus goes to the
        // name, and the archive is unchanged.
        QCOMPARE(f->position(), QString());
        QCOMPARE(f->name(), QStringLiteral("R2"));
        QCOMPARE(ui.txtNote->text(), QStringLiteral("nota"));
        QVERIFY(ui.chkSegnalata->isChecked());
        for (QLabel* l : {ui.lblFile01, ui.lblFile02, ui.lblFile03, ui.lblDesc01, ui.lblDesc02, ui.lblDesc03})
            QCOMPARE(l->text(), QString());
        QCOMPARE(ui.imgFoto->image(), ui.imgBianco->image());
        QCOMPARE(QApplication::focusWidget(), ui.txtNome);
        QCOMPARE(f->archive(), before);

        // Prompter records are cleared so that only this Salva's notice is compared. The copy
        // appends as record 4.
        f->seams.prompter.clear();
        f->window()->cmdSalvaClick();
        QCOMPARE(f->position(), QStringLiteral("4"));
        QCOMPARE(f->seams.prompter.texts(), QStringList{kInserted});
    }

    void duplicaOfANewCardIsRefused()
    {
        // A name typed with an empty position: a card never saved.
        f->ui().txtNome->setText(QStringLiteral("bozza"));
        f->ui().lblFile01->setText(QStringLiteral("/a.pdf"));
        f->window()->cmdDuplicaClick();
        QCOMPARE(f->seams.prompter.texts(), QStringList{QStringLiteral(
            "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata inserita in archivio.")});
        QCOMPARE(f->seams.prompter.records.first().kind, MessageKind::Warning);
        // The refusal leaves the card, attachment included, as it was and creates no file.
        QCOMPARE(f->ui().lblFile01->text(), QStringLiteral("/a.pdf"));
        QVERIFY(!QFileInfo::exists(f->archivePath()));
    }

    void nuovoEmptiesTheWholeCard()
    {
        // A record with a memo, a note, an attachment and a description, plus a saved photo, gives
        // Nuovo something to clear in each kind of widget.
        QVERIFY(f->writeArchive({recipeNamed(QStringLiteral("R1"), true, {
            {RecipeRecord::Ingredienti, QStringLiteral("x")}, {RecipeRecord::Note, QStringLiteral("y")},
            {RecipeRecord::File02, QStringLiteral("/z")}, {RecipeRecord::Desc03, QStringLiteral("w")}})}));
        QVERIFY(Photo::save(f->photoFile(1), plainImage({40, 30}, Qt::blue)));
        f->window()->show();
        QVERIFY(QTest::qWaitForWindowActive(f->window()));
        f->window()->cmdPrimoClick();
        f->ui().txtNote->setFocus();

        f->window()->cmdNuovoClick();

        const Ui::TfrmRicette& ui = f->ui();
        // Walks every line edit of the window, so a field left filled is named in the failure
        // message.
        for (QLineEdit* e : f->window()->findChildren<QLineEdit*>())
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QVERIFY(ui.txtIngredienti->toPlainText().isEmpty());
        for (QLabel* l : {ui.lblFile01, ui.lblFile02, ui.lblFile03, ui.lblDesc01, ui.lblDesc02, ui.lblDesc03,
                          ui.lblPosizione})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        QVERIFY(!ui.chkSegnalata->isChecked());
        QCOMPARE(ui.imgFoto->image(), ui.imgBianco->image());
        QCOMPARE(QApplication::focusWidget(), ui.txtNome);
        // Nuovo empties the card without any prompt.
        QVERIFY(f->seams.prompter.records.isEmpty());
    }

    void onlyTheHandOverStartsANewCard()
    {
        // The test builds the start window and hands over from it to the recipe window, maximised.
        frmAvvio = new TfrmAvvio;
        frmAvvio->setObjectName(QStringLiteral("frmAvvio"));
        frmAvvio->show();
        SwitchedWindows::handOver(frmAvvio, f->window(), SwitchedWindows::Maximised);
        QVERIFY(f->window()->isVisible());
        f->ui().txtNome->setText(QStringLiteral("bozza"));
        f->ui().lblPosizione->setText(QStringLiteral("2"));

        // Back from the task bar: the card stays.
        f->window()->setWindowState(Qt::WindowMinimized);
        f->window()->setWindowState(Qt::WindowMaximized);
        // Minimising and restoring keeps the typed name and position.
        QCOMPARE(f->name(), QStringLiteral("bozza"));
        QCOMPARE(f->position(), QStringLiteral("2"));

        // Closed and opened again from the start window: an empty new card.
        ShowHideLog log;
        log.watch(frmAvvio);
        log.watch(f->window());
        // Esci shows the start window before hiding the recipe window, as the event order shows,
        // and leaves the start window maximised.
        f->window()->cmdEsciClick();
        QCOMPARE(log.events, (QStringList{"show frmAvvio", "hide frmRicette"}));
        QVERIFY(frmAvvio->isVisible() && (frmAvvio->windowState() & Qt::WindowMaximized));
        QCOMPARE(f->name(), QStringLiteral("bozza")); // closing saves and asks nothing

        // Only reopening from the start window resets the card: name and position empty, and no
        // prompt. There is still no archive file, since nothing was saved.
        frmAvvio->imgRicetteClick();
        QVERIFY(f->window()->isVisible());
        QCOMPARE(f->name(), QString());
        QCOMPARE(f->position(), QString());
        QVERIFY(f->seams.prompter.records.isEmpty());
        QVERIFY(!QFileInfo::exists(f->archivePath()));
    }

    void closingByTheWindowHandsBackToo()
    {
        // The start window exists but is hidden. Closing the recipe window by its own close must
        // bring it back, just as Esci does.
        frmAvvio = new TfrmAvvio;
        f->window()->show();
        f->window()->close();
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!f->window()->isVisible());
    }

    void helpShowsTheRecipeArchiveText()
    {
        // whileModal runs the click and calls the check while the dialog is open. It returns
        // whether a dialog showed at all.
        const bool shown = whileModal([&] { f->window()->cmdGuidaClick(); }, [&](QDialog* d) {
            auto* guida = qobject_cast<TfrmGuida*>(d);
            QVERIFY(guida);
            QCOMPARE(guida->parent(), f->window());
            QCOMPARE(guida->ui->lblTitolo->text(), QStringLiteral("Applicazione Archivio Ricette."));
            // The help text must have ten paragraphs separated by blank lines.
            QCOMPARE(guida->ui->txtGuida->toPlainText().split(QStringLiteral("\n\n")).size(), 10);
        });
        QVERIFY(shown);
        // Once the dialog is closed, no help dialog remains as a child of the window.
        QVERIFY(f->window()->findChildren<TfrmGuida*>().isEmpty());
    }

private:
    // Fixture holding the window under test and the seams it uses. init rebuilds it and cleanup
    // drops it.
    std::unique_ptr<RecipeFixture> f;
};

QTEST_MAIN(TestRicette)
#include "tst_ricette.moc"
