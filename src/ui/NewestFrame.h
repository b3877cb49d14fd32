#pragma once
#include <QMetaObject>
#include <QMutex>
#include <QObject>

#include <functional>
#include <optional>

// Hands frames from a producer thread to the thread of `receiver` without ever making the
// producer wait for it: a frame replaces the one not yet taken, and one queued call at a
// time carries the newest to `deliver`. No queue of frames builds up, however slow the
// receiver. Keep it a member of its receiver: the queued calls refer to it, and Qt drops
// them together with the receiver.
template <class Frame>
class NewestFrame {
public:
    NewestFrame(QObject* receiver, std::function<void(const Frame&)> deliver)
        : m_receiver(receiver), m_deliver(std::move(deliver))
    {
    }

    // Any thread.
    void offer(const Frame& frame)
    {
        {
            QMutexLocker lock(&m_mutex);
            const bool pending = m_frame.has_value();
            m_frame = frame;
            if (pending)
                return;
        }
        QMetaObject::invokeMethod(m_receiver, [this] { take(); }, Qt::QueuedConnection);
    }

    // The receiver's thread: forgets a frame not yet delivered.
    void drop()
    {
        QMutexLocker lock(&m_mutex);
        m_frame.reset();
    }

private:
    void take()
    {
        std::optional<Frame> frame;
        {
            QMutexLocker lock(&m_mutex);
            frame.swap(m_frame);
        }
        if (frame)
            m_deliver(*frame);
    }

    QObject* m_receiver;
    std::function<void(const Frame&)> m_deliver;
    QMutex m_mutex;
    std::optional<Frame> m_frame; // the frame waiting for the receiver, if any
};
