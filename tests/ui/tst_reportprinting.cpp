// Printing a report: a print that fails leaves the earlier PDF file as it was and no new
// file; the preview offers only what it can do and prints only the pages there are.
#include "core/Artwork.h"
#include "core/ListReport.h"
#include "core/MenuSheet.h"
#include "core/Printable.h"
#include "core/RecipeCard.h"
#include "core/ReportRenderer.h"
#include "support/Fakes.h"
#include "support/FileTrouble.h"
#include "support/PdfText.h"
#include "ui/ReportPrinting.h"
#include "ui/Seams.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <cerrno>
#include <memory>

#include <sys/mount.h>
#include <unistd.h>

namespace {

const QDate kDate(2026, 3, 5);

Report::Template listReport(int lines)
{
    Report::Template t = ListReport::makeTemplate();
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Riga %1").arg(i, 3, 10, QLatin1Char('0'));
    ListReport::fill(t, QStringLiteral("Riepilogo"), text, kDate);
    return t;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

Report::Template menuSheet()
{
    Report::Template t = MenuSheet::design();
    MenuSheet::Card card;
    card.title = QStringLiteral("Menu di primavera");
    card.cover = QStringLiteral("2,50");
    card.dishes[0] = {QStringLiteral("Risotto"), QStringLiteral("agli asparagi"), QStringLiteral("12,50")};
    MenuSheet::fill(t, card);
    return t;
}

// The card as its window prints it, with its folder artwork (in shaded colours), and
// either a photo of strong colours or the plate artwork that stands for a missing photo.
Report::Template recipeCard(bool photo)
{
    Report::Template t = RecipeCard::makeTemplate(true);
    RecipeCard::fill(t, {QStringLiteral("Torta di mele"), QStringLiteral("Dolci")}, QDateTime(kDate, QTime(12, 30)));
    t.picture(QStringLiteral("frxPictureView1")).svg = Artwork::svg(QStringLiteral("cartella"));
    Report::Picture& foto = t.picture(QStringLiteral("imgFoto"));
    if (!photo) {
        foto.svg = Artwork::svg(QStringLiteral("piatto"));
        return t;
    }
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 200, QColor(220, 30, 30));
    painter.fillRect(100, 0, 100, 200, QColor(30, 180, 40));
    painter.fillRect(200, 0, 100, 200, QColor(30, 60, 220));
    painter.end();
    foto.image = image;
    return t;
}

// A small file system of its own, mounted for the length of a test; needs root.
class SmallDisk {
public:
    SmallDisk(const QString& folder, const char* options) : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Writes until the disk refuses another byte.
void fillUp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (file.write(block) == block.size()) {
    }
    for (int i = 0; i < 4096 && file.write("x", 1) == 1; ++i) {
    }
}

// The window Qt runs modally at this moment, once it is there.
template <typename T>
T* modal()
{
    T* found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr; },
                         5000))
        return nullptr;
    return found;
}

} // namespace

class TestReportPrinting : public QObject {
    Q_OBJECT
private slots:
    void pdfCarriesTheDialogsChoices_data();
    void pdfCarriesTheDialogsChoices();
    void failedPrintKeepsTheEarlierFile_data();
    void failedPrintKeepsTheEarlierFile();
    void fullDisk_data();
    void fullDisk();
    void fullTemporaryDisk_data();
    void fullTemporaryDisk();
    void notAFile();
    void failureBoxOffersOkOnly_data();
    void failureBoxOffersOkOnly();
    void previewControls();
    void previewPrintsOnlyItsPages_data();
    void previewPrintsOnlyItsPages();
};

