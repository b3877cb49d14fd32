// The menu list line, the menu search window (criteria, caller tag, what a double-click
// loads) and the flagged menus window, with their list reports.
#include "ui_TfrmMenu.h"
#include "ui_TfrmMenuSegnalati.h"
#include "ui_TfrmTrovaMenu.h"

#include "support/ListClicks.h"
#include "support/ListLineText.h"
#include "support/MenuFixture.h"
#include "support/PdfText.h"
#include "support/WindowLog.h"

#include "core/ListLine.h"
#include "core/ListSearch.h"
#include "menus/MenuSegnalati.h"
#include "menus/TrovaMenu.h"

#include <QCheckBox>
#include <QListView>
#include <QTest>

using M = MenuRecord::Field;
// Registering the field enum as a metatype lets QTest::addColumn<M> and QFETCH(M, ...) carry it
// through data rows, as eachCriterionSearchesItsOwnField_data does.
Q_DECLARE_METATYPE(MenuRecord::Field)

namespace {

// Reduces each list line to its title. The line keeps the title in its first 40 characters, padded
// with spaces, so "Natale" followed by 34 spaces trims to "Natale".
QStringList titles(const QAbstractItemView* list)
{
    QStringList out;
    for (int i = 0; i < listCount(list); ++i)
        out << listLine(list, i).left(40).trimmed();
    return out;
}

// The field that each criterion searches, in the window's Return order.
const std::pair<const char*, M> kCriteria[] = {
    {"txtTitolo", M::Titolo},         {"txtStagione", M::Stagione},
    {"txtNome01", M::Nome01},         {"txtDescrizione01", M::Descrizione01},
    {"txtNome02", M::Nome02},         {"txtDescrizione02", M::Descrizione02},
    {"txtNome03", M::Nome03},         {"txtDescrizione03", M::Descrizione03},
    {"txtAvvertenze", M::Avvertenze}, {"txtAllergeni", M::Allergeni},
};

// One menu for every field that could hold a word: the menu titled after the field holds
// "zucca" in that field alone. Fields nobody can search are among them.
const M kWordFields[] = {
    M::Titolo, M::Stagione, M::Coperto, M::Avvertenze, M::Nome01, M::Nome02, M::Nome03, M::Nome04,
    M::Nome10, M::Descrizione01, M::Descrizione02, M::Descrizione03, M::Descrizione07, M::Prezzo01,
    M::Allergeni, M::Note,
};

// Each menu's title is "campo N", where N is the field's enum value, so a test can name the only
// menu it expects from the field alone. The Titolo menu cannot hold the word apart from its label,
// so " Zucca" goes into the title itself. The stored word is upper case or capitalised while the
// tests type "zucca", so every match here depends on case being ignored.
QList<QByteArray> wordArchive()
{
    QList<QByteArray> out;
    for (M field : kWordFields) {
        const QString title = QStringLiteral("campo %1").arg(int(field));
        if (field == M::Titolo)
            out << menuRecord({{M::Titolo, title + QStringLiteral(" Zucca")}});
        else
            out << menuRecord({{M::Titolo, title}, {field, QStringLiteral("vellutata di ZUCCA e porri")}});
    }
    return out;
}

} // namespace

class TestMenuLists : public QObject {
    Q_OBJECT

private slots:
    // Each test function, and each of its data rows, gets a fresh fixture with its own archive.
    void init() { f = std::make_unique<MenuFixture>(); }
    void cleanup()
    {
        // The window opened by the test is destroyed before the fixture.
        m_w.reset();
        f.reset();
    }

