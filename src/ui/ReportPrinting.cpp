#include "ReportPrinting.h"

#include "core/Printable.h"
#include "core/ReportRenderer.h"
#include "core/SafeFile.h"
#include "ui/Seams.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QToolBar>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

namespace ReportPrinting {
namespace {

template <typename Action>
bool guarded(QWidget* parent, Action action)
{
    try {
        action();
        return true;
    } catch (...) {
        Seams::prompter().failure(parent, Report::printFailureMessage());
        return false;
    }
}

class PrinterPrinting final : public Seams::Printing {
public:
    void print(QWidget* parent, const Printable& document) override
    {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, document);
        askAndPrint(printer, parent, document);
    }
    void preview(QWidget* parent, const Printable& document) override
    {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, document);
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        std::exception_ptr failure;
        // The preview paints its pages here.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
            try {
                printOn(*p, document);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        // Its print command opens the same print dialog as the print windows; once the
        // pages have gone, or failed to, the preview closes.
        keepActingControls(dialog, [&] {
            try {
                if (!askAndPrint(printer, &dialog, document))
                    return;
            } catch (...) {
                failure = std::current_exception();
            }
            dialog.accept();
        });
        dialog.exec();
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    static void setUp(QPrinter& printer, const Printable& document)
    {
        printer.setDocName(document.documentName());
        printer.setPageLayout(document.pageLayout());
    }
    // The print dialog, offering the document's pages, then the pages to the printer it
    // chose; false when the user cancelled.
    static bool askAndPrint(QPrinter& printer, QWidget* parent, const Printable& document)
    {
        QPrintDialog dialog(&printer, parent);
        offerDocumentPages(dialog, document);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        printOn(printer, document);
        return true;
    }
};

// Whether the printer's pages go into a PDF file of its own choosing: not to a printer,
// and not into the pages of a preview, which paints through an engine of its own.
bool writesPdfFile(QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

// The printer's output file, changed for as long as this lives.
class OutputFileChanged {
public:
    OutputFileChanged(QPrinter& printer, const QString& name) : m_printer(printer), m_name(printer.outputFileName())
    {
        m_printer.setOutputFileName(name);
    }
    ~OutputFileChanged() { m_printer.setOutputFileName(m_name); }
    OutputFileChanged(const OutputFileChanged&) = delete;
    OutputFileChanged& operator=(const OutputFileChanged&) = delete;

private:
    QPrinter& m_printer;
    QString m_name;
};

// The PDF file the printer makes of the pages, with every choice of its dialog (colour
// mode, page, resolution, title), printed into a temporary file of its own and read back.
// Qt's PDF printer does not look at what its writes return, so the file is checked whole
// before it is handed on: a file cut by a full disk throws.
QByteArray pdfAsPrinted(QPrinter& printer, const Printable& document, const QList<int>& pages,
                        Printable::Colours colours)
{
    // The name keeps the printer's output format: it has no ".pdf" (nor ".ps") to switch it.
    QTemporaryFile made(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kTemporaryPrefix)
                        + QStringLiteral("XXXXXX"));
    if (!made.open())
        throw std::runtime_error("no temporary file for the PDF printer");
    {
        OutputFileChanged into(printer, made.fileName());
        document.render(printer, pages, colours);
    }
    const qint64 size = made.size();
    if (size <= 0 || size > std::numeric_limits<int>::max())
        throw std::runtime_error("the PDF printer produced no file of a size that can be kept");
    QByteArray pdf = made.readAll();
    if (pdf.size() != size || !isWholePdf(pdf))
        throw std::runtime_error("the PDF printer did not write its file whole");
    return pdf;
}

PrinterPrinting g_printerPrinting;

} // namespace

bool print(QWidget* parent, const Report::Template& report)
{
    return guarded(parent, [&] { Seams::printing().print(parent, Report::Document(report)); });
}

bool preview(QWidget* parent, const Report::Template& report)
{
    return guarded(parent, [&] { Seams::printing().preview(parent, Report::Document(report)); });
}

Seams::Printing& printerPrinting() { return g_printerPrinting; }

void printOn(QPrinter& printer, const Printable& document)
{
    printer.setPageOrientation(document.pageLayout().orientation());
    printer.setFullPage(true);
    const QPageRanges ranges =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    // Neither Qt nor the print system reverses the pages: "last page first" is ours to do.
    const QList<int> pages = printedPages(document.pageCount(), ranges, copies, printer.collateCopies(),
                                          printer.pageOrder() == QPrinter::LastPageFirst);
    const Printable::Colours colours =
        printer.colorMode() == QPrinter::GrayScale ? Printable::Colours::Grey : Printable::Colours::AsDrawn;
    if (!writesPdfFile(printer)) {
        document.render(printer, pages, colours);
        return;
    }
    // Qt's PDF printer writes straight into the chosen file and does not look at what its
    // writes return: a full disk would cut an earlier file and end as if all went well.
    // The file is made elsewhere, checked whole and put in place by the safe write instead.
    const QString path = printer.outputFileName();
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        throw std::runtime_error("a PDF file cannot take the place of what is not a regular file");
    if (pages.isEmpty())
        return;
    SafeFile::write(path, pdfAsPrinted(printer, document, pages, colours));
}

void offerDocumentPages(QPrintDialog& dialog, const Printable& document)
{
    dialog.setMinMax(1, std::max(1, document.pageCount()));
}

void keepActingControls(QPrintPreviewDialog& dialog, const std::function<void()>& print)
{
    // The preview names its controls with these very words, in whatever language.
    const auto named = [&](const char* text) {
        const QString name = QCoreApplication::translate("QPrintPreviewDialog", text);
        for (QAction* action : dialog.findChildren<QAction*>())
            if (action->text() == name)
                return action;
        return static_cast<QAction*>(nullptr);
    };
    for (const char* text : {"Portrait", "Landscape", "Page setup"})
        if (QAction* action = named(text))
            action->setVisible(false);
    if (QAction* printAction = named("Print")) {
        QObject::disconnect(printAction, nullptr, &dialog, nullptr);
        QObject::connect(printAction, &QAction::triggered, &dialog, [print] { print(); });
    }
    // A separator left with nothing between it and the one before goes too.
    for (QToolBar* bar : dialog.findChildren<QToolBar*>()) {
        bool afterSeparator = true;
        for (QAction* action : bar->actions()) {
            if (!action->isVisible())
                continue;
            if (action->isSeparator() && afterSeparator)
                action->setVisible(false);
            afterSeparator = action->isSeparator();
        }
    }
}

} // namespace ReportPrinting
