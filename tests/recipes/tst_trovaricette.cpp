// The recipe search window: criteria, result list, find in list, list report, and what a
// double-click loads under each caller tag.
#include "core/ListSearch.h"
#include "core/ReportRenderer.h"
#include "recipes/Ricette.h"
#include "recipes/TrovaRicette.h"
#include "support/Fakes.h"
#include "support/ListClicks.h"
#include "support/ListFixtures.h"
#include "support/PdfText.h"
#include "ui_TfrmRicette.h"
#include "ui_TfrmTrovaRicette.h"

#include <QAccessible>
#include <QListView>
#include <QtTest>

using R = RecipeRecord::Field;

namespace {

// One call of the dish-import hook installed in initTestCase, holding the menu row and the name,
// description and price it was handed; dishImport and equalLinesLoadTheOneClicked compare against
// these.
struct Import {
    int row;
    QString nome, descrizione, prezzo;
};

// Five recipes in no particular order; two of them give the same line.
QList<QByteArray> archive()
{
    // The records are, in file order: 1 Pollo alla cacciatora (padded description and price), 2
    // Arrosto di vitello (flagged through the second argument, note "primo"), 3 Crème brûlée, 4
    // POLLO arrosto, 5 Arrosto di vitello (note "secondo", description "il secondo"). Sorted
    // without regard to case, they come out as rows Arrosto, Arrosto, Crème, Pollo alla, POLLO
    // arrosto, because "alla" sorts before "arrosto".
    return {
        recipeRecord({{R::Nome, "Pollo alla cacciatora"}, {R::Portata, "Secondo"}, {R::Nazionalita, "Italiana"},
                      {R::Ingredienti, "1 pollo\n2 cipolle\nrosmarino fresco"}, {R::Descrizione, " Pollo in umido "},
                      {R::Prezzo, " 12,50 "}}),
        recipeRecord({{R::Nome, "Arrosto di vitello"}, {R::Portata, "Secondo"}, {R::Nazionalita, "Italiana"},
                      {R::Prezzo, "14"}, {R::Note, "primo"}}, true),
        recipeRecord({{R::Nome, "Crème brûlée"}, {R::Portata, "Dessert"}, {R::Nazionalita, "Francese"}}),
        recipeRecord({{R::Nome, "POLLO arrosto"}, {R::Portata, "Secondo"}, {R::Nazionalita, "Italiana"}}),
        recipeRecord({{R::Nome, "Arrosto di vitello"}, {R::Portata, "Secondo"}, {R::Nazionalita, "Italiana"},
                      {R::Prezzo, "14"}, {R::Note, "secondo"}, {R::Descrizione, "il secondo"}}),
    };
}

// The tests take the first 40 characters of a line, trimmed, as the recipe name. The other columns
// therefore play no part in the name comparisons.
QStringList names(const QAbstractItemView* list)
{
    QStringList out;
    for (int i = 0; i < listCount(list); ++i)
        out << listLine(list, i).left(40).trimmed();
    return out;
}

// Returns -1 when no line starts with that name, because QStringList::indexOf gives -1 for a
// missing entry.
int rowOf(const QAbstractItemView* list, const QString& name)
{
    return int(names(list).indexOf(name));
}

// Double-clicks one list row by its index; a row of -1 means the empty space below the last line,
// as doubleClickWithoutSelection uses it.
void doubleClickRow(QAbstractItemView* list, int row)
{
    doubleClickListRow(list, row);
}

} // namespace

// Each test function, and each data row, gets a fresh fixture and archive from init. The recipe
// card frmRicette, by contrast, lives for the whole run, so tests that check it first set its
// fields to a known value.
class TestTrovaRicette : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void search_data();
    void search();
    void searchFailure();
    void returnOrderAndFrames_data();
    void returnOrderAndFrames();
    void findInList();
    void screenReaderReadsTheLines();
    void dishImport_data();
    void dishImport();
    void equalLinesLoadTheOneClicked_data();
    void equalLinesLoadTheOneClicked();
    void shortenedArchive();
    void doubleClickWithoutSelection();
    void recipeLoad();
    void listReport();
    void printFailure_data();
    void printFailure();
    void leavingTheWindow();
    void openedByTheRecipeArchive();

