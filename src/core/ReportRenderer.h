#pragma once
#include "Printable.h"
#include "ReportTemplate.h"

#include <QList>

class QPagedPaintDevice;

// Lays a report template out on pages and paints them.
namespace Report {

// The objects of one page, placed in millimetres from the top left corner of its
// printable area. A memo of a split band arrives here as one memo per line.
struct PreparedPage {
    QList<Object> objects;
};

// Places the bands one below the other over as many pages as they need.
QList<PreparedPage> prepare(const Template& report);

// Paints the pages onto the device, from its current page on, with the printable area's
// top left corner `origin` millimetres from the device's own origin; throws
// std::runtime_error when the device refuses to paint or to start a page.
void paint(const QList<PreparedPage>& pages, QPagedPaintDevice& device, const QPointF& origin = {},
           Printable::Colours colours = Printable::Colours::AsDrawn);

// The SVG document with every colour it names (#hex, rgb(), colour names, in attributes,
// styles and gradient stops) turned into its grey, as a greyscale printer greys colours.
QByteArray greySvg(const QByteArray& svg);

// Photos (pictures that are not vector artwork) print at this many pixels to the inch,
// scaled smoothly to the size of their place on the page.
constexpr qreal kPhotoPixelsPerInch = 300;
// The size in pixels of a photo that prints `millimetres` wide and high.
QSize printPixels(const QSizeF& millimetres);

// Where the printable area of `page` begins on the device, in millimetres from the
// device's origin: the page's margins less those the device keeps itself. A printer in
// full-page mode keeps none, so the report's own margins hold whatever the printer's
// hardware margins are.
QPointF originOn(const QPageLayout& page, const QPagedPaintDevice& device);

// A template, prepared afresh on every render.
class Document : public Printable {
public:
    explicit Document(const Template& report) : m_report(report) {}
    QString documentName() const override { return m_report.name; }
    QPageLayout pageLayout() const override { return m_report.page; }
    int pageCount() const override;
    using Printable::render;
    void render(QPagedPaintDevice& device, const QList<int>& pages, Colours colours) const override;

private:
    const Template& m_report;
};

// What the user is told when a printout fails.
QString printFailureMessage();

} // namespace Report
