// The attachments window: filled from the card, paths chosen, cleared and opened, the six
// values handed back to the card only by Applica e chiudi.
#include "ui_TfrmAllegaCartella.h"
#include "ui_TfrmRicette.h"

#include "support/RecipeFixture.h"
#include "support/WindowLog.h"

#include "recipes/AllegaCartella.h"

#include <QTest>

namespace {

// Reads the card's six hidden attachment labels in the order path 1, description 1, path 2,
// description 2, path 3, description 3, so the result compares directly with windowValues and with
// the six-entry lists in the data rows.
QStringList cardLabels(const Ui::TfrmRicette& ui)
{
    return {ui.lblFile01->text(), ui.lblDesc01->text(), ui.lblFile02->text(),
            ui.lblDesc02->text(), ui.lblFile03->text(), ui.lblDesc03->text()};
}

// Expects v to hold at least six entries in the cardLabels order: indexes 0, 2 and 4 are paths and
// 1, 3 and 5 are descriptions.
void setCardLabels(Ui::TfrmRicette& ui, const QStringList& v)
{
    ui.lblFile01->setText(v[0]);
    ui.lblDesc01->setText(v[1]);
    ui.lblFile02->setText(v[2]);
    ui.lblDesc02->setText(v[3]);
    ui.lblFile03->setText(v[4]);
    ui.lblDesc03->setText(v[5]);
}

// Uses the same six-value order as cardLabels, taken from the window's fields, so the card's
// labels and the window's fields compare as whole lists.
QStringList windowValues(const Ui::TfrmAllegaCartella& ui)
{
    return {ui.txtFile01->text(), ui.txtDesc01->text(), ui.txtFile02->text(),
            ui.txtDesc02->text(), ui.txtFile03->text(), ui.txtDesc03->text()};
}

// Gives one flag per slot, slot 1 first, to compare against the three Apri states in a data row.
QList<bool> openEnabled(const Ui::TfrmAllegaCartella& ui)
{
    return {ui.btnApri01->isEnabled(), ui.btnApri02->isEnabled(), ui.btnApri03->isEnabled()};
}

} // namespace