private:
    // A fresh search window, shown and active, over the fixture's archive.
    TfrmTrovaRicette* open(const QString& tag = QStringLiteral("ricette"));
    // Presses Cerca with whatever criteria are typed; with every criterion blank, the list holds
    // all five records.
    void searchAll(TfrmTrovaRicette* w);

    // Assigning a new window to m_w in open() destroys the previous one, so only the latest window
    // exists; pointers kept into an earlier window must not be used after the next open().
    std::unique_ptr<SeamsFixture> m_fx;
    std::unique_ptr<TfrmTrovaRicette> m_w;
    // Cleared in init, so each test sees only the imports its own double-clicks caused.
    QList<Import> m_imports;
};

// The card and the import hook are set once for the whole run; the hook captures this, so it
// appends to the current m_imports.
void TestTrovaRicette::initTestCase()
{
    frmRicette = new TfrmRicette;
    TfrmTrovaRicette::setDishImport([this](int row, const QString& n, const QString& d, const QString& p) {
        m_imports.append({row, n, d, p});
    });
}

// Writes the five fixture records into the fixture's archive file before each test.
void TestTrovaRicette::init()
{
    m_fx = std::make_unique<SeamsFixture>();
    m_imports.clear();
    QVERIFY(writeRecords(m_fx->path("Ricettario.pro"), archive()));
}

// The window is destroyed before the fixture it reads from.
void TestTrovaRicette::cleanup()
{
    m_w.reset();
    m_fx.reset();
}

// The tag in lblMemory decides what a double-click does: "ricette" loads the card, and a valid
// menu_NN tag imports into row NN. The wait for activation matters because tests compare
// QApplication::focusWidget(); if activation fails, only a warning is printed.
TfrmTrovaRicette* TestTrovaRicette::open(const QString& tag)
{
    m_w = std::make_unique<TfrmTrovaRicette>();
    m_w->ui->lblMemory->setText(tag);
    m_w->show();
    QApplication::setActiveWindow(m_w.get());
    if (!QTest::qWaitForWindowActive(m_w.get()))
        qWarning("window not active");
    return m_w.get();
}

void TestTrovaRicette::searchAll(TfrmTrovaRicette* w)
{
    QTest::mouseClick(w->ui->btnCerca, Qt::LeftButton);
}

void TestTrovaRicette::search_data()
{
    // Pairs of a QLineEdit object name and the text to type. The loop in search() reads them two
    // at a time and ignores an unpaired last entry.
    QTest::addColumn<QStringList>("criteria"); // edit name, text, edit name, text ...
    QTest::addColumn<bool>("missingArchive");
    QTest::addColumn<QStringList>("expected"); // names in list order
    // lblConta counts the criteria that are not blank. With no criteria it reads "0", with three
    // filled it reads "3", and with "arrosto" plus an all-blank note it reads "1".
    QTest::addColumn<QString>("conta");

    QTest::newRow("no criterion: every recipe, sorted")
        << QStringList{} << false
        << QStringList{"Arrosto di vitello", "Arrosto di vitello", "Crème brûlée", "Pollo alla cacciatora", "POLLO arrosto"}
        << "0";
    // Matching ignores case and finds the text anywhere in the field. "pollo" fits records 1 and
    // 4, "SECONDO" fits both, and only record 1 has "rosmarino" in its ingredients.
    QTest::newRow("several criteria at once")
        << QStringList{"txtNome", "pollo", "txtPortata", "SECONDO", "txtIngredienti", "rosmarino"} << false
        << QStringList{"Pollo alla cacciatora"} << "3";
    // "arrosto" fits both Arrosto di vitello records and POLLO arrosto, whatever the case. The
    // note of three spaces neither filters nor counts.
    QTest::newRow("blanks take no part")
        << QStringList{"txtNome", "arrosto", "txtNote", "   "} << false
        << QStringList{"Arrosto di vitello", "Arrosto di vitello", "POLLO arrosto"} << "1";
    // When the archive is missing, the search creates an empty archive (checked after the search)
    // and lists nothing.
    QTest::newRow("missing archive: created, no line") << QStringList{} << true << QStringList{} << "0";
}

