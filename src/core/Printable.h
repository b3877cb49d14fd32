#pragma once
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

// Something that can be laid out on pages: a report filled with its data. The printing
// seam hands it a printer or a preview; tests hand it a PDF writer.
class Printable {
public:
    virtual ~Printable() = default;
    virtual QString documentName() const = 0;
    virtual QPageLayout pageLayout() const = 0;
    // Paints every page onto the device, starting on its current page. Throws
    // std::exception on failure.
    virtual void render(QPagedPaintDevice& device) const = 0;
};
