// The camera window, fed through the camera seam: live frames, stills, saving, import to
// the card, and the camera switched off however the window ends.
#include "ui_TfrmRicette.h"
#include "ui_TfrmWebCam.h"

#include "support/FileTrouble.h"
#include "support/RecipeFixture.h"
#include "support/WindowLog.h"

#include "recipes/PhotoView.h"
#include "recipes/WebCam.h"

#include <QCameraDevice>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMediaDevices>
#include <QPointer>
#include <QTest>

namespace {

// The test frames are filled with a single colour, so the centre pixel shows which frame an image
// came from.
QColor centreOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestWebCam : public QObject {
    Q_OBJECT

private slots:
    // The card photo is set to a known picture so that any change by the camera window can be
    // detected. The camera is taken from the seam right after w is built, so it is the one
    // belonging to this window. stillImported is recorded, so every hand-back to the opener can be
    // counted.
    void init()
    {
        f = std::make_unique<RecipeFixture>();
        f->ui().imgFoto->setImage(cardPhoto());
        w = std::make_unique<TfrmWebCam>(f->window());
        handedBack.clear();
        connect(w.get(), &TfrmWebCam::stillImported, this, [this](const QImage& still) { handedBack.append(still); });
        cam = SeamsFixture::lastCamera;
        QVERIFY(cam);
        w->show();
    }
    // w is reset before the fixture. Its window is w's Qt parent, and deleting the parent first
    // would delete w under the unique_ptr.
    void cleanup()
    {
        w.reset();
        f.reset();
    }

    void startsWithItsOwnPictures()
    {
        // The title starts with a space. The live view starts on the blank placeholder, the still
        // view starts on a 366×274 picture of its own, and the camera is off.
        QCOMPARE(w->windowTitle(), QStringLiteral(" Acquisisci foto da WebCam"));
        QCOMPARE(w->size(), QSize(807, 405));
        QVERIFY(!cam->isActive());
        QCOMPARE(w->ui->imgCamera->image(), w->ui->imgBianco->image());
        QCOMPARE(w->ui->imgTarget->image().size(), QSize(366, 274));
        QVERIFY(w->ui->imgTarget->image() != w->ui->imgCamera->image());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // Steps, comma-separated: on, off, frame:<colour> (raised by the camera whatever its
    // state), capture, import, close (title bar), esc.
    void steps_data()
    {
        // In the expected columns, "webcam" is the live view's first picture and "camera" is the
        // still view's first picture. The rows show that capture copies whatever the live view
        // shows, even after Spegni or before Accendi, and that only a captured camera frame is
        // handed back. Import, the title bar and Esc each close the window and switch the camera
        // off.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("live");   // colour of imgCamera, or "webcam"
        QTest::addColumn<QString>("still");  // colour of imgTarget, "webcam" or "camera"
        QTest::addColumn<QString>("card");   // colour of the still handed back to the opener, or "unchanged"
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("open");
        QTest::newRow("a frame before Accendi is not shown")
            << "frame:red" << "webcam" << "camera" << "unchanged" << false << true;
        QTest::newRow("frames while on; Spegni keeps the last")
            << "on,frame:red,frame:green,off,frame:blue" << "green" << "camera" << "unchanged" << false << true;
        QTest::newRow("on and off again and again")
            << "on,off,on,off,on,frame:yellow" << "yellow" << "camera" << "unchanged" << true << true;
        QTest::newRow("capture is the frame of that moment")
            << "on,frame:red,capture,frame:blue" << "blue" << "red" << "unchanged" << true << true;
        QTest::newRow("capture and import")
            << "on,frame:red,capture,frame:blue,import" << "blue" << "red" << "red" << false << false;
        QTest::newRow("capture after Spegni, import")
            << "on,frame:green,off,capture,import" << "green" << "green" << "green" << false << false;
        QTest::newRow("import without a capture")
            << "on,frame:red,import" << "red" << "camera" << "unchanged" << false << false;
        QTest::newRow("capture before Accendi, import")
            << "capture,import" << "webcam" << "webcam" << "unchanged" << false << false;
        QTest::newRow("title bar while running") << "on,frame:red,close" << "red" << "camera" << "unchanged"
                                                 << false << false;
        QTest::newRow("Esc while running") << "on,esc" << "webcam" << "camera" << "unchanged" << false << false;
    }
    void steps()
    {
        QFETCH(QString, steps);
        QFETCH(QString, live);
        QFETCH(QString, still);
        QFETCH(QString, card);
        QFETCH(bool, running);
        QFETCH(bool, open);
        // The two starting pictures are kept before any step runs, so the "webcam" and "camera"
        // markers can be compared later.
        const QImage webcam = w->ui->imgCamera->image();
        const QImage camera = w->ui->imgTarget->image();
        // Steps the switch does not know are ignored.
        for (const QString& step : steps.split(QLatin1Char(','))) {
            if (step == QLatin1String("on"))
                QTest::mouseClick(w->ui->btnAccendi, Qt::LeftButton);
            else if (step == QLatin1String("off"))
                QTest::mouseClick(w->ui->btnSpegni, Qt::LeftButton);
            else if (step.startsWith(QLatin1String("frame:")))
                emit cam->frameReady(frame(QColor(step.mid(6))));
            else if (step == QLatin1String("capture"))
                QTest::mouseClick(w->ui->btnCattura, Qt::LeftButton);
            else if (step == QLatin1String("import"))
                QTest::mouseClick(w->ui->btnImportaFoto, Qt::LeftButton);
            else if (step == QLatin1String("close"))
                w->close();
            else if (step == QLatin1String("esc"))
                QTest::keyClick(w.get(), Qt::Key_Escape);
        }
        // For a colour, the size check shows that the shown frame keeps its 640×480 size and is
        // not scaled.
        auto expect = [&](const QImage& shown, const QString& what) {
            if (what == QLatin1String("webcam"))
                QCOMPARE(shown, webcam);
            else if (what == QLatin1String("camera"))
                QCOMPARE(shown, camera);
            else if (what == QLatin1String("unchanged"))
                QCOMPARE(shown, cardPhoto());
            else {
                QCOMPARE(shown.size(), QSize(640, 480)); // the frame's own size
                QCOMPARE(centreOf(shown), QColor(what));
            }
        };
        expect(w->ui->imgCamera->image(), live);
        expect(w->ui->imgTarget->image(), still);
        // The window hands a still back once, and never touches the card itself.
        QCOMPARE(handedBack.size(), card == QLatin1String("unchanged") ? 0 : 1);
        if (!handedBack.isEmpty())
            expect(handedBack.at(0), card);
        // The card's own photo is never changed by the camera window; the stillImported signal is
        // its only way out.
        QCOMPARE(f->ui().imgFoto->image(), cardPhoto());
        QCOMPARE(cam->isActive(), running);
        QCOMPARE(w->isVisible(), open);
    }

    // The still is written as a JPEG copy wherever the user says; a copy that fails is told
    // as the card's own Salva foto tells it, and the window keeps its still.
    void salvaFotogramma_data()
    {
        // An empty entry queues no answer for the file chooser, which counts as cancelling.
        QTest::addColumn<QString>("typed");   // empty: cancelled
        QTest::addColumn<QString>("trouble"); // full: the disk fills up; folder: a folder has the chosen name
        QTest::addColumn<QString>("written"); // empty: none
        QTest::newRow("proposed name") << "Foto.jpg" << "" << "Foto.jpg";
        QTest::newRow("no extension typed") << "scatto" << "" << "scatto.jpg";
        // The longest names the file system takes.
        QTest::newRow("name of 250 bytes") << QString(246, QLatin1Char('f')) + ".jpg" << "" << QString(246, QLatin1Char('f')) + ".jpg";
        QTest::newRow("name of 255 bytes") << QString(251, QLatin1Char('f')) + ".jpg" << "" << QString(251, QLatin1Char('f')) + ".jpg";
        QTest::newRow("cancelled") << "" << "" << "";
        QTest::newRow("folder that does not exist") << "manca/Foto.jpg" << "" << "";
        QTest::newRow("full disk") << "Foto.jpg" << "full" << "";
        QTest::newRow("a folder of that name") << "Foto.jpg" << "folder" << "";
    }
    void salvaFotogramma()
    {
        QFETCH(QString, typed);
        QFETCH(QString, trouble);
        QFETCH(QString, written);
        QTest::mouseClick(w->ui->btnAccendi, Qt::LeftButton);
        cam->sendFrame(frame(Qt::darkCyan));
        QTest::mouseClick(w->ui->btnCattura, Qt::LeftButton);
        const QImage still = w->ui->imgTarget->image();
        // The answer is a full path inside the fixture folder, and the proposed name is only what
        // the chooser shows.
        if (!typed.isEmpty())
            f->seams.chooser.saveAnswers << f->seams.path(typed);
        // A directory created under the chosen name makes writing the file there fail.
        if (trouble == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(f->seams.path(typed)));
        // The full-disk trouble stays active only around the save click and is reset right after
        // it, so the file checks below see the disk normally.
        std::optional<WriteFailsHalfWay> full;
        if (trouble == QLatin1String("full"))
            full.emplace();

        QTest::mouseClick(w->ui->btnSalvaFotogramma, Qt::LeftButton);

        full.reset();
        // value(0) gives an empty call if the chooser was never asked, and the title check then
        // fails.
        const FakeFileChooser::Call call = f->seams.chooser.saveCalls.value(0);
        QCOMPARE(call.title, QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
        QCOMPARE(call.filter, QStringLiteral("File Jpeg (*.jpg)"));
        QCOMPARE(call.fileName, QStringLiteral("Foto.jpg"));
        QCOMPARE(w->ui->imgTarget->image(), still); // a failed write leaves the still
        // Saving does not stop the camera.
        QVERIFY(cam->isActive());
        if (!written.isEmpty()) {
            // The written file must be read back as JPEG at the frame's own 640×480, even when it
            // was typed without an extension.
            QImageReader reader(f->seams.path(written));
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.read().size(), QSize(640, 480));
        }
        // A prompt is expected only when a name was given and nothing was written. Cancelling
        // stays silent.
        const bool failed = written.isEmpty() && !typed.isEmpty();
        QCOMPARE(f->seams.prompter.records.size(), failed ? 1 : 0);
        if (failed) {
            QCOMPARE(f->seams.prompter.records.at(0).type, PromptRecord::Plain);
            QCOMPARE(f->seams.prompter.records.at(0).text,
                     QStringLiteral("Attenzione: il sistema non permette di salvare la foto.\n\r\n\r"
                                    "Accertarsi che la cartella scelta consenta la scrittura e che il disco "
                                    "non sia pieno."));
            // On a full disk, no partial file may remain under the chosen name.
            if (trouble == QLatin1String("full"))
                QVERIFY(!QFile::exists(f->seams.path(typed)));
        }
    }

    // The card's command opens a camera window of its own, modally, and the still reaches
    // the card; the window's camera is off once it has gone.
    void acquisisciFotoFromTheCard()
    {
        // The test's own window is destroyed first, so the camera window opened by the card is the
        // only one.
        w.reset();
        QPointer<FakeCamera> opened;
        // whileModal runs the card's command, and the second callback drives the modal dialog
        // before it closes. seen reports whether that callback ran.
        const bool seen = whileModal([&] { f->window()->btnAcquisisciFotoClick(); }, [&](QDialog* d) {
            auto* modal = qobject_cast<TfrmWebCam*>(d);
            QVERIFY(modal);
            opened = SeamsFixture::lastCamera;
            QTest::mouseClick(modal->ui->btnAccendi, Qt::LeftButton);
            opened->sendFrame(frame(Qt::darkMagenta));
            QTest::mouseClick(modal->ui->btnCattura, Qt::LeftButton);
            QTest::mouseClick(modal->ui->btnImportaFoto, Qt::LeftButton);
        });
        QVERIFY(seen);
        // The QPointer becomes null because the modal window's fake camera was deleted along with
        // the window.
        QVERIFY(opened.isNull()); // deleted with its window
        QCOMPARE(centreOf(f->ui().imgFoto->image()), QColor(Qt::darkMagenta));
        QVERIFY(f->ui().imgFoto->fileBytes().isEmpty()); // encoded anew at Salva
    }

    // The program's own camera on a machine without one: Accendi changes nothing that can
    // be seen, and every way out still works.
    void withoutACameraAccendiDoesNothing()
    {
        w.reset();
        // With no factory, the window uses a real camera, and the test runs only on a machine that
        // has none.
        Seams::setCameraFactory(nullptr);
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera");
        TfrmWebCam real(f->window());
        connect(&real, &TfrmWebCam::stillImported, this, [this](const QImage& still) { handedBack.append(still); });
        real.show();
        const QImage live = real.ui->imgCamera->image();
        QTest::mouseClick(real.ui->btnAccendi, Qt::LeftButton);
        // The short wait gives any asynchronous start attempt time to finish before the camera
        // state is checked.
        QTest::qWait(100);
        QVERIFY(!real.camCamera->isActive());
        QCOMPARE(real.ui->imgCamera->image(), live);
        QTest::mouseClick(real.ui->btnSpegni, Qt::LeftButton);
        QTest::mouseClick(real.ui->btnAccendi, Qt::LeftButton);
        QTest::mouseClick(real.ui->btnCattura, Qt::LeftButton);
        // With nothing ever captured, import closes the window without handing anything back, and
        // no prompt appears.
        QTest::mouseClick(real.ui->btnImportaFoto, Qt::LeftButton);
        QVERIFY(!real.isVisible());
        QVERIFY(handedBack.isEmpty());
        QVERIFY(f->seams.prompter.records.isEmpty());
    }

private:
    // A solid 640×480 image, the size the colour checks in steps and the JPEG read-back expect.
    static QImage frame(const QColor& colour)
    {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    static QImage cardPhoto()
    {
        // Its size and colour differ from every test frame, so any change to the card's photo is
        // visible.
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(QColor(10, 20, 30));
        return image;
    }

    std::unique_ptr<RecipeFixture> f;
    std::unique_ptr<TfrmWebCam> w;
    QList<QImage> handedBack; // the stills w handed back to its opener
    // Not owned by the test; init takes it from the seam after building w.
    FakeCamera* cam = nullptr;
};

QTEST_MAIN(TestWebCam)
#include "tst_webcam.moc"
