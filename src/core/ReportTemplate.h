#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <variant>

// A printout described as data: a page, and named text, picture and line objects placed in
// millimetres. A window holds its template, finds objects by name, sets their texts,
// pictures and heights, and hands the template to the renderer (ReportRenderer.h).
namespace Report {

// The report unit of the layouts, 1/96 inch.
constexpr qreal kUnitsPerMm = 96.0 / 25.4;
constexpr qreal fromUnits(qreal units) { return units / kUnitsPerMm; }
constexpr qreal toUnits(qreal millimetres) { return millimetres * kUnitsPerMm; }

struct Font {
    QString family;
    qreal points = 10;
    bool bold = false;
    bool italic = false;
};

// A text object. Its text is cut at the object's edges: one line per text line, or, with
// word wrap, as many lines as it needs, of which those that fall outside are cut off.
struct Memo {
    QString name;
    QRectF geometry; // mm, from the top left corner of the band or of the printable area
    QString text;    // lines separated by LF
    Font font;
    QColor colour = Qt::black;
    QColor fill; // none when invalid
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // Whether <b> <i> <u> <s> <sub> <sup> and <font color="..."> in the text format it
    // instead of being printed.
    bool tags = false;
    QMarginsF gap; // mm between the object's edges and its text
    qreal linePitch = 0; // mm from the top of one line to the next; 0: the font's own

    // The text's lines; an empty text has none.
    QStringList lines() const;
};

// A picture, scaled to fit its object with its proportions kept.
struct Picture {
    QString name;
    QRectF geometry;
    QImage image;
    bool centred = true; // false: from the object's top left corner
    // Vector artwork (SVG), drawn in place of the image at the printer's own resolution so
    // that ornaments stay sharp on paper.
    QByteArray svg{};
};

struct Line {
    QString name;
    QLineF geometry; // mm
    QColor colour = Qt::black;
    qreal width = fromUnits(1); // mm
};

using Object = std::variant<Memo, Picture, Line>;

// A horizontal strip of a banded report. The bands print once each, one below the other;
// a band that cannot split goes to the next page when the rest of the page cannot hold
// it, and a band that can split breaks between the lines of its memos.
struct Band {
    QString name;
    qreal height = 0; // mm
    bool canSplit = false;
    QList<Object> objects;
};

class Template {
public:
    QString name; // the document's name
    QPageLayout page;
    QList<Object> pageObjects; // on every page, under the bands
    QList<Band> bands;

    // The object of that name; throws std::runtime_error when the template has none.
    Memo& memo(const QString& objectName);
    Picture& picture(const QString& objectName);
    Band& band(const QString& bandName);

    void setOrientation(QPageLayout::Orientation orientation) { page.setOrientation(orientation); }

private:
    template <typename T>
    T& find(const QString& objectName);
};

} // namespace Report