void TestTrovaRicette::search()
{
    QFETCH(QStringList, criteria);
    QFETCH(bool, missingArchive);
    QFETCH(QStringList, expected);
    QFETCH(QString, conta);
    if (missingArchive)
        QVERIFY(QFile::remove(m_fx->path("Ricettario.pro")));

    // Before any search, the criteria panel shows, the result panel is hidden, and the focus is in
    // the name field.
    TfrmTrovaRicette* w = open();
    QVERIFY(w->ui->panAvvio->isVisible());
    QVERIFY(!w->ui->panContainer->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->ui->txtNome);
    for (int i = 0; i + 1 < criteria.size(); i += 2)
        w->findChild<QLineEdit*>(criteria.at(i))->setText(criteria.at(i + 1));
    searchAll(w);

    QCOMPARE(names(w->ui->lstRecords), expected);
    QCOMPARE(w->ui->lblConta->text(), conta);
    // The summary label states how many lines the list holds.
    QCOMPARE(w->ui->lblTrovate->text(),
             QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(expected.size()));
    QVERIFY(w->ui->panContainer->isVisible());
    QVERIFY(!w->ui->panAvvio->isVisible());
    // After a search, the result panel replaces the criteria panel. The find box is empty and
    // focused, and no line is selected.
    QVERIFY(w->ui->txtTrova->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w->ui->txtTrova);
    QVERIFY(QFile::exists(m_fx->path("Ricettario.pro")));
    QVERIFY(!listHasSelection(w->ui->lstRecords));
    // Each line uses a 12-pixel fixed-pitch font and is 1600 pixels wide, so the columns line up
    // and the horizontal scroll bar is always shown.
    QCOMPARE(w->ui->lstRecords->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    for (int i = 0; i < listCount(w->ui->lstRecords); ++i) {
        const QFont font = listData(w->ui->lstRecords, i, Qt::FontRole).value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("Courier New"));
        QCOMPARE(font.pixelSize(), 12);
        QCOMPARE(listData(w->ui->lstRecords, i, Qt::SizeHintRole).toSize().width(), 1600);
    }
}

// Putting a directory where the archive file belongs makes the archive unreadable.
void TestTrovaRicette::searchFailure()
{
    QVERIFY(QFile::remove(m_fx->path("Ricettario.pro")));
    QVERIFY(QDir().mkpath(m_fx->path("Ricettario.pro")));
    TfrmTrovaRicette* w = open();
    w->ui->txtNome->setText(QStringLiteral("pollo"));
    searchAll(w);

    // Exactly one plain prompt appears, with the archive access error. The window stays on the
    // criteria panel, and the "please wait" label is not hidden.
    QCOMPARE(m_fx->prompter.records.size(), 1);
    QCOMPARE(m_fx->prompter.records.at(0).type, PromptRecord::Plain);
    QCOMPARE(m_fx->prompter.records.at(0).text, ListSearch::archiveAccessError());
    QVERIFY(w->isVisible());
    QVERIFY(w->ui->panAvvio->isVisible());
    QVERIFY(!w->ui->panContainer->isVisible());
    QVERIFY(w->ui->lblAttendere->isVisible());
}

// Ten criteria fields in Shift+Return order. The modulo wraps the last one back to the first, so
// txtNote goes to txtNome.
void TestTrovaRicette::returnOrderAndFrames_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    const QStringList order = {"txtNome", "txtPortata", "txtNazionalita", "txtDifficolta", "txtVino",
                               "txtIngredienti", "txtDescrizione", "txtFonte", "txtServizio", "txtNote"};
    for (int i = 0; i < order.size(); ++i)
        QTest::newRow(qPrintable(order.at(i))) << order.at(i) << order.at((i + 1) % order.size());
}

