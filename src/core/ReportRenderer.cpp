#include "ReportRenderer.h"

#include "ReportMarkup.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextLayout>

#include <algorithm>
#include <stdexcept>

namespace Report {
namespace {

constexpr qreal kEpsilon = 1e-6; // mm

Object movedDown(Object object, qreal dy)
{
    std::visit([dy](auto& o) { o.geometry.translate(0, dy); }, object);
    return object;
}

qreal linePitchOf(const Memo& memo)
{
    // Without a pitch of its own a split memo steps by the usual 1.15 of its font size.
    return memo.linePitch > 0 ? memo.linePitch : memo.font.points * 1.15 * 25.4 / 72.0;
}

struct Scale {
    qreal x, y; // device pixels per millimetre
    QRectF rect(const QRectF& mm) const { return {mm.x() * x, mm.y() * y, mm.width() * x, mm.height() * y}; }
    QPointF point(const QPointF& mm) const { return {mm.x() * x, mm.y() * y}; }
};

void paintMemo(QPainter& painter, const Memo& memo, const Scale& s, QPaintDevice* device)
{
    const QRectF box = s.rect(memo.geometry);
    if (memo.fill.isValid())
        painter.fillRect(box, memo.fill);
    if (memo.text.isEmpty())
        return;

    StyledText styled = memo.tags ? parseTags(memo.text) : StyledText{memo.text, {}};
    QString& text = styled.text;
    for (QChar& c : text)
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator; // the same length, so the formats still fit

    QFont font(memo.font.family);
    font.setPointSizeF(memo.font.points);
    font.setBold(memo.font.bold);
    font.setItalic(memo.font.italic);

    const QRectF inner = box.adjusted(memo.gap.left() * s.x, memo.gap.top() * s.y,
                                      -memo.gap.right() * s.x, -memo.gap.bottom() * s.y);
    QTextLayout layout(text, font, device);
    QTextOption option(memo.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(memo.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(styled.formats);

    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(0, inner.width()));
        line.setPosition(QPointF(0, y));
        y += memo.linePitch > 0 ? memo.linePitch * s.y : line.height();
    }
    layout.endLayout();

    // Text taller than its object keeps its top lines; the rest is cut off.
    qreal dy = 0;
    if (memo.alignment & Qt::AlignVCenter)
        dy = std::max<qreal>(0, (inner.height() - y) / 2);
    else if (memo.alignment & Qt::AlignBottom)
        dy = std::max<qreal>(0, inner.height() - y);

    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(memo.colour);
    layout.draw(&painter, inner.topLeft() + QPointF(0, dy));
    painter.restore();
}

// Vector artwork is drawn by the SVG renderer straight onto the device, never through an image.
void paintVectorPicture(QPainter& painter, const Picture& picture, const Scale& s)
{
    QSvgRenderer svg(picture.svg);
    if (!svg.isValid())
        return;
    const QRectF box = s.rect(picture.geometry);
    QRectF target(box.topLeft(), svg.viewBoxF().size().scaled(box.size(), Qt::KeepAspectRatio));
    if (picture.centred)
        target.moveCenter(box.center());
    svg.render(&painter, target);
}

void paintPicture(QPainter& painter, const Picture& picture, const Scale& s)
{
    if (!picture.svg.isEmpty())
        return paintVectorPicture(painter, picture, s);
    if (picture.image.isNull())
        return;
    const QRectF box = s.rect(picture.geometry);
    QSizeF size = QSizeF(picture.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(box.topLeft(), size);
    if (picture.centred)
        target.moveCenter(box.center());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture.image);
    painter.restore();
}

void paintLine(QPainter& painter, const Line& line, const Scale& s)
{
    painter.save();
    painter.setPen(QPen(line.colour, line.width * s.y, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QLineF(s.point(line.geometry.p1()), s.point(line.geometry.p2())));
    painter.restore();
}

// The lines of a split band's memo, each a one-line memo in the band's coordinates.
void splitMemo(const Memo& memo, QList<Memo>& lineMemos)
{
    const qreal pitch = linePitchOf(memo);
    const QStringList lines = memo.lines();
    for (int i = 0; i < lines.size(); ++i) {
        Memo line = memo;
        line.text = lines.at(i);
        line.wordWrap = false;
        line.gap.setTop(0);
        line.gap.setBottom(0);
        line.linePitch = pitch;
        line.alignment = (memo.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        line.geometry = QRectF(memo.geometry.x(), memo.geometry.y() + memo.gap.top() + i * pitch,
                               memo.geometry.width(), pitch);
        lineMemos.append(line);
    }
}

} // namespace

QList<PreparedPage> prepare(const Template& report)
{
    const qreal pageHeight = report.page.paintRect(QPageLayout::Millimeter).height();
    QList<PreparedPage> pages;
    auto newPage = [&] {
        pages.append(PreparedPage{report.pageObjects});
    };
    newPage();
    qreal y = 0; // where the next band starts on the last page

    for (const Band& band : report.bands) {
        if (!band.canSplit) {
            if (y > kEpsilon && y + band.height > pageHeight + kEpsilon) {
                newPage();
                y = 0;
            }
            for (const Object& o : band.objects)
                pages.last().objects.append(movedDown(o, y));
            y += band.height;
            continue;
        }

        // Memos break between their lines; everything else prints with the band's first part.
        QList<Memo> lineMemos;
        for (const Object& o : band.objects) {
            if (const Memo* memo = std::get_if<Memo>(&o))
                splitMemo(*memo, lineMemos);
            else
                pages.last().objects.append(movedDown(o, y));
        }
        std::stable_sort(lineMemos.begin(), lineMemos.end(),
                         [](const Memo& a, const Memo& b) { return a.geometry.y() < b.geometry.y(); });
        qreal shift = y; // page position of the band's top
        for (Memo& slot : lineMemos) {
            qreal top = slot.geometry.y() + shift;
            if (top > kEpsilon && top + slot.geometry.height() > pageHeight + kEpsilon) {
                newPage();
                shift = -slot.geometry.y();
                top = 0;
            }
            slot.geometry.moveTop(top);
            pages.last().objects.append(slot);
        }
        // What is left of the band below its last line does not carry over to a new page.
        y = std::min(band.height + shift, pageHeight);
    }
    return pages;
}

void paint(const QList<PreparedPage>& pages, QPagedPaintDevice& device, const QPointF& origin)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("the printer cannot start the document");
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Scale s{device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4};
    painter.translate(s.point(origin));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            throw std::runtime_error("the printer cannot start a new page");
        for (const Object& o : pages.at(i).objects) {
            if (const Memo* m = std::get_if<Memo>(&o))
                paintMemo(painter, *m, s, &device);
            else if (const Picture* p = std::get_if<Picture>(&o))
                paintPicture(painter, *p, s);
            else if (const Line* l = std::get_if<Line>(&o))
                paintLine(painter, *l, s);
        }
    }
    if (!painter.end())
        throw std::runtime_error("the printer cannot finish the document");
}

QPointF originOn(const QPageLayout& page, const QPagedPaintDevice& device)
{
    const QMarginsF margins = page.margins(QPageLayout::Millimeter);
    const QRectF kept = device.pageLayout().paintRect(QPageLayout::Millimeter);
    return QPointF(margins.left(), margins.top()) - kept.topLeft();
}

int Document::pageCount() const
{
    return int(prepare(m_report).size());
}

void Document::render(QPagedPaintDevice& device, const QList<int>& pages) const
{
    if (pages.isEmpty())
        return;
    const QList<PreparedPage> prepared = prepare(m_report);
    QList<PreparedPage> chosen;
    for (int i : pages)
        if (i >= 0 && i < prepared.size())
            chosen.append(prepared.at(i));
    if (chosen.isEmpty())
        return;
    paint(chosen, device, originOn(m_report.page, device));
}

QString printFailureMessage()
{
    return QStringLiteral("Attenzione: non è stato possibile completare la stampa.\n\r\n\r"
                          "Verificare che la stampante sia collegata e pronta, quindi riprovare.");
}

} // namespace Report
