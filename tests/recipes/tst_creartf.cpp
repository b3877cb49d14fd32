// The RTF export window: the document written from the card on the screen, byte for byte,
// the two questions, the opening of the document, the caller tag, a failed write that
// leaves the earlier document whole, and the document as the office suite reads it.
#include "ui_TfrmCreaRTF.h"
#include "ui_TfrmRicette.h"

#include "support/FileTrouble.h"
#include "support/OfficeConvert.h"
#include "support/RecipeFixture.h"
#include "support/WindowLog.h"

#include "recipes/CreaRTF.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The first question, with CRLF line breaks, is compared verbatim against the prompter's texts.
const QString kAsk = QStringLiteral(
    "Questa procedura esporterà la scheda corrente in un documento in formato RTF.\r\n\r\n"
    "Si conferma la creazione del file?");
const QString kDone = QStringLiteral("Il file RTF è stato creato con successo.\r\n\r\n"
                                     "Si vuole aprire il documento?");
// The failure message uses "\n\r" pairs rather than CRLF, and the comparison is exact.
const QString kFailure = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                        "Accertarsi che il documento non sia già aperto.");
// These bytes are placed at the document path beforehand, so a test can tell whether the export
// replaced that document or left it whole.
const QByteArray kEarlier = "{\\rtf1 la scheda di ieri}";

// The card as typed: name, course, cuisine, difficulty, wine, time, calories, the two
// memos, description, price, source, serving, notes.
const QStringList kSmallCard = {
    QStringLiteral("  Risotto alla milanese "), QStringLiteral("Primo"), QStringLiteral("Italiana"),
    QStringLiteral("Media"), QStringLiteral("Barbera d'Alba"), QStringLiteral("40 minuti"),
    QStringLiteral("520"), QStringLiteral("Riso\nZafferano\nBrodo\n"), QStringLiteral("Tostare il riso."),
    QString(), QStringLiteral("12,50"), QStringLiteral("Quaderno della nonna"), QStringLiteral("Caldo"),
    QStringLiteral("\tSenza parmigiano "),
};

// This card holds braces, backslashes, an RTF-like word, characters outside the code page and an
// emoji, and the document must carry each of them as text.
const QStringList kHostileCard = {
    QStringLiteral("Torta {al} cioccolato"), QStringLiteral("Dolce\\dessert"), QStringLiteral("Sì"),
    QStringLiteral("}{"), QStringLiteral("\\par"), QStringLiteral("1h \\"), QStringLiteral("≈ 400"),
    QStringLiteral("200 g di cioccolato\n{3} uova\n\n1 pizzico di sale"),
    QStringLiteral("Sciogliere\\fondere\nCuocere a 180°"), QStringLiteral("Dolce al cioccolato 🍫"),
    QStringLiteral("€ 4,50"), QStringLiteral("Ricettario «Casa»"), QStringLiteral("Tiepida"),
    QStringLiteral("Fine}"),
};

// v holds 14 entries in kSmallCard's order: 0 to 6 fill the line edits before the memos, 7 and 8
// the two memos, and 9 to 13 the line edits after them.
void typeCard(Ui::TfrmRicette& r, const QStringList& v)
{
    const QList<QLineEdit*> before = {r.txtNome, r.txtPortata, r.txtNazionalita, r.txtDifficolta,
                                      r.txtVino, r.txtTempo, r.txtCalorie};
    const QList<QLineEdit*> after = {r.txtDescrizione, r.txtPrezzo, r.txtFonte, r.txtServizio, r.txtNote};
    for (int i = 0; i < before.size(); ++i)
        before.at(i)->setText(v.at(i));
    r.txtIngredienti->setPlainText(v.at(7));
    r.txtPreparazione->setPlainText(v.at(8));
    // after.at(i) takes v.at(9 + i): i = 0 puts index 9 into txtDescrizione, and i = 4 puts index
    // 13 into txtNote.
    for (int i = 0; i < after.size(); ++i)
        after.at(i)->setText(v.at(9 + i));
}

