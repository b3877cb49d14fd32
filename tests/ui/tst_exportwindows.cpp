// The recipe and menu export windows: opened by their archive windows, the grid of the
// archive, the export with its questions, typed cells, failures that keep the earlier file
// whole, an archive that cannot be read, help and the status line.
#include "core/ListSearch.h"
#include "core/RecordFile.h"
#include "core/Spreadsheet.h"
#include "core/SpreadsheetModel.h"
#include "menus/ExpMenu.h"
#include "recipes/ExpRicette.h"
#include "ui/Guida.h"
#include "ui_TfrmExpMenu.h"
#include "ui_TfrmExpRicette.h"
#include "ui_TfrmGuida.h"
#include "ui_TfrmMenu.h"
#include "ui_TfrmRicette.h"
#include "support/FileTrouble.h"
#include "support/ListFixtures.h"
#include "support/MenuFixture.h"
#include "support/RecipeFixture.h"
#include "support/SheetFile.h"
#include "support/WindowLog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// The first confirmation of every export. Its line breaks are "\r\n", unlike the "\n\r" pairs of
// the failure text.
const QString kQuestion = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
// The second confirmation, asked only after a successful write; a yes opens the file.
const QString kDone =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
// Shown as a Plain prompt whenever an export fails.
const QString kFailure = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già "
    "aperto.");

// One export window of either kind, with the controls both forms share.
struct Window {
    // Owns the export window even when it was made with an opener. Each test therefore declares
    // its opener before the Window, so the child is deleted first.
    std::unique_ptr<ExportWindow> window;
    ExportWindow::Controls c;
    // The sheet of the window's kind; tests take the archive file name, the export file name, the
    // record size and the columns from it.
    const Spreadsheet::Sheet* sheet;

    // Made as its opener makes it when `opener` is given, as at start-up otherwise.
    explicit Window(const QString& kind, QWidget* opener = nullptr)
    {
        // Any kind other than "menus" builds the recipe window.
        if (kind == QLatin1String("menus")) {
            auto* w = new TfrmExpMenu(opener);
            // The controls are read from the form before ownership passes to the unique_ptr.
            c = ExportWindow::Controls::of(*w->ui);
            window.reset(w);
            sheet = &Spreadsheet::menuSheet();
        } else {
            auto* w = new TfrmExpRicette(opener);
            c = ExportWindow::Controls::of(*w->ui);
            window.reset(w);
            sheet = &Spreadsheet::recipeSheet();
        }
    }
    // Dereferences the window's model without a check.
    SpreadsheetModel& model() const { return *window->model(); }
};

// A menu record has only its title set; a recipe record has only its name.
QByteArray recordOf(const QString& kind, const QString& title)
{
    return kind == QLatin1String("menus") ? menuRecord({{MenuRecord::Titolo, title}}) : recipeNamed(title);
}

// Concatenates whole records titled "Scheda 1" .. "Scheda n". For example, 3 gives three records,
// read back in column 1 of rows 0 to 2.
QByteArray archiveOf(const QString& kind, int records)
{
    QByteArray out;
    for (int i = 1; i <= records; ++i)
        out += recordOf(kind, QStringLiteral("Scheda %1").arg(i));
    return out;
}

// Every data table starts with the "kind" column, so each row's first value is "recipes" or
// "menus".
void addKinds()
{
    QTest::addColumn<QString>("kind");
}

} // namespace

