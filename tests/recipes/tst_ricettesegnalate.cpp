// The flagged recipes window: its list, what a double-click loads, and its report.
#include "core/ListSearch.h"
#include "recipes/Ricette.h"
#include "recipes/RicetteSegnalate.h"
#include "support/Fakes.h"
#include "support/ListClicks.h"
#include "support/ListFixtures.h"
#include "support/PdfText.h"
#include "ui_TfrmRicette.h"
#include "ui_TfrmRicetteSegnalate.h"

#include <QListView>
#include <QtTest>

#include <cstring>

using R = RecipeRecord::Field;

namespace {

// Builds a record named `name` and writes the given flag bytes over its Segnalata slot, so a test
// can try flag values that `recipeRecord` would not produce on its own.
QByteArray withFlagBytes(const QString& name, const char (&bytes)[4])
{
    QByteArray r = recipeRecord({{R::Nome, name}});
    // Copies only the first three of the four array bytes, leaving out the terminator the string
    // literal adds.
    std::memcpy(r.data() + RecipeRecord::kSlots[R::Segnalata].offset, bytes, 3);
    return r;
}

QStringList names(const QAbstractItemView* list)
{
    QStringList out;
    for (int i = 0; i < listCount(list); ++i)
        out << listLine(list, i).left(40).trimmed();
    return out;
}

void doubleClickRow(QAbstractItemView* list, int row)
{
    doubleClickListRow(list, row);
}

} // namespace

class TestRicetteSegnalate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void flaggedList();
    void unreadableArchive();
    void emptyList();
    void doubleClickLoadsTheLineClicked();
    void openedByTheRecipeArchive();

private:
    TfrmRicetteSegnalate* open();

    // A new fixture is made for each test, so each one writes its own Ricettario.pro and starts
    // with empty print and prompt records.
    std::unique_ptr<SeamsFixture> m_fx;
    std::unique_ptr<TfrmRicetteSegnalate> m_w;
};

void TestRicetteSegnalate::initTestCase()
{
    // The archive window is made once for all tests: a double-click loads its record into it, and
    // the last test opens the list from it.
    frmRicette = new TfrmRicette;
}

void TestRicetteSegnalate::init()
{
    m_fx = std::make_unique<SeamsFixture>();
}

void TestRicetteSegnalate::cleanup()
{
    // The window goes before the fixture, in the reverse of the order they were made.
    m_w.reset();
    m_fx.reset();
}

TfrmRicetteSegnalate* TestRicetteSegnalate::open()
{
    m_w = std::make_unique<TfrmRicetteSegnalate>();
    m_w->show();
    // Activating the window is needed for the focus check in flaggedList; if activation fails,
    // only a warning is given and the test goes on.
    QApplication::setActiveWindow(m_w.get());
    if (!QTest::qWaitForWindowActive(m_w.get()))
        qWarning("window not active");
    return m_w.get();
}

