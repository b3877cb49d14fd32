// The menu print and menu preview windows, opened from the menu archive window.
#include "ui_TfrmAnteprimaMenu.h"
#include "ui_TfrmMenu.h"
#include "ui_TfrmStampaMenu.h"

#include "core/ReportRenderer.h"
#include "menus/AnteprimaMenu.h"
#include "menus/StampaMenu.h"
#include "support/MenuFixture.h"
#include "support/PdfText.h"

#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// What openAndAct saw of the window it opened.
struct Opened {
    bool seen = false;
    bool closedByItself = false; // the window had closed when the handler returned
};

// Opens the window through the menu window's command and runs `act` on it while it is
// modal; closes it afterwards if it is still open.
Opened openAndAct(bool preview, const std::function<void(MenuSheetWindow*)>& act)
{
    Opened result;
    // The command opens the window modally and returns only after it closes. The zero timer
    // therefore fires inside the window's own event loop, and result, captured by reference, is
    // filled before openAndAct returns it.
    QTimer::singleShot(0, [&] {
        // If no menu sheet window is modal, nothing is done and seen stays false.
        auto* w = qobject_cast<MenuSheetWindow*>(QApplication::activeModalWidget());
        if (!w)
            return;
        result.seen = preview ? qobject_cast<TfrmAnteprimaMenu*>(w) != nullptr
                              : qobject_cast<TfrmStampaMenu*>(w) != nullptr;
        act(w);
        // Recorded before the forced close below, so a window left open by act is reported as not
        // closed by itself.
        result.closedByItself = !w->isVisible();
        if (w->isVisible())
            w->close();
    });
    if (preview)
        frmMenu->cmdAnteprimaClick();
    else
        frmMenu->cmdStampaClick();
    return result;
}

// Looks the button up by object name; gives null if the window has no such button.
QPushButton* button(MenuSheetWindow* w, const char* name)
{
    return w->findChild<QPushButton*>(QLatin1String(name));
}

// Joins the PDF's text lines with "|" so a test can either split them back into whole lines or
// search the whole text.
QString pdfText(const QString& pdf)
{
    QStringList lines;
    for (const PdfLine& l : PdfText::lines(pdf))
        lines << l.text;
    return lines.join(QLatin1Char('|'));
}

} // namespace

class TestStampaMenu : public QObject {
    Q_OBJECT
private slots:
    void printsTheCardAsItStands_data();
    void printsTheCardAsItStands();
    void annullaPrintsNothing_data();
    void annullaPrintsNothing();
    void refusingPrinter_data();
    void refusingPrinter();
    void cancelledDialogClosesTheWindow();
    void withoutTheArchiveWindow_data();
    void withoutTheArchiveWindow();

private:
    void windows_data();
};

void TestStampaMenu::printsTheCardAsItStands_data()
{
    QTest::addColumn<bool>("preview");
    // The dialog hook turns the page to landscape, yet the sheet is still expected on A4 portrait.
    QTest::addColumn<bool>("landscape"); // the user turns the page in the dialog
    QTest::newRow("print window") << false << false;
    QTest::newRow("preview window") << true << false;
    QTest::newRow("print window, landscape chosen") << false << true;
    QTest::newRow("preview window, landscape chosen") << true << true;
}

// Shared by the three tests that run once for the print window and once for the preview window.
void TestStampaMenu::windows_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("print window") << false;
    QTest::newRow("preview window") << true;
}

