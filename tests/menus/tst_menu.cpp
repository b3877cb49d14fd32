// The menu archive window: its form (typing limits, Return and Tab order, focus background,
// status line, help), a record loaded and saved field by field, the new card, the
// hand-overs with the start window and the dish import from the recipe archive.
#include "ui_TfrmAvvio.h"
#include "ui_TfrmGuida.h"
#include "ui_TfrmMenu.h"
#include "ui_TfrmTrovaRicette.h"

#include "support/ListFixtures.h"
#include "support/ListClicks.h"
#include "support/MenuFixture.h"
#include "support/WindowLog.h"

#include "recipes/TrovaRicette.h"
#include "shell/Avvio.h"
#include "ui/Guida.h"
#include "ui/SwitchedWindows.h"

#include <QCheckBox>
#include <QListView>
#include <QTest>

using M = MenuRecord::Field;

namespace {

// Renders the widget as it is now drawn and reads one pixel at a point in the widget's own
// coordinates, so the test checks the painted colour rather than a stylesheet or palette setting.
QColor pixelAt(QWidget* w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}

// The 36 edits in the record's order.
QStringList editNames()
{
    QStringList names = {"txtTitolo", "txtStagione", "txtCoperto", "txtAvvertenze"};
    // The loops run column by column, giving all ten names, then all ten descriptions, then all
    // ten prices, so index i matches record field M(i): 4 + 30 + 2 = 36 entries, with txtNome01 at
    // index 4 and txtPrezzo10 at index 33.
    for (const char* column : {"txtNome", "txtDescrizione", "txtPrezzo"})
        for (int k = 1; k <= 10; ++k)
            names << QStringLiteral("%1%2").arg(QLatin1String(column)).arg(k, 2, 10, QLatin1Char('0'));
    names << "txtAllergeni" << "txtNote";
    return names;
}

// The Return cycle: head, then each dish row's name, description and price, then the foot.
QStringList returnCycle()
{
    QStringList names = {"txtTitolo", "txtStagione", "txtCoperto", "txtAvvertenze"};
    // The loops run row by row, the reverse of editNames, so Return visits txtNome01,
    // txtDescrizione01, txtPrezzo01 and then txtNome02; the list holds the same 36 names in a
    // different order.
    for (int k = 1; k <= 10; ++k)
        for (const char* column : {"txtNome", "txtDescrizione", "txtPrezzo"})
            names << QStringLiteral("%1%2").arg(QLatin1String(column)).arg(k, 2, 10, QLatin1Char('0'));
    names << "txtAllergeni" << "txtNote";
    return names;
}

// A text of its own for each of the 36 fields, with blanks around it as another writer
// might have stored them.
QString sample(int field)
{
    // For example, field 5 gives "  campo 5 \t": two leading spaces and a trailing space and tab,
    // so a trimmed read or write must give exactly "campo 5".
    return QStringLiteral("  campo %1 \t").arg(field);
}

} // namespace

