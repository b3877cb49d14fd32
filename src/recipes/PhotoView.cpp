/*
 * Draws one image by Photo::fitRect and caches the scaled pixmap. setImage and resizeEvent drop
 * the cache, and paintEvent rebuilds it only when the target size differs from the cached one.
 */
#include "PhotoView.h"

#include "recipes/Photo.h"

#include <QPainter>

PhotoView::PhotoView(QWidget* parent) : QWidget(parent) {}

void PhotoView::setImage(const QImage& image, const QByteArray& fileBytes)
{
    m_image = image;
    m_fileBytes = image.isNull() ? QByteArray() : fileBytes;
    m_standIn = false;
    m_scaled = QPixmap();
    update();
}

void PhotoView::setStandIn(const QImage& image)
{
    setImage(image);
    m_standIn = true;
}

QRect PhotoView::imageRect() const
{
    return m_image.isNull() ? QRect() : Photo::fitRect(m_image.size(), rect());
}

void PhotoView::resizeEvent(QResizeEvent* event)
{
    m_scaled = QPixmap();
    QWidget::resizeEvent(event);
}

void PhotoView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    const QRect target = imageRect();
    if (m_scaled.isNull() || m_scaled.size() != target.size()) {
        // At its own size the image is converted as it is. A smaller target is scaled smoothly,
        // and ignoring the aspect ratio changes nothing because fitRect already kept the
        // proportions.
        m_scaled = QPixmap::fromImage(target.size() == m_image.size()
                                          ? m_image
                                          : m_image.scaled(target.size(), Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation));
    }
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), m_scaled);
}
