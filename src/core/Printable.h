#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

// Something that can be laid out on pages: a report filled with its data. The printing
// seam hands it a printer or a preview; tests hand it a PDF writer.
class Printable {
public:
    // How the colours reach the device. Grey is for a device that turns what it paints
    // into greys itself (a printer set to greyscale): the document then greys what such a
    // device leaves in colour, the shaded fills of vector artwork.
    enum class Colours { AsDrawn, Grey };

    virtual ~Printable() = default;
    virtual QString documentName() const = 0;
    virtual QPageLayout pageLayout() const = 0;
    // How many pages the document has.
    virtual int pageCount() const = 0;
    // Paints the given pages (0-based, in this order, a page as often as it is listed)
    // onto the device, starting on its current page; nothing at all when the list is
    // empty. Throws std::exception on failure.
    virtual void render(QPagedPaintDevice& device, const QList<int>& pages, Colours colours) const = 0;
    // The pages as drawn.
    void render(QPagedPaintDevice& device, const QList<int>& pages) const
    {
        render(device, pages, Colours::AsDrawn);
    }
    // Every page once, as drawn.
    void render(QPagedPaintDevice& device) const;
};

class QPageRanges;

// The pages a printout sends, in order: those of `ranges` (1-based; every page when the
// ranges are empty) that the document has, last page first when asked, `copies` times
// over; collated copies repeat the whole run, uncollated ones repeat each page before
// the next.
QList<int> printedPages(int pageCount, const QPageRanges& ranges, int copies, bool collate,
                        bool lastPageFirst = false);

// Whether `bytes` are a PDF file written whole: it ends where its trailer says, its table
// of objects stands where the trailer points, and every object the table lists starts
// where the table says. A writer that lost bytes on the way (a full disk) or stopped
// early leaves a file that fails this.
bool isWholePdf(const QByteArray& bytes);
