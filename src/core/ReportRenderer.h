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

// Paints the pages onto the device, from its current page on; throws std::runtime_error
// when the device refuses to paint or to start a page.
void paint(const QList<PreparedPage>& pages, QPagedPaintDevice& device);

// A template, prepared afresh on every render.
class Document : public Printable {
public:
    explicit Document(const Template& report) : m_report(report) {}
    QString documentName() const override { return m_report.name; }
    QPageLayout pageLayout() const override { return m_report.page; }
    void render(QPagedPaintDevice& device) const override;

private:
    const Template& m_report;
};

// What the user is told when a printout fails.
QString printFailureMessage();

} // namespace Report
