// The card's photo: the fit rule, the placeholder, the photo file written at Salva and
// read by the record loads.
#include "ui_TfrmRicette.h"

#include "support/RecipeFixture.h"
#include "support/FileTrouble.h"
#include "support/PasswordSupport.h"

#include "core/RecordFile.h"
#include "recipes/Photo.h"
#include "recipes/PhotoView.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

using Seams::MessageKind;

namespace {

// A JPEG with a comment of its own: encoding its picture again could not give these
// bytes back.
QByteArray jpegWithComment(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(97);
    writer.setText(QStringLiteral("Description"), QStringLiteral("foto di prova"));
    writer.write(image);
    return bytes;
}

QImage decoded(const QByteArray& bytes)
{
    return QImage::fromData(bytes);
}

// The disk fills up just after the record has reached it: 4 KB of room are left.
std::optional<FileSizeLimit> g_diskFull;
int syncThenFillTheDisk(int fd)
{
    const int rc = ::fdatasync(fd);
    g_diskFull.emplace(4096);
    return rc;
}

} // namespace

class TestRicetteFoto : public QObject {
    Q_OBJECT

private slots:
    void init() { f = std::make_unique<RecipeFixture>(); }
    void cleanup() { f.reset(); }

    void fitRule_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("photo 1600 x 1200") << QSize(1600, 1200) << QRect(0, 0, 365, 274);
        QTest::newRow("camera frame 640 x 480") << QSize(640, 480) << QRect(0, 0, 365, 274);
        QTest::newRow("small photo, centred") << QSize(300, 200) << QRect(33, 37, 300, 200);
        QTest::newRow("exactly the frame") << QSize(366, 274) << QRect(0, 0, 366, 274);
        QTest::newRow("tall") << QSize(200, 1000) << QRect(156, 0, 54, 274);
        QTest::newRow("wide") << QSize(3660, 100) << QRect(0, 132, 366, 10);
        QTest::newRow("one pixel") << QSize(1, 1) << QRect(182, 136, 1, 1);
    }
    void fitRule()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        const QRect rect = Photo::fitRect(picture, QRect(QPoint(0, 0), Photo::kFrame));
        QCOMPARE(rect.size(), drawn.size());
        QVERIFY(qAbs(rect.x() - drawn.x()) <= 1 && qAbs(rect.y() - drawn.y()) <= 1);
    }

    void thePhotoIsDrawnByTheFitRule()
    {
        PhotoView* foto = f->ui().imgFoto;
        foto->setImage(plainImage({300, 200}, Qt::red));
        const QImage shown = foto->grab().toImage();
        QCOMPARE(shown.size(), Photo::kFrame);
        QCOMPARE(shown.pixelColor(183, 137), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(34, 38), QColor(Qt::red));
        QVERIFY(shown.pixelColor(31, 35) != QColor(Qt::red));
        QCOMPARE(foto->image().size(), QSize(300, 200)); // the photo keeps its own size
    }

    void placeholderIsAPlatedDishOfTheFramesSize()
    {
        const QImage p = f->ui().imgBianco->image();
        QCOMPARE(p.size(), QSize(366, 274));
        QVERIFY(!p.hasAlphaChannel());
        QVERIFY(p.pixelColor(183, 137) != p.pixelColor(2, 2)); // a picture, not a blank
        QVERIFY(!f->ui().imgBianco->isVisibleTo(f->window()));
        QCOMPARE(f->ui().imgFoto->image(), p); // the card starts with it
    }

    void salvaWritesThePhotoAtItsOwnSize_data()
    {
        QTest::addColumn<bool>("ownPhoto");
        QTest::newRow("a photo of its own") << true;
        QTest::newRow("no photo: the placeholder") << false;
    }
    void salvaWritesThePhotoAtItsOwnSize()
    {
        QFETCH(bool, ownPhoto);
        QVERIFY(f->writeArchive(numberedRecipes(11)));
        f->ui().txtNome->setText(QStringLiteral("Dodicesima"));
        if (ownPhoto)
            f->ui().imgFoto->setImage(plainImage({800, 600}, Qt::green));
        f->window()->cmdSalvaClick();
        QCOMPARE(f->position(), QStringLiteral("12"));
        QImageReader reader(f->photoFile(12));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read();
        QCOMPARE(written.size(), ownPhoto ? QSize(800, 600) : QSize(366, 274));
        const QColor centre = written.pixelColor(written.width() / 2, written.height() / 2);
        const QColor expected = ownPhoto ? QColor(Qt::green)
                                         : f->ui().imgBianco->image().pixelColor(183, 137);
        QVERIFY(qAbs(centre.red() - expected.red()) < 12 && qAbs(centre.green() - expected.green()) < 12);
    }

    void transparentPartsAreSavedWhite()
    {
        QImage clear(40, 40, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        f->ui().imgFoto->setImage(clear);
        f->ui().txtNome->setText(QStringLiteral("n"));
        f->window()->cmdSalvaClick();
        QVERIFY(QImage(f->photoFile(1)).pixelColor(20, 20).lightness() > 240);
    }

    // A photo that came from its file and was not changed is written back as it was, at
    // every Salva; a changed one is encoded anew.
    void unchangedPhotoIsWrittenBackByteForByte()
    {
        QVERIFY(f->writeArchive(numberedRecipes(2)));
        const QByteArray original = jpegWithComment(plainImage({640, 480}, QColor(200, 120, 40)));
        QVERIFY(writeFile(f->photoFile(2), original));
        f->window()->cmdUltimoClick();
        QCOMPARE(f->ui().imgFoto->image().size(), QSize(640, 480));
        for (int i = 0; i < 3; ++i) {
            f->ui().txtNote->setText(QStringLiteral("modifica %1").arg(i));
            f->window()->cmdSalvaClick();
            QCOMPARE(readFile(f->photoFile(2)), original);
        }

        f->ui().imgFoto->setImage(plainImage({100, 100}, Qt::blue));
        f->window()->cmdSalvaClick();
        QCOMPARE(decoded(readFile(f->photoFile(2))).size(), QSize(100, 100));
    }

    // A load that finds no readable photo shows the placeholder, never the photo of the
    // card shown before.
    void loadWithoutAReadablePhotoShowsThePlaceholder_data()
    {
        QTest::addColumn<QString>("photoOfRecord2");
        QTest::newRow("no photo file") << "none";
        QTest::newRow("not a picture") << "garbage";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("truncated JPEG") << "truncated";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to /dev/zero") << "zero";
        QTest::newRow("larger than any photo") << "huge";
    }
    void loadWithoutAReadablePhotoShowsThePlaceholder()
    {
        QFETCH(QString, photoOfRecord2);
        QVERIFY(f->writeArchive(numberedRecipes(2)));
        QVERIFY(Photo::save(f->photoFile(1), plainImage({50, 40}, Qt::red)));
        const QByteArray jpeg = jpegWithComment(plainImage({50, 40}, Qt::blue));
        if (photoOfRecord2 == QLatin1String("garbage"))
            QVERIFY(writeFile(f->photoFile(2), "this is no picture"));
        else if (photoOfRecord2 == QLatin1String("empty"))
            QVERIFY(writeFile(f->photoFile(2), QByteArray()));
        else if (photoOfRecord2 == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(f->photoFile(2)));
        else if (photoOfRecord2 == QLatin1String("truncated"))
            QVERIFY(writeFile(f->photoFile(2), jpeg.left(20)));
        else if (photoOfRecord2 == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(f->photoFile(2)).constData(), 0600), 0);
        else if (photoOfRecord2 == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), f->photoFile(2)));
        else if (photoOfRecord2 == QLatin1String("huge")) {
            // A good JPEG followed by more than any photo holds (a sparse file: no disk used).
            QVERIFY(writeFile(f->photoFile(2), jpeg));
            QVERIFY(QFile::resize(f->photoFile(2), Photo::kMaxFileBytes + 1));
        }

        f->window()->cmdPrimoClick();
        QCOMPARE(f->ui().imgFoto->image().size(), QSize(50, 40));
        f->window()->cmdAvantiClick();

        QCOMPARE(f->position(), QStringLiteral("2"));
        QCOMPARE(f->name(), QStringLiteral("R2"));
        QCOMPARE(f->ui().imgFoto->image(), f->ui().imgBianco->image());
        QVERIFY(f->ui().imgFoto->fileBytes().isEmpty());
        QVERIFY(f->seams.prompter.records.isEmpty());
    }

    // The record is saved; the card keeps its photo, so the next Salva does not store the
    // placeholder over it; the user is told after the notice.
    void photoThatCannotBeWrittenStaysOnTheCard()
    {
        QVERIFY(f->writeArchive(numberedRecipes(3)));
        QVERIFY(QDir().mkdir(f->photoFile(4)));
        const QImage photo = plainImage({120, 90}, Qt::magenta);
        f->ui().imgFoto->setImage(photo);
        f->ui().txtNome->setText(QStringLiteral("Quarta"));

        f->window()->cmdSalvaClick();

        QCOMPARE(f->position(), QStringLiteral("4"));
        QCOMPARE(recordAt(f->archive(), 4).left(7), QByteArray("Quarta\0", 7));
        QCOMPARE(f->seams.prompter.texts(), (QStringList{
            QStringLiteral("La scheda corrente è stata inserita in archivio."),
            QStringLiteral("Attenzione: non è stato possibile salvare la foto della scheda.")}));
        QCOMPARE(f->seams.prompter.records[1].kind, MessageKind::Warning);
        QCOMPARE(f->ui().imgFoto->image(), photo);

        // Once the file can be written, the next Salva stores the photo itself.
        QVERIFY(QDir().rmdir(f->photoFile(4)));
        f->seams.prompter.clear();
        f->window()->cmdSalvaClick();
        QCOMPARE(decoded(readFile(f->photoFile(4))).size(), QSize(120, 90));
        QCOMPARE(f->seams.prompter.records.size(), 1);
    }

    // A photo that does not reach the disk is never taken as saved: the warning follows
    // the notice and the photo file already there stays whole, in every folder set-up.
    void failedPhotoWriteKeepsTheOldPhotoWhole_data()
    {
        QTest::addColumn<bool>("refusesNewFiles");
        QTest::addColumn<bool>("diskFull"); // otherwise the write stops half way
        QTest::newRow("disk full") << false << true;
        QTest::newRow("write stops half way") << false << false;
        QTest::newRow("disk full, folder refuses new files") << true << true;
        QTest::newRow("write stops half way, folder refuses new files") << true << false;
    }
    void failedPhotoWriteKeepsTheOldPhotoWhole()
    {
        QFETCH(bool, refusesNewFiles);
        QFETCH(bool, diskFull);
        QVERIFY(f->writeArchive(numberedRecipes(1)));
        const QByteArray old = jpegWithComment(plainImage({64, 48}, Qt::blue));
        QVERIFY(writeFile(f->photoFile(1), old));
        f->window()->cmdPrimoClick();
        // Noise does not compress: its JPEG (about 10 KB) is larger than the room left.
        QImage noise(160, 120, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xFF000000u);
        f->ui().imgFoto->setImage(noise);
        {
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles)
                refused.emplace();
            std::optional<WriteFailsHalfWay> failing;
            if (diskFull)
                RecordFile::setSyncFunction(syncThenFillTheDisk);
            else
                failing.emplace();
            f->window()->cmdSalvaClick();
            RecordFile::setSyncFunction(nullptr);
            g_diskFull.reset();
        }
        QCOMPARE(f->seams.prompter.texts(), (QStringList{
            QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."),
            QStringLiteral("Attenzione: non è stato possibile salvare la foto della scheda.")}));
        QCOMPARE(readFile(f->photoFile(1)), old);
        QCOMPARE(QDir(f->seams.folder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"1.jpg", "Ricettario.pro"}));
    }

    void photoPathIsNamedAfterThePosition()
    {
        f->ui().lblPosizione->setText(QStringLiteral(" 7 "));
        QCOMPARE(photoPath(), f->seams.folder() + QStringLiteral("7.jpg"));
    }

private:
    std::unique_ptr<RecipeFixture> f;
};

QTEST_MAIN(TestRicetteFoto)
#include "tst_ricettefoto.moc"
