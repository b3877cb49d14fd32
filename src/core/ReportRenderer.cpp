#include "ReportRenderer.h"

#include "FixedPitchGlyphs.h"
#include "ReportMarkup.h"
#include "TextRules.h"

#include <QFont>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <tuple>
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

// What paints the text of one document: each report font made once, and, for fixed-pitch
// fonts, the glyph of each character shaped once. A list report repeats a few dozen
// characters over thousands of lines; shaping and laying out every line again would cost
// more than the rest of the printout together.
class TextPainter {
public:
    explicit TextPainter(QPaintDevice* device) : m_device(device) {}

    const QFont& font(const Font& f) { return face(f).font; }

    // Takes one line of plain text with its top left corner at `topLeft` to be drawn
    // glyph by glyph from the cache, exactly where a text layout would put them. False,
    // with nothing taken, when the line needs a full layout: a proportional font
    // (kerning), a character that is not simple left-to-right text, or one the font
    // shapes otherwise.
    bool addPlainLine(const Font& f, QStringView line, const QPointF& topLeft);
    // Draws the lines taken so far with the painter's pen, all in one go.
    void drawPending(QPainter& painter);

private:
    struct Face {
        Font key;
        QFont font;
        std::unique_ptr<FixedPitchGlyphs> glyphs;
        int engine = -1; // what the cache draws with; none: no cache for this font
    };
    Face& face(const Font& f);

    // A font engine the cache draws with, and the glyphs taken for it and not yet drawn.
    struct Engine {
        QRawFont font;
        qreal cell;          // the advance of its characters
        QRawFont cellFont{}; // the same font sized for a grid of eighths of a cell
        QList<quint32> indexes{};
        QList<QPointF> positions{};
    };

    QPaintDevice* m_device;
    std::list<Face> m_faces; // few: one per font the report uses
    QList<Engine> m_engines;
};

TextPainter::Face& TextPainter::face(const Font& f)
{
    for (Face& face : m_faces)
        if (face.key.family == f.family && face.key.points == f.points && face.key.bold == f.bold
            && face.key.italic == f.italic)
            return face;
    Face face{f, QFont(f.family), nullptr};
    face.font.setPointSizeF(f.points);
    face.font.setBold(f.bold);
    face.font.setItalic(f.italic);
    face.glyphs = std::make_unique<FixedPitchGlyphs>(face.font, m_device);
    if (face.glyphs->usable()) {
        auto same = [&](const Engine& e) { return e.font == face.glyphs->rawFont(); };
        qsizetype engine = std::find_if(m_engines.cbegin(), m_engines.cend(), same) - m_engines.cbegin();
        if (engine == m_engines.size())
            m_engines.append(Engine{face.glyphs->rawFont(), face.glyphs->cell()});
        face.engine = int(engine);
    }
    m_faces.push_back(std::move(face));
    return m_faces.back();
}

bool TextPainter::addPlainLine(const Font& f, QStringView line, const QPointF& topLeft)
{
    Face& fc = face(f);
    if (fc.engine < 0)
        return false;
    Engine& e = m_engines[fc.engine];
    return fc.glyphs->addLine(line, topLeft, e.indexes, e.positions);
}

void TextPainter::drawPending(QPainter& painter)
{
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    for (Engine& e : m_engines) {
        if (e.indexes.isEmpty())
            continue;
        QGlyphRun run;
        run.setGlyphIndexes(e.indexes);
        if (pdf) {
            // A PDF file gives every glyph's position as a number, and a whole number is
            // short: drawn on a grid of eighths of a character cell (Qt keeps positions to
            // 1/64 of a unit), a fixed-pitch line's glyphs stand 8, 16, ... units apart.
            // The same outlines in the same places, and a third less file to write and
            // compress.
            const qreal unit = e.cell / 8;
            if (e.cellFont.pixelSize() <= 0) {
                e.cellFont = e.font;
                e.cellFont.setPixelSize(e.font.pixelSize() / unit);
            }
            for (QPointF& at : e.positions)
                at /= unit;
            run.setRawFont(e.cellFont);
            run.setPositions(e.positions);
            painter.save();
            painter.scale(unit, unit);
            painter.drawGlyphRun(QPointF(), run);
            painter.restore();
        } else {
            run.setRawFont(e.font);
            run.setPositions(e.positions);
            painter.drawGlyphRun(QPointF(), run);
        }
        e.indexes.clear();
        e.positions.clear();
    }
}

QRectF innerBox(const Memo& memo, const QRectF& box, const Scale& s)
{
    return box.adjusted(memo.gap.left() * s.x, memo.gap.top() * s.y, -memo.gap.right() * s.x,
                        -memo.gap.bottom() * s.y);
}

