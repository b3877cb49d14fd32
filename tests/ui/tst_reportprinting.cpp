// Printing a report: a print that fails leaves the earlier PDF file as it was and no new
// file; the preview offers only what it can do and prints only the pages there are.
#include "core/ListReport.h"
#include "core/Printable.h"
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
#include <QPrintDialog>
#include <QPrintPreviewDialog>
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

bool isWholePdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && bytes.right(64).contains("%%EOF");
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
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
    void failedPrintKeepsTheEarlierFile_data();
    void failedPrintKeepsTheEarlierFile();
    void fullDisk_data();
    void fullDisk();
    void notAFile();
    void previewControls();
    void previewPrintsOnlyItsPages_data();
    void previewPrintsOnlyItsPages();
};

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
        << true << "new files refused" << true;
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