void TestReportPrinting::pdfCarriesTheDialogsChoices_data()
{
    // menu, card (with a photo), plate (a card without one) or list (106 lines, three pages)
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QString>("pages"); // as typed in the dialog; empty: every page
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<int>("paper"); // QPageSize::PageSizeId
    QTest::addColumn<int>("resolution"); // 0: the printer's own
    QTest::addColumn<QStringList>("pageStarts"); // of the list

    const QString title = QStringLiteral("Riepilogo"), second = QStringLiteral("Riga 054"),
                  date = QStringLiteral("Stampa eseguita");
    const int a4 = QPageSize::A4;
    QTest::newRow("menu sheet, greyscale") << "menu" << true << "" << 1 << true << false << a4 << 0 << QStringList();
    QTest::newRow("menu sheet, colour") << "menu" << false << "" << 1 << true << false << a4 << 0 << QStringList();
    QTest::newRow("recipe card with a photo, greyscale") << "card" << true << "" << 1 << true << false << a4 << 0
                                                         << QStringList();
    QTest::newRow("recipe card with a photo, colour") << "card" << false << "" << 1 << true << false << a4 << 0
                                                      << QStringList();
    QTest::newRow("recipe card without a photo, greyscale") << "plate" << true << "" << 1 << true << false << a4
                                                            << 0 << QStringList();
    QTest::newRow("recipe card without a photo, colour") << "plate" << false << "" << 1 << true << false << a4 << 0
                                                         << QStringList();
    QTest::newRow("list, pages 2 to 3, two collated copies, greyscale")
        << "list" << true << "2-3" << 2 << true << false << a4 << 0 << QStringList{second, date, second, date};
    QTest::newRow("list, two uncollated copies, last page first")
        << "list" << false << "" << 2 << false << true << a4 << 0
        << QStringList{date, date, second, second, title, title};
    QTest::newRow("list, pages 1 and 3, last page first") << "list" << false << "1,3" << 1 << true << true << a4 << 0
                                                          << QStringList{date, title};
    QTest::newRow("list on Letter paper") << "list" << false << "" << 1 << true << false << int(QPageSize::Letter)
                                          << 0 << QStringList{title, second, date};
    QTest::newRow("list at 300 dpi, greyscale") << "list" << true << "" << 1 << true << false << a4 << 300
                                                << QStringList{title, second, date};
    QTest::newRow("menu sheet on A5 at 600 dpi") << "menu" << false << "" << 1 << true << false
                                                 << int(QPageSize::A5) << 600 << QStringList();
}

// Every choice of the print dialog that a PDF can carry reaches the PDF file, read back as
// a reader shows it: colour mode, pages, copies, collation, order, paper, resolution, and
// the document's name as its title.
void TestReportPrinting::pdfCarriesTheDialogsChoices()
{
    if (!PdfText::available() || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("the poppler tools are not installed");
    QFETCH(QString, report);
    QFETCH(bool, grey);
    QFETCH(QString, pages);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, lastFirst);
    QFETCH(int, paper);
    QFETCH(int, resolution);
    QFETCH(QStringList, pageStarts);

    const Report::Template t = report == QLatin1String("menu")  ? menuSheet()
                             : report == QLatin1String("card")  ? recipeCard(true)
                             : report == QLatin1String("plate") ? recipeCard(false)
                                                                : listReport(106);
    SeamsFixture fx;
    const QString target = fx.path(QStringLiteral("stampa.pdf"));
    int dialogResolution = 0;
    fx.printing.dialog = [&](QPrinter& printer) {
        printer.setOutputFileName(target);
        printer.setColorMode(grey ? QPrinter::GrayScale : QPrinter::Color);
        if (!pages.isEmpty()) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(QPageRanges::fromString(pages));
        }
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        if (resolution > 0)
            printer.setResolution(resolution);
        dialogResolution = printer.resolution();
    };
    QVERIFY(ReportPrinting::print(nullptr, t));
    QVERIFY(fx.prompter.records.isEmpty());

    // Colour: a greyscale print holds no colour at all; a colour print keeps its colours.
    const int coloured = PdfText::colouredPixels(target);
    QVERIFY(coloured >= 0);
    if (grey)
        QCOMPARE(coloured, 0);
    else
        QVERIFY2(coloured > 100, qPrintable(QString::number(coloured)));

    // Pages, copies, collation and order, by the text each page begins with.
    if (!pageStarts.isEmpty())
        QCOMPARE(PdfText::pageStarts(target, pageStarts), pageStarts);
    const int printed = pageStarts.isEmpty() ? 1 : int(pageStarts.size());
    QCOMPARE(PdfText::pageCount(target), printed);

    // The paper chosen, on the document's own orientation.
    const QSizeF paperSize = QPageSize(QPageSize::PageSizeId(paper)).size(QPageSize::Point);
    const QSizeF expected = t.page.orientation() == QPageLayout::Landscape ? paperSize.transposed() : paperSize;
    for (const QSizeF& s : PdfText::pageSizes(target))
        QVERIFY2(std::abs(s.width() - expected.width()) < 1 && std::abs(s.height() - expected.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(s.width()).arg(s.height())));

    // Painted at the printer's resolution, and named as the document.
    const QList<double> resolutions = PdfText::paintedResolutions(target);
    QCOMPARE(resolutions.size(), printed);
    for (double r : resolutions)
        QVERIFY2(std::abs(r - dialogResolution) < 0.5, qPrintable(QString::number(r)));
    QCOMPARE(PdfText::title(target), t.name);
}

