#include "Photo.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

namespace Photo {

QRect fitRect(const QSize& picture, const QRect& area)
{
    QSize size = picture;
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
    QSvgRenderer svg(QStringLiteral(":/art/%1.svg").arg(name));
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Loaded out;
    out.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    out.image = decode(out.bytes);
    if (out.image.isNull())
        return {};
    return out;
}

bool save(const QString& path, const QImage& image, const QByteArray& fileBytes)
{
    QByteArray bytes = fileBytes;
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
    QSaveFile file(path);
    // A folder where existing files can be rewritten but none created still takes it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Photo
