#include "Seams.h"

#include "core/Printable.h"
#include "core/SafeFile.h"
#include "ui/NewestFrame.h"
#include "ui/ReportPrinting.h"

#include <QAction>
#include <QCamera>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPaintEngine>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPageRanges>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QToolBar>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Seams {
namespace {

const QString kBoxTitle = QStringLiteral(" Saporello 3.0");

class BoxPrompter final : public Prompter {
public:
    void message(QWidget* parent, MessageKind kind, const QString& text) override
    {
        const QMessageBox::Icon icon = kind == MessageKind::Information ? QMessageBox::Information
                                     : kind == MessageKind::Warning   ? QMessageBox::Warning
                                                                        : QMessageBox::Critical;
        QMessageBox box(icon, kBoxTitle, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
    }
    bool confirm(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, kBoxTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() != QMessageBox::No;
    }
    void plain(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, kBoxTitle, text, QMessageBox::Ok, parent);
        box.exec();
    }
    void failure(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, kBoxTitle, text, QMessageBox::Ok, parent);
        box.exec();
    }
};

class DialogChooser final : public FileChooser {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                     const QString& fileName) override
    {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(fileName);
        // A name typed without an extension takes the filter's, before the dialog asks
        // whether to replace an existing file of that name.
        static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.(\\w+)"));
        const QRegularExpressionMatch m = firstPattern.match(filter);
        if (m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    }
};

class DesktopOpener final : public Opener {
public:
    void open(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

class PrinterPrinting final : public Printing {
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

// The media back end is reached only when the camera is switched on, so a camera window
// that is never used costs nothing. Frames may come from the back end's own thread: they
// reach the user-interface thread through NewestFrame, so a busy interface never makes the
// camera wait, and only the newest frame is ever converted.
class SystemCamera final : public Camera {
public:
    explicit SystemCamera(QObject* parent)
        : Camera(parent), m_frames(this, [this](const QVideoFrame& frame) { deliver(frame); })
    {
    }
    ~SystemCamera() override
    {
        if (m_camera)
            m_camera->stop();
        if (m_session)
            m_session->setVideoSink(nullptr);
    }

    bool isActive() const override { return m_camera && m_camera->isActive(); }

    void setActive(bool active) override
    {
        if (active == isActive())
            return;
        if (!active) {
            m_camera->stop();
            m_frames.drop();
            return;
        }
        if (!m_camera) {
            const QCameraDevice device = QMediaDevices::defaultVideoInput();
            if (device.isNull())
                return; // no camera: nothing happens
            m_session = std::make_unique<QMediaCaptureSession>();
            m_sink = std::make_unique<QVideoSink>();
            m_camera = std::make_unique<QCamera>(device);
            m_session->setCamera(m_camera.get());
            m_session->setVideoSink(m_sink.get());
            QObject::connect(m_sink.get(), &QVideoSink::videoFrameChanged, this,
                             [this](const QVideoFrame& frame) { m_frames.offer(frame); },
                             Qt::DirectConnection);
        }
        m_camera->start();
    }

private:
    void deliver(const QVideoFrame& frame)
    {
        if (!isActive() || !frame.isValid())
            return;
        const QImage image = frame.toImage();
        if (!image.isNull())
            emit frameReady(image);
    }

    NewestFrame<QVideoFrame> m_frames;
    // Declared in this order so that the camera goes first, then the sink, then the session.
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QCamera> m_camera;
};

Camera* systemCamera(QObject* parent) { return new SystemCamera(parent); }

BoxPrompter g_boxPrompter;
DialogChooser g_dialogChooser;
DesktopOpener g_desktopOpener;
PrinterPrinting g_printerPrinting;

Prompter* g_prompter = nullptr;
FileChooser* g_chooser = nullptr;
Opener* g_opener = nullptr;
Printing* g_printing = nullptr;
Camera* (*g_cameraFactory)(QObject*) = nullptr;
QString g_programFolder;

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
    QTemporaryFile made(QDir::tempPath() + QLatin1Char('/') + QLatin1String(ReportPrinting::kTemporaryPrefix)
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

} // namespace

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

Prompter& prompter() { return g_prompter ? *g_prompter : g_boxPrompter; }
FileChooser& fileChooser() { return g_chooser ? *g_chooser : g_dialogChooser; }
Opener& opener() { return g_opener ? *g_opener : g_desktopOpener; }
Printing& printing() { return g_printing ? *g_printing : g_printerPrinting; }
Camera* createCamera(QObject* parent) { return (g_cameraFactory ? g_cameraFactory : systemCamera)(parent); }

QString programFolder()
{
    QString folder = g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void setPrompter(Prompter* p) { g_prompter = p; }
void setFileChooser(FileChooser* f) { g_chooser = f; }
void setOpener(Opener* o) { g_opener = o; }
void setPrinting(Printing* p) { g_printing = p; }
void setCameraFactory(Camera* (*factory)(QObject*)) { g_cameraFactory = factory; }
void setProgramFolder(const QString& folder) { g_programFolder = folder; }

} // namespace Seams