void TestReportPrinting::failedPrintKeepsTheEarlierFile_data()
{
    QTest::addColumn<bool>("earlier"); // a PDF is already there
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<bool>("printed");

    QTest::newRow("over an earlier PDF") << true << "none" << true;
    QTest::newRow("a new file") << false << "none" << true;
    QTest::newRow("over an earlier PDF, the disk fills up") << true << "write fails" << false;
    QTest::newRow("a new file, the disk fills up") << false << "write fails" << false;
    QTest::newRow("over an earlier PDF in a folder that refuses new files")
        << true << "new files refused" << false;
    QTest::newRow("over an earlier PDF in a folder that refuses new files, the disk fills up")
        << true << "new files refused, write fails" << false;
    QTest::newRow("a new file in a folder that refuses new files") << false << "new files refused" << false;
}

// Through the print window's path: the dialog chose a PDF file, the report is printed on it.
void TestReportPrinting::failedPrintKeepsTheEarlierFile()
{
    QFETCH(bool, earlier);
    QFETCH(QString, trouble);
    QFETCH(bool, printed);

    SeamsFixture fx;
    const QString folder = fx.path(QStringLiteral("stampe"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/riepilogo.pdf");
    QByteArray before;
    if (earlier) {
        PdfText::render(listReport(3), target);
        before = readFile(target);
        QVERIFY(isWholePdf(before));
    }
    fx.printing.dialog = [&](QPrinter& printer) {
        printer.setOutputFileName(target);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
    };

    bool ok = false;
    {
        std::unique_ptr<NewFilesRefused> refused;
        std::unique_ptr<WriteFailsHalfWay> fails;
        if (trouble.contains(QLatin1String("new files refused")))
            refused = std::make_unique<NewFilesRefused>();
        if (trouble.contains(QLatin1String("write fails")))
            fails = std::make_unique<WriteFailsHalfWay>();
        ok = ReportPrinting::print(nullptr, listReport(120));
    }

    QCOMPARE(ok, printed);
    if (printed) {
        QVERIFY(fx.prompter.records.isEmpty());
        const QByteArray after = readFile(target);
        QVERIFY(isWholePdf(after));
        // Pages 2 and 3 of three, as the dialog asked.
        if (PdfText::available())
            QCOMPARE(PdfText::pageCount(target), 2);
    } else {
        QCOMPARE(fx.prompter.records.size(), 1);
        QCOMPARE(fx.prompter.records.at(0).kind, Seams::MessageKind::Error);
        QCOMPARE(fx.prompter.records.at(0).text, Report::printFailureMessage());
        if (earlier)
            QCOMPARE(readFile(target), before);
    }
    // Nothing else is left in the folder.
    QCOMPARE(entries(folder), printed || earlier ? QStringList{QStringLiteral("riepilogo.pdf")} : QStringList{});
}

void TestReportPrinting::fullDisk_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::newRow("over an earlier PDF") << true;
    QTest::newRow("a new file") << false;
}

// A real disk that fills up under the print.
void TestReportPrinting::fullDisk()
{
    QFETCH(bool, earlier);
    if (::geteuid() != 0)
        QSKIP("mounting a small disk needs root");
    QTemporaryDir dir;
    SmallDisk disk(dir.path(), "size=256k,mode=0755");
    if (!disk.mounted())
        QSKIP("this process cannot mount a small disk");

    const QString target = dir.filePath(QStringLiteral("riepilogo.pdf"));
    QByteArray before;
    if (earlier) {
        PdfText::render(listReport(3), target);
        before = readFile(target);
        QVERIFY(isWholePdf(before));
    }
    fillUp(dir.filePath(QStringLiteral("pieno")));

    SeamsFixture fx;
    fx.printing.dialog = [&](QPrinter& printer) { printer.setOutputFileName(target); };
    QVERIFY(!ReportPrinting::print(nullptr, listReport(120)));

    QCOMPARE(fx.prompter.texts(), QStringList{Report::printFailureMessage()});
    QStringList expected{QStringLiteral("pieno")};
    if (earlier) {
        QCOMPARE(readFile(target), before);
        expected.append(QStringLiteral("riepilogo.pdf"));
    }
    QCOMPARE(entries(dir.path()), expected);
}

void TestReportPrinting::fullTemporaryDisk_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<int>("room"); // bytes left on the temporary disk
    QTest::newRow("over an earlier PDF, no room at all") << true << 0;
    QTest::newRow("a new file, no room at all") << false << 0;
    QTest::newRow("over an earlier PDF, room for part of it") << true << 8192;
}