    // Expected layout: the title padded or cut to 40 characters, then "  Stagione: " (12), the
    // season padded or cut to 30, then " Avvertenze: " (13), and the warnings unpadded. The fixed
    // part is 40 + 12 + 30 + 13 = 95 characters.
    void listLine_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("stagione");
        QTest::addColumn<QString>("avvertenze");
        QTest::addColumn<QString>("line");
        // One character too long, so the line keeps only its first 40.
        const QString t40 = QStringLiteral("Menu degustazione di pesce dell'Adriatico"); // 41 characters
        // "Natale" (6) + 34 spaces makes 40, and "Inverno" (7) + 23 spaces makes 30.
        QTest::newRow("padded") << "Natale" << "Inverno" << "Senza glutine"
            << QStringLiteral("Natale") + QString(34, u' ') + QStringLiteral("  Stagione: Inverno")
                   + QString(23, u' ') + QStringLiteral(" Avvertenze: Senza glutine");
        // The 35-character season is cut to 30, and the 41-character title to 40.
        QTest::newRow("title and season cut") << t40 << QString(35, u's') << "x"
            << t40.left(40) + QStringLiteral("  Stagione: ") + QString(30, u's') + QStringLiteral(" Avvertenze: x");
        QTest::newRow("no warnings: ends after the label") << "A" << "" << ""
            << QStringLiteral("A") + QString(39, u' ') + QStringLiteral("  Stagione: ") + QString(30, u' ')
                   + QStringLiteral(" Avvertenze: ");
        // The euro sign and accented letters count as one character each: "Più €" is 5 characters,
        // so 35 spaces pad it to 40.
        QTest::newRow("euro and accents") << QStringLiteral("Più €") << "" << QStringLiteral("Caffè 1 €")
            << QStringLiteral("Più €") + QString(35, u' ') + QStringLiteral("  Stagione: ") + QString(30, u' ')
                   + QStringLiteral(" Avvertenze: Caffè 1 €");
    }
    void listLine()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, stagione);
        QFETCH(QString, avvertenze);
        QFETCH(QString, line);
        // Nome01 and Coperto are filled in to show that only title, season and warnings reach the
        // line.
        const QByteArray r = menuRecord({{M::Titolo, titolo}, {M::Stagione, stagione}, {M::Avvertenze, avvertenze},
                                         {M::Nome01, "non in riga"}, {M::Coperto, "2"}});
        QCOMPARE(ListLineText::menuListLine(r.constData()), line);
        // A line is always the fixed 95 characters plus the untrimmed warnings; the "euro and
        // accents" row gives 95 + 9 = 104.
        QCOMPARE(line.size(), 95 + avvertenze.size());
    }

    // A word typed in one criterion finds only the menu that has it in that criterion's
    // own field: never a menu that has it in another dish row or an unsearchable field.
    void eachCriterionSearchesItsOwnField_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<M>("field");
        // One row per criterion, named after its edit.
        for (const auto& [edit, field] : kCriteria)
            QTest::newRow(edit) << QString::fromLatin1(edit) << field;
    }
    void eachCriterionSearchesItsOwnField()
    {
        QFETCH(QString, edit);
        QFETCH(M, field);
        // The archive is rewritten for every row, so the menus found depend only on this row's
        // criterion.
        QVERIFY(f->writeArchive(wordArchive()));
        TfrmTrovaMenu* w = openSearch();
        w->findChild<QLineEdit*>(edit)->setText(QStringLiteral("zucca"));
        QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
        QCOMPARE(titles(w->ui->lstRecords),
                 QStringList{QStringLiteral("campo %1").arg(int(field)) + (field == M::Titolo ? " Zucca" : "")});
        // lblConta counts the criteria that took part. One criterion was filled, so it shows "1",
        // while lblTrovate reports the one menu found.
        QCOMPARE(w->ui->lblConta->text(), QStringLiteral("1"));
        QCOMPARE(w->ui->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 1 schede."));
    }

    void search_data()
    {
        QTest::addColumn<QStringList>("criteria"); // edit, text, edit, text ...
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("conta");
        // With no criterion, all 16 menus of wordArchive are listed and lblConta shows "0".
        QTest::newRow("all empty: every menu") << QStringList{} << int(std::size(kWordFields)) << "0";
        // The blank season counts for nothing: lblConta is "1", not "2".
        QTest::newRow("blanks take no part") << QStringList{"txtTitolo", "zucca", "txtStagione", "   "} << 1 << "1";
        // "campo" is in every title, but "porri" appears in the Nome02 field of only one menu.
        // Both criteria must match, so one menu is found with two criteria counted.
        QTest::newRow("every criterion must be found")
            << QStringList{"txtTitolo", "campo", "txtNome02", "porri"} << 1 << "2";
        // Each menu holds the word in one field only, so no menu satisfies all three dish
        // criteria.
        QTest::newRow("three dish criteria must all be found")
            << QStringList{"txtNome01", "zucca", "txtNome02", "zucca", "txtNome03", "zucca"} << 0 << "3";
    }
    void search()
    {
        QFETCH(QStringList, criteria);
        QFETCH(int, found);
        QFETCH(QString, conta);
        QVERIFY(f->writeArchive(wordArchive()));
        TfrmTrovaMenu* w = openSearch();
        QCOMPARE(QApplication::focusWidget(), w->ui->txtTitolo);
        // Reads the list as edit/text pairs; the i + 1 bound ignores a trailing edit that has no
        // text.
        for (int i = 0; i + 1 < criteria.size(); i += 2)
            w->findChild<QLineEdit*>(criteria.at(i))->setText(criteria.at(i + 1));
        QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
        QCOMPARE(listCount(w->ui->lstRecords), found);
        QCOMPARE(w->ui->lblConta->text(), conta);
        // After a search the results panel is shown and focus moves to the find box.
        QVERIFY(w->ui->panContainer->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->ui->txtTrova);
    }

    // No archive is written first, so the search starts without an archive file; it must leave an
    // empty file behind.
    void searchOfAMissingArchiveCreatesIt()
    {
        TfrmTrovaMenu* w = openSearch();
        QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
        QCOMPARE(listCount(w->ui->lstRecords), 0);
        QCOMPARE(w->ui->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 0 schede."));
        QCOMPARE(f->archive().size(), 0);
        QVERIFY(QFileInfo(f->archivePath()).isFile());
    }

    void returnOrderAndFrames_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Return moves from each criterion to the next one in kCriteria, and the modulo sends the
        // last (txtAllergeni) back to txtTitolo.
        for (size_t i = 0; i < std::size(kCriteria); ++i)
            QTest::newRow(kCriteria[i].first) << QString::fromLatin1(kCriteria[i].first)
                                              << QString::fromLatin1(kCriteria[(i + 1) % std::size(kCriteria)].first);
    }
    void returnOrderAndFrames()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TfrmTrovaMenu* w = openSearch();
        auto* edit = w->findChild<QLineEdit*>(from);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // Return only moves focus: the start panel still showing proves no search ran.
        QVERIFY(w->ui->panAvvio->isVisible()); // nothing was searched
        int visible = 0;
        for (QFrame* frame : w->ui->panAvvio->findChildren<QFrame*>()) {
            // Only frames named "eff..." take part; the other frames on the panel are ignored.
            if (!frame->objectName().startsWith(QLatin1String("eff")) || !frame->isVisible())
                continue;
            ++visible;
            // The highlight frame is named after the focused edit without its "txt" prefix
            // (txtStagione gives effStagione). It surrounds the edit by 4 pixels on every side.
            QCOMPARE(frame->objectName(), QStringLiteral("eff") + to.mid(3));
            QCOMPARE(frame->geometry(), w->findChild<QLineEdit*>(to)->geometry().adjusted(-4, -4, 4, 4));
        }
        QCOMPARE(visible, 1);
    }

    // Two menus give the same line; each line loads its own menu, all 36 texts, flag and
    // position, into the menu archive window.
    void equalLinesLoadTheOneClicked_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("first of the two") << 0 << "primo" << "2" << true;
        QTest::newRow("second of the two") << 1 << "secondo" << "3" << false;
    }
    void equalLinesLoadTheOneClicked()
    {
        QFETCH(int, row);
        QFETCH(QString, note);
        QFETCH(QString, position);
        QFETCH(bool, flagged);
        // Both menus share title and season, so their list lines are identical. Only the note, one
        // price or the cover charge, and the flag tell them apart.
        const MenuFields same = {{M::Titolo, "Pranzo di Pasqua"}, {M::Stagione, "Primavera"}};
        MenuFields first = same, second = same;
        first << std::pair(M::Note, QStringLiteral("primo")) << std::pair(MenuRecord::prezzo(10), QStringLiteral("€ 9"));
        second << std::pair(M::Note, QStringLiteral("secondo")) << std::pair(M::Coperto, QStringLiteral("3"));
        // A numbered menu comes first, so the two Pasqua menus sit at positions 2 and 3. The
        // search for "pasqua" must list only those two.
        QVERIFY(f->writeArchive({numberedMenus(1).first(), menuRecord(first, true), menuRecord(second, false)}));
        f->ui().chkSegnalato->setChecked(!flagged);

        TfrmTrovaMenu* w = openSearch();
        w->ui->txtTitolo->setText(QStringLiteral("pasqua"));
        QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
        QCOMPARE(listCount(w->ui->lstRecords), 2);
        doubleClickListRow(w->ui->lstRecords, row);

        QVERIFY(!w->isVisible());
        QCOMPARE(f->ui().txtTitolo->text(), QStringLiteral("Pranzo di Pasqua"));
        QCOMPARE(f->ui().txtNote->text(), note);
        QCOMPARE(f->ui().lblPosizione->text(), position);
        QCOMPARE(f->ui().chkSegnalato->isChecked(), flagged);
        // Each menu's own extra field must appear only when that menu is the one loaded.
        QCOMPARE(f->ui().txtPrezzo10->text(), row == 0 ? QStringLiteral("€ 9") : QString());
        QCOMPARE(f->ui().txtCoperto->text(), row == 1 ? QStringLiteral("3") : QString());
        // Loading asks the user nothing.
        QVERIFY(f->seams.prompter.records.isEmpty());
    }

    void callerTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("loads");
        QTest::newRow("menu") << "menu" << true;
        // The tag is matched after surrounding blanks are trimmed.
        QTest::newRow("menu with blanks") << " menu\t" << true;
        QTest::newRow("design text") << "lblMemory" << false;
        QTest::newRow("ricette") << "ricette" << false;
    }
    void callerTag()
    {
        QFETCH(QString, tag);
        QFETCH(bool, loads);
        QVERIFY(f->writeArchive(numberedMenus(2)));
        // A draft title on the card shows whether the double-click replaced it.
        f->ui().txtTitolo->setText(QStringLiteral("bozza"));
        TfrmTrovaMenu* w = openSearch(tag);
        QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
        doubleClickListRow(w->ui->lstRecords, 1);
        QVERIFY(!w->isVisible());
        // With a tag other than "menu" the window still closes, but the card keeps its draft and
        // gets no position.
        QCOMPARE(f->ui().txtTitolo->text(), loads ? QStringLiteral("M2") : QStringLiteral("bozza"));
        QCOMPARE(f->ui().lblPosizione->text(), loads ? QStringLiteral("2") : QString());
    }

    // The archive shrinks to two menus after the search has listed three. Double-clicking the
    // third then loads nothing: it shows one plain archive-access message and leaves the card
    // alone.
    void shortenedArchiveLoadsNothing()
    {
        QVERIFY(f->writeArchive(numberedMenus(3)));
        f->ui().txtTitolo->setText(QStringLiteral("bozza"));
        TfrmTrovaMenu* w = openSearch();
        QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
        QVERIFY(f->writeArchive(numberedMenus(2)));
        doubleClickListRow(w->ui->lstRecords, 2); // M3
        QVERIFY(!w->isVisible());
        QCOMPARE(f->seams.prompter.texts(), QStringList{ListSearch::archiveAccessError()});
        QCOMPARE(f->seams.prompter.records.first().type, PromptRecord::Plain);
        QCOMPARE(f->ui().txtTitolo->text(), QStringLiteral("bozza"));
    }

    void flaggedList()
    {
        QByteArray other = menuRecord({{M::Titolo, "Altro"}});
        // "Altro" is altered in place. Only the two menus written with the flag set may be listed,
        // and the expected order is not the archive order.
        other.replace(4821, 3, QByteArray("\x02sI"));
        QVERIFY(f->writeArchive({menuRecord({{M::Titolo, "Zuppe"}}, true), menuRecord({{M::Titolo, "Non segnalato"}}),
                                 other, MenuRecord::emptyRecord(), menuRecord({{M::Titolo, "antipasti"}}, true)}));
        TfrmMenuSegnalati* w = openFlagged();
        QCOMPARE(titles(w->ui->lstRecords), (QStringList{"antipasti", "Zuppe"}));
        QCOMPARE(QApplication::focusWidget(), w->ui->txtTrova);
        // Each row reports a size hint 1600 wide.
        QCOMPARE(listData(w->ui->lstRecords, 0, Qt::SizeHintRole).toSize().width(), 1600);
    }

    // The flagged menu and a later one, not flagged, give the same line: the line is the
    // flagged menu's, and the flagged menu is what is loaded.
    void flaggedDoubleClickLoadsTheFlaggedMenu()
    {
        const MenuFields same = {{M::Titolo, "Cena"}};
        MenuFields first = same, second = same;
        first << std::pair(M::Note, QStringLiteral("segnalato"));
        second << std::pair(M::Note, QStringLiteral("altro"));
        // Only the first menu is flagged, so the flagged list has a single line. Loading it must
        // give position 1, its note and a checked flag.
        QVERIFY(f->writeArchive({menuRecord(first, true), menuRecord(second, false)}));
        TfrmMenuSegnalati* w = openFlagged();
        QCOMPARE(listCount(w->ui->lstRecords), 1);
        doubleClickListRow(w->ui->lstRecords, 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(f->ui().txtNote->text(), QStringLiteral("segnalato"));
        QCOMPARE(f->ui().lblPosizione->text(), QStringLiteral("1"));
        QVERIFY(f->ui().chkSegnalato->isChecked());
    }

    void listReports_data()
    {
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QString>("title");
        QTest::newRow("search") << false << "Riepilogo menu in archivio";
        QTest::newRow("flagged") << true << "Riepilogo menu segnalati";
    }
    void listReports()
    {
        QFETCH(bool, flagged);
        QFETCH(QString, title);
        // One menu, flagged, so the same single line appears in both reports.
        QVERIFY(f->writeArchive({menuRecord({{M::Titolo, "Estate"}, {M::Stagione, "Luglio"}}, true)}));
        QPushButton* stampa;
        // The flagged window lists its menus as it opens, while the search window needs a search
        // before there is anything to print.
        if (flagged) {
            stampa = openFlagged()->ui->btnStampa;
        } else {
            TfrmTrovaMenu* w = openSearch();
            QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
            stampa = w->ui->btnStampa;
        }
        QTest::mouseClick(stampa, Qt::LeftButton);
        QCOMPARE(f->seams.printing.printed.size(), 1);
        if (!PdfText::available())
            QSKIP("pdftotext is not installed");
        const QList<PdfLine> printed = PdfText::lines(f->seams.printing.printed.at(0));
        // The report is read back as three text lines: the title line first, then the menu's line
        // with its padding reduced by the text extraction.
        QCOMPARE(printed.size(), 3);
        QCOMPARE(printed.at(0).text, title);
        QVERIFY(printed.at(1).text.startsWith(QLatin1String("Estate Stagione: Luglio Avvertenze:")));
    }

    void openedByTheMenuArchive_data()
    {
        QTest::addColumn<bool>("flagged");
        QTest::newRow("cmdTrova") << false;
        QTest::newRow("cmdSegnalati") << true;
    }
    void openedByTheMenuArchive()
    {
        QFETCH(bool, flagged);
        QString tag;
        QWidget* owner = nullptr;
        // whileModal runs the archive window's command and hands the dialog it opens to the second
        // function while that dialog is modal. shown reports whether a dialog came up.
        const bool shown = whileModal(
            [&] { flagged ? f->window()->cmdSegnalatiClick() : f->window()->cmdTrovaClick(); },
            [&](QDialog* d) {
                owner = d->parentWidget();
                if (auto* s = qobject_cast<TfrmTrovaMenu*>(d))
                    tag = s->ui->lblMemory->text();
                else
                    QVERIFY(qobject_cast<TfrmMenuSegnalati*>(d));
            });
        QVERIFY(shown);
        QCOMPARE(owner, static_cast<QWidget*>(f->window()));
        // The search window is opened with the caller tag "menu", the flagged window with none.
        QCOMPARE(tag, flagged ? QString() : QStringLiteral("menu"));
        // Once the dialog has ended, no list window is left as a child of the archive window.
        QVERIFY(f->window()->findChildren<ListWindow*>().isEmpty());
    }

private:
    // The tag goes into lblMemory before the window shows; callerTag shows that it decides whether
    // a double-click loads the card.
    TfrmTrovaMenu* openSearch(const QString& tag = QStringLiteral("menu"))
    {
        auto* w = new TfrmTrovaMenu;
        w->ui->lblMemory->setText(tag);
        return show(w);
    }
    TfrmMenuSegnalati* openFlagged() { return show(new TfrmMenuSegnalati); }
    // Taking ownership in m_w deletes any window a test opened earlier. A window that fails to
    // become active only logs a warning, so the asserts that follow report the problem.
    template <typename W>
    W* show(W* w)
    {
        m_w.reset(w);
        w->show();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        return w;
    }

    // Created fresh in init and released in cleanup.
    std::unique_ptr<MenuFixture> f;
    std::unique_ptr<QWidget> m_w;
};

QTEST_MAIN(TestMenuLists)
#include "tst_menulists.moc"