void TestTrovaRicette::returnOrderAndFrames()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    TfrmTrovaRicette* w = open();
    auto* edit = w->findChild<QLineEdit*>(from);
    edit->setFocus();
    // Shift+Return only moves the focus; the checks below confirm that no search ran and no prompt
    // appeared.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>(to));
    QCOMPARE(m_fx->prompter.records.size(), 0);
    QVERIFY(w->ui->panAvvio->isVisible()); // nothing was searched

    // Only the focused criterion shows its frame.
    int visible = 0;
    // Only frames whose names start with effCampo are counted, and exactly one of them must be
    // visible, enclosing the edit that now has the focus.
    for (QFrame* f : w->ui->panAvvio->findChildren<QFrame*>()) {
        if (!f->objectName().startsWith(QLatin1String("effCampo")) || !f->isVisible())
            continue;
        ++visible;
        QVERIFY(f->geometry().contains(w->findChild<QLineEdit*>(to)->geometry()));
    }
    QCOMPARE(visible, 1);
}

// On the sorted list, "ARROSTO" (any case) fits rows 0, 1 and 4 (POLLO arrosto). Repeated finds
// therefore visit 0, 1, 4 and then wrap to 0.
void TestTrovaRicette::findInList()
{
    TfrmTrovaRicette* w = open();
    searchAll(w);
    QListView* list = w->ui->lstRecords;

    // Return only moves the focus to Trova.
    QTest::keyClicks(w->ui->txtTrova, "ARROSTO");
    QTest::keyClick(w->ui->txtTrova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->ui->btnTrova);
    QVERIFY(!listHasSelection(list));

    // A second Return presses the focused Trova, as a click does.
    QTest::keyClick(w->ui->btnTrova, Qt::Key_Return);
    QCOMPARE(currentListRow(list), 0);
    QTest::mouseClick(w->ui->btnTrova, Qt::LeftButton);
    QCOMPARE(currentListRow(list), 1);
    QTest::mouseClick(w->ui->btnTrova, Qt::LeftButton);
    QCOMPARE(currentListRow(list), rowOf(list, "POLLO arrosto"));
    QTest::mouseClick(w->ui->btnTrova, Qt::LeftButton);
    QCOMPARE(currentListRow(list), 0); // wrapped

    // A new window of the class starts with no last find text: the same text begins again
    // at the first line.
    setCurrentListRow(list, 3);
    TfrmTrovaRicette* second = open();
    searchAll(second);
    setCurrentListRow(second->ui->lstRecords, 1);
    second->ui->txtTrova->setText(QStringLiteral("arrosto"));
    QTest::mouseClick(second->ui->btnTrova, Qt::LeftButton);
    QCOMPARE(currentListRow(second->ui->lstRecords), 0);

    // An empty list gives its notice.
    TfrmTrovaRicette* third = open();
    third->ui->txtNome->setText(QStringLiteral("nessuna ricetta"));
    searchAll(third);
    third->ui->txtTrova->setText(QStringLiteral("x"));
    QTest::mouseClick(third->ui->btnTrova, Qt::LeftButton);
    QCOMPARE(m_fx->prompter.texts(), QStringList{ListSearch::emptyListNotice()});
    QCOMPARE(m_fx->prompter.records.at(0).type, PromptRecord::Plain);
}

// A screen reader reads each line as a list item with its text and whether it is
// selected, and meets the new lines after another search in the same window.
void TestTrovaRicette::screenReaderReadsTheLines()
{
    // The scope guard switches accessibility off again even when a failed QCOMPARE leaves the
    // function early.
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    TfrmTrovaRicette* w = open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w->ui->lstRecords);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    // Before any search, the list's accessible interface reports no children.
    QCOMPARE(list->childCount(), 0);
    searchAll(w);

    // Builds one string per accessible child: its name, plus " [selected]" when the child is
    // selected. A child that is not a list item replaces the whole result with a marker naming its
    // index, so the comparison fails there.
    auto readLines = [&list] {
        QStringList read;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            if (!item || item->role() != QAccessible::ListItem)
                return QStringList{QStringLiteral("not a list item: %1").arg(i)};
            read << item->text(QAccessible::Name) + (item->state().selected ? QStringLiteral(" [selected]") : QString());
        }
        return read;
    };
    QStringList expected;
    for (int i = 0; i < listCount(w->ui->lstRecords); ++i)
        expected << listLine(w->ui->lstRecords, i);
    QCOMPARE(expected.size(), 5);
    QCOMPARE(readLines(), expected);

    w->ui->txtTrova->setText(QStringLiteral("crème"));
    QTest::mouseClick(w->ui->btnTrova, Qt::LeftButton);
    // "crème" fits only Crème brûlée, sorted row 2, so only that item should read as selected.
    QCOMPARE(currentListRow(w->ui->lstRecords), 2);
    expected[2] += QStringLiteral(" [selected]");
    QCOMPARE(readLines(), expected);

    // Another search from the criteria panel of a new window of the class.
    w = open();
    // The interface is fetched before either search in this window, so the checks show that the
    // same interface follows the list as its lines change: first five lines, then two.
    list = QAccessible::queryAccessibleInterface(w->ui->lstRecords);
    searchAll(w);
    QCOMPARE(list->childCount(), 5);
    // The panels are swapped by hand to return to the criteria and search again in the same
    // window.
    w->ui->panContainer->hide();
    w->ui->panAvvio->show();
    w->ui->txtNome->setText(QStringLiteral("pollo"));
    searchAll(w);
    QCOMPARE(readLines(), (QStringList{listLine(w->ui->lstRecords, 0), listLine(w->ui->lstRecords, 1)}));
    QVERIFY(readLines().at(0).startsWith(QLatin1String("Pollo alla cacciatora")));
}