// Each test builds an export window directly (or through its opener) over a fixture folder, then
// drives its commands and checks prompts, files and the grid.
class TstExportWindows : public QObject {
    Q_OBJECT
private slots:
    // The archive windows' export command opens the export window of their archive.
    void opensFromArchiveWindow_data()
    {
        addKinds();
        QTest::newRow("recipes") << "recipes";
        QTest::newRow("menus") << "menus";
    }
    // Only the fixture of the row's kind is made, and its start-up window opens the export window
    // as a modal dialog.
    void opensFromArchiveWindow()
    {
        QFETCH(QString, kind);
        const bool menus = kind == QLatin1String("menus");
        std::unique_ptr<RecipeFixture> recipes;
        std::unique_ptr<MenuFixture> menuFx;
        QWidget* opener = nullptr;
        QString archive;
        if (menus) {
            menuFx = std::make_unique<MenuFixture>();
            opener = menuFx->window();
            archive = menuFx->archivePath();
        } else {
            recipes = std::make_unique<RecipeFixture>();
            opener = recipes->window();
            archive = recipes->archivePath();
        }
        QString caption, className;
        QSize client;
        int rows = -1;
        // The dialog's values are gathered inside the inspector and compared only after whileModal
        // returns, once the dialog has been closed.
        const bool seen = whileModal(
            [&] {
                if (menus)
                    frmMenu->cmdEsportaClick();
                else
                    frmRicette->cmdEsportaClick();
            },
            [&](QDialog* d) {
                className = QString::fromLatin1(d->metaObject()->className());
                caption = d->windowTitle();
                client = d->size();
                if (auto* e = qobject_cast<ExportWindow*>(d)) {
                    rows = e->model()->rowCount();
                    QCOMPARE(e->parentWidget(), opener);
                }
            });
        QVERIFY(seen);
        QCOMPARE(className, menus ? QStringLiteral("TfrmExpMenu") : QStringLiteral("TfrmExpRicette"));
        QCOMPARE(caption, menus ? QStringLiteral(" Esporta archivio menu in Microsoft Excel")
                                : QStringLiteral(" Esporta archivio ricette in Microsoft Excel"));
        // The dialog must come up at 862 by 560.
        QCOMPARE(client, QSize(862, 560));
        // Even over an empty archive the grid has 10 rows.
        QCOMPARE(rows, 10);
        QVERIFY(QFileInfo::exists(archive)); // created empty by the opening
        QCOMPARE(QFileInfo(archive).size(), 0);
        QVERIFY(opener->findChildren<ExportWindow*>().isEmpty()); // deleted once closed
    }

