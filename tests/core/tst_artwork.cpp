#include "core/Artwork.h"
#include "core/MenuSheet.h"
#include "core/ReportTemplate.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

// Linked with the core library alone, as a tool or a benchmark would be: the artwork the
// core draws must come with the core, not with the windows' library.
class TestArtwork : public QObject {
    Q_OBJECT
private slots:
    void menuSheetFrame_data();
    void menuSheetFrame();
    void recipeCardArtwork_data();
    void recipeCardArtwork();
};

namespace {

// Whether the artwork leaves any mark when drawn into a box of that size (4 pixels a millimetre).
bool inks(const QByteArray& svg, const QSizeF& millimetres)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    QImage image((millimetres * 4).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), image.size()));
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

} // namespace

void TestArtwork::menuSheetFrame_data()
{
    QTest::addColumn<QString>("picture");
    QTest::newRow("top left corner") << QStringLiteral("imgAngolo01");
    QTest::newRow("top right corner") << QStringLiteral("Picture1");
    QTest::newRow("bottom left corner") << QStringLiteral("Picture2");
    QTest::newRow("bottom right corner") << QStringLiteral("Picture3");
    QTest::newRow("top edge") << QStringLiteral("Picture4");
    QTest::newRow("bottom edge") << QStringLiteral("Picture7");
    QTest::newRow("left edge") << QStringLiteral("Picture10");
    QTest::newRow("right edge") << QStringLiteral("Picture13");
    QTest::newRow("separator after the first dish") << QStringLiteral("Picture16");
    QTest::newRow("rule under the title") << QStringLiteral("Picture25");
}

void TestArtwork::menuSheetFrame()
{
    QFETCH(QString, picture);
    Report::Template sheet = MenuSheet::design();
    const Report::Picture& piece = sheet.picture(picture);
    QVERIFY(inks(piece.svg, piece.geometry.size()));
}

void TestArtwork::recipeCardArtwork_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("folder") << QStringLiteral("cartella");
    QTest::newRow("plate for a missing photo") << QStringLiteral("piatto");
}

void TestArtwork::recipeCardArtwork()
{
    QFETCH(QString, name);
    QVERIFY(inks(Artwork::svg(name), QSizeF(40, 40)));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
