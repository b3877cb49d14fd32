// The card commands that the recipe and menu archive windows share: navigation, Salva and
// Duplica run through one table for both windows; where the two windows differ, the rows
// say so.
#include "ui_TfrmMenu.h"
#include "ui_TfrmRicette.h"

#include "support/MenuFixture.h"
#include "support/RecipeFixture.h"

#include "core/RecordFile.h"

#include <QCheckBox>
#include <QDir>
#include <QTest>

using Seams::MessageKind;

namespace {

// Expected for every archive access failure in these tests: navigation rows marked "error", each
// Salva failure, and Duplica in the menu window over a folder. The pairs are "\n\r", not "\r\n",
// and texts are compared exactly, so the order of the two characters matters.
const QString kAccessError = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
// Expected in the navigation rows marked "empty", always as an Information box.
const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
// Expected when Salva on a new card (empty position) appends it; the position then becomes the new
// record count.
const QString kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
// Expected when Duplica turns a saved card into a new one; it is an Information box and focus goes
// back to the title.
const QString kDuplicated = QStringLiteral(
    "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
    "Al termine premere Salva per inserire la scheda in archivio.");
// Expected as a Warning when Duplica runs on a card whose position is empty; the card and the
// archive stay as they were.
const QString kRefused = QStringLiteral(
    "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata inserita in archivio.");

// One archive window as the table sees it.
struct Card {
    // The archive file of this window: the recipe fixture's archive, or "Menu.pro" in the same
    // program folder for the menu window.
    QString archivePath;
    // Bytes per record; expected file sizes and record slices are all computed from it.
    int recordSize = 0;
    // Receives the commands by name through invoke, so it must have a cmd<Command>Click method
    // that the meta-object system can call.
    QWidget* window = nullptr;
    QLineEdit* title = nullptr;
    // Holds the 1-based record number of the card; an empty text means a card not yet in the
    // archive.
    QLabel* position = nullptr;
    QCheckBox* flag = nullptr;
    // The exact Warning text that Salva shows for a blank title in this window.
    QString missingTitle;
    std::function<QList<QByteArray>(int)> numbered; // records titled "<X>1" .. "<X>n"
    QString prefix;                                 // "R" or "M"
    // Reads the trimmed title of one record exactly recordSize bytes long; used to check what
    // Salva wrote and where.
    std::function<QString(const QByteArray&)> titleOf;

    QByteArray archive() const { return readFile(archivePath); }
    // Writes `records` numbered records followed by `fragment` bytes of 'z', so that a trailing
    // partial record can be tested. For example, 3 and 500 give 3 * recordSize + 500 bytes.
    // Returns whether the write succeeded; callers wrap it in QVERIFY.
    bool writeArchive(int records, int fragment) const
    {
        QByteArray bytes;
        for (const QByteArray& r : numbered(records))
            bytes += r;
        return writeFile(archivePath, bytes + QByteArray(fragment, 'z'));
    }
    // Builds the method name from the command, "Salva" giving "cmdSalvaClick", and calls it
    // directly on the window, without clicking a button.
    void invoke(const QString& command) const
    {
        QVERIFY(QMetaObject::invokeMethod(window, qPrintable(QStringLiteral("cmd%1Click").arg(command))));
    }
};

} // namespace

// Each test function runs every row against the recipe window and the menu window. Card hides the
// differences between the two windows, so one body checks both.
class TestArchiveCard : public QObject {
    Q_OBJECT

private slots:
    // Each row gets a fresh recipe fixture and a fresh window in frmMenu. The menu archive is
    // looked up in the fixture's program folder, so the fixture is made first.
    void init()
    {
        m_recipes = std::make_unique<RecipeFixture>();
        frmMenu = new TfrmMenu;
    }
    // Clearing the sync function keeps the failing flush of the "sync" row from reaching later
    // rows. The windows are then released in the reverse order of init.
    void cleanup()
    {
        RecordFile::setSyncFunction(nullptr);
        delete frmMenu;
        frmMenu = nullptr;
        m_recipes.reset();
    }

