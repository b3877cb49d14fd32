// The passes of the list windows over generated recipe archives, beside one plain
// sequential read of the same file: criteria search, flagged list and line lookup should
// each stay within 1.5 times the read.
#include "support/ArchiveGenerator.h"

#include "core/ListLine.h"
#include "core/ListSearch.h"
#include "core/RecipeRecord.h"
#include "core/RecordFile.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// One archive per size, written on first use and kept for the whole run.
QString archive(int count)
{
    static std::map<int, QString> made;
    auto it = made.find(count);
    if (it != made.end())
        return it->second;
    const QString path = folder().filePath(QStringLiteral("Ricettario-%1.pro").arg(count));
    ArchiveGenerator::writeRecipeArchive(path, count);
    return made.emplace(count, path).first->second;
}

// The line of a record in the middle of the file, as the list would show it.
QString middleLine(const QString& path, int count)
{
    RecordFile file(path, RecipeRecord::kSize);
    file.seek(count / 2);
    QByteArray record;
    file.read(record);
    return ListLine::recipeListLine(record.constData());
}

void BM_SequentialRead(benchmark::State& state)
{
    const QString path = archive(int(state.range(0)));
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the archive");
            return;
        }
        size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += size_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * RecipeRecord::kSize);
}

void BM_CriteriaSearch(benchmark::State& state)
{
    const QString path = archive(int(state.range(0)));
    using R = RecipeRecord::Field;
    // Three criteria that every record is tested against, one of them over the ingredients.
    const QList<ListSearch::Criterion> criteria = {
        {R::Nome, QStringLiteral("a")}, {R::Portata, QStringLiteral(" ")},
        {R::Ingredienti, QStringLiteral("SALE")}, {R::Note, QStringLiteral("cottura")}};
    for (auto _ : state) {
        const QStringList lines = ListSearch::criteriaSearch(path, ListSearch::recipeArchive(), criteria);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * RecipeRecord::kSize);
}

void BM_CriteriaSearchAll(benchmark::State& state)
{
    // No criterion: every record is listed, so a line is built for each.
    const QString path = archive(int(state.range(0)));
    for (auto _ : state) {
        const QStringList lines = ListSearch::criteriaSearch(path, ListSearch::recipeArchive(), {});
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * RecipeRecord::kSize);
}

void BM_FlaggedList(benchmark::State& state)
{
    const QString path = archive(int(state.range(0)));
    for (auto _ : state) {
        QStringList lines;
        ListSearch::flaggedLines(path, ListSearch::recipeArchive(), lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * RecipeRecord::kSize);
}

void BM_LineLookup(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = archive(count);
    const QString line = middleLine(path, count);
    for (auto _ : state) {
        qint64 last = 0;
        ListSearch::lineLookup(path, ListSearch::recipeArchive(), line,
                               [&](const char*, qint64 position) { last = position; });
        benchmark::DoNotOptimize(last);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * RecipeRecord::kSize);
}

} // namespace

// Read first, so that every pass finds the file in the same state of the page cache.
BENCHMARK(BM_SequentialRead)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriteriaSearch)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriteriaSearchAll)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlaggedList)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineLookup)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

namespace {

// Prints, after the usual table, each pass's time as a multiple of the read of its file.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                m_times.push_back({r.benchmark_name(), r.GetAdjustedRealTime()});
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::map<std::string, double> reads;
        for (const auto& [name, time] : m_times)
            if (name.rfind("BM_SequentialRead/", 0) == 0)
                reads[name.substr(name.find('/'))] = time;
        std::printf("\nTime as a multiple of the sequential read of the same archive (goal: 1.5 or less)\n");
        for (const auto& [name, time] : m_times) {
            const auto slash = name.find('/');
            if (name.rfind("BM_SequentialRead/", 0) == 0 || slash == std::string::npos)
                continue;
            const auto it = reads.find(name.substr(slash));
            if (it != reads.end() && it->second > 0)
                std::printf("  %-32s %5.2f\n", name.c_str(), time / it->second);
        }
    }

private:
    std::vector<std::pair<std::string, double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
