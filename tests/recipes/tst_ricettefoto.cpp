// The card's photo: the fit rule, the placeholder, the photo file written at Salva and
// read by the record loads.
#include "ui_TfrmRicette.h"
#include "ui_TfrmZoom.h"

#include "support/RecipeFixture.h"
#include "support/FileTrouble.h"
#include "support/PasswordSupport.h"
#include "support/WindowLog.h"

#include "core/RecordFile.h"
#include "recipes/Photo.h"
#include "recipes/PhotoView.h"
#include "recipes/Zoom.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QFile>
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

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QByteArray jpeg(const QImage& image) { return encoded(image, "jpg"); }
QByteArray bmp(const QImage& image) { return encoded(image, "bmp"); }

// A JPEG as a camera held sideways stores it: the pixels lie on their side and an EXIF
// tag says to turn them a quarter clockwise.
QByteArray jpegTurnedByExif(const QImage& stored)
{
    const QByteArray plain = jpeg(stored);
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2A\0\0\0\x08", 8);              // big-endian TIFF, first IFD at 8
    exif += QByteArray("\0\x01", 2);                              // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12); // orientation = 6
    exif += QByteArray("\0\0\0\0", 4);                           // no further IFD
    const int length = exif.size() + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xFF);
    return plain.left(2) + app1 + exif + plain.mid(2);
}

// A small JPEG whose header claims the given size.
QByteArray jpegClaiming(int width, int height)
{
    QByteArray bytes = jpeg(plainImage({16, 16}, Qt::gray));
    const int sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    Q_ASSERT(sof > 0);
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height & 0xFF);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width & 0xFF);
    return bytes;
}