    // The questions, the file and the opener, answer by answer.
    void exportAnswers_data()
    {
        addKinds();
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("opened");
        for (const char* kind : {"recipes", "menus"}) {
            QTest::addRow("%s, yes and yes", kind) << kind << QList<bool>{true, true} << QStringList{kQuestion, kDone}
                                                   << true << true;
            QTest::addRow("%s, no", kind) << kind << QList<bool>{false} << QStringList{kQuestion} << false << false;
            QTest::addRow("%s, yes and no", kind) << kind << QList<bool>{true, false} << QStringList{kQuestion, kDone}
                                                  << true << false;
        }
    }
    // The answers are handed out in order, so a first "no" means the second question is never
    // asked.
    void exportAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, prompts);
        QFETCH(bool, written);
        QFETCH(bool, opened);

        SeamsFixture fx;
        Window w(kind);
        const QByteArray archive = archiveOf(kind, 3);
        QVERIFY(writeFile(fx.path(w.sheet->archiveFileName), archive));
        const QString xls = fx.path(w.sheet->exportFileName);
        // A known earlier content shows whether the export replaced the file.
        QVERIFY(writeFile(xls, "earlier export"));
        w.window->show();
        QCOMPARE(w.model().rowCount(), 3);

        fx.prompter.confirmAnswers = answers;
        w.window->cmdEsportaClick();
        QCOMPARE(fx.prompter.texts(), prompts);
        for (const PromptRecord& p : std::as_const(fx.prompter.records))
            QCOMPARE(p.type, PromptRecord::Confirm);
        // A written file must match, byte for byte, what Spreadsheet::save produces for the same
        // grid.
        QCOMPARE(readFile(xls), written ? SheetFile::document(w.model().grid()) : QByteArray("earlier export"));
        // The file is handed to the opener only after the second yes, as a local-file URL.
        QCOMPARE(fx.opener.urls, opened ? QList<QUrl>{QUrl::fromLocalFile(xls)} : QList<QUrl>{});
        QVERIFY(w.window->isVisible()); // the window stays open
        // Exporting never changes the archive.
        QCOMPARE(readFile(fx.path(w.sheet->archiveFileName)), archive);

        // Each archive has its own file: the other one is never touched.
        const QString other = fx.path(kind == QLatin1String("menus") ? QStringLiteral("Ricettario.xls")
                                                                     : QStringLiteral("Menu.xls"));
        QVERIFY(!QFileInfo::exists(other));
    }

    // A cell still being edited when the export picture is clicked goes into the file; the
    // archive stays as it was.
    void cellBeingEditedIsExported_data()
    {
        addKinds();
        QTest::addColumn<int>("column");
        QTest::newRow("recipes") << "recipes" << 1;
        QTest::newRow("menus") << "menus" << 6;
    }
    // The editor's text is not yet committed when the export starts, so the export must take it
    // from the open editor.
    void cellBeingEditedIsExported()
    {
        QFETCH(QString, kind);
        QFETCH(int, column);
        SeamsFixture fx;
        Window w(kind);
        const QByteArray archive = archiveOf(kind, 2);
        QVERIFY(writeFile(fx.path(w.sheet->archiveFileName), archive));
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));

        SheetView* grid = w.c.grdRecords;
        const QModelIndex at = w.model().index(1, column);
        grid->setCurrentIndex(at);
        // Opens an editor on row 1; indexWidget returns it, and the QVERIFY needs it to be a
        // QLineEdit.
        grid->edit(at);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
        QVERIFY(editor);
        editor->setText(QStringLiteral("Scritto & non salvato"));

        fx.prompter.confirmAnswers = {true, false};
        // A real mouse click on the export control, not a direct call, so the path through the
        // click and the focus change is tested.
        QTest::mouseClick(w.c.cmdEsporta, Qt::LeftButton);
        QCOMPARE(fx.prompter.texts(), (QStringList{kQuestion, kDone}));
        // The typed "&" appears in the file as "&amp;".
        QVERIFY(readFile(fx.path(w.sheet->exportFileName)).contains("Scritto &amp; non salvato"));
        // The edit reaches the model and the editor closes, but the archive below stays as
        // written.
        QCOMPARE(w.model().data(at).toString(), QStringLiteral("Scritto & non salvato"));
        QVERIFY(!grid->indexWidget(at)); // the editor is closed
        QCOMPARE(readFile(fx.path(w.sheet->archiveFileName)), archive);
    }

    // A failed export says so and leaves the earlier file as it was.
    void failedExport_data()
    {
        addKinds();
        QTest::addColumn<bool>("refuseNewFiles");
        QTest::addColumn<bool>("failWrite");
        QTest::addColumn<bool>("earlier");
        for (const char* kind : {"recipes", "menus"}) {
            QTest::addRow("%s, folder that cannot be written", kind) << kind << true << false << false;
            QTest::addRow("%s, folder that cannot be written, earlier file", kind) << kind << true << false << true;
            QTest::addRow("%s, folder that cannot be written, earlier file, disk full", kind)
                << kind << true << true << true;
            QTest::addRow("%s, disk full", kind) << kind << false << true << true;
        }
    }
    // Both troubles last only through the first export, and the retry at the end runs without
    // them.
    void failedExport()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refuseNewFiles);
        QFETCH(bool, failWrite);
        QFETCH(bool, earlier);
        SeamsFixture fx;
        Window w(kind);
        QVERIFY(writeFile(fx.path(w.sheet->archiveFileName), archiveOf(kind, 2)));
        const QString xls = fx.path(w.sheet->exportFileName);
        if (earlier)
            QVERIFY(writeFile(xls, "earlier export"));
        w.window->show();

        {
            // The block releases both helpers before the prompts are checked and before the second
            // export.
            std::unique_ptr<NewFilesRefused> refused(refuseNewFiles ? new NewFilesRefused : nullptr);
            std::unique_ptr<WriteFailsHalfWay> full(failWrite ? new WriteFailsHalfWay : nullptr);
            w.window->cmdEsportaClick();
        }
        QCOMPARE(fx.prompter.texts(), (QStringList{kQuestion, kFailure}));
        QCOMPARE(fx.prompter.records.last().type, PromptRecord::Plain);
        QVERIFY(fx.opener.urls.isEmpty());
        // A failed export creates no file where none existed and removes none that did.
        QCOMPARE(QFileInfo::exists(xls), earlier);
        if (earlier)
            QCOMPARE(readFile(xls), QByteArray("earlier export"));
        // The count is 2 for the archive plus the earlier export, or 1 for the archive alone; any
        // temporary file left behind would raise it.
        QCOMPARE(QDir(fx.folder()).entryList(QDir::Files | QDir::Hidden).size(), earlier ? 2 : 1); // nothing left beside
        QVERIFY(w.window->isVisible());

        // Once the folder is sound again, the same window exports.
        fx.prompter.clear();
        // The prompts are cleared so that the retry's texts are not mixed with those of the
        // failure.
        w.window->cmdEsportaClick();
        QCOMPARE(readFile(xls), SheetFile::document(w.model().grid()));
    }

    // An export file its owner made read-only is never replaced: the export says it
    // failed and the file stays as it was.
    void protectedExportFileIsKept_data()
    {
        addKinds();
        QTest::newRow("recipes") << "recipes";
        QTest::newRow("menus") << "menus";
    }
    // Mode 0444 does not bind the superuser. So the folder, the archive and the export file are
    // handed to an ordinary user, and the export runs as that user.
    void protectedExportFileIsKept()
    {
        QFETCH(QString, kind);
        SeamsFixture fx;
        Window w(kind);
        QVERIFY(writeFile(fx.path(w.sheet->archiveFileName), archiveOf(kind, 2)));
        const QString xls = fx.path(w.sheet->exportFileName);
        QVERIFY(writeFile(xls, "earlier export"));
        QCOMPARE(::chmod(QFile::encodeName(xls).constData(), 0444), 0);
        for (const QString& path : {fx.folder(), fx.path(w.sheet->archiveFileName), xls})
            QVERIFY(giveToOrdinaryUser(path));
        w.window->show();
        QCOMPARE(w.model().rowCount(), 2);

        // The body runs under another user and reports through its return value: 0 when the
        // prompts were the question and then the failure.
        const int outcome = asOrdinaryUser([&] {
            fx.prompter.confirmAnswers = {true, false};
            w.window->cmdEsportaClick();
            return fx.prompter.texts() == QStringList{kQuestion, kFailure} ? 0 : 1;
        });
        QCOMPARE(outcome, 0);
        QCOMPARE(readFile(xls), QByteArray("earlier export"));
        // Again 2 means the archive and the untouched export file, with nothing left beside them.
        QCOMPARE(QDir(fx.folder()).entryList(QDir::Files | QDir::Hidden).size(), 2); // nothing left beside
    }

    // An export file that is a named pipe is refused with the usual failure and stays a
    // pipe; one that is a link is written through it: the file the link names takes the
    // export, and the link stays.
    void exportFileNotAPlainFile_data()
    {
        addKinds();
        QTest::addColumn<bool>("pipe");
        for (const char* kind : {"recipes", "menus"}) {
            QTest::addRow("%s, named pipe", kind) << kind << true;
            QTest::addRow("%s, link to a file in another folder", kind) << kind << false;
        }
    }
    // The export path holds either a named pipe or a symbolic link to a file in another temporary
    // folder.
    void exportFileNotAPlainFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, pipe);
        SeamsFixture fx;
        Window w(kind);
        QVERIFY(writeFile(fx.path(w.sheet->archiveFileName), archiveOf(kind, 2)));
        const QString xls = fx.path(w.sheet->exportFileName);
        QTemporaryDir elsewhere;
        const QString named = elsewhere.filePath(QStringLiteral("condiviso.xls"));
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(xls).constData(), 0600), 0);
        } else {
            QVERIFY(writeFile(named, "earlier export"));
            // Makes the export path a link that names the file in the other folder.
            QVERIFY(QFile::link(named, xls));
        }
        w.window->show();

        fx.prompter.confirmAnswers = {true, false};
        w.window->cmdEsportaClick();
        QCOMPARE(fx.prompter.texts(), (QStringList{kQuestion, pipe ? kFailure : kDone}));
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(xls).constData(), &st), 0);
        // lstat does not follow links, so this checks that the export path itself is still a pipe
        // or a link.
        QCOMPARE(st.st_mode & S_IFMT, mode_t(pipe ? S_IFIFO : S_IFLNK));
        if (!pipe) {
            QCOMPARE(readFile(named), SheetFile::document(w.model().grid()));
            // Only the named file is in the other folder, so nothing was left beside the link's
            // target.
            QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"condiviso.xls"});
        }
        // QDir::System is needed for the named pipe to be listed; the 2 entries are the archive
        // and the export path.
        QCOMPARE(QDir(fx.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2); // nothing left beside
    }

    // An archive that cannot be opened or read is reported; the rows read stay. The same
    // for a window made by its opener.
    void unreadableArchive_data()
    {
        addKinds();
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<int>("goodReads");
        QTest::addColumn<bool>("byOpener");
        for (const bool byOpener : {false, true}) {
            for (const char* kind : {"recipes", "menus"}) {
                const char* how = byOpener ? ", made by its opener" : "";
                QTest::addRow("%s, cannot be opened%s", kind, how) << kind << true << 0 << byOpener;
                QTest::addRow("%s, read fails half way%s", kind, how) << kind << false << 1 << byOpener;
            }
        }
    }
    // The failure is armed during construction and show for opener-made windows, and only during
    // show otherwise. The checks then ask for one Plain box over a visible window with the rows
    // read so far.
    void unreadableArchive()
    {
        QFETCH(QString, kind);
        QFETCH(bool, folderInTheWay);
        QFETCH(int, goodReads);
        QFETCH(bool, byOpener);
        SeamsFixture fx;
        const Spreadsheet::Sheet& sheet =
            kind == QLatin1String("menus") ? Spreadsheet::menuSheet() : Spreadsheet::recipeSheet();
        const QString archive = fx.path(sheet.archiveFileName);
        const int records = 60; // more than one block of reads
        // A folder at the archive path makes opening it fail.
        if (folderInTheWay)
            QVERIFY(QDir().mkpath(archive));
        else
            QVERIFY(writeFile(archive, archiveOf(kind, records)));
        QWidget opener;
        // For opener-made rows the trouble starts before the window is built and ends right after
        // show.
        std::optional<ReadsFailAfter> early;
        if (byOpener)
            early.emplace(goodReads);
        Window w(kind, byOpener ? &opener : nullptr);
        QVERIFY(fx.prompter.records.isEmpty()); // nothing said while the window is built

        // The box stands over the export window, already on the screen with the rows read.
        bool windowShownUnderBox = false;
        int rowsUnderBox = -1;
        // Runs when a prompt appears, recording whether the window was already visible and how
        // many rows were filled at that moment.
        fx.prompter.onPrompt = [&](const PromptRecord&) {
            windowShownUnderBox = w.window->windowHandle() && w.window->windowHandle()->isVisible();
            rowsUnderBox = w.model().grid().filledRows();
        };
        {
            std::optional<ReadsFailAfter> trouble;
            if (!byOpener)
                trouble.emplace(goodReads);
            w.window->show();
            early.reset();
        }

        // QTRY_COMPARE keeps running the event loop until the box appears, in case it comes after
        // show returns.
        QTRY_COMPARE(fx.prompter.texts(), QStringList{ListSearch::archiveAccessError()});
        QCOMPARE(fx.prompter.records.first().type, PromptRecord::Plain);
        QVERIFY(windowShownUnderBox);
        // No rows are filled after the box.
        QCOMPARE(rowsUnderBox, w.model().grid().filledRows());
        const SpreadsheetModel& m = w.model();
        if (folderInTheWay) {
            // When the archive cannot be opened, the grid keeps its design row count.
            QCOMPARE(m.rowCount(), Spreadsheet::kDesignRows);
            return;
        }
        // The grid has one row per record even though only part of them was read.
        QCOMPARE(m.rowCount(), records);
        const int read = m.grid().filledRows();
        // Rows are filled in order. If read were 20, row 19 would hold "Scheda 20" and row 20
        // would be empty.
        QVERIFY(read > 0 && read < records);
        QCOMPARE(m.data(m.index(read - 1, 1)).toString(), QStringLiteral("Scheda %1").arg(read));
        QCOMPARE(m.data(m.index(read, 1)).toString(), QString());
    }

    // A window made by its opener shows the rows of the archive in the program folder as
    // it is when the window shows; one deleted unseen leaves the archive free for the next
    // action and says nothing.
    void readWhenShown_data()
    {
        addKinds();
        QTest::addColumn<QString>("then");
        for (const char* kind : {"recipes", "menus"}) {
            QTest::addRow("%s, shown", kind) << kind << "shown";
            QTest::addRow("%s, program folder moved before it shows", kind) << kind << "moved";
            QTest::addRow("%s, deleted unseen", kind) << kind << "deleted";
        }
    }
    // Checks that an opener-made window reads its archive when shown, not when built, and that one
    // deleted unseen leaves no lock.
    void readWhenShown()
    {
        QFETCH(QString, kind);
        QFETCH(QString, then);
        SeamsFixture fx;
        QTemporaryDir elsewhere;
        const Spreadsheet::Sheet& sheet =
            kind == QLatin1String("menus") ? Spreadsheet::menuSheet() : Spreadsheet::recipeSheet();
        // 60 records in the program folder and 7 in another folder let the row count tell which
        // archive was read.
        QVERIFY(writeFile(fx.path(sheet.archiveFileName), archiveOf(kind, 60)));
        QVERIFY(writeFile(elsewhere.filePath(sheet.archiveFileName), archiveOf(kind, 7)));
        QWidget opener;
        auto w = std::make_unique<Window>(kind, &opener);
        // The window is deleted before it is ever shown.
        if (then == QLatin1String("deleted")) {
            w.reset();
            // A zero lock timeout makes opening the archive below fail at once if the window still
            // holds it. The guard restores 10000 even when a check fails.
            RecordFile::setLockTimeout(0);
            const auto restore = qScopeGuard([] { RecordFile::setLockTimeout(10000); });
            RecordFile file(fx.path(sheet.archiveFileName), sheet.recordSize); // throws if still locked
            // All 60 records are still there, and nothing was said.
            QCOMPARE(file.count(), 60);
            QVERIFY(fx.prompter.records.isEmpty());
            return;
        }
        if (then == QLatin1String("moved"))
            Seams::setProgramFolder(elsewhere.path() + QLatin1Char('/'));
        w->window->show();
        const int rows = then == QLatin1String("moved") ? 7 : 60;
        const SpreadsheetModel& m = w->model();
        QCOMPARE(m.rowCount(), rows);
        QCOMPARE(m.grid().filledRows(), rows);
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("Scheda 1"));
        // Column 0 holds the record number as text, so row index 6 shows "7" in the moved case.
        QCOMPARE(m.data(m.index(rows - 1, 0)).toString(), QString::number(rows));
        QCOMPARE(m.data(m.index(rows - 1, 1)).toString(), QStringLiteral("Scheda %1").arg(rows));
        QVERIFY(fx.prompter.records.isEmpty());
    }

    // Esc leaves the window open; Esci closes it.
    void leaving_data()
    {
        addKinds();
        QTest::newRow("recipes") << "recipes";
        QTest::newRow("menus") << "menus";
    }
    void leaving()
    {
        QFETCH(QString, kind);
        SeamsFixture fx;
        Window w(kind);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // Esc goes both to the window and to the grid, and neither closes it.
        QTest::keyClick(w.window.get(), Qt::Key_Escape);
        QTest::keyClick(w.c.grdRecords, Qt::Key_Escape);
        QVERIFY(w.window->isVisible());
        QTest::mouseClick(w.c.cmdEsci, Qt::LeftButton);
        QVERIFY(!w.window->isVisible());
    }

    // Help shows the window's own title and its three paragraphs.
    void help_data()
    {
        addKinds();
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("opening");
        QTest::newRow("recipes") << "recipes" << "Esportazione archivio ricette in Microsoft Excel."
                                 << "Il pulsante Esporta archivio consente di esportare l'archivio delle ricette in "
                                    "un foglio di lavoro di Microsoft Excel";
        QTest::newRow("menus") << "menus" << "Esportazione archivio menu in Microsoft Excel."
                               << "Il pulsante Esporta archivio consente di esportare i dati di tutti i menu in un "
                                  "foglio di lavoro di Microsoft Excel";
    }
    // The help dialog is opened by a real click; its title and text are gathered while it is open
    // and checked after it closes.
    void help()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, opening);
        SeamsFixture fx;
        Window w(kind);
        w.window->show();
        QString shownTitle, shownText;
        QVERIFY(whileModal([&] { QTest::mouseClick(w.c.cmdGuida, Qt::LeftButton); },
                           [&](QDialog* d) {
                               auto* g = qobject_cast<TfrmGuida*>(d);
                               QVERIFY(g);
                               shownTitle = g->ui->lblTitolo->text();
                               shownText = g->ui->txtGuida->toPlainText();
                           }));
        QCOMPARE(shownTitle, title);
        QVERIFY(shownText.startsWith(opening));
        // Paragraphs are separated by one blank line, so splitting on "\n\n" must give three
        // parts.
        const QStringList paragraphs = shownText.split(QStringLiteral("\n\n"));
        QCOMPARE(paragraphs.size(), 3);
        QVERIFY(paragraphs.at(1).contains(QStringLiteral("crea in tempo reale un file in formato .XLS contenente")));
        QVERIFY(w.window->isVisible());
    }

    // The status line: its design text, a hint over each command, emptied over the background.
    void statusLine_data()
    {
        addKinds();
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        for (const char* kind : {"recipes", "menus"}) {
            QTest::addRow("%s, Esporta", kind) << kind << "cmdEsporta" << "Esporta l'archivio in formato Microsoft Excel.";
            QTest::addRow("%s, Guida", kind) << kind << "cmdGuida"
                                             << "Visualizza la pagina della guida sensibile al contesto.";
            QTest::addRow("%s, Esci", kind) << kind << "cmdEsci" << "Esci da questo ambiente di lavoro.";
        }
    }
    // Hovering changes the status line through events, so each change is waited for with
    // QTRY_COMPARE.
    void statusLine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, control);
        QFETCH(QString, hint);
        SeamsFixture fx;
        Window w(kind);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // Before any hover, the line holds the design text.
        QCOMPARE(w.c.panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        auto* target = w.window->findChild<QWidget*>(control);
        QVERIFY(target);
        QTest::mouseMove(target, {10, 10});
        QTRY_COMPARE(w.c.panInfo->text(), hint);
        QTest::mouseMove(w.c.imgLogo, {20, 20}); // the banner keeps the line
        QCOMPARE(w.c.panInfo->text(), hint);
        // The grid's cells clear the line.
        QTest::mouseMove(w.c.grdRecords->viewport(), {40, 40});
        QTRY_COMPARE(w.c.panInfo->text(), QString());
        // The grid's header row is the grid too.
        QTest::mouseMove(target, {10, 10});
        QTRY_COMPARE(w.c.panInfo->text(), hint);
        // The header's viewport clears it just as the cells do.
        QTest::mouseMove(w.c.grdRecords->horizontalHeader()->viewport(), {80, 10});
        QTRY_COMPARE(w.c.panInfo->text(), QString());
    }

    // The grid paints its cells and header row exactly as a grid with the stock delegate and
    // header does: texts that fit, texts cut with an ellipsis, empty cells, texts of several
    // lines, the current cell with the focus and selected, and a cell being edited. Recipe
    // texts are typed (any character), menu texts read from the archive.
    void gridPaintsAsStock_data()
    {
        addKinds();
        QTest::addColumn<int>("current"); // the row of the current cell in column 1, or -1
        QTest::addColumn<bool>("editing");
        for (const char* kind : {"recipes", "menus"}) {
            QTest::addRow("%s, nothing current", kind) << kind << -1 << false;
            QTest::addRow("%s, fitting text current", kind) << kind << 0 << false;
            QTest::addRow("%s, cut text current", kind) << kind << 1 << false;
            QTest::addRow("%s, empty cell current", kind) << kind << 2 << false;
            QTest::addRow("%s, lines current", kind) << kind << 3 << false;
        }
        QTest::addRow("recipes, editing") << "recipes" << 0 << true;
    }
    // The same grid is grabbed twice, once as built and once with a stock header and delegate set
    // up to the same sizes, and the two pictures must be equal pixel for pixel.
    void gridPaintsAsStock()
    {
        QFETCH(QString, kind);
        QFETCH(int, current);
        QFETCH(bool, editing);
        // Column 1 takes these texts in order and column 2 takes them reversed, so row 0's column
        // 2 gets the last text.
        const QStringList texts = {
            QStringLiteral("Risotto alla milanese"),
            QStringLiteral("Insalata di mare con polpo, gamberi, cozze, vongole, calamari e scampi al limone"),
            QString(),
            QStringLiteral("Prima riga\nseconda riga"),
            QStringLiteral("  Spazi ai lati  "),
            QStringLiteral("Tabulazione\tqui"),
            QStringLiteral("àèìòù €, œ e ß"),
            QStringLiteral("Un separatore \u009c di varianti in un testo lungo abbastanza da essere tagliato"),
            QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),
            QStringLiteral("WAVAVAVAVA fffi LTAV"),
        };
        SeamsFixture fx;
        Window w(kind);
        // Menu texts are stored through the fields of columns 1 and 2 and written before show, so
        // the window reads them from the archive.
        if (kind == QLatin1String("menus")) {
            QList<QByteArray> records;
            for (int r = 0; r < texts.size(); ++r)
                records.append(menuRecord({{MenuRecord::Field(w.sheet->columns.at(1).field), texts.at(r)},
                                           {MenuRecord::Field(w.sheet->columns.at(2).field),
                                            texts.at(texts.size() - 1 - r)}}));
            QVERIFY(writeRecords(fx.path(w.sheet->archiveFileName), records));
        }
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // The window must be active so that focus and selection are painted in the active colours
        // in both grabs.
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        SheetView* grid = w.c.grdRecords;
        if (kind == QLatin1String("recipes")) {
            for (int r = 0; r < texts.size(); ++r) {
                // Recipe texts are put in through the model after show, as typed cells.
                QVERIFY(w.model().setData(w.model().index(r, 1), texts.at(r)));
                QVERIFY(w.model().setData(w.model().index(r, 2), texts.at(texts.size() - 1 - r)));
            }
        }
        QCOMPARE(w.model().rowCount(), texts.size());
        grid->setFocus();
        if (current >= 0) {
            grid->setCurrentIndex(w.model().index(current, 1));
            if (editing)
                grid->edit(w.model().index(current, 1));
        }
        // Pending layout and paint events are handled before grabbing.
        QApplication::processEvents();
        const QImage ours = grid->grab().toImage();

        QHeaderView* header = grid->horizontalHeader();
        // The stock header copies the height, alignment, highlighting and section widths of the
        // grid's own header, so only the painting can differ.
        auto* stockHeader = new QHeaderView(Qt::Horizontal, grid);
        stockHeader->setSectionsClickable(true);
        stockHeader->setFixedHeight(header->height());
        stockHeader->setDefaultAlignment(header->defaultAlignment());
        stockHeader->setHighlightSections(header->highlightSections());
        // The widths are read before the header is replaced, and applied to the new one after.
        QList<int> widths;
        for (int c = 0; c < header->count(); ++c)
            widths.append(header->sectionSize(c));
        grid->setHorizontalHeader(stockHeader);
        for (int c = 0; c < widths.size(); ++c)
            stockHeader->resizeSection(c, widths.at(c));
        stockHeader->show();
        // The stock delegate replaces the grid's own delegate for the second grab.
        grid->setItemDelegate(new QStyledItemDelegate(grid));
        QApplication::processEvents();
        const QImage stock = grid->grab().toImage();
        // Equal sizes are checked first, since the image comparison below would otherwise only
        // report a mismatch.
        QCOMPARE(ours.size(), stock.size());
        QVERIFY(ours == stock);
    }
};

QTEST_MAIN(TstExportWindows)
#include "tst_exportwindows.moc"