void TestRicetteSegnalate::flaggedList()
{
    // Of these six flag byte patterns, the test expects only three of the records to be listed.
    QVERIFY(writeRecords(m_fx->path("Ricettario.pro"),
                         {withFlagBytes("Zabaione", "S\xEC\0"), withFlagBytes("Brodo", "No\0"),
                          withFlagBytes("Risotto", "\0\0\0"), withFlagBytes("arancini", " S\xEC"),
                          withFlagBytes("Lasagne", "S\xEC!"), withFlagBytes("Bigoli", "S\xEC\0")}));
    TfrmRicetteSegnalate* w = open();
    // Flagged only, in list order; nothing selected, the focus on the find text.
    QCOMPARE(names(w->ui->lstRecords), QStringList({"arancini", "Bigoli", "Zabaione"}));
    QVERIFY(!listHasSelection(w->ui->lstRecords));
    QCOMPARE(QApplication::focusWidget(), w->ui->txtTrova);
    // Every row is 1600 pixels wide and the horizontal scroll bar is always shown, so long lines
    // scroll instead of being cut.
    QCOMPARE(listData(w->ui->lstRecords, 0, Qt::SizeHintRole).toSize().width(), 1600);
    QCOMPARE(w->ui->lstRecords->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    w->ui->txtTrova->setText(QStringLiteral("ZAB"));
    QTest::mouseClick(w->ui->btnTrova, Qt::LeftButton);
    // The search text "ZAB" finds "Zabaione" at row 2 even though the case differs.
    QCOMPARE(currentListRow(w->ui->lstRecords), 2);

    QTest::mouseClick(w->ui->btnStampa, Qt::LeftButton);
    QCOMPARE(m_fx->printing.printed.size(), 1);
    if (PdfText::available()) {
        const QList<PdfLine> printed = PdfText::lines(m_fx->printing.printed.at(0));
        // One title line, one line for each of the three records, and the date line.
        QCOMPARE(printed.size(), 1 + 3 + 1);
        QCOMPARE(printed.at(0).text, QStringLiteral("Riepilogo ricette segnalate"));
        QVERIFY(printed.at(1).text.startsWith(QLatin1String("arancini Portata:")));
    }
    QVERIFY(m_fx->prompter.records.isEmpty());
}

void TestRicetteSegnalate::unreadableArchive()
{
    // An empty list that says it could not be read, the window open.
    QVERIFY(QDir().mkpath(m_fx->path("Ricettario.pro")));
    TfrmRicetteSegnalate* w = open();
    QCOMPARE(listCount(w->ui->lstRecords), 0);
    // QTRY is used because the message may come only after the window is shown.
    QTRY_COMPARE(m_fx->prompter.texts(), QStringList{ListSearch::archiveAccessError()});
    QCOMPARE(m_fx->prompter.records.first().type, PromptRecord::Plain);
    QVERIFY(w->isVisible());
}

void TestRicetteSegnalate::emptyList()
{
    QVERIFY(writeRecords(m_fx->path("Ricettario.pro"), {recipeRecord({{R::Nome, "Brodo"}}, false)}));
    TfrmRicetteSegnalate* w = open();
    QCOMPARE(listCount(w->ui->lstRecords), 0);

    w->ui->txtTrova->setText(QStringLiteral("brodo"));
    QTest::mouseClick(w->ui->btnTrova, Qt::LeftButton);
    // Searching an empty list gives the empty-list notice and nothing else.
    QCOMPARE(m_fx->prompter.texts(), QStringList{ListSearch::emptyListNotice()});

    // Title and date line only.
    QTest::mouseClick(w->ui->btnStampa, Qt::LeftButton);
    QCOMPARE(m_fx->printing.printed.size(), 1);
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    const QList<PdfLine> printed = PdfText::lines(m_fx->printing.printed.at(0));
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed.at(0).text, QStringLiteral("Riepilogo ricette segnalate"));
    QVERIFY(printed.at(1).text.startsWith(QLatin1String("Stampa eseguita in data ")));
}

void TestRicetteSegnalate::doubleClickLoadsTheLineClicked()
{
    // The flagged recipe and a later one, not flagged, give the same line: it is listed
    // once, and the flagged one, whose line was clicked, is what is loaded.
    const RecipeFields same = {{R::Nome, "Cassata"}, {R::Portata, "Dolce"}, {R::Prezzo, "5"}};
    RecipeFields first = same, second = same;
    first.append({R::Note, "prima"});
    second.append({R::Note, "seconda"});
    QVERIFY(writeRecords(m_fx->path("Ricettario.pro"),
                         {recipeRecord({{R::Nome, "Brodo"}}, true), recipeRecord(first, true),
                          recipeRecord(second, false)}));
    // The box is cleared first, so the check at the end proves that loading the record set it.
    frmRicette->ui->chkSegnalata->setChecked(false);

    TfrmRicetteSegnalate* w = open();
    QCOMPARE(names(w->ui->lstRecords), QStringList({"Brodo", "Cassata"}));
    doubleClickRow(w->ui->lstRecords, 1);
    QVERIFY(!w->isVisible());
    QCOMPARE(frmRicette->ui->txtNome->text(), QStringLiteral("Cassata"));
    QCOMPARE(frmRicette->ui->txtNote->text(), QStringLiteral("prima"));
    // The flagged Cassata is the second record in the file, so the position shown is 2.
    QCOMPARE(frmRicette->ui->lblPosizione->text(), QStringLiteral("2"));
    QVERIFY(frmRicette->ui->chkSegnalata->isChecked());
}

void TestRicetteSegnalate::openedByTheRecipeArchive()
{
    QVERIFY(writeRecords(m_fx->path("Ricettario.pro"), {recipeRecord({{R::Nome, "Brodo"}}, true)}));
    int lines = -1;
    QWidget* owner = nullptr;
    // The timer fires inside the modal loop that cmdSegnalateClick starts, reads the list, and
    // closes the window; if no modal window is found, the values stay at -1 and null and the
    // checks below fail.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmRicetteSegnalate*>(QApplication::activeModalWidget());
        if (!w)
            return;
        lines = listCount(w->ui->lstRecords);
        owner = w->parentWidget();
        w->ui->btnChiudi->click();
    });
    frmRicette->cmdSegnalateClick();
    QCOMPARE(lines, 1);
    QCOMPARE(owner, static_cast<QWidget*>(frmRicette));
    // No window of this kind is left as a child, so it was freed when it closed.
    QVERIFY(frmRicette->findChildren<TfrmRicetteSegnalate*>().isEmpty());
}

QTEST_MAIN(TestRicetteSegnalate)
#include "tst_ricettesegnalate.moc"
