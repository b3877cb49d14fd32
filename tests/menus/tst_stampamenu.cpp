// The menu print and menu preview windows, opened from the menu archive window.
#include "ui_TfrmAnteprimaMenu.h"
#include "ui_TfrmMenu.h"
#include "ui_TfrmStampaMenu.h"

#include "core/ReportRenderer.h"
#include "menus/AnteprimaMenu.h"
#include "menus/StampaMenu.h"
#include "support/MenuFixture.h"
#include "support/PdfText.h"

#include <QPdfWriter>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// A printer that refuses to start the document, as one that is switched off or gone.
class RefusingPrinting : public Seams::Printing {
public:
    int calls = 0;
    void print(QWidget*, const Printable& document) override { refuse(document); }
    void preview(QWidget*, const Printable& document) override { refuse(document); }

private:
    void refuse(const Printable& document)
    {
        ++calls;
        QPdfWriter writer(QStringLiteral("/nonexistent-folder/menu.pdf"));
        writer.setPageLayout(document.pageLayout());
        document.render(writer);
    }
};

struct Opened {
    bool seen = false;
    bool closedByItself = false; // the window had closed when the handler returned
};

// Opens the window through the menu window's command and runs `act` on it while it is
// modal; closes it afterwards if it is still open.
Opened openAndAct(bool preview, const std::function<void(MenuSheetWindow*)>& act)
{
    Opened result;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<MenuSheetWindow*>(QApplication::activeModalWidget());
        if (!w)
            return;
        result.seen = preview ? qobject_cast<TfrmAnteprimaMenu*>(w) != nullptr
                              : qobject_cast<TfrmStampaMenu*>(w) != nullptr;
        act(w);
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

QPushButton* button(MenuSheetWindow* w, const char* name)
{
    return w->findChild<QPushButton*>(QLatin1String(name));
}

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
};

void TestStampaMenu::printsTheCardAsItStands_data()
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
    MenuFixture f;
    // A saved card on screen, then changed and not saved again: the sheet shows the edits.
    QVERIFY(f.writeArchive({menuRecord({{MenuRecord::Titolo, QStringLiteral("Vecchio titolo")}})}));
    frmMenu->showRecord(menuRecord({{MenuRecord::Titolo, QStringLiteral("Vecchio titolo")}}), 1);
    Ui::TfrmMenu& ui = f.ui();
    ui.txtTitolo->setText(QStringLiteral("  Pranzo di <b>Pasqua</b>\t"));
    ui.txtStagione->setText(QStringLiteral("Primavera"));
    ui.txtAvvertenze->setText(QStringLiteral("Avvisare la cucina"));
    ui.txtCoperto->setText(QStringLiteral(" 3,00 "));
    ui.txtNome01->setText(QStringLiteral("Agnello al forno"));
    ui.txtDescrizione01->setText(QStringLiteral("con patate novelle"));
    ui.txtPrezzo01->setText(QStringLiteral("18,00"));
    ui.txtNome03->setText(QStringLiteral("Colomba"));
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
    for (const char* absent : {"Vecchio", "Primavera", "Avvisare", "Nome pietanza", "Descrizione pietanza", "0,00"})
        QVERIFY2(!text.contains(QString::fromUtf8(absent)), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("€")), 2);
    // Nothing was read from or written to the archive.
    QCOMPARE(MenuRecord::text(f.archive().constData(), MenuRecord::Titolo), QStringLiteral("Vecchio titolo"));
}

void TestStampaMenu::annullaPrintsNothing_data()
{
    printsTheCardAsItStands_data();
}

void TestStampaMenu::annullaPrintsNothing()
{
    QFETCH(bool, preview);
    MenuFixture f;
    f.ui().txtTitolo->setText(QStringLiteral("Cena"));
    bool openAfterEsc = false;
    const Opened o = openAndAct(preview, [&](MenuSheetWindow* w) {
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
    printsTheCardAsItStands_data();
}

void TestStampaMenu::refusingPrinter()
{
    QFETCH(bool, preview);
    MenuFixture f;
    RefusingPrinting refusing;
    Seams::setPrinting(&refusing);
    f.ui().txtTitolo->setText(QStringLiteral("Cena"));
    int boxes = 0;
    const Opened o = openAndAct(preview, [&](MenuSheetWindow* w) {
        button(w, "btnStampa")->click();
        boxes = int(f.seams.prompter.records.size());
    });
    Seams::setPrinting(&f.seams.printing);
    QVERIFY(o.seen);
    QCOMPARE(refusing.calls, 1);
    QCOMPARE(boxes, 1);
    const PromptRecord& box = f.seams.prompter.records.first();
    QCOMPARE(box.type, PromptRecord::Message);
    QCOMPARE(box.kind, Seams::MessageKind::Error);
    QCOMPARE(box.text, Report::printFailureMessage());
    QVERIFY2(!o.closedByItself, "the window closed after a failed print");
}

QTEST_MAIN(TestStampaMenu)
#include "tst_stampamenu.moc"