void TestTrovaRicette::dishImport_data()
{
    // A tag of "menu_" plus two digits from 01 to 10 imports into that row, and blanks around the
    // tag are ignored. Tags such as 11, 00, a single digit, bare "menu" or any other text import
    // nothing.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("row"); // 0: nothing imported
    QTest::newRow("menu_03") << "menu_03" << 3;
    QTest::newRow("menu_10, blanks around") << " menu_10\t" << 10;
    QTest::newRow("menu_01") << "menu_01" << 1;
    QTest::newRow("menu_11") << "menu_11" << 0;
    QTest::newRow("menu_00") << "menu_00" << 0;
    QTest::newRow("menu_3") << "menu_3" << 0;
    QTest::newRow("design text") << "lblMemory" << 0;
    QTest::newRow("menu") << "menu" << 0;
}

void TestTrovaRicette::dishImport()
{
    QFETCH(QString, tag);
    QFETCH(int, row);
    // The card's name is set beforehand, so its unchanged value proves that no tag in these rows
    // loads the card.
    frmRicette->ui->txtNome->setText(QStringLiteral("scheda corrente"));
    TfrmTrovaRicette* w = open(tag);
    searchAll(w);
    doubleClickRow(w->ui->lstRecords, rowOf(w->ui->lstRecords, "Pollo alla cacciatora"));

    // Whatever the tag, a double-click hides the window and empties the list.
    QVERIFY(!w->isVisible());
    QCOMPARE(listCount(w->ui->lstRecords), 0);
    QCOMPARE(frmRicette->ui->txtNome->text(), QStringLiteral("scheda corrente"));
    if (row == 0) {
        QVERIFY(m_imports.isEmpty());
        return;
    }
    QCOMPARE(m_imports.size(), 1);
    QCOMPARE(m_imports.at(0).row, row);
    QCOMPARE(m_imports.at(0).nome, QStringLiteral("Pollo alla cacciatora"));
    // The imported description and price come trimmed: " Pollo in umido " becomes "Pollo in
    // umido", and " 12,50 " becomes "12,50".
    QCOMPARE(m_imports.at(0).descrizione, QStringLiteral("Pollo in umido"));
    QCOMPARE(m_imports.at(0).prezzo, QStringLiteral("12,50"));
}

void TestTrovaRicette::equalLinesLoadTheOneClicked_data()
{
    // Records 2 and 5 give the same line; equal lines stay in file order.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("descrizione");
    // Record 2 has no description and record 5 has "il secondo", so the imported description tells
    // which record was loaded.
    QTest::newRow("first of the two") << 0 << "";
    QTest::newRow("second of the two") << 1 << "il secondo";
}

void TestTrovaRicette::equalLinesLoadTheOneClicked()
{
    QFETCH(int, row);
    QFETCH(QString, descrizione);
    TfrmTrovaRicette* w = open(QStringLiteral("menu_02"));
    searchAll(w);
    // The two lines are identical text, so only the clicked position can pick the record.
    QCOMPARE(listLine(w->ui->lstRecords, 0), listLine(w->ui->lstRecords, 1));
    doubleClickRow(w->ui->lstRecords, row);
    QCOMPARE(m_imports.size(), 1);
    QCOMPARE(m_imports.at(0).row, 2);
    QCOMPARE(m_imports.at(0).descrizione, descrizione);
}