class TestMenu : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a new fixture whose window is shown and active, because the key clicks, focus
    // checks and mouse moves below only reach widgets of an active window.
    void init()
    {
        f = std::make_unique<MenuFixture>();
        f->window()->show();
        QVERIFY(QTest::qWaitForWindowActive(f->window()));
    }
    // frmAvvio is set only by startWindowLeadsHereAndBack; in every other test it is null and the
    // delete does nothing. Resetting f destroys the menu window before the next init builds a new
    // one.
    void cleanup()
    {
        delete frmAvvio;
        frmAvvio = nullptr;
        f.reset();
    }

    void typingStopsAtTheFieldsCapacity_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("capacity");
        const QStringList names = editNames();
        // One data row per edit, tagged with the edit's name, pairing it with the capacity of the
        // record field at the same index; this relies on editNames following the record's field
        // order.
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << names.at(i) << MenuRecord::capacity(M(i));
    }
    void typingStopsAtTheFieldsCapacity()
    {
        QFETCH(QString, edit);
        QFETCH(int, capacity);
        auto* e = f->window()->findChild<QLineEdit*>(edit);
        QVERIFY(e);
        e->setFocus();
        // Typing three characters past the capacity shows that the extra keystrokes are dropped,
        // not that the text is cut later.
        QTest::keyClicks(e, QString(capacity + 3, u'x'));
        QCOMPARE(e->text().size(), capacity);
    }

    void returnGoesRoundAll36Edits_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::NoModifier);
        QTest::newRow("Shift+Return") << int(Qt::ShiftModifier);
    }
    void returnGoesRoundAll36Edits()
    {
        QFETCH(int, modifiers);
        f->ui().txtTitolo->setFocus();
        QStringList seen;
        // Starting on txtTitolo, 36 presses must go through the other 35 edits in returnCycle
        // order and then wrap round to txtTitolo as the 36th focus.
        for (int i = 0; i < 36; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
            seen << QApplication::focusWidget()->objectName();
        }
        // Both data rows expect the same forward order, so Shift+Return does not step backwards.
        QStringList expected = returnCycle().mid(1);
        expected << "txtTitolo";
        QCOMPARE(seen, expected);
        // txtPrezzo10 was focused when Return was pressed, so an empty text there shows that
        // Return only moves focus and types no character.
        QVERIFY(f->ui().txtPrezzo10->text().isEmpty()); // Return types nothing
    }

    void tabFollowsTheTabPositions()
    {
        QStringList expected = returnCycle();
        // Tab order differs from the Return cycle only by the check box right after the title;
        // expected has 38 names, and 37 Tab presses from txtTitolo must end back on it.
        expected.insert(1, QStringLiteral("chkSegnalato"));
        expected << "txtTitolo";
        f->ui().txtTitolo->setFocus();
        QStringList seen{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);
    }

    // The focused edit is yellow; the others alice blue, but for the allergens and the
    // footnotes on the blue-grey area, which are white. Exactly one edit is ever yellow.
    void focusBackground()
    {
        // The alice blue is given as RGB F0 F8 FF; Qt::yellow and Qt::white are the global
        // colours.
        const QColor yellow(Qt::yellow), aliceBlue(0xF0, 0xF8, 0xFF), white(Qt::white);
        QList<QLineEdit*> edits;
        for (const QString& name : editNames())
            edits << f->window()->findChild<QLineEdit*>(name);
        // Two rounds over the same five clicks check that leaving an edit gives it back its
        // resting colour, and not only that a newly focused edit turns yellow.
        for (int round = 0; round < 2; ++round) {
            for (QLineEdit* focused : {f->ui().txtTitolo, f->ui().txtAllergeni, f->ui().txtPrezzo10,
                                       f->ui().txtNote, f->ui().txtDescrizione05}) {
                QTest::mouseClick(focused, Qt::LeftButton);
                QCOMPARE(QApplication::focusWidget(), focused);
                int yellows = 0;
                for (QLineEdit* e : std::as_const(edits)) {
                    // The centre pixel is taken to avoid the frame, so it shows the background
                    // fill.
                    const QColor inside = pixelAt(e, {e->width() / 2, e->height() / 2});
                    const bool foot = e == f->ui().txtAllergeni || e == f->ui().txtNote;
                    QCOMPARE(inside, e == focused ? yellow : foot ? white : aliceBlue);
                    yellows += inside == yellow;
                }
                QCOMPARE(yellows, 1);
            }
        }
        // The left edge of txtCoperto is sampled at x = 0, not the centre, and is expected in the
        // sky-blue RGB 87 CE EB rather than any of the fill colours above.
        QLineEdit* e = f->ui().txtCoperto;
        QCOMPARE(pixelAt(e, {0, e->height() / 2}), QColor(0x87, 0xCE, 0xEB));
    }

    void hintOfEachControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("cmdNuovo") << "cmdNuovo" << "Predispone la schermata per l'inserimento di una nuova scheda.";
        QTest::newRow("cmdDuplica") << "cmdDuplica"
            << "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.";
        QTest::newRow("cmdSalva") << "cmdSalva" << "Salva la scheda corrente in archivio.";
        QTest::newRow("cmdTrova") << "cmdTrova" << "Trova una scheda in archivio.";
        QTest::newRow("cmdAnteprima") << "cmdAnteprima" << "Visualizza l'anteprima di stampa del menu corrente.";
        QTest::newRow("cmdStampa") << "cmdStampa" << "Stampa il menu corrente.";
        QTest::newRow("cmdPrimo") << "cmdPrimo" << "Visualizza la prima scheda in archivio.";
        QTest::newRow("cmdIndietro") << "cmdIndietro" << "Visualizza la scheda precedente in archivio.";
        QTest::newRow("cmdAvanti") << "cmdAvanti" << "Visualizza la scheda successiva in archivio.";
        QTest::newRow("cmdUltimo") << "cmdUltimo" << "Visualizza l'ultima scheda in archivio.";
        QTest::newRow("cmdEsporta") << "cmdEsporta" << "Esporta le schede in archivio in un file di Microsoft Excel.";
        QTest::newRow("cmdSegnalati") << "cmdSegnalati" << "Visualizza il riepilogo dei menu segnalati.";
        QTest::newRow("cmdGuida") << "cmdGuida" << "Visualizza la guida in linea.";
        QTest::newRow("cmdEsci") << "cmdEsci" << "Esci dalla schermata di lavoro corrente.";
        QTest::newRow("chkSegnalato") << "chkSegnalato" << "Spunta questa casella per segnalare il menu.";
        // Each of the ten import pictures, impPietanza01 to impPietanza10, carries the same hint.
        for (int k = 1; k <= 10; ++k)
            QTest::addRow("impPietanza%02d", k) << QStringLiteral("impPietanza%1").arg(k, 2, 10, QLatin1Char('0'))
                                                << "Importa i dati dall'archivio delle ricette.";
    }
    void hintOfEachControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        auto* w = f->window()->findChild<QWidget*>(control);
        QVERIFY(w);
        // Moving first onto a background shape, which shows no hint, makes sure the status line is
        // empty before the hover, so the expected text can only come from the control under test.
        QTest::mouseMove(f->ui().shpSfondo02, {3, 3});
        QCOMPARE(f->ui().panInfo->text(), QString());
        QTest::mouseMove(w, {w->width() / 2, w->height() / 2});
        QCOMPARE(f->ui().panInfo->text(), hint);
    }

    // Where the mouse goes after an import picture's hint: (control, whether the line keeps it).
    void statusLineAfterAHint_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("keeps");
        // These controls leave the import hint on the line: the edits, the two icons and the
        // status area itself.
        for (const char* name : {"txtTitolo", "txtNome03", "txtPrezzo10", "txtNote", "icoLogo", "icoSegnalato",
                                 "shpInfo", "panInfo"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // Moving onto any of these labels, backgrounds or shapes clears the line.
        for (const char* name : {"sfoPietanza", "sfoDescrizione", "sfoPrezzo", "lblPietanza", "shpSfondo01",
                                 "shpSfondo02", "shpSfondo03", "shpNuovo", "shpRecord", "shpSezione01",
                                 "lblTitolo", "lblPosizione"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void statusLineAfterAHint()
    {
        QFETCH(QString, control);
        QFETCH(bool, keeps);
        const QString hint = QStringLiteral("Importa i dati dall'archivio delle ricette.");
        auto* w = f->window()->findChild<QWidget*>(control);
        QVERIFY(w);
        // Every row starts from the same hint shown by a real hover on impPietanza07.
        QTest::mouseMove(f->ui().impPietanza07, {10, 10});
        QCOMPARE(f->ui().panInfo->text(), hint);
        // A spot of the control that no other control covers.
        const QPoint spot = control.startsWith(QLatin1String("shp")) ? QPoint(3, 3)
                                                                     : QPoint(w->width() / 2, w->height() / 2);
        // For the shp shapes, (3, 3) is the point used; for the other controls it is the centre.
        QTest::mouseMove(w, spot);
        QCOMPARE(f->ui().panInfo->text(), keeps ? hint : QString());
    }

    void statusLineStartsReady()
    {
        // A second fixture, created but never shown or hovered, shows the line's text before any
        // mouse event has changed it.
        MenuFixture other;
        QCOMPARE(other.ui().panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    }

    void loadingFillsTheWholeCard()
    {
        QByteArray record = MenuRecord::emptyRecord();
        // Each slot starts with one length byte followed by the text. "  campo 35 \t" is only 12
        // bytes, so the length fits in one char.
        for (int fld = 0; fld < MenuRecord::kTextFields; ++fld) {
            // Stored untrimmed, as another writer might have left them.
            const QByteArray text = sample(fld).toLatin1();
            char* slot = record.data() + MenuRecord::offset(M(fld));
            slot[0] = char(text.size());
            memcpy(slot + 1, text.constData(), size_t(text.size()));
        }
        MenuRecord::setFlag(record, true);
        // The archive holds two records, a plain first one and the filled one, so cmdUltimo must
        // load the second and the position label must read "2".
        QVERIFY(f->writeArchive({numberedMenus(1).first(), record}));

        f->window()->cmdUltimoClick();

        const QStringList names = editNames();
        for (int fld = 0; fld < names.size(); ++fld) {
            auto* e = f->window()->findChild<QLineEdit*>(names.at(fld));
            // The loaded text is trimmed, and the cursor is put at the start of each edit.
            QCOMPARE(e->text(), QStringLiteral("campo %1").arg(fld));
            QCOMPARE(e->cursorPosition(), 0);
        }
        QVERIFY(f->ui().chkSegnalato->isChecked());
        QCOMPARE(f->ui().lblPosizione->text(), QStringLiteral("2"));
    }

    void flagOfALoadedRecord_data()
    {
        QTest::addColumn<QByteArray>("flagBytes");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // The row names state what each three-byte flag does to the check box; the flag slot is
        // the last 3 bytes of the record.
        QTest::newRow("Sì ticks") << QByteArray("\x02\x53\xEC") << false << true;
        QTest::newRow("No unticks") << QByteArray("\x02\x4E\x6F") << true << false;
        // An all-zero flag changes nothing: the check box keeps whatever state it had before the
        // load.
        QTest::newRow("zeros keep a tick") << QByteArray(3, '\0') << true << true;
        QTest::newRow("zeros keep no tick") << QByteArray(3, '\0') << false << false;
    }
    void flagOfALoadedRecord()
    {
        QFETCH(QByteArray, flagBytes);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QByteArray record = numberedMenus(1).first();
        // Offset 4821 is the 4,824-byte record size minus the 3-byte flag, so only the flag slot
        // of record M1 is replaced.
        record.replace(4821, 3, flagBytes);
        QVERIFY(f->writeArchive({record}));
        f->ui().chkSegnalato->setChecked(before);
        f->window()->cmdPrimoClick();
        QCOMPARE(f->ui().chkSegnalato->isChecked(), after);
        // The title check shows that the record loaded even when its flag bytes were left
        // unchanged.
        QCOMPARE(f->ui().txtTitolo->text(), QStringLiteral("M1"));
    }

    // The first Salva into a missing archive: one record of 4,824 bytes, every text
    // trimmed in its own slot, the rest of each slot zero, the flag last.
    void salvaWritesTheRecordBytes()
    {
        const QStringList names = editNames();
        for (int fld = 0; fld < names.size(); ++fld)
            f->window()->findChild<QLineEdit*>(names.at(fld))->setText(sample(fld));
        f->ui().txtCoperto->setText(QStringLiteral(" € 2,00 "));
        f->ui().chkSegnalato->setChecked(true);

        f->window()->cmdSalvaClick();

        const QByteArray file = f->archive();
        QCOMPARE(file.size(), MenuRecord::kSize);
        QByteArray expected;
        for (int fld = 0; fld < MenuRecord::kTextFields; ++fld) {
            const QByteArray text = fld == M::Coperto ? QByteArray("\x80 2,00") : QStringLiteral("campo %1").arg(fld).toLatin1();
            // Each slot is 1 + capacity bytes. For example, "campo 0" gives the byte 7, the seven
            // text bytes and capacity − 7 zeros.
            expected += char(text.size()) + text + QByteArray(MenuRecord::capacity(M(fld)) - text.size(), '\0');
        }
        // The flag is the last part of the record; a ticked box writes these three bytes.
        expected += QByteArray("\x02\x53\xEC");
        QCOMPARE(file, expected);
        // After the first save the card is record 1 of the new archive.
        QCOMPARE(f->ui().lblPosizione->text(), QStringLiteral("1"));
        // The card keeps what was typed; only the record is trimmed.
        QCOMPARE(f->ui().txtTitolo->text(), sample(0));
    }

    void nuovoEmptiesTheWholeCard()
    {
        // The record fills the first field, the last field and the last dish price, so Nuovo has
        // to clear the whole card and not just its head.
        QVERIFY(f->writeArchive({menuRecord({{M::Titolo, "T"}, {M::Note, "n"}, {MenuRecord::prezzo(10), "9"}}, true)}));
        f->window()->cmdPrimoClick();
        f->ui().txtNote->setFocus();
        f->window()->cmdNuovoClick();
        for (QLineEdit* e : f->window()->findChildren<QLineEdit*>())
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QVERIFY(!f->ui().chkSegnalato->isChecked());
        QCOMPARE(f->ui().lblPosizione->text(), QString());
        QCOMPARE(QApplication::focusWidget(), f->ui().txtTitolo);
        // The fixture's prompter recorded nothing, so Nuovo on an unchanged loaded card asks no
        // question.
        QVERIFY(f->seams.prompter.records.isEmpty());
    }

    void startWindowLeadsHereAndBack_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("imgMenu") << "imgMenu";
        QTest::newRow("btnMenu") << "btnMenu";
    }
    void startWindowLeadsHereAndBack()
    {
        QFETCH(QString, control);
        // The menu window is hidden first so that the click on the start window logs a real show
        // of frmMenu.
        f->window()->hide();
        frmAvvio = new TfrmAvvio;
        frmAvvio->setObjectName(QStringLiteral("frmAvvio"));
        frmAvvio->show();
        // A draft typed before the hand-over must be gone afterwards, because each showing from
        // the start window starts a new card.
        f->ui().txtTitolo->setText(QStringLiteral("bozza"));
        ShowHideLog log;
        log.watch(frmAvvio);
        log.watch(f->window());

        auto* picture = frmAvvio->findChild<QWidget*>(control);
        QVERIFY(picture);
        QTest::mouseClick(picture, Qt::LeftButton, {}, {picture->width() / 2, picture->height() / 2});
        // The menu window is shown before the start window is hidden, and it appears maximized.
        QCOMPARE(log.events, (QStringList{"show frmMenu", "hide frmAvvio"}));
        QVERIFY(f->window()->windowState() & Qt::WindowMaximized);
        QCOMPARE(f->ui().txtTitolo->text(), QString()); // each showing is a new card

        // Back from the task bar the card stays.
        f->ui().txtTitolo->setText(QStringLiteral("bozza"));
        // Minimizing and then restoring the window is not a new showing, so the draft stays.
        f->window()->setWindowState(Qt::WindowMinimized);
        f->window()->setWindowState(Qt::WindowMaximized);
        QCOMPARE(f->ui().txtTitolo->text(), QStringLiteral("bozza"));

        log.events.clear();
        f->window()->cmdEsciClick();
        QCOMPARE(log.events, (QStringList{"show frmAvvio", "hide frmMenu"}));
        QVERIFY(f->seams.prompter.records.isEmpty());
        QVERIFY(!QFileInfo::exists(f->archivePath()));
    }

    void helpShowsTheMenuArchiveText()
    {
        // whileModal runs the click and hands the modal dialog to the second lambda while it is
        // open; it returns whether such a dialog appeared.
        const bool shown = whileModal([&] { f->window()->cmdGuidaClick(); }, [&](QDialog* d) {
            auto* guida = qobject_cast<TfrmGuida*>(d);
            QVERIFY(guida);
            QCOMPARE(guida->parent(), f->window());
            QCOMPARE(guida->ui->lblTitolo->text(), QStringLiteral("Applicazione Stampa Menu."));
            // The help text is split on blank lines; the menu archive text has seven paragraphs.
            const QStringList paragraphs = guida->ui->txtGuida->toPlainText().split(QStringLiteral("\n\n"));
            QCOMPARE(paragraphs.size(), 7);
            QVERIFY(paragraphs.first().startsWith(QStringLiteral("L'applicazione Stampa Menu è studiata")));
            QCOMPARE(paragraphs.last(), QStringLiteral("L'archivio dei menu può essere esportato in un file di Excel."));
        });
        QVERIFY(shown);
        // No TfrmGuida is left under the menu window once the dialog is closed, so each help
        // request builds a new dialog.
        QVERIFY(f->window()->findChildren<TfrmGuida*>().isEmpty());
    }

    // A dish row's import picture opens the recipe search with that row's caller tag; the
    // recipe double-clicked fills the three edits of the row and nothing else.
    void dishImport_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("01") << 1;
        QTest::newRow("06") << 6;
        QTest::newRow("10") << 10;
    }
    void dishImport()
    {
        QFETCH(int, row);
        using R = RecipeRecord::Field;
        // The recipe's name and description have blanks to be trimmed, and its note must not reach
        // the card.
        QVERIFY(writeRecords(f->seams.path(QStringLiteral("Ricettario.pro")),
                             {recipeRecord({{R::Nome, " Risotto alla milanese "}, {R::Descrizione, "Con zafferano  "},
                                            {R::Prezzo, QStringLiteral("€ 11")}, {R::Note, "non importata"}})}));
        // A saved card with something in every edit.
        const QStringList names = editNames();
        for (int fld = 0; fld < names.size(); ++fld)
            f->window()->findChild<QLineEdit*>(names.at(fld))->setText(QStringLiteral("prima %1").arg(fld));
        // Position and flag are set to check below that an import leaves them unchanged.
        f->ui().lblPosizione->setText(QStringLiteral("2"));
        f->ui().chkSegnalato->setChecked(true);

        const QString picture = QStringLiteral("impPietanza%1").arg(row, 2, 10, QLatin1Char('0'));
        QString tag;
        QWidget* owner = nullptr;
        const bool opened = whileModal(
            [&] {
                auto* p = f->window()->findChild<QWidget*>(picture);
                // The click at (5, 5) lands inside the picture.
                QTest::mouseClick(p, Qt::LeftButton, {}, {5, 5});
            },
            [&](QDialog* d) {
                auto* w = qobject_cast<TfrmTrovaRicette*>(d);
                QVERIFY(w);
                // The tag is read while the dialog is open, before the double-click closes it.
                tag = w->ui->lblMemory->text();
                owner = w->parentWidget();
                // Cerca lists the single recipe, and the double-click on it picks the recipe and
                // closes the search.
                QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
                QCOMPARE(listCount(w->ui->lstRecords), 1);
                doubleClickListRow(w->ui->lstRecords, 0);
            });
        QVERIFY(opened);
        // For example, row 6 gives the tag "menu_06"; it is formatted with the same two-digit
        // padding as the picture names.
        QCOMPARE(tag, QStringLiteral("menu_%1").arg(row, 2, 10, QLatin1Char('0')));
        QCOMPARE(owner, static_cast<QWidget*>(f->window()));
        QVERIFY(f->window()->findChildren<TfrmTrovaRicette*>().isEmpty());

        for (int fld = 0; fld < names.size(); ++fld) {
            const QString text = f->window()->findChild<QLineEdit*>(names.at(fld))->text();
            // Only the name, description and price fields of the picked row change, and they are
            // trimmed; the other 33 edits keep their "prima" text.
            if (fld == M(MenuRecord::nome(row)))
                QCOMPARE(text, QStringLiteral("Risotto alla milanese"));
            else if (fld == M(MenuRecord::descrizione(row)))
                QCOMPARE(text, QStringLiteral("Con zafferano"));
            else if (fld == M(MenuRecord::prezzo(row)))
                QCOMPARE(text, QStringLiteral("€ 11"));
            else
                QCOMPARE(text, QStringLiteral("prima %1").arg(fld));
        }
        QCOMPARE(f->ui().lblPosizione->text(), QStringLiteral("2"));
        QVERIFY(f->ui().chkSegnalato->isChecked());
        // The import changes only the card; the archive file does not exist until Salva writes it.
        QVERIFY(!QFileInfo::exists(f->archivePath())); // nothing saved until Salva
    }

private:
    // Created by init and destroyed by cleanup, so each test slot starts with a new window and
    // archive.
    std::unique_ptr<MenuFixture> f;
};

// Builds a main() that runs every private slot above as a test, each between init and cleanup.
QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