    // records: -1 no file; fragment: bytes after the records. The card starts with the
    // title "bozza" and the position given; message "" (none), "empty" or "error".
    void navigation_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("fragment");
        QTest::addColumn<QString>("command");
        // The label text set before the command: a number, an empty text for a new card, or "x"
        // for a position that is not a number.
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("newPosition");
        QTest::addColumn<int>("shown"); // the record shown, 0 for the card as it was
        QTest::addColumn<QString>("message");
        // Every row is built once per window, with the window's name in front of the row name.
        for (const char* a : {"ricette", "menu"}) {
            for (const char* command : {"Primo", "Ultimo", "Indietro", "Avanti"})
                QTest::addRow("%s: no file, %s", a, command) << a << -1 << 0 << command << "" << "" << 0 << "empty";
            // Over an empty archive, Primo, Ultimo and Indietro report it empty and leave the
            // position and title alone, while Avanti clears the position to a new card. Indietro
            // at 1 says nothing at all.
            QTest::addRow("%s: empty, Primo keeps the position", a) << a << 0 << 0 << "Primo" << "2" << "2" << 0 << "empty";
            QTest::addRow("%s: empty, Ultimo keeps the position", a) << a << 0 << 0 << "Ultimo" << "2" << "2" << 0 << "empty";
            QTest::addRow("%s: empty, Indietro keeps the position", a) << a << 0 << 0 << "Indietro" << "3" << "3" << 0 << "empty";
            QTest::addRow("%s: empty, Avanti makes a new card", a) << a << 0 << 0 << "Avanti" << "2" << "" << 0 << "empty";
            QTest::addRow("%s: empty, Indietro at 1 says nothing", a) << a << 0 << 0 << "Indietro" << "1" << "1" << 0 << "";
            // A new card has an empty position; Avanti and Indietro both load record 1 from it,
            // and Ultimo loads the last record.
            QTest::addRow("%s: new card, Avanti loads 1", a) << a << 3 << 0 << "Avanti" << "" << "1" << 1 << "";
            QTest::addRow("%s: new card, Indietro loads 1", a) << a << 3 << 0 << "Indietro" << "" << "1" << 1 << "";
            QTest::addRow("%s: new card, Ultimo", a) << a << 3 << 0 << "Ultimo" << "" << "3" << 3 << "";
            QTest::addRow("%s: Primo", a) << a << 3 << 0 << "Primo" << "2" << "1" << 1 << "";
            QTest::addRow("%s: Ultimo", a) << a << 3 << 0 << "Ultimo" << "1" << "3" << 3 << "";
            QTest::addRow("%s: Avanti", a) << a << 3 << 0 << "Avanti" << "1" << "2" << 2 << "";
            QTest::addRow("%s: Indietro", a) << a << 3 << 0 << "Indietro" << "3" << "2" << 2 << "";
            // At either end the card is left as it was (shown 0 keeps "bozza") and no message
            // appears.
            QTest::addRow("%s: Avanti on the last", a) << a << 3 << 0 << "Avanti" << "3" << "3" << 0 << "";
            QTest::addRow("%s: Indietro on the first", a) << a << 3 << 0 << "Indietro" << "1" << "1" << 0 << "";
            // With 700 stray bytes after 3 records, Ultimo still goes to 3: only whole records
            // count.
            QTest::addRow("%s: fragment is no record", a) << a << 3 << 700 << "Ultimo" << "" << "3" << 3 << "";
            QTest::addRow("%s: fragment is no record, Avanti on 3", a) << a << 3 << 500 << "Avanti" << "3" << "3" << 0 << "";
            // A position past the end (5 or 6 over 3 records) is kept in both rows. Avanti from 5
            // says nothing, while Indietro from 6 reports the access error.
            QTest::addRow("%s: file shortened, Avanti beyond", a) << a << 3 << 0 << "Avanti" << "5" << "5" << 0 << "";
            QTest::addRow("%s: file shortened, Indietro fails", a) << a << 3 << 0 << "Indietro" << "6" << "6" << 0 << "error";
            // A position that is not a number stays in the label and gives the access error.
            QTest::addRow("%s: position not a number", a) << a << 3 << 0 << "Avanti" << "x" << "x" << 0 << "error";
        }
    }
    void navigation()
    {
        QFETCH(QString, archive);
        QFETCH(int, records);
        QFETCH(int, fragment);
        QFETCH(QString, command);
        QFETCH(QString, position);
        QFETCH(QString, newPosition);
        QFETCH(int, shown);
        QFETCH(QString, message);
        // The Card picks the controls, file and record layout of the window named in the row.
        const Card c = card(archive);
        // For records -1 nothing is written, so the archive does not exist when the command runs.
        if (records >= 0)
            QVERIFY(c.writeArchive(records, fragment));
        // "bozza" marks the card as it was before the command. A loaded record replaces it with
        // prefix plus number, shown 2 giving "R2" or "M2".
        c.title->setText(QStringLiteral("bozza"));
        c.position->setText(position);

        c.invoke(command);

        QCOMPARE(c.position->text(), newPosition);
        QCOMPARE(c.title->text(), shown ? c.prefix + QString::number(shown) : QStringLiteral("bozza"));
        QStringList expected;
        if (message == QLatin1String("empty"))
            expected << kEmptyArchive;
        else if (message == QLatin1String("error"))
            expected << kAccessError;
        // The whole list of prompt texts is compared, so a row expecting no message fails on any
        // prompt.
        QCOMPARE(prompter().texts(), expected);
        // Only the first prompt's type and kind are checked; the text comparison above already
        // allows just one prompt.
        if (!expected.isEmpty()) {
            QCOMPARE(prompter().records.first().type, PromptRecord::Message);
            QCOMPARE(prompter().records.first().kind,
                     message == QLatin1String("empty") ? MessageKind::Information : MessageKind::Error);
        }
        // The first action creates a missing archive empty; none writes to it.
        QCOMPARE(c.archive().size(), qMax(0, records) * c.recordSize + fragment);
    }

    // The card starts as a saved or new card titled "Nuova" over an archive of 3 records.
    // outcome: "insert", "update", "title" (missing title warning) or "failure".
    void salva_data()
    {
        QTest::addColumn<QString>("archive");
        // Each Salva row starts from 3 numbered records, except the "folder" rows, where a folder
        // stands at the archive path.
        QTest::addColumn<QString>("setup"); // "", "folder" (the archive is a folder), "sync" (flush fails)
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("failureType"); // PromptRecord type of a failure
        QTest::addColumn<MessageKind>("failureKind");
        // The failureType column is an int, so the two PromptRecord types are stored as ints to
        // fit it.
        const auto plain = int(PromptRecord::Plain), boxed = int(PromptRecord::Message);
        for (const char* a : {"ricette", "menu"}) {
            // An empty position appends the card, giving position 4. Position 2 rewrites record 2
            // in place. A title of blanks and tabs counts as missing.
            QTest::addRow("%s: new card appends", a) << a << "" << "Nuova" << "" << "insert" << 0 << MessageKind::Error;
            QTest::addRow("%s: saved card rewrites", a) << a << "" << "Nuova" << "2" << "update" << 0 << MessageKind::Error;
            QTest::addRow("%s: blank title", a) << a << "" << " \t " << "2" << "title" << 0 << MessageKind::Error;
        }
        // The recipe window shows its failures in a plain box, the menu window in an error box.
        QTest::newRow("ricette: beyond the end") << "ricette" << "" << "Nuova" << "4" << "failure" << plain << MessageKind::Error;
        QTest::newRow("menu: beyond the end") << "menu" << "" << "Nuova" << "4" << "failure" << boxed << MessageKind::Error;
        QTest::newRow("ricette: archive is a folder") << "ricette" << "folder" << "Nuova" << "" << "failure" << plain << MessageKind::Error;
        QTest::newRow("menu: archive is a folder") << "menu" << "folder" << "Nuova" << "" << "failure" << boxed << MessageKind::Error;
        // Only the menu window has this row: every flush returns -1 with errno EIO.
        QTest::newRow("menu: flush fails") << "menu" << "sync" << "Nuova" << "" << "failure" << boxed << MessageKind::Error;
    }
    // Every row expects exactly one prompt. The branch on outcome then checks the file, the
    // position and the focus for that case.
    void salva()
    {
        QFETCH(QString, archive);
        QFETCH(QString, setup);
        QFETCH(QString, title);
        QFETCH(QString, position);
        QFETCH(QString, outcome);
        QFETCH(int, failureType);
        QFETCH(MessageKind, failureKind);
        const Card c = card(archive);
        // A folder at the archive path makes opening the archive as a file fail.
        if (setup == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(c.archivePath));
        else
            QVERIFY(c.writeArchive(3, 0));
        // The installed function fails every sync call; cleanup removes it again.
        if (setup == QLatin1String("sync"))
            RecordFile::setSyncFunction([](int) { errno = EIO; return -1; });
        // A snapshot used to prove that the warning and failure cases write nothing.
        const QByteArray before = c.archive();
        // The window is shown and exposed so that the focus check on the title has meaning.
        c.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.window));
        c.title->setText(title);
        c.position->setText(position);

        c.invoke(QStringLiteral("Salva"));

        const QList<PromptRecord>& shown = prompter().records;
        QCOMPARE(shown.size(), 1);
        if (outcome == QLatin1String("insert") || outcome == QLatin1String("update")) {
            const bool insert = outcome == QLatin1String("insert");
            QCOMPARE(shown.first().text, insert ? kInserted : kUpdated);
            QCOMPARE(shown.first().kind, MessageKind::Information);
            // An insert moves the position from empty to 4; an update keeps 2.
            QCOMPARE(c.position->text(), insert ? QStringLiteral("4") : QStringLiteral("2"));
            const QByteArray file = c.archive();
            // The file must grow by exactly one record on insert and keep its size on update.
            QCOMPARE(file.size(), (insert ? 4 : 3) * c.recordSize);
            // The record at the card's position holds "Nuova". For an update at 2, that record is
            // the slice that starts at recordSize.
            QCOMPARE(c.titleOf(file.mid((c.position->text().toInt() - 1) * c.recordSize, c.recordSize)),
                     QStringLiteral("Nuova"));
            // Record 1 keeps its title, so the write did not land at the start of the file.
            QCOMPARE(c.titleOf(file.left(c.recordSize)), c.prefix + QStringLiteral("1"));
        } else if (outcome == QLatin1String("title")) {
            QCOMPARE(shown.first().text, c.missingTitle);
            QCOMPARE(shown.first().kind, MessageKind::Warning);
            // After the missing-title warning, focus goes back to the title field.
            QCOMPARE(QApplication::focusWidget(), c.title);
            QCOMPARE(c.archive(), before);
        } else {
            QCOMPARE(shown.first().text, kAccessError);
            QCOMPARE(int(shown.first().type), failureType);
            if (failureType == int(PromptRecord::Message))
                QCOMPARE(shown.first().kind, failureKind);
            // On failure the position is not advanced, so a new card keeps an empty position and a
            // saved card keeps its number.
            QCOMPARE(c.position->text(), position); // a new card stays new
            // The flush-failure row skips this comparison, so bytes written before the failed
            // flush are not checked.
            if (setup != QLatin1String("sync"))
                QCOMPARE(c.archive(), before);
        }
    }

    // Duplica of a saved card at 2 (or of a new card), flag ticked, over an archive that
    // exists, is missing, or cannot be opened.
    void duplica_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("file"); // "3 records", "missing", "folder"
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("message"); // "notice", "refused" or "error"
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<bool>("flagAfter");
        QTest::addColumn<bool>("fileAfter"); // the archive exists afterwards (as a file)
        // Both windows refuse a new card with no archive at all. The flag stays ticked and no file
        // is created.
        for (const char* a : {"ricette", "menu"})
            QTest::addRow("%s: new card is refused", a) << a << "missing" << "" << "refused" << MessageKind::Warning
                                                        << true << false;
        // The recipe window keeps the flag and leaves the file alone.
        QTest::newRow("ricette: saved card") << "ricette" << "3 records" << "2" << "notice" << MessageKind::Information << true << true;
        // The recipe window gives the notice even when the archive is missing or is a folder, and
        // leaves the path as it found it.
        QTest::newRow("ricette: missing file stays missing") << "ricette" << "missing" << "2" << "notice" << MessageKind::Information << true << false;
        QTest::newRow("ricette: unreachable file is not tried") << "ricette" << "folder" << "2" << "notice" << MessageKind::Information << true << false;
        // The menu window unticks the flag and opens the file, creating it when missing.
        QTest::newRow("menu: saved card") << "menu" << "3 records" << "2" << "notice" << MessageKind::Information << false << true;
        QTest::newRow("menu: missing file is created") << "menu" << "missing" << "2" << "notice" << MessageKind::Information << false << true;
        // The menu window reports the folder with the access-error text as a Warning, not as the
        // Error box that Salva uses.
        QTest::newRow("menu: unreachable file warns") << "menu" << "folder" << "2" << "error" << MessageKind::Warning << false << false;
    }
    // One prompt is expected. The title survives, the position is always cleared, and the flag and
    // file checks tell the two windows apart.
    void duplica()
    {
        QFETCH(QString, archive);
        QFETCH(QString, file);
        QFETCH(QString, position);
        QFETCH(QString, message);
        QFETCH(MessageKind, kind);
        QFETCH(bool, flagAfter);
        QFETCH(bool, fileAfter);
        const Card c = card(archive);
        if (file == QLatin1String("3 records"))
            QVERIFY(c.writeArchive(3, 0));
        else if (file == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(c.archivePath));
        // For the missing and folder rows the snapshot is only compared when a file of records
        // existed.
        const QByteArray before = c.archive();
        c.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.window));
        c.title->setText(QStringLiteral("Copia"));
        c.position->setText(position);
        // The flag is ticked first, so flagAfter shows whether Duplica unticks it.
        c.flag->setChecked(true);

        c.invoke(QStringLiteral("Duplica"));

        QCOMPARE(prompter().records.size(), 1);
        const PromptRecord& shown = prompter().records.first();
        QCOMPARE(shown.text, message == QLatin1String("notice") ? kDuplicated
                             : message == QLatin1String("refused") ? kRefused : kAccessError);
        QCOMPARE(shown.kind, kind);
        QCOMPARE(c.title->text(), QStringLiteral("Copia"));
        QCOMPARE(c.position->text(), QString()); // a new card either way
        QCOMPARE(c.flag->isChecked(), flagAfter);
        // isFile is false both for a missing archive and for a folder, so fileAfter covers both.
        QCOMPARE(QFileInfo(c.archivePath).isFile(), fileAfter);
        if (file == QLatin1String("3 records"))
            QCOMPARE(c.archive(), before); // nothing written
        // Focus on the title is only required after the notice.
        if (message == QLatin1String("notice"))
            QCOMPARE(QApplication::focusWidget(), c.title);
    }

    // The copy reaches the archive as a new record with the next Salva.
    void duplicaThenSalvaAppends_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<bool>("flagged"); // the copy's flag as stored
        QTest::newRow("ricette keeps the flag") << "ricette" << true;
        QTest::newRow("menu unticks the flag") << "menu" << false;
    }
    // Starting at 1, Avanti loads R2 at position 2. Duplica then makes it a new card, and Salva
    // appends it as record 4.
    void duplicaThenSalvaAppends()
    {
        QFETCH(QString, archive);
        QFETCH(bool, flagged);
        const Card c = card(archive);
        QVERIFY(c.writeArchive(3, 0));
        c.position->setText(QStringLiteral("1"));
        c.invoke(QStringLiteral("Avanti"));
        c.flag->setChecked(true);
        c.invoke(QStringLiteral("Duplica"));
        c.invoke(QStringLiteral("Salva"));
        QCOMPARE(c.position->text(), QStringLiteral("4"));
        const QByteArray file = c.archive();
        QCOMPARE(file.size(), 4 * c.recordSize);
        // The appended record begins at 3 * recordSize and carries the title of the duplicated
        // card, R2 or M2.
        QCOMPARE(c.titleOf(file.mid(3 * c.recordSize)), c.prefix + QStringLiteral("2"));
        // The checkbox after Salva shows whether Duplica cleared the flag.
        QCOMPARE(c.flag->isChecked(), flagged);
    }