void paintMemo(QPainter& painter, const Memo& memo, const Scale& s, QPaintDevice* device, TextPainter& text)
{
    const QRectF box = s.rect(memo.geometry);
    if (memo.fill.isValid())
        painter.fillRect(box, memo.fill);
    if (memo.text.isEmpty())
        return;

    StyledText styled = memo.tags ? parseTags(memo.text) : StyledText{memo.text, {}};
    QString& plain = styled.text;
    for (QChar& c : plain)
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator; // the same length, so the formats still fit

    const QRectF inner = innerBox(memo, box, s);
    QTextLayout layout(plain, text.font(memo.font), device);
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

// Whether `next` is the line of a split memo that follows `line` directly below it.
bool continues(const Memo& line, const Memo& next)
{
    constexpr qreal e = kEpsilon;
    return line.linePitch > 0 && !line.wordWrap && next.name == line.name && next.linePitch == line.linePitch
        && std::abs(line.geometry.height() - line.linePitch) < e
        && std::abs(next.geometry.height() - line.linePitch) < e
        && std::abs(next.geometry.x() - line.geometry.x()) < e
        && std::abs(next.geometry.width() - line.geometry.width()) < e
        && std::abs(next.geometry.y() - line.geometry.bottom()) < e && next.font.family == line.font.family
        && next.font.points == line.font.points && next.font.bold == line.font.bold
        && next.font.italic == line.font.italic && next.colour == line.colour && next.fill == line.fill
        && next.alignment == line.alignment && next.tags == line.tags && next.gap == line.gap;
}

// The lines of a split memo that one page holds, one below the other at their pitch: one
// fill and one clip for them all, each line drawn from the glyph cache when it can be.
// The lines' slots touch, so the clip is the same as each slot's own for text that stays
// within its slot.
void paintLines(QPainter& painter, const QList<const Memo*>& lines, const Scale& s, QPaintDevice* device,
                TextPainter& text)
{
    const Memo& first = *lines.first();
    if (lines.size() == 1 || !(first.alignment & Qt::AlignLeft)) {
        for (const Memo* line : lines)
            paintMemo(painter, *line, s, device, text);
        return;
    }

    const QRectF box = s.rect(first.geometry.united(lines.last()->geometry));
    if (first.fill.isValid())
        painter.fillRect(box, first.fill);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(first.colour);
    for (const Memo* each : lines) {
        const Memo& line = *each;
        if (line.text.isEmpty())
            continue;
        const QRectF inner = innerBox(line, s.rect(line.geometry), s);
        const StyledText styled = line.tags ? parseTags(line.text) : StyledText{line.text, {}};
        if (styled.formats.isEmpty() && text.addPlainLine(line.font, styled.text, inner.topLeft()))
            continue;
        Memo alone = line;
        alone.fill = QColor();
        paintMemo(painter, alone, s, device, text);
    }
    text.drawPending(painter);
    painter.restore();
}

// Vector artwork is drawn by the SVG renderer straight onto the device, never through an image.
void paintVectorPicture(QPainter& painter, const Picture& picture, const Scale& s, Printable::Colours colours)
{
    QSvgRenderer svg(colours == Printable::Colours::Grey ? greySvg(picture.svg) : picture.svg);
    if (!svg.isValid())
        return;
    const QRectF box = s.rect(picture.geometry);
    QRectF target(box.topLeft(), svg.viewBoxF().size().scaled(box.size(), Qt::KeepAspectRatio));
    if (picture.centred)
        target.moveCenter(box.center());
    svg.render(&painter, target);
}

// Photos, scaled to the size they print at before they are drawn: a printer's file keeps
// a picture as it is given and marks it not to be smoothed, so a small photo would print
// blocky and a large one would fill the file with pixels the paper cannot show.
class PhotoPrints {
public:
    const QImage& at(const QImage& image, const QSize& pixels)
    {
        const auto key = std::make_tuple(image.cacheKey(), pixels.width(), pixels.height());
        auto it = m_prints.find(key);
        if (it == m_prints.end()) {
            QImage print = image.size() == pixels
                             ? image
                             : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            it = m_prints.emplace(key, std::move(print)).first;
        }
        // The same photo printed again (copies) stays one picture in the file.
        return it->second;
    }

private:
    std::map<std::tuple<qint64, int, int>, QImage> m_prints;
};

void paintPicture(QPainter& painter, const Picture& picture, const Scale& s, PhotoPrints& prints,
                  Printable::Colours colours)
{
    if (!picture.svg.isEmpty())
        return paintVectorPicture(painter, picture, s, colours);
    if (picture.image.isNull())
        return;
    const QRectF box = s.rect(picture.geometry);
    QSizeF size = QSizeF(picture.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(box.topLeft(), size);
    if (picture.centred)
        target.moveCenter(box.center());
    const QImage& print = prints.at(picture.image, printPixels(QSizeF(size.width() / s.x, size.height() / s.y)));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // for devices that scale it again
    painter.drawImage(target, print);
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
        // The lines of a band with one memo come in order already.
        auto above = [](const Memo& a, const Memo& b) { return a.geometry.y() < b.geometry.y(); };
        if (!std::is_sorted(lineMemos.cbegin(), lineMemos.cend(), above))
            std::stable_sort(lineMemos.begin(), lineMemos.end(), above);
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

void paint(const QList<PreparedPage>& pages, QPagedPaintDevice& device, const QPointF& origin,
           Printable::Colours colours)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("the printer cannot start the document");
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Scale s{device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4};
    painter.translate(s.point(origin));
    TextPainter text(&device);
    PhotoPrints prints;
    QList<const Memo*> run; // consecutive lines of a split memo
    auto paintRun = [&] {
        if (!run.isEmpty())
            paintLines(painter, run, s, &device, text);
        run.clear();
    };
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            throw std::runtime_error("the printer cannot start a new page");
        for (const Object& o : pages.at(i).objects) {
            const Memo* m = std::get_if<Memo>(&o);
            if (m && m->linePitch > 0 && (run.isEmpty() || continues(*run.last(), *m))) {
                run.append(m);
                continue;
            }
            paintRun();
            if (m && m->linePitch > 0)
                run.append(m);
            else if (m)
                paintMemo(painter, *m, s, &device, text);
            else if (const Picture* p = std::get_if<Picture>(&o))
                paintPicture(painter, *p, s, prints, colours);
            else if (const Line* l = std::get_if<Line>(&o))
                paintLine(painter, *l, s);
        }
        paintRun();
    }
    if (!painter.end())
        throw std::runtime_error("the printer cannot finish the document");
}

QSize printPixels(const QSizeF& millimetres)
{
    return QSize(std::max(1, qRound(millimetres.width() / 25.4 * kPhotoPixelsPerInch)),
                 std::max(1, qRound(millimetres.height() / 25.4 * kPhotoPixelsPerInch)));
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

void Document::render(QPagedPaintDevice& device, const QList<int>& pages, Colours colours) const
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
    paint(chosen, device, originOn(m_report.page, device), colours);
}

QByteArray greySvg(const QByteArray& svg)
{
    const auto greyName = [](const QColor& c) {
        const int g = qGray(c.red(), c.green(), c.blue());
        return QColor(g, g, g).name();
    };
    QString text = QString::fromUtf8(svg);
    // #rgb and #rrggbb where a value begins (not "url(#id)"), and rgb(r, g, b).
    static const QRegularExpression hex(
        QStringLiteral("([\"':,]\\s*)(#(?:[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3}))(?![0-9A-Za-z_-])"));
    static const QRegularExpression rgb(
        QStringLiteral("rgb\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)"));
    // A colour name as the value of a colour property, in an attribute or a style.
    static const QRegularExpression named(
        QStringLiteral("((?:fill|stroke|stop-color|color|flood-color|lighting-color|solid-color)"
                       "\\s*(?:=\\s*[\"']|:)\\s*)([A-Za-z]+)(?![A-Za-z(])"));
    QString out;
    const auto replaceAll = [&](const QRegularExpression& re, const auto& replacement) {
        out.clear();
        qsizetype last = 0;
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(text).mid(last, m.capturedStart() - last);
            out += replacement(m);
            last = m.capturedEnd();
        }
        out += QStringView(text).mid(last);
        text.swap(out);
    };
    replaceAll(hex, [&](const QRegularExpressionMatch& m) {
        return m.captured(1) + greyName(QColor::fromString(m.captured(2)));
    });
    replaceAll(rgb, [&](const QRegularExpressionMatch& m) {
        const QColor c(std::min(255, m.captured(1).toInt()), std::min(255, m.captured(2).toInt()),
                       std::min(255, m.captured(3).toInt()));
        return greyName(c);
    });
    replaceAll(named, [&](const QRegularExpressionMatch& m) {
        const QString name = m.captured(2);
        const bool colour = QColor::isValidColorName(name)
                         && name.compare(QLatin1String("transparent"), Qt::CaseInsensitive) != 0;
        return m.captured(1) + (colour ? greyName(QColor::fromString(name)) : name);
    });
    return text.toUtf8();
}

QString printFailureMessage()
{
    return TextRules::joinNotice({QStringLiteral("Attenzione: non è stato possibile completare la stampa."),
                                  QStringLiteral("Verificare che la stampante sia collegata e pronta, quindi riprovare.")});
}

} // namespace Report