const QString kCopyFailure = QStringLiteral(
    "Attenzione: il sistema non permette di salvare la foto.\n\r\n\r"
    "Accertarsi che la cartella scelta consenta la scrittura e che il disco non sia pieno.");

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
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
        // Worked: 1600 x 1200 scales by min(366 / 1600, 274 / 1200) = 0.2283, giving 365.3 x 274,
        // so it is drawn as 365 x 274 from the corner.
        QTest::newRow("photo 1600 x 1200") << QSize(1600, 1200) << QRect(0, 0, 365, 274);
        // Here 640 x 480 scales by min(0.5719, 0.5708) = 0.5708: again 365 x 274, since the height
        // limits first.
        QTest::newRow("camera frame 640 x 480") << QSize(640, 480) << QRect(0, 0, 365, 274);
        // Smaller pictures are never enlarged, only centred: (366 - 300) / 2 = 33 and (274 - 200)
        // / 2 = 37.
        QTest::newRow("small photo, centred") << QSize(300, 200) << QRect(33, 37, 300, 200);
        // The frame itself is 366 x 274; a picture of exactly that size is drawn unscaled at the
        // origin.
        QTest::newRow("exactly the frame") << QSize(366, 274) << QRect(0, 0, 366, 274);
        // The height limits: 274 / 1000 = 0.274, and 200 x 0.274 = 54.8 is kept as 54, centred at
        // (366 - 54) / 2 = 156.
        QTest::newRow("tall") << QSize(200, 1000) << QRect(156, 0, 54, 274);
        // The width limits: 366 / 3660 = 0.1 gives 366 x 10, centred at (274 - 10) / 2 = 132.
        QTest::newRow("wide") << QSize(3660, 100) << QRect(0, 132, 366, 10);
        // The half-pixel offsets 182.5 and 136.5 appear as 182 and 136; the one-pixel tolerance
        // below also covers the other rounding.
        QTest::newRow("one pixel") << QSize(1, 1) << QRect(182, 136, 1, 1);
    }
    void fitRule()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        // A frame rect at the origin makes the returned rect read directly as offsets inside the
        // frame.
        const QRect rect = Photo::fitRect(picture, QRect(QPoint(0, 0), Photo::kFrame));
        QCOMPARE(rect.size(), drawn.size());
        // The size must match exactly, but the position may be off by one, so either rounding of a
        // half-pixel offset passes.
        QVERIFY(qAbs(rect.x() - drawn.x()) <= 1 && qAbs(rect.y() - drawn.y()) <= 1);
    }

    void thePhotoIsDrawnByTheFitRule()
    {
        PhotoView* foto = f->ui().imgFoto;
        foto->setImage(plainImage({300, 200}, Qt::red));
        // grab renders the widget as painted, so the check sees the frame-sized drawing rather
        // than the photo's own pixels.
        const QImage shown = foto->grab().toImage();
        QCOMPARE(shown.size(), Photo::kFrame);
        // By the fit rule the 300 x 200 photo covers (33, 37) to (332, 236): (34, 38) lies just
        // inside it and (31, 35) just outside.
        QCOMPARE(shown.pixelColor(183, 137), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(34, 38), QColor(Qt::red));
        QVERIFY(shown.pixelColor(31, 35) != QColor(Qt::red));
        QCOMPARE(foto->image().size(), QSize(300, 200)); // the photo keeps its own size
    }

    void placeholderIsAPlatedDishOfTheFramesSize()
    {
        const QImage p = f->ui().imgBianco->image();
        // The placeholder has exactly the frame size, so the fit rule draws it unscaled.
        QCOMPARE(p.size(), QSize(366, 274));
        QVERIFY(!p.hasAlphaChannel());
        QVERIFY(p.pixelColor(183, 137) != p.pixelColor(2, 2)); // a picture, not a blank
        // It serves only as the source of the card's empty photo and is not shown on the window
        // itself.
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
        // Eleven records make the new card the twelfth, so its photo goes to the file named after
        // position 12.
        QVERIFY(f->writeArchive(numberedRecipes(11)));
        f->ui().txtNome->setText(QStringLiteral("Dodicesima"));
        if (ownPhoto)
            f->ui().imgFoto->setImage(plainImage({800, 600}, Qt::green));
        f->window()->cmdSalvaClick();
        QCOMPARE(f->position(), QStringLiteral("12"));
        QImageReader reader(f->photoFile(12));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read();
        // Neither is scaled to the frame: a photo keeps its 800 x 600 and the placeholder its own
        // 366 x 274.
        QCOMPARE(written.size(), ownPhoto ? QSize(800, 600) : QSize(366, 274));
        const QColor centre = written.pixelColor(written.width() / 2, written.height() / 2);
        const QColor expected = ownPhoto ? QColor(Qt::green)
                                         : f->ui().imgBianco->image().pixelColor(183, 137);
        // Only red and green are compared, within 12, allowing for the small colour shift of JPEG
        // encoding.
        QVERIFY(qAbs(centre.red() - expected.red()) < 12 && qAbs(centre.green() - expected.green()) < 12);
    }

    void transparentPartsAreSavedWhite()
    {
        QImage clear(40, 40, QImage::Format_ARGB32);
        // Qt::transparent has zero colour channels too, so merely dropping the alpha would leave
        // these pixels black rather than white.
        clear.fill(Qt::transparent);
        f->ui().imgFoto->setImage(clear);
        f->ui().txtNome->setText(QStringLiteral("n"));
        f->window()->cmdSalvaClick();
        // The new card lands at position 1; a lightness above 240 leaves room for JPEG noise
        // around pure white.
        QVERIFY(QImage(f->photoFile(1)).pixelColor(20, 20).lightness() > 240);
    }

    // A photo that came from its file and was not changed is written back as it was, at
    // every Salva; a changed one is encoded anew.
    void unchangedPhotoIsWrittenBackByteForByte()
    {
        QVERIFY(f->writeArchive(numberedRecipes(2)));
        // The comment stored inside the file makes any re-encode show up as a byte difference.
        const QByteArray original = jpegWithComment(plainImage({640, 480}, QColor(200, 120, 40)));
        QVERIFY(writeFile(f->photoFile(2), original));
        // Ultimo loads the last record, number 2, which reads this photo into the card at its own
        // 640 x 480.
        f->window()->cmdUltimoClick();
        QCOMPARE(f->ui().imgFoto->image().size(), QSize(640, 480));
        // Three rounds show that the bytes survive every Salva, not only the first one.
        for (int i = 0; i < 3; ++i) {
            // Only the note changes, so the record differs each round while the photo is left
            // alone.
            f->ui().txtNote->setText(QStringLiteral("modifica %1").arg(i));
            f->window()->cmdSalvaClick();
            QCOMPARE(readFile(f->photoFile(2)), original);
        }

        // Setting a new image marks the photo as changed, so this Salva encodes it; the 100 x 100
        // size shows the old bytes were dropped.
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
        // Record 1 gets a readable red photo, so a load that failed to clear the card would still
        // show it at 50 x 40.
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
            // The file grows just past kMaxFileBytes while its first bytes are still a whole JPEG,
            // so only the size limit can refuse it.
            QVERIFY(QFile::resize(f->photoFile(2), Photo::kMaxFileBytes + 1));
        }

        // Primo shows record 1 and its photo first; Avanti then moves to record 2, whose photo is
        // the one under test.
        f->window()->cmdPrimoClick();
        QCOMPARE(f->ui().imgFoto->image().size(), QSize(50, 40));
        f->window()->cmdAvantiClick();

        QCOMPARE(f->position(), QStringLiteral("2"));
        QCOMPARE(f->name(), QStringLiteral("R2"));
        // The card holds the placeholder image itself, not merely some blank of the same size.
        QCOMPARE(f->ui().imgFoto->image(), f->ui().imgBianco->image());
        // No file bytes are kept for the card, so nothing from record 1 is held for writing back.
        QVERIFY(f->ui().imgFoto->fileBytes().isEmpty());
        // An unreadable photo is passed over in silence: no message box is shown.
        QVERIFY(f->seams.prompter.records.isEmpty());
    }

    // The record is saved; the card keeps its photo, so the next Salva does not store the
    // placeholder over it; the user is told after the notice.
    void photoThatCannotBeWrittenStaysOnTheCard()
    {
        QVERIFY(f->writeArchive(numberedRecipes(3)));
        // A folder at photo 4's path makes that write fail while the archive itself stays
        // writable.
        QVERIFY(QDir().mkdir(f->photoFile(4)));
        const QImage photo = plainImage({120, 90}, Qt::magenta);
        f->ui().imgFoto->setImage(photo);
        f->ui().txtNome->setText(QStringLiteral("Quarta"));

        f->window()->cmdSalvaClick();

        QCOMPARE(f->position(), QStringLiteral("4"));
        // The record starts with the name field: the first seven bytes hold the name and its
        // terminating zero.
        QCOMPARE(recordAt(f->archive(), 4).left(7), QByteArray("Quarta\0", 7));
        QCOMPARE(f->seams.prompter.texts(), (QStringList{
            QStringLiteral("La scheda corrente è stata inserita in archivio."),
            QStringLiteral("Attenzione: non è stato possibile salvare la foto della scheda.")}));
        // The second message, the photo failure, is shown as a warning.
        QCOMPARE(f->seams.prompter.records[1].kind, MessageKind::Warning);
        // The card still shows the photo that could not be written.
        QCOMPARE(f->ui().imgFoto->image(), photo);

        // Once the file can be written, the next Salva stores the photo itself.
        QVERIFY(QDir().rmdir(f->photoFile(4)));
        // Clearing the prompter lets the count below show that the second Salva gives only the
        // save notice.
        f->seams.prompter.clear();
        f->window()->cmdSalvaClick();
        // With the folder gone, the 120 x 90 photo reaches its file.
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
        // The old photo carries a comment, so any rewrite of the file, even of the same picture,
        // would change its bytes.
        const QByteArray old = jpegWithComment(plainImage({64, 48}, Qt::blue));
        QVERIFY(writeFile(f->photoFile(1), old));
        // Loading record 1 reads the old photo into the card before it is replaced by the noise.
        f->window()->cmdPrimoClick();
        // Noise does not compress: its JPEG (about 10 KB) is larger than the room left.
        QImage noise(160, 120, QImage::Format_RGB32);
        // A fixed seed keeps the noise, and so the size of its JPEG, the same at every run.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xFF000000u);
        f->ui().imgFoto->setImage(noise);
        {
            // The optionals let each row start only the seams it needs; their destructors end them
            // at the closing brace.
            std::optional<NewFilesRefused> refused;
            if (refusesNewFiles)
                refused.emplace();
            std::optional<WriteFailsHalfWay> failing;
            if (diskFull)
                RecordFile::setSyncFunction(syncThenFillTheDisk);
            else
                failing.emplace();
            f->window()->cmdSalvaClick();
            // The hook and the size limit are cleared inside the block, so no check below and no
            // later test meets a full disk.
            RecordFile::setSyncFunction(nullptr);
            g_diskFull.reset();
        }
        QCOMPARE(f->seams.prompter.texts(), (QStringList{
            QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."),
            QStringLiteral("Attenzione: non è stato possibile salvare la foto della scheda.")}));
        // The old photo file keeps every byte.
        QCOMPARE(readFile(f->photoFile(1)), old);
        // Hidden files are listed too, so a temporary file left by the failed write would show up
        // here.
        QCOMPARE(QDir(f->seams.folder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"1.jpg", "Ricettario.pro"}));
    }

    // Carica foto: a picture that loads takes the card at its own size; anything else
    // leaves the card's photo as it was.
    void caricaFoto_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("shown"); // invalid: the photo stays as it was
        const QImage picture = plainImage({640, 480}, QColor(30, 160, 60));
        QTest::newRow("JPEG") << "pasta.jpg" << jpeg(picture) << QSize(640, 480);
        QTest::newRow("JPEG named in capitals") << "IMG_0001.JPG" << jpeg(picture) << QSize(640, 480);
        QTest::newRow("bitmap") << "pasta.bmp" << bmp(plainImage({300, 200}, Qt::yellow)) << QSize(300, 200);
        QTest::newRow("not a picture") << "finta.jpg" << QByteArray("no picture here") << QSize();
        QTest::newRow("cut JPEG") << "rotta.jpg" << jpeg(picture).left(30) << QSize();
        // The empty name stands for a path, sparita.jpg, where no file exists.
        QTest::newRow("missing file") << "" << QByteArray() << QSize();
    }
    void caricaFoto()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QSize, shown);
        const QImage before = plainImage({120, 90}, Qt::magenta);
        f->ui().imgFoto->setImage(before);
        const QString path = f->seams.path(fileName.isEmpty() ? QStringLiteral("sparita.jpg") : fileName);
        if (!fileName.isEmpty())
            QVERIFY(writeFile(path, content));
        // The fake chooser hands this path back at the next open dialog.
        f->seams.chooser.openAnswers << path;

        f->window()->btnCaricaFotoClick();

        QCOMPARE(f->seams.chooser.openCalls.size(), 1);
        // A refused file leaves the card's 120 x 90 magenta photo.
        QCOMPARE(f->ui().imgFoto->image().size(), shown.isValid() ? shown : before.size());
        if (!shown.isValid())
            QCOMPARE(f->ui().imgFoto->image(), before);
        // Refusals are silent: no message is shown in any row.
        QVERIFY(f->seams.prompter.records.isEmpty());
        if (!fileName.isEmpty())
            QCOMPARE(readFile(path), content); // only read
    }

    void caricaFotoDialogListsJpegAndBitmapInBothCases()
    {
        // With no queued answer the open dialog is cancelled.
        f->window()->btnCaricaFotoClick(); // cancelled: nothing changes
        QCOMPARE(f->ui().imgFoto->image(), f->ui().imgBianco->image());
        // value(0) gives an empty Call when the dialog never opened, so the title check then fails
        // rather than crashing.
        const FakeFileChooser::Call call = f->seams.chooser.openCalls.value(0);
        QCOMPARE(call.title, QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."));
        // The filter holds exactly two types, split on ;;, JPEG first and Bitmap second.
        const QStringList types = call.filter.split(QStringLiteral(";;"));
        QCOMPARE(types.size(), 2);
        for (const char* pattern : {"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"})
            QVERIFY2(types[0].startsWith(QLatin1String("Immagine JPEG (")) && types[0].contains(QLatin1String(pattern)),
                     qPrintable(types[0]));
        for (const char* pattern : {"*.bmp", "*.BMP"})
            QVERIFY2(types[1].startsWith(QLatin1String("Immagine Bitmap (")) && types[1].contains(QLatin1String(pattern)),
                     qPrintable(types[1]));
    }

    // A bitmap loaded with Carica foto reaches the photo file as a JPEG.
    void loadedBitmapIsSavedAsJpeg()
    {
        const QString chosen = f->seams.path(QStringLiteral("scelta.bmp"));
        const QByteArray original = bmp(plainImage({200, 150}, Qt::cyan));
        QVERIFY(writeFile(chosen, original));
        f->seams.chooser.openAnswers << chosen;
        f->window()->btnCaricaFotoClick();
        f->ui().txtNome->setText(QStringLiteral("Bitmap"));
        // Salva writes the card's photo to position 1, the first record of the empty archive.
        f->window()->cmdSalvaClick();
        QImageReader reader(f->photoFile(1));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.read().size(), QSize(200, 150));
        // The chosen bitmap is only read; it keeps its bytes.
        QCOMPARE(readFile(chosen), original);
    }

    void exifOrientationIsApplied()
    {
        // Stored 40 x 20, red on the left: upright it is 20 x 40, red at the top.
        QImage stored(40, 20, QImage::Format_RGB32);
        stored.fill(Qt::blue);
        // The left 20 x 20 half is red, the right half stays blue.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                stored.setPixelColor(x, y, Qt::red);
        const QString path = f->seams.path(QStringLiteral("girata.jpg"));
        QVERIFY(writeFile(path, jpegTurnedByExif(stored)));
        f->seams.chooser.openAnswers << path;
        f->window()->btnCaricaFotoClick();
        const QImage shown = f->ui().imgFoto->image();
        // Orientation 6 turns the picture a quarter clockwise, so the stored left edge becomes the
        // top and 40 x 20 becomes 20 x 40.
        QCOMPARE(shown.size(), QSize(20, 40));
        // (10, 5) lies in the upper half, which came from the red; (10, 35) in the lower half,
        // from the blue.
        QVERIFY(near(shown.pixelColor(10, 5), Qt::red));
        QVERIFY(near(shown.pixelColor(10, 35), Qt::blue));
    }

    void photoSizeLimit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("loaded"); // invalid: refused
        // Real pixels, beyond what Qt reads by default.
        QTest::newRow("60 megapixels") << jpeg(plainImage({10000, 6000}, QColor(90, 140, 200)))
                                       << QSize(10000, 6000);
        // Only the header counts: the picture is refused before any pixel is decoded.
        QTest::newRow("beyond 100 megapixels") << jpegClaiming(10050, 10000) << QSize();
    }
    void photoSizeLimit()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, loaded);
        const QString path = f->seams.path(QStringLiteral("grande.jpg"));
        QVERIFY(writeFile(path, content));
        // Photo::load is called directly, without the card, so only its own limits decide.
        const Photo::Loaded photo = Photo::load(path);
        // A refused picture is a null image; 10050 x 10000 is 100.5 million pixels.
        QCOMPARE(photo.image.isNull(), !loaded.isValid());
        if (loaded.isValid()) {
            QCOMPARE(photo.image.size(), loaded);
            // (5000, 3000) is the centre of the 10000 x 6000 picture.
            QVERIFY(near(photo.image.pixelColor(5000, 3000), QColor(90, 140, 200)));
        }
    }

    // A photo file that is there but cannot be read may be the user's only copy of the
    // photo: Salva replaces it only when the user gave the card another picture.
    void unreadablePhotoFileIsKeptUntilReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QSize>("written"); // invalid: the file stays as it was
        const QByteArray garbage("not yet a picture");
        // Forty bytes keep the start of a JPEG, so the file looks like one but cannot be decoded.
        const QByteArray cut = jpeg(plainImage({640, 480}, Qt::red)).left(40);
        QTest::newRow("garbage, nothing done") << garbage << "none" << QSize();
        QTest::newRow("cut JPEG, nothing done") << cut << "none" << QSize();
        QTest::newRow("garbage, photo removed") << garbage << "remove" << QSize(366, 274);
        QTest::newRow("cut JPEG, photo loaded") << cut << "load" << QSize(80, 60);
        QTest::newRow("garbage, browsed away and back") << garbage << "browse" << QSize();
    }
    void unreadablePhotoFileIsKeptUntilReplaced()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, action);
        QFETCH(QSize, written);
        QVERIFY(f->writeArchive(numberedRecipes(2)));
        QVERIFY(writeFile(f->photoFile(2), content));
        f->window()->cmdUltimoClick();
        // The unreadable file loads as the placeholder.
        QCOMPARE(f->ui().imgFoto->image(), f->ui().imgBianco->image());
        if (action == QLatin1String("remove")) {
            // Removing the photo gives the card another picture, so this row expects Salva to
            // write the 366 x 274 placeholder.
            f->window()->btnCancFotoClick();
        } else if (action == QLatin1String("load")) {
            const QString chosen = f->seams.path(QStringLiteral("nuova.jpg"));
            QVERIFY(writeFile(chosen, jpeg(plainImage({80, 60}, Qt::green))));
            f->seams.chooser.openAnswers << chosen;
            f->window()->btnCaricaFotoClick();
        } else if (action == QLatin1String("browse")) {
            // Leaving and coming back reads the unreadable file again; the row expects it to stay
            // untouched.
            f->window()->cmdPrimoClick();
            f->window()->cmdUltimoClick();
        }
        // A note change gives Salva something to write even when the photo is left alone.
        f->ui().txtNote->setText(QStringLiteral("nota"));

        f->window()->cmdSalvaClick();

        // Only the save notice appears: keeping the unreadable file is not reported as a failure.
        QCOMPARE(f->seams.prompter.texts(),
                 QStringList{QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")});
        // Record 2's note shows that the record itself was saved.
        QCOMPARE(RecipeRecord::trimmedText(recordAt(f->archive(), 2).constData(), RecipeRecord::Note),
                 QStringLiteral("nota"));
        if (written.isValid())
            QCOMPARE(decoded(readFile(f->photoFile(2))).size(), written);
        else
            QCOMPARE(readFile(f->photoFile(2)), content);
    }

    // Salva foto writes a JPEG copy wherever the user says. A copy that fails is told, in a
    // box with OK only, leaves the card's photo as it was and any earlier file whole.
    void salvaFoto_data()
    {
        QTest::addColumn<QString>("typed");   // relative to the test folder; empty: cancelled
        QTest::addColumn<QString>("trouble"); // full: the disk fills up; refused: the folder takes no new file;
                                              // folder: a folder has the chosen name
        QTest::addColumn<QString>("written"); // the file expected, empty: none
        QTest::newRow("proposed name") << "Foto.jpg" << "" << "Foto.jpg";
        QTest::newRow("no extension typed") << "copia" << "" << "copia.jpg";
        // The typed extension is kept while the content is still JPEG.
        QTest::newRow("other extension: still JPEG") << "copia.png" << "" << "copia.png";
        QTest::newRow("replaces an existing file") << "vecchia.jpg" << "" << "vecchia.jpg";
        // The longest names the file system takes.
        QTest::newRow("name of 250 bytes") << QString(246, QLatin1Char('f')) + ".jpg" << "" << QString(246, QLatin1Char('f')) + ".jpg";
        QTest::newRow("name of 255 bytes") << QString(251, QLatin1Char('f')) + ".jpg" << "" << QString(251, QLatin1Char('f')) + ".jpg";
        QTest::newRow("cancelled") << "" << "" << "";
        // A folder that does not exist cannot take the file, so the failure box appears.
        QTest::newRow("folder that does not exist") << "manca/Foto.jpg" << "" << "";
        QTest::newRow("full disk") << "Foto.jpg" << "full" << "";
        // The failure must leave vecchia.jpg with its old bytes.
        QTest::newRow("full disk over an earlier file") << "vecchia.jpg" << "full" << "";
        QTest::newRow("folder that takes no new file") << "Foto.jpg" << "refused" << "";
        QTest::newRow("a folder of that name") << "Foto.jpg" << "folder" << "";
    }
    void salvaFoto()
    {
        QFETCH(QString, typed);
        QFETCH(QString, trouble);
        QFETCH(QString, written);
        // vecchia.jpg exists in every row, so each failing row can check that it is left alone.
        QVERIFY(writeFile(f->seams.path(QStringLiteral("vecchia.jpg")), "old"));
        if (trouble == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(f->seams.path(typed)));
        // Taken after any folder is made, so a failed copy must leave exactly this listing.
        const QStringList before = QDir(f->seams.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QImage photo = plainImage({320, 240}, QColor(200, 40, 40));
        f->ui().imgFoto->setImage(photo);
        if (!typed.isEmpty())
            f->seams.chooser.saveAnswers << f->seams.path(typed);
        // The full-disk rows are produced by a write that stops half way.
        std::optional<WriteFailsHalfWay> full;
        std::optional<NewFilesRefused> refused;
        if (trouble == QLatin1String("full"))
            full.emplace();
        if (trouble == QLatin1String("refused"))
            refused.emplace();

        f->window()->btnSalvaFotoClick();

        // The seams end before the checks, so the files below are read normally.
        full.reset();
        refused.reset();
        const FakeFileChooser::Call call = f->seams.chooser.saveCalls.value(0);
        QCOMPARE(call.title, QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
        QCOMPARE(call.filter, QStringLiteral("File Jpeg (*.jpg)"));
        // The dialog proposes Foto.jpg as the name.
        QCOMPARE(call.fileName, QStringLiteral("Foto.jpg"));
        // The copy never changes the card's photo.
        QCOMPARE(f->ui().imgFoto->image(), photo);
        // A cancel expects neither a file nor a box, so only rows with a typed name and no
        // expected file count as failures.
        const bool failed = written.isEmpty() && !typed.isEmpty();
        QCOMPARE(f->seams.prompter.records.size(), failed ? 1 : 0);
        if (failed) {
            // Plain: a box with OK only.
            QCOMPARE(f->seams.prompter.records.at(0).type, PromptRecord::Plain);
            QCOMPARE(f->seams.prompter.records.at(0).text, kCopyFailure);
            // Nothing new is left behind, and an earlier file stays as it was.
            QCOMPARE(QDir(f->seams.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
            QCOMPARE(readFile(f->seams.path(QStringLiteral("vecchia.jpg"))), QByteArray("old"));
        }
        if (!written.isEmpty()) {
            QImageReader reader(f->seams.path(written));
            // The content decides the format, so the .png row is still found to be JPEG.
            reader.setDecideFormatFromContent(true);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.read().size(), QSize(320, 240));
        }
        // Only copia.jpg is written; no file named copia is left beside it.
        if (typed == QLatin1String("copia"))
            QVERIFY(!QFile::exists(f->seams.path(QStringLiteral("copia"))));
        // A cancel writes nothing, leaving only the earlier file in the folder.
        if (typed.isEmpty())
            QCOMPARE(QDir(f->seams.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vecchia.jpg")});
    }

    // Removing shows the placeholder; the photo file changes only at Salva.
    void cancellaFoto()
    {
        QVERIFY(f->writeArchive(numberedRecipes(1)));
        // Photo::save writes the file directly, without going through the card.
        QVERIFY(Photo::save(f->photoFile(1), plainImage({64, 48}, Qt::blue)));
        f->window()->cmdPrimoClick();
        // Removal changes only the card; the file still holds the 64 x 48 photo.
        f->window()->btnCancFotoClick();
        QCOMPARE(f->ui().imgFoto->image(), f->ui().imgBianco->image());
        f->window()->cmdPrimoClick(); // back without Salva: the old photo
        QCOMPARE(f->ui().imgFoto->image().size(), QSize(64, 48));
        f->window()->btnCancFotoClick();
        f->window()->cmdSalvaClick();
        // After Salva the file holds the 366 x 274 placeholder.
        QCOMPARE(decoded(readFile(f->photoFile(1))).size(), QSize(366, 274));
    }

    void zoomFitRule_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn"); // in the zoom window's picture
        // 892 x 669 keeps 4:3 at a height of 669; 38 on each side implies a picture area 968 wide.
        QTest::newRow("photo 1600 x 1200") << QSize(1600, 1200) << QRect(38, 0, 892, 669);
        // 640 x 480 fits, so it is drawn at its own size and only centred.
        QTest::newRow("camera frame 640 x 480") << QSize(640, 480) << QRect(164, 94, 640, 480);
        QTest::newRow("small photo, never enlarged") << QSize(300, 200) << QRect(334, 234, 300, 200);
    }
    void zoomFitRule()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        f->ui().imgFoto->setImage(plainImage(picture, Qt::darkGreen));
        QSize onZoom;
        QRect rect;
        // The second lambda runs on the modal dialog that the click opens; seen reports whether
        // one opened.
        const bool seen = whileModal([&] { f->window()->btnZoomFotoClick(); },
                   [&](QDialog* w) {
                       auto* zoom = qobject_cast<TfrmZoom*>(w);
                       QVERIFY(zoom);
                       QVERIFY(zoom->isMaximized());
                       QCOMPARE(zoom->windowTitle(), QStringLiteral(" Fare clic sulla foto per chiudere questa finestra"));
                       onZoom = zoom->ui->imgFoto->image().size();
                       rect = zoom->ui->imgFoto->imageRect();
                       // The window's own copy: clearing it leaves the card's photo.
                       zoom->ui->imgFoto->setImage(QImage());
                   });
        QVERIFY(seen);
        // The zoom window gets the photo at full size; any scaling happens only when it is drawn.
        QCOMPARE(onZoom, picture);
        QCOMPARE(rect.size(), drawn.size());
        QVERIFY2(qAbs(rect.x() - drawn.x()) <= 1 && qAbs(rect.y() - drawn.y()) <= 1, qPrintable(QString::number(rect.x())));
        // The card's photo keeps its size after the zoom's copy was cleared.
        QCOMPARE(f->ui().imgFoto->image().size(), picture);
    }

    // The photo and the panel around it close the window; the background outside the
    // panel does not.
    void zoomClicks_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("closes");
        QTest::newRow("the photo") << "photo" << true;
        QTest::newRow("the panel beside the photo") << "panel" << true;
        QTest::newRow("outside the panel") << "background" << false;
    }
    void zoomClicks()
    {
        QFETCH(QString, where);
        QFETCH(bool, closes);
        TfrmZoom zoom(f->window());
        zoom.ui->imgFoto->setImage(plainImage({300, 200}, Qt::red));
        // A fixed window size keeps the click points below in the intended places.
        zoom.resize(1200, 900);
        zoom.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        if (where == QLatin1String("photo"))
            QTest::mouseClick(zoom.ui->imgFoto, Qt::LeftButton, {}, QPoint(484, 334));
        else if (where == QLatin1String("panel"))
            QTest::mouseClick(zoom.ui->panContainer, Qt::LeftButton, {}, QPoint(4, 4));
        else
            QTest::mouseClick(&zoom, Qt::LeftButton, {}, QPoint(5, 5));
        // A closed dialog is no longer visible; one that stays open still is.
        QCOMPARE(zoom.isVisible(), !closes);
    }

    // Only the magnifier opens the zoom window: clicks on the card's photo open nothing.
    void onlyTheMagnifierOpensTheZoom_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("opens");
        QTest::newRow("click on the magnifier") << "zoom" << true;
        QTest::newRow("click on the photo") << "click" << false;
        QTest::newRow("double click on the photo") << "double" << false;
    }
    void onlyTheMagnifierOpensTheZoom()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, opens);
        f->window()->show(); // showing empties the card: the photo comes after
        QVERIFY(QTest::qWaitForWindowExposed(f->window()));
        f->ui().imgFoto->setImage(plainImage({640, 480}, Qt::darkGreen));
        QWidget* photo = f->ui().imgFoto;
        // Both photo gestures hit the middle of the photo widget.
        const QPoint centre = photo->rect().center();
        QString opened;
        const bool seen = whileModal(
            [&] {
                if (gesture == QLatin1String("zoom"))
                    QTest::mouseClick(f->ui().btnZoomFoto, Qt::LeftButton);
                else if (gesture == QLatin1String("click"))
                    QTest::mouseClick(photo, Qt::LeftButton, {}, centre);
                else
                    QTest::mouseDClick(photo, Qt::LeftButton, {}, centre);
            },
            [&](QDialog* w) { opened = QString::fromLatin1(w->metaObject()->className()); });
        // A dialog opens only for the magnifier; photo clicks open none.
        QCOMPARE(seen, opens);
        if (opens)
            QCOMPARE(opened, QStringLiteral("TfrmZoom"));
        // No gesture changes the card's photo.
        QCOMPARE(f->ui().imgFoto->image().size(), QSize(640, 480));
    }

    void photoPathIsNamedAfterThePosition()
    {
        // The spaces around the number are dropped: " 7 " gives 7.jpg.
        f->ui().lblPosizione->setText(QStringLiteral(" 7 "));
        // The folder path already ends with its separator, so the name is appended directly.
        QCOMPARE(photoPath(), f->seams.folder() + QStringLiteral("7.jpg"));
    }

private:
    // Owned here and rebuilt in init, so each test runs against a fresh window.
    std::unique_ptr<RecipeFixture> f;
};

// Generates main, which runs each private slot as a test, once per data row where a _data slot
// exists.
QTEST_MAIN(TestRicetteFoto)
#include "tst_ricettefoto.moc"
