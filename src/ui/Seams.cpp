#include "Seams.h"

#include "core/Printable.h"

#include <QCamera>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPageRanges>
#include <QPrinter>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <exception>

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
        // The dialog asks before replacing an existing file.
        return QFileDialog::getSaveFileName(parent, title, fileName, filter);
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
        printer.setDocName(document.documentName());
        printer.setPageLayout(document.pageLayout());
        QPrintDialog dialog(&printer, parent);
        // The dialog offers only the pages the document has.
        const int pages = document.pageCount();
        dialog.setMinMax(1, std::max(1, pages));
        if (dialog.exec() != QDialog::Accepted)
            return;
        printOn(printer, document);
    }
    void preview(QWidget* parent, const Printable& document) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(document.documentName());
        printer.setPageLayout(document.pageLayout());
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        std::exception_ptr failure;
        // The preview paints its pages here, and so does its own print command.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
            try {
                printOn(*p, document);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        dialog.exec();
        if (failure)
            std::rethrow_exception(failure);
    }
};

// Frames may come from the media back end's own thread; only the newest is kept, and it
// reaches the user-interface thread through one queued call at a time, so a busy
// interface never makes the camera wait.
class SystemCamera final : public Camera {
public:
    explicit SystemCamera(QObject* parent) : Camera(parent)
    {
        m_session.setVideoSink(&m_sink);
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, this,
                         [this](const QVideoFrame& frame) { offer(frame); }, Qt::DirectConnection);
    }
    ~SystemCamera() override { setActive(false); }

    bool isActive() const override { return m_camera && m_camera->isActive(); }

    void setActive(bool active) override
    {
        if (active == isActive())
            return;
        if (!active) {
            m_camera->stop();
            return;
        }
        if (QMediaDevices::videoInputs().isEmpty())
            return; // no camera: nothing happens
        if (!m_camera) {
            m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
            m_session.setCamera(m_camera);
        }
        m_camera->start();
    }

private:
    void offer(const QVideoFrame& frame)
    {
        QMutexLocker lock(&m_mutex);
        m_newest = frame;
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    }
    void deliver()
    {
        QVideoFrame frame;
        {
            QMutexLocker lock(&m_mutex);
            frame = m_newest;
            m_pending = false;
        }
        if (!isActive() || !frame.isValid())
            return;
        emit frameReady(frame.toImage());
    }

    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    QPointer<QCamera> m_camera;
    QMutex m_mutex;
    QVideoFrame m_newest;
    bool m_pending = false;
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

} // namespace

void printOn(QPrinter& printer, const Printable& document)
{
    printer.setPageOrientation(document.pageLayout().orientation());
    printer.setFullPage(true);
    const QPageRanges ranges =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    document.render(printer, printedPages(document.pageCount(), ranges, copies, printer.collateCopies()));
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
