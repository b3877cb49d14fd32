#include "Seams.h"

#include "ui/NewestFrame.h"
#include "ui/ReportPrinting.h"

#include <QCamera>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMessageBox>
#include <QRegularExpression>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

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

Prompter* g_prompter = nullptr;
FileChooser* g_chooser = nullptr;
Opener* g_opener = nullptr;
Printing* g_printing = nullptr;
Camera* (*g_cameraFactory)(QObject*) = nullptr;
QString g_programFolder;

} // namespace

Prompter& prompter() { return g_prompter ? *g_prompter : g_boxPrompter; }
FileChooser& fileChooser() { return g_chooser ? *g_chooser : g_dialogChooser; }
Opener& opener() { return g_opener ? *g_opener : g_desktopOpener; }
Printing& printing() { return g_printing ? *g_printing : ReportPrinting::printerPrinting(); }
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