void TestStampaMenu::printsTheCardAsItStands()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    QFETCH(bool, preview);
    QFETCH(bool, landscape);
    MenuFixture f;
    if (landscape)
        f.seams.printing.dialog = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); };
    // A saved card on screen, then changed and not saved again: the sheet shows the edits.
    QVERIFY(f.writeArchive({menuRecord({{MenuRecord::Titolo, QStringLiteral("Vecchio titolo")}})}));
    // The saved title is on the card and in the archive; the edits below are never saved.
    frmMenu->showRecord(menuRecord({{MenuRecord::Titolo, QStringLiteral("Vecchio titolo")}}), 1);
    Ui::TfrmMenu& ui = f.ui();
    // Leading and trailing blanks and the markup must not reach the sheet: the expected line is
    // plain "Pranzo di Pasqua".
    ui.txtTitolo->setText(QStringLiteral("  Pranzo di <b>Pasqua</b>\t"));
    ui.txtStagione->setText(QStringLiteral("Primavera"));
    ui.txtAvvertenze->setText(QStringLiteral("Avvisare la cucina"));
    // The blanks are dropped and the cover charge is printed as "Coperto: € 3,00".
    ui.txtCoperto->setText(QStringLiteral(" 3,00 "));
    ui.txtNome01->setText(QStringLiteral("Agnello al forno"));
    ui.txtDescrizione01->setText(QStringLiteral("con patate novelle"));
    ui.txtPrezzo01->setText(QStringLiteral("18,00"));
    ui.txtNome03->setText(QStringLiteral("Colomba"));
    // A price made only of blanks prints nothing, so Colomba has no euro sign, and only two euro
    // signs appear (dish one and the cover charge).
    ui.txtPrezzo03->setText(QStringLiteral("   "));
    ui.txtAllergeni->setText(QStringLiteral("Glutine, uova"));
    ui.txtNote->setText(QStringLiteral("* prodotto surgelato"));

    const Opened o = openAndAct(preview, [](MenuSheetWindow* w) { button(w, "btnStampa")->click(); });
    QVERIFY(o.seen);
    QVERIFY2(o.closedByItself, "the window stays open after the sheet");
    QVERIFY(f.seams.prompter.records.isEmpty());
    const QStringList& pdfs = preview ? f.seams.printing.previewed : f.seams.printing.printed;
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE((preview ? f.seams.printing.printed : f.seams.printing.previewed).size(), 0);
    QCOMPARE(PdfText::pageCount(pdfs.first()), 1);

    const QString text = pdfText(pdfs.first());
    for (const char* expected : {"Pranzo di Pasqua", "Agnello al forno € 18,00", "con patate novelle", "Colomba",
                                 "Coperto: € 3,00", "Glutine, uova", "* prodotto surgelato"})
        QVERIFY2(text.split(QLatin1Char('|')).contains(QString::fromUtf8(expected)), qPrintable(text));
    // Season and warnings are not printed, the saved title is replaced by the edit, and empty
    // dishes show no placeholder text or zero price.
    for (const char* absent : {"Vecchio", "Primavera", "Avvisare", "Nome pietanza", "Descrizione pietanza", "0,00"})
        QVERIFY2(!text.contains(QString::fromUtf8(absent)), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("€")), 2);

    // A4 portrait whatever the dialog offered, the first dish where the sheet puts it:
    // 10 mm of margin, 16 mm in and 39 mm down, its text 2 and 1 report units inside.
    const QList<PdfLine> lines = PdfText::lines(pdfs.first());
    const auto dish = std::find_if(lines.begin(), lines.end(),
                                   [](const PdfLine& l) { return l.text.startsWith(QStringLiteral("Agnello")); });
    QVERIFY(dish != lines.end());
    const double mm = PdfText::kPointsPerMm;
    // 10 mm of margin plus 16 mm plus 2 report units gives the dish's left edge, within half a
    // millimetre.
    QVERIFY2(std::abs(dish->x0 / mm - (10 + 16 + 2 / Report::kUnitsPerMm)) < 0.5, qPrintable(QString::number(dish->x0 / mm)));
    QVERIFY2(std::abs(dish->y0 / mm - (10 + 39 + 1 / Report::kUnitsPerMm)) < 0.5, qPrintable(QString::number(dish->y0 / mm)));
    // The page is rendered at 30 pixels per inch; pixels / 30 × 25.4 gives millimetres, which must
    // be within 2 mm of 210 × 297.
    const QImage page = PdfText::page(pdfs.first(), 0, 30);
    QVERIFY2(std::abs(page.width() / 30.0 * 25.4 - 210) < 2 && std::abs(page.height() / 30.0 * 25.4 - 297) < 2,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    // Nothing was read from or written to the archive.
    QCOMPARE(MenuRecord::text(f.archive().constData(), MenuRecord::Titolo), QStringLiteral("Vecchio titolo"));
}

void TestStampaMenu::annullaPrintsNothing_data()
{
    // The same two rows as every test that opens one window or the other.
    windows_data();
}