void TestTrovaRicette::shortenedArchive()
{
    // The archive loses its last records while the list is open: the line of record 5 no
    // longer has a record, and nothing else is loaded in its place.
    frmRicette->ui->txtNome->setText(QStringLiteral("scheda corrente"));
    TfrmTrovaRicette* w = open();
    searchAll(w);
    // Only records 1 to 3 remain. Row 0 (record 2) could still load, but row 1 (record 5) no
    // longer can.
    QVERIFY(writeRecords(m_fx->path("Ricettario.pro"), archive().mid(0, 3)));
    doubleClickRow(w->ui->lstRecords, 1);
    QVERIFY(!w->isVisible());
    QCOMPARE(m_fx->prompter.records.size(), 1);
    QCOMPARE(m_fx->prompter.records.at(0).type, PromptRecord::Plain);
    QCOMPARE(m_fx->prompter.records.at(0).text, ListSearch::archiveAccessError());
    QCOMPARE(frmRicette->ui->txtNome->text(), QStringLiteral("scheda corrente"));
}

void TestTrovaRicette::doubleClickWithoutSelection()
{
    frmRicette->ui->txtNome->setText(QStringLiteral("scheda corrente"));
    // Under both a card tag and a menu tag, a double-click below the last line closes the window
    // and neither loads nor imports anything.
    for (const QString& tag : {QStringLiteral("ricette"), QStringLiteral("menu_01")}) {
        TfrmTrovaRicette* w = open(tag);
        searchAll(w);
        QVERIFY(!listHasSelection(w->ui->lstRecords));
        doubleClickRow(w->ui->lstRecords, -1); // below the last line
        QVERIFY(!w->isVisible());
    }
    QVERIFY(m_imports.isEmpty());
    QCOMPARE(frmRicette->ui->txtNome->text(), QStringLiteral("scheda corrente"));
}

