/*
 * Provides the photo helpers for the recipe card. load reads a file of at most kMaxFileBytes and
 * decodes it through decode. save writes either the file's original bytes or a fresh JPEG through
 * SafeFile, and saveCopy wraps save in a file chooser and a failure notice. fitRect gives the
 * drawing rectangle for a picture, and artwork renders a built-in SVG at the frame size for the
 * placeholder.
 */
#include "Photo.h"

#include "core/Artwork.h"
#include "core/SafeFile.h"
#include "core/TextRules.h"
#include "ui/Seams.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

namespace Photo {
namespace {

QString copyFailure()
{
    return TextRules::joinNotice(
        {QStringLiteral("Attenzione: il sistema non permette di salvare la foto."),
         QStringLiteral("Accertarsi che la cartella scelta consenta la scrittura e che il disco non sia pieno.")});
}

} // namespace

QRect fitRect(const QSize& picture, const QRect& area)
{
    QSize size = picture;
    // Shrinks only when a side is too big, by one factor. Example: 732 x 548 into a 366 x 274 area
    // at (0,0) gives 366 x 274 at (0,0). 100 x 50 stays that size, offset by (366-100)/2 = 133 and
    // (274-50)/2 = 112.
    if (size.width() > area.width() || size.height() > area.height())
        size = size.scaled(area.size(), Qt::KeepAspectRatio);
    const QPoint topLeft(area.x() + (area.width() - size.width()) / 2,
                         area.y() + (area.height() - size.height()) / 2);
    return QRect(topLeft, size);
}

QImage decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Upright as cameras and phones mean it, not as the sensor stored it.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // When the header gives no valid size, this check is skipped and only the allocation limit
    // below bounds the decode.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    // Qt's own limit refuses photos of a few tens of megapixels; 4 bytes a pixel.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 1);
    return reader.read();
}

QImage artwork(const QString& name)
{
    QImage image(kFrame, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer svg(Artwork::svg(name));
    // When the renderer is not valid, the result is the plain white frame.
    if (svg.isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(kFrame)));
    }
    return image;
}

QImage placeholder()
{
    return artwork(QStringLiteral("piatto"));
}

Loaded load(const QString& path)
{
    Loaded out;
    try {
        std::optional<QByteArray> bytes = SafeFile::read(path, kMaxFileBytes);
        // No bytes gives an empty Loaded with a null image, the same as a read that throws.
        if (!bytes)
            return {};
        out.bytes = std::move(*bytes);
    } catch (const SafeFile::Error&) {
        return {};
    }
    out.image = decode(out.bytes);
    // Bytes that hold no picture are dropped too, so bytes are returned only alongside a non-null
    // image.
    if (out.image.isNull())
        return {};
    return out;
}

bool save(const QString& path, const QImage& image, const QByteArray& fileBytes)
{
    QByteArray bytes = fileBytes;
    // Bytes that are given skip encoding entirely.
    if (bytes.isEmpty()) {
        if (image.isNull())
            return false;
        // JPEG has no transparency: what is transparent would turn black, so it is laid
        // on white first.
        QImage opaque = image;
        if (image.hasAlphaChannel()) {
            opaque = QImage(image.size(), QImage::Format_RGB32);
            opaque.fill(Qt::white);
            QPainter painter(&opaque);
            painter.drawImage(0, 0, image);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        if (!writer.write(opaque))
            return false;
    }
    try {
        SafeFile::write(path, bytes);
    } catch (const SafeFile::Error&) {
        return false;
    }
    return true;
}

bool saveCopy(QWidget* owner, const QImage& image)
{
    QString path = Seams::fileChooser().saveFile(
        owner, QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."),
        QStringLiteral("File Jpeg (*.jpg)"), QStringLiteral("Foto.jpg"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".jpg");
    // A JPEG whatever the name ends in: the dialog offers JPEG files only.
    if (save(path, image))
        return true;
    Seams::prompter().plain(owner, copyFailure());
    return false;
}

} // namespace Photo