// The PDF printer paints into a temporary file first; when that disk fills up under it,
// the printer itself says nothing, and the cut file must never reach the chosen place.
void TestReportPrinting::fullTemporaryDisk()
{
    QFETCH(bool, earlier);
    QFETCH(int, room);
    if (::geteuid() != 0)
        QSKIP("mounting a small disk needs root");
    QTemporaryDir temporary;
    SmallDisk disk(temporary.path(), "size=256k,mode=0777");
    if (!disk.mounted())
        QSKIP("this process cannot mount a small disk");
    fillUp(temporary.filePath(QStringLiteral("pieno")));
    if (room > 0) {
        QFile full(temporary.filePath(QStringLiteral("pieno")));
        QVERIFY(full.resize(full.size() - room));
    }

    SeamsFixture fx;
    const QString target = fx.path(QStringLiteral("riepilogo.pdf"));
    QByteArray before;
    if (earlier) {
        PdfText::render(listReport(3), target);
        before = readFile(target);
        QVERIFY(isWholePdf(before));
    }
    fx.printing.dialog = [&](QPrinter& printer) { printer.setOutputFileName(target); };
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const bool ok = ReportPrinting::print(nullptr, listReport(120));
    if (oldTemporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemporary);

    QVERIFY(!ok);
    QCOMPARE(fx.prompter.texts(), QStringList{Report::printFailureMessage()});
    if (earlier)
        QCOMPARE(readFile(target), before);
    else
        QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(entries(temporary.path()), QStringList{QStringLiteral("pieno")});
}

