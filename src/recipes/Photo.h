#pragma once
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The recipe photo: how a picture fits its frame, the built-in placeholder, and the photo
// file of a card (a JPEG in the program folder named after the card's record position).
namespace Photo {

// The card's photo frame, and the size of the placeholder.
inline constexpr QSize kFrame{366, 274};

// Where a picture of the given size is drawn inside `area`: centred, at its own size when
// it fits, otherwise scaled down by one factor, proportions kept. Never enlarged.
QRect fitRect(const QSize& picture, const QRect& area);

// A built-in picture of the frame's size from the program's artwork, on white.
QImage artwork(const QString& name);
// The photo placeholder: a plated pasta dish, 366 x 274, on an opaque background.
QImage placeholder();

// No photo file is larger: anything bigger, and anything that is not a regular file, is
// treated as a file that cannot be read.
inline constexpr qint64 kMaxFileBytes = qint64(256) << 20;

// The largest photo that is loaded, in pixels.
inline constexpr qint64 kMaxPixels = 100'000'000;

// The picture held by the bytes of an image file, turned upright by its orientation tag;
// null when it holds none or one larger than kMaxPixels.
QImage decode(const QByteArray& bytes);

struct Loaded {
    QImage image;     // null when the file is missing, unreadable or holds no picture
    QByteArray bytes; // the file as read, when the image is not null
};
Loaded load(const QString& path);

// Writes a photo file so that a failure leaves any earlier file at `path` whole
// (SafeFile::write). `fileBytes`, when given, are written as they are (a photo that came
// unchanged from its file is never encoded again); otherwise the image is encoded as
// JPEG. False on failure.
bool save(const QString& path, const QImage& image, const QByteArray& fileBytes = {});

// A copy of a photo where the user chooses: asks where ("Foto.jpg" proposed, ".jpg" added to
// a name typed without an extension) and writes it there as a JPEG. A copy that cannot be
// written is told over `owner`. False when the user cancels or the copy was not written.
bool saveCopy(QWidget* owner, const QImage& image);

} // namespace Photo
