#include "SystemCamera.h"

#include "ui/NewestFrame.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace Seams {
namespace {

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

} // namespace

Camera* systemCamera(QObject* parent) { return new SystemCamera(parent); }

} // namespace Seams