// Loads a reference document from TEST_DATA_DIR/rtf; a missing or unreadable file gives an empty
// array, which document rejects before comparing.
QByteArray expected(const QString& name)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/rtf/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// m_fx and m_w are rebuilt around every test function; the window under test is a child of the
// fixture's main window.
class TestCreaRtf : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window();
    void document_data();
    void document();
    void memoNoBreakSpaces();
    void answers_data();
    void answers();
    void failure_data();
    void failure();
    void readByTheOfficeSuite();
    void openedByTheRecipeArchive();

private:
    // Shows the window as the recipe archive window leaves it and presses "Esporta e stampa".
    void exportCard();
    // The document is always written under this name in the fixture's folder.
    QString documentPath() const { return m_fx->seams.path(QStringLiteral("Scheda_Ricetta.rtf")); }

    std::unique_ptr<RecipeFixture> m_fx;
    std::unique_ptr<TfrmCreaRTF> m_w;
};

void TestCreaRtf::init()
{
    m_fx = std::make_unique<RecipeFixture>();
    m_w = std::make_unique<TfrmCreaRTF>(m_fx->window());
}

void TestCreaRtf::cleanup()
{
    // m_w is released first: the dialog is a child of the fixture's window, and releasing the
    // fixture first would destroy the dialog through its parent while m_w still points at it.
    m_w.reset();
    m_fx.reset();
}

void TestCreaRtf::exportCard()
{
    // The tag is set to "ricette" before the click; the answers rows show that another tag makes
    // the button do nothing.
    m_w->ui->lblMemory->setText(QStringLiteral("ricette"));
    m_w->show();
    QTest::mouseClick(m_w->ui->btnStampa, Qt::LeftButton);
}