private:
    // The tests read prompts from both windows here, through the recipe fixture's prompter.
    FakePrompter& prompter() { return m_recipes->seams.prompter; }

    // Any name other than "ricette" gives the menu window's card.
    Card card(const QString& archive)
    {
        Card c;
        if (archive == QLatin1String("ricette")) {
            Ui::TfrmRicette& ui = m_recipes->ui();
            c.archivePath = m_recipes->archivePath();
            c.recordSize = RecipeRecord::kSize;
            c.window = m_recipes->window();
            c.title = ui.txtNome;
            c.position = ui.lblPosizione;
            c.flag = ui.chkSegnalata;
            c.missingTitle = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome della ricetta.");
            // numberedRecipes titles its records "R1" .. "Rn", matching the "R" prefix set below.
            c.numbered = numberedRecipes;
            c.prefix = QStringLiteral("R");
            c.titleOf = [](const QByteArray& r) { return RecipeRecord::trimmedText(r.constData(), RecipeRecord::Nome); };
        } else {
            Ui::TfrmMenu& ui = *frmMenu->ui;
            // The menu archive sits in the same program folder as the recipe archive, under
            // "Menu.pro".
            c.archivePath = m_recipes->seams.path(QStringLiteral("Menu.pro"));
            c.recordSize = MenuRecord::kSize;
            c.window = frmMenu;
            c.title = ui.txtTitolo;
            c.position = ui.lblPosizione;
            c.flag = ui.chkSegnalato;
            c.missingTitle = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il titolo del menu.");
            c.numbered = numberedMenus;
            c.prefix = QStringLiteral("M");
            c.titleOf = [](const QByteArray& r) { return MenuRecord::trimmedText(r.constData(), MenuRecord::Titolo); };
        }
        return c;
    }

    // Created in init and released in cleanup, so each row starts in a fresh program folder.
    std::unique_ptr<RecipeFixture> m_recipes;
};

// Builds the test executable's main function, which creates the application object and runs
// TestArchiveCard.
QTEST_MAIN(TestArchiveCard)
#include "tst_archivecard.moc"
