// The hand-over of camera frames to the user-interface thread: the producer never waits,
// and only the newest frame reaches the receiver.
#include "ui/NewestFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

class TestNewestFrame : public QObject {
    Q_OBJECT

private slots:
    // The receiver's thread is busy (it runs no event loop) while the producer sends
    // many frames: the producer finishes at once, and the receiver then gets one call,
    // with the last frame.
    void busyReceiverNeverHoldsTheProducer_data()
    {
        QTest::addColumn<int>("frames");
        QTest::newRow("one") << 1;
        QTest::newRow("a burst") << 50000;
    }
    void busyReceiverNeverHoldsTheProducer()
    {
        QFETCH(int, frames);
        QObject receiver;
        QList<int> delivered;
        NewestFrame<int> hand(&receiver, [&](const int& f) { delivered.append(f); });
        std::atomic<bool> done{false};
        std::thread producer([&] {
            for (int i = 1; i <= frames; ++i)
                hand.offer(i);
            done = true;
        });
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 10000)
            QThread::msleep(1); // busy: no events processed here
        producer.join();
        QVERIFY(done);
        QVERIFY(delivered.isEmpty());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(delivered, QList<int>{frames});
    }

    // With the receiver running, frames arrive in order, none twice, ending with the last.
    void runningReceiverSeesNewerFramesOnly()
    {
        QObject receiver;
        QList<int> delivered;
        NewestFrame<int> hand(&receiver, [&](const int& f) {
            delivered.append(f);
            QThread::usleep(200); // a slow conversion
        });
        std::atomic<bool> done{false};
        std::thread producer([&] {
            for (int i = 1; i <= 20000; ++i)
                hand.offer(i);
            done = true;
        });
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 10000)
            QCoreApplication::processEvents();
        producer.join();
        QCoreApplication::processEvents();
        QVERIFY(!delivered.isEmpty());
        QCOMPARE(delivered.last(), 20000);
        for (int i = 1; i < delivered.size(); ++i)
            QVERIFY(delivered[i] > delivered[i - 1]);
    }

    // A frame waiting when the camera is switched off is never delivered.
    void droppedFrameIsNotDelivered()
    {
        QObject receiver;
        QList<int> delivered;
        NewestFrame<int> hand(&receiver, [&](const int& f) { delivered.append(f); });
        hand.offer(1);
        hand.drop();
        QCoreApplication::processEvents();
        QVERIFY(delivered.isEmpty());
        hand.offer(2);
        QCoreApplication::processEvents();
        QCOMPARE(delivered, QList<int>{2});
    }
};

QTEST_GUILESS_MAIN(TestNewestFrame)
#include "tst_newestframe.moc"