void TestStampaMenu::annullaPrintsNothing()
{
    QFETCH(bool, preview);
    MenuFixture f;
    f.ui().txtTitolo->setText(QStringLiteral("Cena"));
    bool openAfterEsc = false;
    const Opened o = openAndAct(preview, [&](MenuSheetWindow* w) {
        // Esc is pressed first and must leave the window open; only Annulla closes it.
        QTest::keyClick(w, Qt::Key_Escape);
        openAfterEsc = w->isVisible();
        button(w, "btnAnnulla")->click();
    });
    QVERIFY(o.seen);
    QVERIFY2(openAfterEsc, "Esc closed the window");
    QVERIFY(o.closedByItself);
    QVERIFY(f.seams.printing.printed.isEmpty());
    QVERIFY(f.seams.printing.previewed.isEmpty());
}

void TestStampaMenu::refusingPrinter_data()
{
    // The same two rows as every test that opens one window or the other.
    windows_data();
}

void TestStampaMenu::refusingPrinter()
{
    QFETCH(bool, preview);
    MenuFixture f;
    // The printer refuses to begin, so the click must end in an error box and not in a sheet.
    f.seams.printing.refuseNext = true; // a printer that refuses to begin
    f.ui().txtTitolo->setText(QStringLiteral("Cena"));
    int boxes = 0;
    const Opened o = openAndAct(preview, [&](MenuSheetWindow* w) {
        button(w, "btnStampa")->click();
        // Counted inside the handler, while the window is still open, so the box is shown before
        // the window would close.
        boxes = int(f.seams.prompter.records.size());
    });
    QVERIFY(o.seen);
    QCOMPARE(boxes, 1);
    const PromptRecord& box = f.seams.prompter.records.first();
    QCOMPARE(box.type, PromptRecord::Failure);
    QCOMPARE(box.kind, Seams::MessageKind::Error);
    QCOMPARE(box.text, Report::printFailureMessage());
    // After a failed print the window stays open.
    QVERIFY2(!o.closedByItself, "the window closed after a failed print");
}

void TestStampaMenu::cancelledDialogClosesTheWindow()
{
    MenuFixture f;
    // The print dialog is cancelled, which still closes the window, with no sheet and no message.
    f.seams.printing.cancelNext = true;
    f.ui().txtTitolo->setText(QStringLiteral("Cena"));
    const Opened o = openAndAct(false, [](MenuSheetWindow* w) { button(w, "btnStampa")->click(); });
    QVERIFY(o.seen);
    QVERIFY(o.closedByItself);
    QVERIFY(f.seams.printing.printed.isEmpty());
    QVERIFY(f.seams.prompter.records.isEmpty());
}

void TestStampaMenu::withoutTheArchiveWindow_data()
{
    windows_data();
}

// A window opened while the menu archive window is gone prints the sheet of an empty card,
// as the recipe print window does, and closes.
void TestStampaMenu::withoutTheArchiveWindow()
{
    if (!PdfText::available())
        QSKIP("pdftotext is not installed");
    QFETCH(bool, preview);
    SeamsFixture seams;
    // Only the seams fixture exists, so there is no menu archive window for the sheet to read
    // from.
    QVERIFY(!frmMenu);
    std::unique_ptr<MenuSheetWindow> w;
    if (preview)
        w = std::make_unique<TfrmAnteprimaMenu>();
    else
        w = std::make_unique<TfrmStampaMenu>();
    // Shown without a modal loop, so clicking Stampa must both produce the sheet and hide the
    // window.
    w->show();
    button(w.get(), "btnStampa")->click();
    QVERIFY(!w->isVisible());
    QVERIFY(seams.prompter.records.isEmpty());
    const QStringList& pdfs = preview ? seams.printing.previewed : seams.printing.printed;
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PdfText::pageCount(pdfs.first()), 1);
    const QString text = pdfText(pdfs.first());
    // An empty card prints no dish placeholders and no prices.
    for (const char* absent : {"Nome pietanza", "Descrizione pietanza", "€"})
        QVERIFY2(!text.contains(QString::fromUtf8(absent)), qPrintable(text));
}

QTEST_MAIN(TestStampaMenu)
#include "tst_stampamenu.moc"