void TestCreaRtf::window()
{
    Ui::TfrmCreaRTF& ui = *m_w->ui;
    // Polishing first applies style-sheet fonts and sizes before they are read.
    m_w->ensurePolished();
    QCOMPARE(m_w->windowTitle(), QStringLiteral(" Esporta scheda in RTF"));
    QCOMPARE(m_w->size(), QSize(377, 292));
    QVERIFY(!(m_w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(ui.lblMemory->isHidden());
    // The tag label keeps its placeholder text until a caller sets it.
    QCOMPARE(ui.lblMemory->text(), QStringLiteral("lblMemory"));

    // The texts from the top, as the user reads them.
    QList<QLabel*> texts = {ui.lblInfo01, ui.lblInfo02, ui.lblInfo03, ui.lblInfo04, ui.lblInfo05, ui.lblInfo06};
    // Sorting by y gives the order in which the user reads the labels, whatever their numbering.
    std::sort(texts.begin(), texts.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    QStringList read;
    for (QLabel* l : texts) {
        read << l->text();
        l->ensurePolished();
        QCOMPARE(l->font().family(), QStringLiteral("Verdana"));
    }
    QCOMPARE(read, (QStringList{"Fare clic sul pulsante in calce", "per esportare la scheda",
                                "in un documento RTF.", "Il testo del documento potrà quindi",
                                "essere personalizzato prima di", "procedere alla stampa su carta."}));
    QCOMPARE(ui.lblInfo02->pos(), QPoint(142, 86));
    QCOMPARE(ui.lblInfo06->pos(), QPoint(34, 194));

    // Every picture is there, at its own size.
    for (QLabel* picture : {ui.imgEsporta01, ui.imgEsporta02, ui.imgEsporta03}) {
        QVERIFY2(!picture->pixmap().isNull(), qPrintable(picture->objectName()));
        // Each pixmap's device-independent size equals its label's size, so no picture is scaled
        // or cropped.
        QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), picture->size());
    }
    QCOMPARE(ui.imgEsporta01->geometry(), QRect(30, 30, 103, 104));
    QCOMPARE(ui.imgEsporta02->geometry(), QRect(144, 34, 168, 46));
    QCOMPARE(ui.imgEsporta03->geometry(), QRect(290, 127, 62, 95));

    QCOMPARE(ui.btnAnnulla->geometry(), QRect(18, 244, 145, 28));
    QCOMPARE(ui.btnStampa->geometry(), QRect(214, 244, 145, 28));
    QCOMPARE(ui.btnAnnulla->text(), QStringLiteral("Annulla"));
    QCOMPARE(ui.btnStampa->text(), QStringLiteral("Esporta e stampa"));
    for (QPushButton* b : {ui.btnAnnulla, ui.btnStampa}) {
        // Neither button is a default, so Return presses nothing.
        QVERIFY(!b->autoDefault() && !b->isDefault());
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        b->ensurePolished();
        QCOMPARE(b->font().family(), QStringLiteral("Verdana"));
    }

    // Esc leaves the window where it is; Annulla closes it and writes nothing.
    m_w->ui->lblMemory->setText(QStringLiteral("ricette"));
    m_w->show();
    // Esc sent to the window must not close it.
    QTest::keyClick(m_w.get(), Qt::Key_Escape);
    QVERIFY(m_w->isVisible());
    QTest::mouseClick(ui.btnAnnulla, Qt::LeftButton);
    QVERIFY(!m_w->isVisible());
    QVERIFY(m_fx->seams.prompter.records.isEmpty());
    QVERIFY(!QFile::exists(documentPath()));
}

void TestCreaRtf::document_data()
{
    QTest::addColumn<QStringList>("card");
    QTest::addColumn<QString>("file");
    QTest::newRow("small card, blanks around the values, one value empty") << kSmallCard << "small_card.rtf";
    QTest::newRow("braces, backslashes, memo lines, letters beyond the code page")
        << kHostileCard << "hostile_card.rtf";
}

void TestCreaRtf::document()
{
    QFETCH(QStringList, card);
    QFETCH(QString, file);
    // A saved card, then typed over and never saved: the screen is what counts.
    QVERIFY(m_fx->writeArchive({recipeNamed(QStringLiteral("Scheda salvata"))}));
    m_fx->window()->showRecord(m_fx->archive(), 1);
    QCOMPARE(m_fx->position(), QStringLiteral("1"));
    typeCard(m_fx->ui(), card);
    // An earlier document sits at the path and must be replaced entirely.
    QVERIFY(writeFile(documentPath(), kEarlier));

    exportCard();
    const QByteArray want = expected(file);
    QVERIFY(!want.isEmpty());
    // The comparison is byte for byte against the reference file.
    QCOMPARE(readFile(documentPath()), want);
    QCOMPARE(m_fx->seams.prompter.texts(), (QStringList{kAsk, kDone}));
    QCOMPARE(m_fx->seams.opener.urls, (QList<QUrl>{QUrl::fromLocalFile(documentPath())}));
    QVERIFY(!m_w->isVisible());
    // One document, nothing left beside it, the archive as it was.
    QCOMPARE(QDir(m_fx->seams.folder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Ricettario.pro", "Scheda_Ricetta.rtf"}));
    // The name on screen keeps its blanks: the export trims only what it writes, not the card.
    QCOMPARE(m_fx->ui().txtNome->text(), card.at(0));
}

// The memos' no-break spaces reach the document as the code page's 0xA0, not as blanks.
void TestCreaRtf::memoNoBreakSpaces()
{
    // Indexes 7 and 8 are the two memos.
    QStringList card = kSmallCard;
    card[7] = QStringLiteral("Riso\u00A0Carnaroli");
    card[8] = QStringLiteral("Tostare\u00A0il riso.");
    typeCard(m_fx->ui(), card);

    exportCard();
    const QByteArray document = readFile(documentPath());
    // The literal is split after \xA0 so that the following "C" is not read as part of the hex
    // escape.
    QVERIFY(document.contains("Riso\xA0" "Carnaroli"));
    QVERIFY(document.contains("Tostare\xA0il riso."));
}

void TestCreaRtf::answers_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QList<bool>>("answers"); // to the questions, in order
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("open"); // the window afterwards

    // A no to the first question ends everything: only kAsk is asked, nothing is written or
    // opened, and the window closes.
    QTest::newRow("no to the export") << "ricette" << QList<bool>{false} << QStringList{kAsk} << false << false << false;
    QTest::newRow("yes, then no to opening")
        << "ricette" << QList<bool>{true, false} << QStringList{kAsk, kDone} << true << false << false;
    QTest::newRow("yes, then yes to opening")
        << "ricette" << QList<bool>{true, true} << QStringList{kAsk, kDone} << true << true << false;
    QTest::newRow("tag with blanks around it")
        << " ricette\t" << QList<bool>{true, true} << QStringList{kAsk, kDone} << true << true << false;
    // The tag is trimmed but compared case-sensitively, so "menu" and "RICETTE" both count as
    // another caller: no question, nothing written, and the window stays open.
    QTest::newRow("another caller: nothing at all") << "menu" << QList<bool>{} << QStringList{} << false << false << true;
    QTest::newRow("tag in capitals: nothing at all") << "RICETTE" << QList<bool>{} << QStringList{} << false << false << true;
}

void TestCreaRtf::answers()
{
    QFETCH(QString, tag);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, prompts);
    QFETCH(bool, written);
    QFETCH(bool, opened);
    QFETCH(bool, open);

    m_fx->ui().txtNome->setText(QStringLiteral("Tiramisù"));
    QVERIFY(writeFile(documentPath(), kEarlier));
    // The answers are used in order, one per question.
    m_fx->seams.prompter.confirmAnswers = answers;
    m_w->show();
    // The tag is set after show, so it must be read when the button is clicked.
    m_w->ui->lblMemory->setText(tag);
    QTest::mouseClick(m_w->ui->btnStampa, Qt::LeftButton);

    QCOMPARE(m_fx->seams.prompter.texts(), prompts);
    for (const PromptRecord& r : m_fx->seams.prompter.records)
        QCOMPARE(r.type, PromptRecord::Confirm);
    const QByteArray now = readFile(documentPath());
    // The document counts as written when its bytes differ from kEarlier.
    QCOMPARE(now != kEarlier, written);
    if (written)
        QVERIFY(now.contains("Nome ricetta:\\b0\\f1  \\f0 Tiramis\xf9\\par"));
    // The path goes to the opener whole, in double quotes, which it takes off.
    QCOMPARE(m_fx->seams.opener.urls,
             opened ? QList<QUrl>{QUrl::fromLocalFile(documentPath())} : QList<QUrl>{});
    QCOMPARE(m_w->isVisible(), open);
}

void TestCreaRtf::failure_data()
{
    // trouble may name several conditions, matched by substring: "refused, full" turns on both.
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<bool>("earlier"); // an earlier document is there

    QTest::newRow("disk full while writing") << "full" << true;
    QTest::newRow("folder refuses new files, earlier document, disk full") << "refused, full" << true;
    QTest::newRow("folder refuses new files, no earlier document") << "refused" << false;
    // Here a directory stands where the document should go.
    QTest::newRow("a folder where the document goes") << "folder" << false;
    QTest::newRow("program folder missing") << "missing" << false;
}

void TestCreaRtf::failure()
{
    QFETCH(QString, trouble);
    QFETCH(bool, earlier);

    m_fx->ui().txtNome->setText(QStringLiteral("Polenta"));
    m_fx->ui().txtIngredienti->setPlainText(QStringLiteral("Farina di mais\nAcqua\nSale"));
    if (earlier)
        QVERIFY(writeFile(documentPath(), kEarlier));
    if (trouble == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(documentPath()));
    if (trouble == QLatin1String("missing")) {
        // A file where the program folder's parent should be: nothing can be made there.
        QVERIFY(writeFile(m_fx->seams.path(QStringLiteral("file")), "x"));
        // The program folder is set beneath a regular file, so no folder can be created on that
        // path.
        Seams::setProgramFolder(m_fx->seams.path(QStringLiteral("file/Saporello/")));
    }
    // Each guard is built only when its word appears in trouble and lives until the function
    // returns, through exportCard and the checks.
    std::optional<NewFilesRefused> refused;
    std::optional<WriteFailsHalfWay> full;
    if (trouble.contains(QLatin1String("refused")))
        refused.emplace();
    if (trouble.contains(QLatin1String("full")))
        full.emplace();

    exportCard();

    // In every row the question comes first and then exactly one Plain warning; nothing is opened
    // and the window closes.
    QCOMPARE(m_fx->seams.prompter.records.size(), 2);
    QCOMPARE(m_fx->seams.prompter.records.at(0).text, kAsk);
    QCOMPARE(m_fx->seams.prompter.records.at(1).type, PromptRecord::Plain);
    QCOMPARE(m_fx->seams.prompter.records.at(1).text, kFailure);
    QVERIFY(m_fx->seams.opener.urls.isEmpty());
    QVERIFY(!m_w->isVisible());
    // An earlier document must keep its exact bytes; without one no file may appear, except in the
    // "folder" row, where the directory itself stays at the path.
    if (earlier)
        QCOMPARE(readFile(documentPath()), kEarlier);
    else if (trouble != QLatin1String("folder"))
        QVERIFY(!QFile::exists(documentPath()));
    // Nothing half-written is left beside it.
    QStringList left = QDir(m_fx->seams.folder()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("Scheda_Ricetta.rtf"));
    left.removeAll(QStringLiteral("file"));
    QCOMPARE(left, QStringList());
}

void TestCreaRtf::readByTheOfficeSuite()
{
    if (!OfficeConvert::available())
        QSKIP("LibreOffice is not installed (scripts/setup installs it)");
    typeCard(m_fx->ui(), kHostileCard);
    exportCard();

    QString error;
    // The document is converted to plain text in the fixture's folder; an empty result means the
    // conversion failed, and error says why.
    const QString txt = OfficeConvert::convert(documentPath(), QStringLiteral("txt:Text"),
                                               m_fx->seams.folder(), &error);
    QVERIFY2(!txt.isEmpty(), qPrintable(error));
    QByteArray bytes = readFile(txt);
    // A UTF-8 byte order mark is removed before decoding so that the first line compares cleanly.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // CRLF endings are reduced to plain lines.
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);

    // The memo keeps its lines, empty one included; braces and backslashes are text.
    const int at = lines.indexOf(QStringLiteral("Ingredienti: 200 g di cioccolato"));
    QVERIFY2(at >= 0, qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.mid(at + 1, 3), (QStringList{"{3} uova", "", "1 pizzico di sale"}));
    for (const char* line : {"SCHEDA RICETTA DI CUCINA", "Nome ricetta: Torta {al} cioccolato",
                             "Portata: Dolce\\dessert", "Nazionalità: Sì", "Difficoltà: }{",
                             "Vino o bevanda abbinata: \\par", "Tempo occorrente: 1h \\",
                             "Calorie: ? 400", "Preparazione: Sciogliere\\fondere", "Cuocere a 180°",
                             "Descrizione per menu: Dolce al cioccolato ??", "Prezzo: € 4,50",
                             "Fonte ricetta: Ricettario «Casa»", "Servizio in tavola: Tiepida", "Note: Fine}"})
        QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
}

void TestCreaRtf::openedByTheRecipeArchive()
{
    QWidget* parent = nullptr;
    QString tag;
    bool modal = false;
    // The command opens the window modally; parent, tag and modality are captured while it is
    // shown.
    const bool seen = whileModal([&] { m_fx->window()->cmdWordClick(); }, [&](QDialog* d) {
        QVERIFY(qobject_cast<TfrmCreaRTF*>(d));
        parent = d->parentWidget();
        tag = qobject_cast<TfrmCreaRTF*>(d)->ui->lblMemory->text();
        modal = d->isModal();
    });
    QVERIFY(seen);
    QCOMPARE(parent, m_fx->window());
    QCOMPARE(tag, QStringLiteral("ricette"));
    QVERIFY(modal);
    // Freed when it closed: only the test's own window is left.
    QCOMPARE(m_fx->window()->findChildren<TfrmCreaRTF*>().size(), 1);
}

QTEST_MAIN(TestCreaRtf)
#include "tst_creartf.moc"