void TestTrovaRicette::recipeLoad()
{
    // The recipe at position 2 has a photo file of its own.
    QImage photo(120, 90, QImage::Format_RGB32);
    // The photo file is named after the record position, 2, so only record 2 finds it.
    photo.fill(QColor(0x20, 0x80, 0x20));
    QVERIFY(photo.save(m_fx->path("2.jpg"), "JPG"));

    // Records 2 and 5 give the same line; each line loads its own record.
    frmRicette->ui->chkSegnalata->setChecked(false);
    TfrmTrovaRicette* w = open();
    // "arrosto" alone fits three records; adding the note "primo" leaves only record 2.
    w->ui->txtNome->setText(QStringLiteral("arrosto"));
    w->ui->txtNote->setText(QStringLiteral("primo"));
    searchAll(w);
    QCOMPARE(names(w->ui->lstRecords), QStringList{"Arrosto di vitello"});
    doubleClickRow(w->ui->lstRecords, 0);

    QVERIFY(!w->isVisible());
    QCOMPARE(frmRicette->ui->txtNome->text(), QStringLiteral("Arrosto di vitello"));
    QCOMPARE(frmRicette->ui->lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(frmRicette->ui->txtNote->text(), QStringLiteral("primo"));
    QVERIFY(frmRicette->ui->chkSegnalata->isChecked());
    // The card holds the photo file's own bytes, not a new encoding of the image.
    QCOMPARE(frmRicette->ui->imgFoto->fileBytes(), readFile(m_fx->path("2.jpg")));
    QVERIFY(m_imports.isEmpty());

    // The other one, not flagged and without a photo file, unticks the box and shows
    // the placeholder.
    w = open();
    // Only record 5 has the note "secondo".
    w->ui->txtNote->setText(QStringLiteral("secondo"));
    searchAll(w);
    doubleClickRow(w->ui->lstRecords, rowOf(w->ui->lstRecords, "Arrosto di vitello"));
    QCOMPARE(frmRicette->ui->lblPosizione->text(), QStringLiteral("5"));
    QCOMPARE(frmRicette->ui->txtNote->text(), QStringLiteral("secondo"));
    QVERIFY(!frmRicette->ui->chkSegnalata->isChecked());
    QCOMPARE(frmRicette->ui->imgFoto->image(), frmRicette->ui->imgBianco->image()); // no photo file
}

void TestTrovaRicette::listReport()
{
    TfrmTrovaRicette* w = open();
    searchAll(w);
    QTest::mouseClick(w->ui->btnStampa, Qt::LeftButton);
    // The report goes to the fake printer even without pdftotext; only the reading of the PDF text
    // is skipped.
    QCOMPARE(m_fx->printing.printed.size(), 1);
    QVERIFY(w->isVisible());
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    const QList<PdfLine> printed = PdfText::lines(m_fx->printing.printed.at(0));
    // The expected lines are the title, one line per list line, and the footer with today's date
    // in dd/MM/yyyy form.
    QCOMPARE(printed.size(), 1 + 5 + 1);
    QCOMPARE(printed.at(0).text, QStringLiteral("Riepilogo ricette in archivio"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(printed.at(1 + i).text, listLine(w->ui->lstRecords, i).simplified());
    QCOMPARE(printed.at(6).text,
             QStringLiteral("Stampa eseguita in data ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TestTrovaRicette::printFailure_data()
{
    QTest::addColumn<bool>("refuse");
    // One row makes the renderer fail, and the other makes the printer refuse to begin.
    QTest::newRow("renderer fails") << false;
    QTest::newRow("printer refuses to begin") << true;
}

void TestTrovaRicette::printFailure()
{
    QFETCH(bool, refuse);
    TfrmTrovaRicette* w = open();
    searchAll(w);
    (refuse ? m_fx->printing.refuseNext : m_fx->printing.failNext) = true;
    QTest::mouseClick(w->ui->btnStampa, Qt::LeftButton);
    // Either way, the user gets one error-kind failure prompt with the print failure message, and
    // the window and its five lines stay.
    QCOMPARE(m_fx->prompter.records.size(), 1);
    QCOMPARE(m_fx->prompter.records.at(0).type, PromptRecord::Failure);
    QCOMPARE(m_fx->prompter.records.at(0).kind, Seams::MessageKind::Error);
    QCOMPARE(m_fx->prompter.records.at(0).text, Report::printFailureMessage());
    QVERIFY(w->isVisible());
    QCOMPARE(listCount(w->ui->lstRecords), 5);
}

void TestTrovaRicette::leavingTheWindow()
{
    // Esc does not close; "Chiudi" does, on either panel, and empties the list.
    TfrmTrovaRicette* w = open();
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    // Annulla closes from the criteria panel.
    QTest::mouseClick(w->ui->btnAnnulla, Qt::LeftButton);
    QVERIFY(!w->isVisible());

    w = open();
    searchAll(w);
    QTest::keyClick(w->ui->lstRecords, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    // Chiudi closes from the result panel. It also empties the list and hides the "please wait"
    // label.
    QTest::mouseClick(w->ui->btnChiudi, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(listCount(w->ui->lstRecords), 0);
    QVERIFY(!w->ui->lblAttendere->isVisible());
}

void TestTrovaRicette::openedByTheRecipeArchive()
{
    QString tag;
    QWidget* owner = nullptr;
    // The zero-delay timer runs inside the modal loop that cmdTrovaClick starts. It records the
    // tag and the parent, then presses Annulla so that cmdTrovaClick returns. If the active modal
    // widget is not a search window, it does nothing and the tag stays empty.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmTrovaRicette*>(QApplication::activeModalWidget());
        if (!w)
            return;
        tag = w->ui->lblMemory->text();
        owner = w->parentWidget();
        w->ui->btnAnnulla->click();
    });
    frmRicette->cmdTrovaClick();
    QCOMPARE(tag, QStringLiteral("ricette"));
    QCOMPARE(owner, static_cast<QWidget*>(frmRicette));
    // After the card's command returns, no search window remains as a child of the card.
    QVERIFY(frmRicette->findChildren<TfrmTrovaRicette*>().isEmpty()); // destroyed
}

QTEST_MAIN(TestTrovaRicette)
#include "tst_trovaricette.moc"
