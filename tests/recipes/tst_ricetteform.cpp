// The recipe archive window's form: typing limits, the memos' limit, Return and Tab
// order, the focus background and the status line.
#include "ui_TfrmRicette.h"

#include "support/RecipeFixture.h"

#include "recipes/PhotoView.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QTest>

namespace {

// Renders the widget into a pixmap with grab and reads one pixel, so colour checks see what the
// widget actually paints.
QColor pixelAt(QWidget* w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}

} // namespace

class TestRicetteForm : public QObject {
    Q_OBJECT

private slots:
    // Each test shows the window and waits until it is active, because keystrokes, focus and hover
    // checks need a window that receives input.
    void init()
    {
        f = std::make_unique<RecipeFixture>();
        f->window()->show();
        QVERIFY(QTest::qWaitForWindowActive(f->window()));
    }
    void cleanup() { f.reset(); }

    void typingStopsAtTheFieldsCapacity_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("capacity");
        // Maximum length of each line edit, in characters.
        const std::pair<const char*, int> edits[] = {
            {"txtNome", 120}, {"txtPortata", 50}, {"txtNazionalita", 50}, {"txtDifficolta", 50},
            {"txtVino", 50}, {"txtTempo", 30}, {"txtCalorie", 30}, {"txtDescrizione", 250},
            {"txtPrezzo", 15}, {"txtFonte", 50}, {"txtServizio", 250}, {"txtNote", 250},
        };
        for (const auto& [name, capacity] : edits)
            QTest::newRow(name) << QString::fromLatin1(name) << capacity;
    }
    void typingStopsAtTheFieldsCapacity()
    {
        QFETCH(QString, edit);
        QFETCH(int, capacity);
        auto* e = f->window()->findChild<QLineEdit*>(edit);
        QVERIFY(e);
        e->setFocus();
        // Types three characters more than fit. The edit must keep exactly its capacity.
        QTest::keyClicks(e, QString(capacity + 3, u'x'));
        QCOMPARE(e->text().size(), capacity);
    }

    void memosStopAtFiveThousandCharacters_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::newRow("txtIngredienti") << QStringLiteral("txtIngredienti");
        QTest::newRow("txtPreparazione") << QStringLiteral("txtPreparazione");
    }
    void memosStopAtFiveThousandCharacters()
    {
        QFETCH(QString, memo);
        auto* m = f->window()->findChild<QPlainTextEdit*>(memo);
        m->setFocus();

        // A paste keeps what fits, from its beginning.
        QApplication::clipboard()->setText(QString(4990, u'a') + QStringLiteral("\nbcdefghijkl"));
        QTest::keyClick(m, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m->toPlainText(), QString(4990, u'a') + QStringLiteral("\nbcdefghij"));

        // Typing and Return do nothing more at the limit; deleting makes room again.
        QTest::keyClicks(m, QStringLiteral("zz"));
        QTest::keyClick(m, Qt::Key_Return);
        QCOMPARE(m->toPlainText().size(), 5000);
        // Backspace removes 'j', leaving 4999. Return fills the freed place with a line break,
        // back to 5000, and "yy" is dropped again.
        QTest::keyClick(m, Qt::Key_Backspace);
        QTest::keyClick(m, Qt::Key_Return);
        QTest::keyClicks(m, QStringLiteral("yy"));
        QCOMPARE(m->toPlainText(), QString(4990, u'a') + QStringLiteral("\nbcdefghi\n"));
    }

    void aFullMemoIsStoredWhole()
    {
        f->ui().txtNome->setText(QStringLiteral("n"));
        f->ui().txtPreparazione->setPlainText(QString(5000, u'p'));
        f->window()->cmdSalvaClick();
        const QByteArray r = recordAt(f->archive(), 1);
        // Preparazione starts at byte 5388, that is 387 + 5001. A memo of exactly 5000 characters
        // is stored whole and still followed by a NUL.
        QCOMPARE(r.mid(5388, 5001), QByteArray(5000, 'p') + '\0');
    }

    void returnMovesAlongTheFieldOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("modifiers");
        // Where Return leads from each line edit. The order skips the flag checkbox, jumps from
        // txtCalorie into the ingredients memo and from txtDescrizione into the preparation memo,
        // and wraps from txtNote to txtNome.
        const std::pair<const char*, const char*> order[] = {
            {"txtNome", "txtPortata"}, {"txtPortata", "txtNazionalita"}, {"txtNazionalita", "txtDifficolta"},
            {"txtDifficolta", "txtVino"}, {"txtVino", "txtTempo"}, {"txtTempo", "txtCalorie"},
            {"txtCalorie", "txtIngredienti"}, {"txtDescrizione", "txtPreparazione"}, {"txtPrezzo", "txtFonte"},
            {"txtFonte", "txtServizio"}, {"txtServizio", "txtNote"}, {"txtNote", "txtNome"},
        };
        for (const auto& [from, to] : order)
            QTest::addRow("%s", from) << QString::fromLatin1(from) << QString::fromLatin1(to) << int(Qt::NoModifier);
        QTest::newRow("Shift+Return acts as Return") << "txtCalorie" << "txtIngredienti" << int(Qt::ShiftModifier);
        // Ctrl uses the keypad Enter key, so both Return and Enter are covered.
        QTest::newRow("Ctrl+Enter acts as Return") << "txtNote" << "txtNome" << int(Qt::ControlModifier);
    }
    void returnMovesAlongTheFieldOrder()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, modifiers);
        auto* e = f->window()->findChild<QLineEdit*>(from);
        e->setFocus();
        e->setText(QStringLiteral("abc"));
        QTest::keyClick(e, modifiers == Qt::ControlModifier ? Qt::Key_Enter : Qt::Key_Return,
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // Return only moves the focus: the text typed before it stays as it was.
        QCOMPARE(e->text(), QStringLiteral("abc"));
    }

    void returnInAMemoStartsANewLine()
    {
        QPlainTextEdit* m = f->ui().txtIngredienti;
        m->setFocus();
        // In a memo, Return is typed as a line break and the focus stays put.
        QTest::keyClicks(m, QStringLiteral("a"));
        QTest::keyClick(m, Qt::Key_Return);
        QTest::keyClicks(m, QStringLiteral("b"));
        QCOMPARE(QApplication::focusWidget(), m);
        f->ui().txtNome->setText(QStringLiteral("n"));
        f->window()->cmdSalvaClick();
        // Stored at the ingredients offset, 387, with the line break as a single \n.
        QCOMPARE(recordAt(f->archive(), 1).mid(387, 4), QByteArray("a\nb\0", 4));
    }

    void tabFollowsTheTabPositions()
    {
        // Sixteen names, so fifteen Tab presses, the last one returning to txtNome. Unlike Return,
        // Tab stops at the checkbox and goes from each memo to the next field.
        const QStringList order = {
            "txtNome", "chkSegnalata", "txtPortata", "txtNazionalita", "txtDifficolta", "txtVino",
            "txtTempo", "txtCalorie", "txtIngredienti", "txtDescrizione", "txtPreparazione", "txtPrezzo",
            "txtFonte", "txtServizio", "txtNote", "txtNome",
        };
        f->ui().txtNome->setFocus();
        QStringList seen{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < order.size(); ++i) {
            // Each press goes to whichever widget holds the focus now, so the chain follows the
            // actual focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, order);
    }

    // The focused edit is yellow inside its sky-blue border, every other edit white;
    // however often the focus moves, exactly one is yellow.
    void focusBackground()
    {
        const QList<QLineEdit*> edits = f->window()->findChildren<QLineEdit*>();
        // The count ensures that all twelve line edits take part in the loop.
        QCOMPARE(edits.size(), 12);
        for (int round = 0; round < 3; ++round) {
            for (QLineEdit* focused : edits) {
                QTest::mouseClick(focused, Qt::LeftButton);
                QCOMPARE(QApplication::focusWidget(), focused);
                int yellow = 0;
                for (QLineEdit* e : edits) {
                    // Sampled four pixels in from the right edge at mid-height, inside the border.
                    // Every edit must be either yellow or white there.
                    const QColor inside = pixelAt(e, {e->width() - 4, e->height() / 2});
                    QVERIFY2(inside == QColor(Qt::yellow) || inside == QColor(Qt::white), qPrintable(e->objectName()));
                    yellow += inside == QColor(Qt::yellow);
                    QCOMPARE(inside == QColor(Qt::yellow), e == focused);
                }
                QCOMPARE(yellow, 1);
            }
        }
        // The left edge and bottom row of an edit are the border colour 0x87CEEB.
        QLineEdit* e = f->ui().txtVino;
        QCOMPARE(pixelAt(e, {0, e->height() / 2}), QColor(0x87, 0xCE, 0xEB));
        QCOMPARE(pixelAt(e, {e->width() / 2, e->height() - 1}), QColor(0x87, 0xCE, 0xEB));
    }

    void statusLineStartsReady()
    {
        QCOMPARE(f->ui().panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    }

    void hintOfEachControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("cmdNuovo") << "cmdNuovo" << "Prepara la schermata per l'inserimento di una nuova scheda.";
        QTest::newRow("cmdDuplica") << "cmdDuplica"
            << "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.";
        QTest::newRow("cmdSalva") << "cmdSalva" << "Salva la scheda corrente in archivio.";
        QTest::newRow("cmdTrova") << "cmdTrova" << "Trova una scheda in archivio.";
        QTest::newRow("cmdFile") << "cmdFile" << "Allega file alla scheda corrente.";
        QTest::newRow("cmdStampa") << "cmdStampa" << "Stampa la scheda corrente.";
        QTest::newRow("cmdWord") << "cmdWord" << "Esporta la scheda corrente in un documento in formato RTF.";
        QTest::newRow("cmdPrimo") << "cmdPrimo" << "Visualizza la prima scheda in archivio.";
        QTest::newRow("cmdIndietro") << "cmdIndietro" << "Visualizza la scheda precedente in archivio.";
        QTest::newRow("cmdAvanti") << "cmdAvanti" << "Visualizza la scheda successiva in archivio.";
        QTest::newRow("cmdUltimo") << "cmdUltimo" << "Visualizza l'ultima scheda in archivio.";
        QTest::newRow("cmdEsporta") << "cmdEsporta" << "Esporta le schede in archivio in un file di Microsoft Excel.";
        QTest::newRow("cmdSegnalate") << "cmdSegnalate" << "Visualizza il riepilogo delle ricette segnalate.";
        QTest::newRow("cmdGuida") << "cmdGuida" << "Visualizza la guida in linea.";
        QTest::newRow("cmdEsci") << "cmdEsci" << "Esci dalla schermata di lavoro corrente.";
        QTest::newRow("btnZoomFoto") << "btnZoomFoto" << "Visualizza la foto nelle sue dimensioni reali.";
        QTest::newRow("btnCancFoto") << "btnCancFoto" << "Cancella la foto.";
        QTest::newRow("btnCaricaFoto") << "btnCaricaFoto" << "Carica una foto esistente.";
        QTest::newRow("btnAcquisisciFoto") << "btnAcquisisciFoto" << "Acquisisci la foto da WebCam.";
        QTest::newRow("btnSalvaFoto") << "btnSalvaFoto" << "Salva la foto su disco.";
        QTest::newRow("chkSegnalata") << "chkSegnalata" << "Spunta questa casella per segnalare la ricetta.";
    }
    void hintOfEachControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        auto* w = f->window()->findChild<QWidget*>(control);
        // Moving first onto a background shape makes the next move enter the control from
        // elsewhere. The hint then comes from this hover and not from an earlier one.
        QTest::mouseMove(f->ui().shpSfondo00, {5, 5});
        QTest::mouseMove(w, {w->width() / 2, w->height() / 2});
        QCOMPARE(f->ui().panInfo->text(), hint);
    }

    // Where the mouse goes next after a hint: (control, whether the line keeps the hint).
    void statusLineAfterAHint_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("keeps");
        for (const char* name : {"txtNome", "txtPrezzo", "txtIngredienti", "icoSegnalata", "shpInfo", "panInfo"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char* name : {"shpSfondo00", "shpSfondo01", "shpSfondo02", "shpSfondo03", "shpFoto", "imgFoto",
                                 "bkgSegnalata", "shpNuovo", "shpRecord", "shpSezione01", "shpContainer",
                                 "lblNome", "lblPosizione"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void statusLineAfterAHint()
    {
        QFETCH(QString, control);
        QFETCH(bool, keeps);
        auto* w = f->window()->findChild<QWidget*>(control);
        QVERIFY(w);
        // Hovering cmdSalva puts a known hint on the status line.
        QTest::mouseMove(f->ui().cmdSalva, {10, 10});
        QCOMPARE(f->ui().panInfo->text(), QStringLiteral("Salva la scheda corrente in archivio."));
        // A spot of the control that no other control covers.
        const QPoint spot = control == QLatin1String("shpContainer") ? QPoint(3, 300)
                          : control.startsWith(QLatin1String("shp")) || control == QLatin1String("bkgSegnalata")
                              ? QPoint(3, 3)
                              : QPoint(w->width() / 2, w->height() / 2);
        // Edits, the flag icon and the status panel keep the hint. The background shapes, the
        // photo, and the name and position labels clear the line.
        QTest::mouseMove(w, spot);
        QCOMPARE(f->ui().panInfo->text(),
                 keeps ? QStringLiteral("Salva la scheda corrente in archivio.") : QString());
    }

    void creationSetsTheDecimalComma()
    {
        // The default locale is set to C first, whose decimal point is '.', so a comma afterwards
        // can only come from constructing the window.
        QLocale::setDefault(QLocale::c());
        TfrmRicette another;
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }

private:
    std::unique_ptr<RecipeFixture> f;
};

QTEST_MAIN(TestRicetteForm)
#include "tst_ricetteform.moc"
