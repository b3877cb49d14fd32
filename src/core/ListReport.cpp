/*
 * Builds the summary report template and fills it with the list's lines. makeTemplate lays out
 * three bands on A4 landscape, giving all geometry in report units converted by Report::fromUnits.
 * fill then finds its memos and the master band by the names makeTemplate gave them: "txtTitolo",
 * "txtRiepilogo", "txtPagina" and "MasterData". Those names must stay in step between the two
 * functions. fill also sizes the lines' memo and its band to the number of lines.
 */
#include "ListReport.h"

#include "Formats.h"

namespace ListReport {
namespace {

using Report::fromUnits;

QRectF unitsRect(qreal left, qreal top, qreal width, qreal height)
{
    return {fromUnits(left), fromUnits(top), fromUnits(width), fromUnits(height)};
}

const QColor kSlateGrey(0x70, 0x80, 0x90);
// This adds 2 units of inner space on the left and right of a memo, and none at the top or bottom.
const QMarginsF kGap(fromUnits(2), 0, fromUnits(2), 0);

} // namespace

Report::Template makeTemplate()
{
    Report::Template t;
    t.name = QStringLiteral("Riepilogo dati");
    t.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);

    Report::Memo title;
    title.name = QStringLiteral("txtTitolo");
    title.geometry = unitsRect(7.55906, 3.77953, 1031.81169, 18.89765);
    title.text = QStringLiteral("Riepilogo");
    title.font = {QStringLiteral("Verdana"), 9, true};
    title.colour = Qt::white;
    title.fill = kSlateGrey;
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    title.gap = kGap;
    t.bands.append({QStringLiteral("ReportTitle"), fromUnits(30.23624), false, {title}});

    Report::Memo lines;
    lines.name = QStringLiteral("txtRiepilogo");
    // fill resets this height from the number of lines.
    lines.geometry = unitsRect(11.33859, 0, 1031.81169, 102.04731);
    lines.font = {QStringLiteral("Courier New"), 8};
    lines.colour = Qt::black;
    lines.gap = kGap;
    lines.linePitch = fromUnits(kLinePitchUnits);
    t.bands.append({QStringLiteral("MasterData"), fromUnits(105.82684), true, {lines}});

    Report::Memo date;
    date.name = QStringLiteral("txtPagina");
    date.geometry = unitsRect(11.33859, 7.55906, 1028.03216, 18.89765);
    // fill replaces this text with the formatted date of printing.
    date.text = QStringLiteral("Stampa eseguita in data [DATE]");
    date.font = {QStringLiteral("Verdana"), 8, true};
    date.colour = Qt::white;
    date.fill = kSlateGrey;
    date.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    date.gap = kGap;
    t.bands.append({QStringLiteral("Footer"), fromUnits(30.23624), false, {date}});
    return t;
}

void fill(Report::Template& report, const QString& title, const QStringList& lines, const QDate& date)
{
    report.memo(QStringLiteral("txtTitolo")).text = title;
    Report::Memo& memo = report.memo(QStringLiteral("txtRiepilogo"));
    // The lines are joined with LF, so the memo counts one text line for each list line.
    memo.text = lines.join(QLatin1Char('\n'));
    Report::Band& band = report.band(QStringLiteral("MasterData"));
    // The height is set after the text, because it comes from memo.lines(). For example, 10 lines
    // give 128.22 units for the memo and 138.22 units for the band.
    memo.geometry.setHeight(fromUnits(memo.lines().size() * kLinePitchUnits));
    // The band is 10 units taller than the memo, which starts at its top.
    band.height = memo.geometry.height() + fromUnits(10);
    report.memo(QStringLiteral("txtPagina")).text =
        QStringLiteral("Stampa eseguita in data ") + Formats::shortDate(date);
}

} // namespace ListReport