// The fixture is rebuilt around every test function, so the chooser answers, prompter records and
// opener URLs kept in f->seams start empty each time.
class TestAllegaCartella : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and before each of its data rows, and cleanup
    // after, so no row sees another row's card or seams.
    void init() { f = std::make_unique<RecipeFixture>(); }
    void cleanup() { f.reset(); }

    // The card's command fills a new window from the hidden labels, trimmed; exactly the
    // slots with a path have Apri enabled.
    void opening_data()
    {
        // labels are written to the card before the window opens, shown is what the window must
        // display, and apri gives the expected enabled state of the three Apri buttons.
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<bool>>("apri");
        const QStringList none{"", "", "", "", "", ""};
        QTest::newRow("no attachments") << none << none << QList<bool>{false, false, false};
        // Only a path enables Apri: slot 2 has one, so the expected flags are false, true, false.
        QTest::newRow("a path in slot 2 only")
            << QStringList{"", "", "/ricette/sugo.pdf", "", "", ""}
            << QStringList{"", "", "/ricette/sugo.pdf", "", "", ""} << QList<bool>{false, true, false};
        // Descriptions alone never enable Apri; slots 1 and 3 carry text only in their description
        // fields.
        QTest::newRow("descriptions without paths")
            << QStringList{"", "Foto del piatto", "", "", "", "Video"}
            << QStringList{"", "Foto del piatto", "", "", "", "Video"} << QList<bool>{false, false, false};
        // Blanks and a tab around each value are trimmed on the way in, so " /a/uno.doc" shows as
        // "/a/uno.doc", while the accented letter inside a name is kept.
        QTest::newRow("all three, blanks around")
            << QStringList{" /a/uno.doc", "uno ", "\t/b/due.xls", " due", "/c/tre è.odt ", "tre"}
            << QStringList{"/a/uno.doc", "uno", "/b/due.xls", "due", "/c/tre è.odt", "tre"}
            << QList<bool>{true, true, true};
    }
    void opening()
    {
        QFETCH(QStringList, labels);
        QFETCH(QStringList, shown);
        QFETCH(QList<bool>, apri);
        // The labels must be set before the card's command runs, because that command is what
        // fills the new window from them.
        setCardLabels(f->ui(), labels);
        QStringList values;
        QList<bool> enabled;
        QString tag, title;
        // The values are copied out while the modal window is shown and compared only after
        // whileModal has closed it by its title bar.
        whileModal([&](TfrmAllegaCartella* w) {
            values = windowValues(*w->ui);
            enabled = openEnabled(*w->ui);
            tag = w->ui->lblMemory->text();
            title = w->windowTitle();
            // lblMemory carries the caller tag "ricette" but must stay hidden inside the window.
            QVERIFY(!w->ui->lblMemory->isVisibleTo(w));
            QCOMPARE(w->size(), QSize(634, 534));
        });
        QCOMPARE(values, shown);
        QCOMPARE(enabled, apri);
        QCOMPARE(tag, QStringLiteral("ricette"));
        QCOMPARE(title, QStringLiteral(" Allega file"));
        QCOMPARE(cardLabels(f->ui()), labels); // closing by the title bar writes nothing
    }

    // Apri follows txtFile01 as it changes: it is enabled for a path, disabled for blanks only,
    // and disabled again after the clear picture empties the path, which leaves the description
    // untouched.
    void apriFollowsThePath()
    {
        TfrmAllegaCartella w;
        w.ui->txtFile01->setText(QStringLiteral("/x.txt"));
        w.ui->txtDesc01->setText(QStringLiteral("descrizione"));
        QVERIFY(w.ui->btnApri01->isEnabled());
        // A path made only of blanks counts as no path, matching the trimming checked in opening.
        w.ui->txtFile01->setText(QStringLiteral(" \t "));
        QVERIFY(!w.ui->btnApri01->isEnabled());
        w.ui->txtFile01->setText(QStringLiteral("/x.txt"));
        // The clear picture is clicked like a button; it empties only the path field of slot 1.
        QTest::mouseClick(w.ui->imgCancella01, Qt::LeftButton);
        QCOMPARE(w.ui->txtFile01->text(), QString());
        QVERIFY(!w.ui->btnApri01->isEnabled());
        QCOMPARE(w.ui->txtDesc01->text(), QStringLiteral("descrizione"));
        // The path field is read-only, so the user cannot type a path; it changes only through
        // Sfoglia, the clear picture or the card.
        QVERIFY(w.ui->txtFile01->isReadOnly());
    }

    void sfoglia_data()
    {
        // An empty chosen queues no answer for the chooser, which stands for a cancelled choice;
        // taken says whether the path must land in txtFile02.
        QTest::addColumn<QString>("chosen");   // empty: cancelled
        QTest::addColumn<bool>("taken");
        QTest::newRow("a path") << "/home/cuoco/Ricette/sugo della nonna.pdf" << true;
        QTest::newRow("accents and the euro") << "/home/cuoco/prezzi €/crème brûlée.ods" << true;
        QTest::newRow("no extension") << "/home/cuoco/LEGGIMI" << true;
        // 250 characters is the longest accepted path: "/" plus 249 letters is taken, while "/"
        // plus 250 letters in the row below is refused.
        QTest::newRow("250 characters") << "/" + QString(249, QLatin1Char('a')) << true;
        QTest::newRow("cancelled") << "" << false;
        QTest::newRow("251 characters") << "/" + QString(250, QLatin1Char('a')) << false;
        // Characters outside Windows-1252 are refused, and so is the emoji in the next row.
        QTest::newRow("outside Windows-1252") << QStringLiteral("/home/cuoco/寿司.txt") << false;
        QTest::newRow("an emoji") << QStringLiteral("/home/cuoco/torta \U0001F382.jpg") << false;
        // Blanks or a tab around a chosen path are refused rather than trimmed, unlike the card
        // labels in opening.
        QTest::newRow("trailing blank") << "/home/cuoco/nota.txt " << false;
        QTest::newRow("leading blank") << " /home/cuoco/nota.txt" << false;
        QTest::newRow("trailing tab") << "/home/cuoco/nota.txt\t" << false;
    }
    void sfoglia()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, taken);
        TfrmAllegaCartella w;
        // Slot 2 starts with an old path and description, so a refused or cancelled choice can be
        // seen to leave both unchanged.
        w.ui->txtFile02->setText(QStringLiteral("/vecchio.pdf"));
        w.ui->txtDesc02->setText(QStringLiteral("vecchio"));
        if (!chosen.isEmpty())
            f->seams.chooser.openAnswers << chosen;

        // Every row, the cancelled one included, asks the chooser exactly once, with a fixed title
        // and the all-files filter.
        QTest::mouseClick(w.ui->btnSfoglia02, Qt::LeftButton);

        QCOMPARE(f->seams.chooser.openCalls.size(), 1);
        QCOMPARE(f->seams.chooser.openCalls[0].title, QStringLiteral("Selezionare il file da allegare:"));
        QCOMPARE(f->seams.chooser.openCalls[0].filter, QStringLiteral("Tutti i file (*)"));
        QCOMPARE(w.ui->txtFile02->text(), taken ? chosen : QStringLiteral("/vecchio.pdf"));
        QCOMPARE(w.ui->txtDesc02->text(), QStringLiteral("vecchio"));
        // Sfoglia02 touches only slot 2; slot 1 stays empty.
        QCOMPARE(w.ui->txtFile01->text(), QString());
        // Only a rejected, non-empty path brings a warning; a cancel is silent. The "leading
        // blank" row, for example, has taken false and a non-empty chosen, so exactly one Plain
        // record with the warning text is expected.
        const bool refused = !taken && !chosen.isEmpty();
        QCOMPARE(f->seams.prompter.records.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(f->seams.prompter.records[0].type, PromptRecord::Plain);
            QCOMPARE(f->seams.prompter.records[0].text,
                     QStringLiteral("Attenzione: il percorso del file è troppo lungo o contiene caratteri non ammessi."));
        }
    }

    // Whatever the path holds, it reaches the desktop's opener as one file, and the window
    // stays open.
    void apri_data()
    {
        // The paths hold blanks, double quotes and shell characters, and one names a file that
        // does not exist.
        QTest::addColumn<QString>("path");
        QTest::newRow("blanks") << "/home/cuoco/le mie ricette/sugo.pdf";
        QTest::newRow("double quotes") << "/home/cuoco/il \"vero\" ragù.pdf";
        QTest::newRow("command substitution") << "/tmp/$(touch hacked).txt";
        QTest::newRow("semicolon and backquote") << "/tmp/a;rm -rf ~;`id`.txt";
        QTest::newRow("a file that is not there") << "/non/esiste.doc";
    }
    void apri()
    {
        QFETCH(QString, path);
        TfrmAllegaCartella w;
        // The window is shown so the check that it stays visible after Apri means something.
        w.show();
        w.ui->txtFile03->setText(path);
        QTest::mouseClick(w.ui->btnApri03, Qt::LeftButton);
        // The opener receives exactly one URL built with QUrl::fromLocalFile, so characters such
        // as ";", "`" or "$(" remain part of the file name; a missing file still goes to the
        // opener, and no prompt follows.
        QCOMPARE(f->seams.opener.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        // Turning the URL back into the same local path shows that nothing was quoted, escaped or
        // split on the way.
        QCOMPARE(f->seams.opener.urls[0].toLocalFile(), path);
        QVERIFY(w.isVisible());
        QVERIFY(f->seams.prompter.records.isEmpty());
    }

    // Applica e chiudi writes the six trimmed values into the card and closes; the way
    // out without it leaves the card as it was.
    void endings_data()
    {
        // how picks the way out, tag is the caller text put in lblMemory, written says whether the
        // card labels change, and closed whether the window is gone.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Applica e chiudi") << "applica" << "ricette" << true << true;
        // The tag is trimmed before it is compared, so " ricette " still names the recipe card,
        // while "menu" makes Applica write nothing and keeps the window open.
        QTest::newRow("Applica e chiudi, tag with blanks") << "applica" << " ricette " << true << true;
        QTest::newRow("Applica e chiudi, other caller") << "applica" << "menu" << false << false;
        QTest::newRow("Annulla") << "annulla" << "ricette" << false << true;
        QTest::newRow("Esc") << "esc" << "ricette" << false << true;
        QTest::newRow("window manager close") << "close" << "ricette" << false << true;
    }
    void endings()
    {
        QFETCH(QString, how);
        QFETCH(QString, tag);
        QFETCH(bool, written);
        QFETCH(bool, closed);
        // Every slot of before differs from what the window will hold, so any write shows; slot 3
        // keeps an empty path on purpose.
        const QStringList before{"/a.pdf", "A", "/b.pdf", "B", "", "C"};
        setCardLabels(f->ui(), before);
        // The window is parented to the fixture's main window, which owns the card labels that
        // Applica writes to.
        TfrmAllegaCartella w(f->window());
        w.ui->lblMemory->setText(tag);
        // The window gets a padded path and description, an empty path with a description, and a
        // description of blanks only, which trims to empty.
        w.ui->txtFile01->setText(QStringLiteral("  /nuovo/uno.pdf "));
        w.ui->txtDesc01->setText(QStringLiteral("  Uno nuovo  "));
        w.ui->txtFile02->clear();
        w.ui->txtDesc02->setText(QStringLiteral("solo descrizione"));
        w.ui->txtFile03->setText(QStringLiteral("/tre.txt"));
        w.ui->txtDesc03->setText(QStringLiteral("   "));
        w.show();
        // The test waits for the window to be exposed so the clicks and keys reach a mapped
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // Esc is sent to txtDesc01, so it has to reach the window from a child field; "close"
        // stands for the window manager's close.
        if (how == QLatin1String("applica"))
            QTest::mouseClick(w.ui->btnApplica, Qt::LeftButton);
        else if (how == QLatin1String("annulla"))
            QTest::mouseClick(w.ui->btnAnnulla, Qt::LeftButton);
        else if (how == QLatin1String("esc"))
            QTest::keyClick(w.ui->txtDesc01, Qt::Key_Escape);
        else
            w.close();

        // These are the labels after Applica: "  /nuovo/uno.pdf " becomes "/nuovo/uno.pdf", "   "
        // becomes "", and the empty path of slot 2 replaces "/b.pdf".
        const QStringList after{"/nuovo/uno.pdf", "Uno nuovo", "", "solo descrizione", "/tre.txt", ""};
        QCOMPARE(cardLabels(f->ui()), written ? after : before);
        QCOMPARE(w.isVisible(), !closed);
    }

    // Return in a description field must not act as a default button: the window stays open and
    // the typed "pane" never reaches lblDesc02.
    void returnNeitherClosesNorApplies()
    {
        TfrmAllegaCartella w(f->window());
        w.ui->lblMemory->setText(QStringLiteral("ricette"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ui->txtDesc02->setFocus();
        QTest::keyClicks(w.ui->txtDesc02, QStringLiteral("pane"));
        QTest::keyClick(w.ui->txtDesc02, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QCOMPARE(f->ui().lblDesc02->text(), QString());
    }

    // A description takes at most what the record holds: nothing typed beyond is lost
    // silently at Salva.
    void descriptionTakes250Characters()
    {
        // Typing and setText are both capped at 250 characters, so a 300-character entry loses its
        // last 50 in the field, where the user can see it.
        TfrmAllegaCartella w;
        w.show();
        w.ui->txtDesc01->setFocus();
        QTest::keyClicks(w.ui->txtDesc01, QString(300, QLatin1Char('x')));
        QCOMPARE(w.ui->txtDesc01->text().size(), 250);
        w.ui->txtDesc03->setText(QString(300, QLatin1Char('y')));
        QCOMPARE(w.ui->txtDesc03->text().size(), 250);
    }

    void tabOrder()
    {
        TfrmAllegaCartella w;
        const Ui::TfrmAllegaCartella& u = *w.ui;
        // For each slot Tab must go path, Sfoglia, Apri, description, and then Applica and
        // Annulla.
        const QList<QWidget*> expected = {u.txtFile01, u.btnSfoglia01, u.btnApri01, u.txtDesc01,
                                          u.txtFile02, u.btnSfoglia02, u.btnApri02, u.txtDesc02,
                                          u.txtFile03, u.btnSfoglia03, u.btnApri03, u.txtDesc03,
                                          u.btnApplica, u.btnAnnulla};
        // The chain as Tab walks it: controls that take the focus by Tab.
        QList<QWidget*> walked;
        // From txtFile01 the loop follows nextInFocusChain and keeps only widgets whose policy
        // includes TabFocus, since Tab passes over the others.
        QWidget* wdg = u.txtFile01;
        do {
            if ((wdg->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                walked.append(wdg);
            wdg = wdg->nextInFocusChain();
        } while (wdg != u.txtFile01 && walked.size() <= expected.size());
        QCOMPARE(walked.mid(0, expected.size()), expected);
    }

    // Attached, described, saved with the card, and there again after browsing away.
    void attachmentsReachTheArchiveWithSalva()
    {
        // Two numbered recipes are written, and cmdUltimoClick moves to the second one, whose card
        // starts with no attachments.
        QVERIFY(f->writeArchive(numberedRecipes(2)));
        f->window()->cmdUltimoClick();
        // Three answers are queued in order; each Sfoglia click in the first window uses one.
        f->seams.chooser.openAnswers << "/home/cuoco/uno.pdf" << "/home/cuoco/due file.odt"
                                     << "/home/cuoco/tre";
        whileModal([&](TfrmAllegaCartella* w) {
            QTest::mouseClick(w->ui->btnSfoglia01, Qt::LeftButton);
            QTest::mouseClick(w->ui->btnSfoglia02, Qt::LeftButton);
            QTest::mouseClick(w->ui->btnSfoglia03, Qt::LeftButton);
            w->ui->txtDesc01->setText(QStringLiteral("Scheda tecnica"));
            w->ui->txtDesc02->setText(QStringLiteral("Varianti"));
            w->ui->txtDesc03->setText(QStringLiteral("Appunti"));
            QTest::mouseClick(w->ui->btnApplica, Qt::LeftButton);
        });
        const QStringList attached{"/home/cuoco/uno.pdf", "Scheda tecnica", "/home/cuoco/due file.odt",
                                   "Varianti", "/home/cuoco/tre", "Appunti"};
        QCOMPARE(cardLabels(f->ui()), attached);
        // Moving to the first record and back without Salva reloads the card from the archive, so
        // the applied values are gone.
        f->window()->cmdPrimoClick(); // away without Salva: forgotten
        f->window()->cmdUltimoClick();
        QCOMPARE(cardLabels(f->ui()), QStringList(6, QString()));

        whileModal([&](TfrmAllegaCartella* w) {
            // This time the answers are queued inside the callback, just before the three clicks
            // use them.
            f->seams.chooser.openAnswers << attached[0] << attached[2] << attached[4];
            QTest::mouseClick(w->ui->btnSfoglia01, Qt::LeftButton);
            QTest::mouseClick(w->ui->btnSfoglia02, Qt::LeftButton);
            QTest::mouseClick(w->ui->btnSfoglia03, Qt::LeftButton);
            w->ui->txtDesc01->setText(attached[1]);
            w->ui->txtDesc02->setText(attached[3]);
            w->ui->txtDesc03->setText(attached[5]);
            QTest::mouseClick(w->ui->btnApplica, Qt::LeftButton);
        });
        // After Salva, moving away and back shows the values come from the archive, and the
        // reopened window enables all three Apri buttons from the saved paths.
        f->window()->cmdSalvaClick();
        f->window()->cmdPrimoClick();
        QCOMPARE(cardLabels(f->ui()), QStringList(6, QString()));
        f->window()->cmdUltimoClick();
        QCOMPARE(cardLabels(f->ui()), attached);
        QList<bool> enabled;
        whileModal([&](TfrmAllegaCartella* w) { enabled = openEnabled(*w->ui); });
        QCOMPARE(enabled, (QList<bool>{true, true, true}));
    }

private:
    // Opens the window from the card, runs `inside` while it is shown, then closes it by
    // its title bar if it is still open.
    void whileModal(const std::function<void(TfrmAllegaCartella*)>& inside)
    {
        // The leading :: calls the global helper, not this member of the same name; seen must come
        // back true.
        const bool seen = ::whileModal([&] { f->window()->cmdFileClick(); }, [&](QDialog* d) {
            auto* w = qobject_cast<TfrmAllegaCartella*>(d);
            // QVERIFY here returns only from the lambda, so a dialog of another type stops inside
            // and is reported as a failure.
            QVERIFY(w);
            inside(w);
        });
        QVERIFY(seen);
    }

    // The fixture is created in init and released in cleanup; it owns the card window and the
    // seams that stand in for the chooser, prompter and opener.
    std::unique_ptr<RecipeFixture> f;
};

QTEST_MAIN(TestAllegaCartella)
#include "tst_allegacartella.moc"
