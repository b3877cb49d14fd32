#include "Printable.h"

#include <QPageRanges>

#include <algorithm>

void Printable::render(QPagedPaintDevice& device) const
{
    QList<int> all;
    const int pages = pageCount(); // lays the whole document out: once, not once a page
    for (int i = 0; i < pages; ++i)
        all.append(i);
    render(device, all);
}

QList<int> printedPages(int pageCount, const QPageRanges& ranges, int copies, bool collate, bool lastPageFirst)
{
    QList<int> run;
    for (int i = 0; i < pageCount; ++i)
        if (ranges.isEmpty() || ranges.contains(i + 1))
            run.append(i);
    if (lastPageFirst)
        std::reverse(run.begin(), run.end());
    copies = std::max(1, copies);
    QList<int> out;
    if (collate) {
        for (int c = 0; c < copies; ++c)
            out += run;
    } else {
        for (int page : run)
            for (int c = 0; c < copies; ++c)
                out.append(page);
    }
    return out;
}
