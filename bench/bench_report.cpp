// The list report of the list windows, from its lines to a finished PDF in memory, as a
// print makes it: the page count for the print dialog, then the pages on a PDF writer at
// the printer's 1200 dots to the inch. The lines are those of generated recipes, as a
// search shows them. Goal: 20,000 lines at least 3 times faster than when every line was
// laid out on its own.
//   bench_report [--benchmark_filter=...]
#include "support/ArchiveGenerator.h"

#include "core/ListLine.h"
#include "core/ListReport.h"
#include "core/ListSearch.h"
#include "core/ReportRenderer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageRanges>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

QStringList recipeLines(int count)
{
    ListSearch::Lines lines;
    for (int i = 0; i < count; ++i)
        lines.append(ListLine::recipeLayout(), ArchiveGenerator::recipe(i).constData(), i + 1);
    return lines.texts();
}

void BM_ListReportPdf(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QStringList lines = recipeLines(count);
    qint64 bytes = 0;
    for (auto _ : state) {
        Report::Template report = ListReport::makeTemplate();
        ListReport::fill(report, QStringLiteral("Riepilogo ricette in archivio"), lines, QDate(2026, 3, 5));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            writer.setPageLayout(report.page);
            // As a print does it: the page count for the dialog, then the pages.
            const Report::Document document(report);
            document.render(writer, printedPages(document.pageCount(), {}, 1, true));
        }
        bytes = buffer.size();
    }
    state.counters["pdf_bytes"] = double(bytes);
}

} // namespace

BENCHMARK(BM_ListReportPdf)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