// A PDF file never takes the place of a device or a folder.
void TestReportPrinting::notAFile()
{
    SeamsFixture fx;
    const QString folder = fx.path(QStringLiteral("cartella.pdf"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString& target : {folder, QStringLiteral("/dev/full")}) {
        fx.prompter.clear();
        fx.printing.dialog = [&](QPrinter& printer) { printer.setOutputFileName(target); };
        QVERIFY(!ReportPrinting::print(nullptr, listReport(3)));
        QCOMPARE(fx.prompter.texts(), QStringList{Report::printFailureMessage()});
    }
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(entries(folder).isEmpty());
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

void TestReportPrinting::failureBoxOffersOkOnly_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("print") << false;
    QTest::newRow("preview") << true;
}

// A failed print has nothing left to cancel: the real box is an error with OK alone.
void TestReportPrinting::failureBoxOffersOkOnly()
{
    QFETCH(bool, preview);
    SeamsFixture fx;
    Seams::setPrompter(nullptr);
    fx.printing.failNext = true;
    bool seen = false;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QTimer::singleShot(0, this, [&] {
        auto* box = modal<QMessageBox>();
        if (!box)
            return;
        seen = true;
        buttons = box->standardButtons();
        icon = box->icon();
        text = box->text();
        box->accept();
    });
    const Report::Template report = listReport(3);
    QVERIFY(!(preview ? ReportPrinting::preview(nullptr, report) : ReportPrinting::print(nullptr, report)));
    QVERIFY(seen);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(text, Report::printFailureMessage());
}

// The sheet keeps its own page: the preview shows no orientation buttons and no page
// setup, and no two separators meet where they stood. Paging and zoom stay.
void TestReportPrinting::previewControls()
{
    SeamsFixture fx;
    Seams::setPrinting(nullptr);
    const Report::Template report = listReport(3);
    QStringList shown, hidden;
    bool doubleSeparator = false;
    QTimer::singleShot(0, this, [&] {
        auto* preview = modal<QPrintPreviewDialog>();
        if (!preview)
            return;
        for (QToolBar* bar : preview->findChildren<QToolBar*>()) {
            bool afterSeparator = true;
            for (QAction* a : bar->actions()) {
                if (a->isSeparator()) {
                    if (a->isVisible() && afterSeparator)
                        doubleSeparator = true;
                    if (a->isVisible())
                        afterSeparator = true;
                    continue;
                }
                if (a->text().isEmpty())
                    continue; // a widget: the zoom factor, the page number
                (a->isVisible() ? shown : hidden) << a->text();
                afterSeparator = afterSeparator && !a->isVisible();
            }
        }
        preview->reject();
    });
    QVERIFY(ReportPrinting::preview(nullptr, report));

    const auto tr = [](const char* text) { return QCoreApplication::translate("QPrintPreviewDialog", text); };
    QCOMPARE(hidden, (QStringList{tr("Portrait"), tr("Landscape"), tr("Page setup")}));
    for (const char* text : {"Fit width", "Fit page", "Zoom out", "Zoom in", "First page", "Previous page",
                             "Next page", "Last page", "Print"})
        QVERIFY2(shown.contains(tr(text)), text);
    QVERIFY(!doubleSeparator);
    QVERIFY(fx.prompter.records.isEmpty());
}

void TestReportPrinting::previewPrintsOnlyItsPages_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("accept"); // the user prints, or cancels the print dialog
    QTest::newRow("one page, cancelled") << 3 << 1 << false;
    QTest::newRow("one page, printed") << 3 << 1 << true;
    QTest::newRow("three pages, printed") << 120 << 3 << true;
}

// The preview's print command opens a print dialog limited to the document's pages; a
// print sends the pages and closes the preview, a cancel leaves the preview open.
void TestReportPrinting::previewPrintsOnlyItsPages()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(bool, accept);

    SeamsFixture fx;
    Seams::setPrinting(nullptr);
    const Report::Template report = listReport(lines);
    const QString target = fx.path(QStringLiteral("anteprima.pdf"));
    int minPage = -1, maxPage = -1;
    bool previewOpenAfterCancel = false;
    QTimer::singleShot(0, this, [&] {
        auto* preview = modal<QPrintPreviewDialog>();
        if (!preview)
            return;
        QAction* print = nullptr;
        for (QAction* a : preview->findChildren<QAction*>())
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                print = a;
        if (!print) {
            preview->reject();
            return;
        }
        QTimer::singleShot(0, preview, [&] {
            auto* dialog = modal<QPrintDialog>();
            if (!dialog)
                return;
            minPage = dialog->minPage();
            maxPage = dialog->maxPage();
            if (!accept) {
                dialog->reject();
                return;
            }
            // The only printer here is the PDF file; its name is typed in the dialog.
            if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                file->setText(target);
            dialog->accept();
        });
        print->trigger();
        previewOpenAfterCancel = preview->isVisible();
        if (preview->isVisible())
            preview->reject();
    });
    QVERIFY(ReportPrinting::preview(nullptr, report));

    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, pages);
    QCOMPARE(previewOpenAfterCancel, !accept);
    QVERIFY(fx.prompter.records.isEmpty());
    QCOMPARE(QFileInfo::exists(target), accept);
    if (accept && PdfText::available())
        QCOMPARE(PdfText::pageCount(target), pages);
}

QTEST_MAIN(TestReportPrinting)
#include "tst_reportprinting.moc"
