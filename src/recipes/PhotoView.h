#pragma once
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture shown by the fit rule: centred in the widget, scaled down only, proportions
// kept. It holds its own copy of the image at the image's pixel size, and, while the
// image is exactly what a photo file held, that file's bytes.
class PhotoView : public QWidget {
    Q_OBJECT
public:
    explicit PhotoView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    // The bytes of the photo file the image came from, while it is unchanged; empty
    // otherwise.
    QByteArray fileBytes() const { return m_fileBytes; }
    void setImage(const QImage& image, const QByteArray& fileBytes = {});

    // Shows `image` in place of a photo file that exists but cannot be read: that file is
    // to be left alone until the view is given a picture by setImage.
    void setStandIn(const QImage& image);
    bool isStandIn() const { return m_standIn; }

    // Where the image is drawn, in the widget's coordinates.
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
    QByteArray m_fileBytes;
    bool m_standIn = false;
    QPixmap m_scaled; // the image at its drawn size, made when first painted
};
