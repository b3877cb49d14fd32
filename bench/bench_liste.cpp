// The passes of the list windows over generated recipe and menu archives, beside one
// plain sequential read of the same file: criteria search and flagged list should each
// stay within 1.5 times the read. Each benchmark takes the record count and
// the archive (0 recipes, 1 menus).
#include "support/ArchiveGenerator.h"
#include "support/RatioReporter.h"

#include "core/ListSearch.h"
#include "core/MenuRecord.h"
#include "core/RecipeRecord.h"
#include "core/RecordFile.h"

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

enum Kind { Recipes = 0, Menus = 1 };

const ListSearch::Archive& listArchive(int kind)
{
    return kind == Menus ? ListSearch::menuArchive() : ListSearch::recipeArchive();
}

int recordSize(int kind)
{
    return listArchive(kind).recordSize;
}

// One archive per size and kind, written on first use and kept for the whole run.
QString archive(int count, int kind)
{
    static std::map<std::pair<int, int>, QString> made;
    auto it = made.find({count, kind});
    if (it != made.end())
        return it->second;
    const QString path = folder().filePath(QStringLiteral("%1-%2.pro").arg(kind == Menus ? "Menu" : "Ricettario").arg(count));
    if (kind == Menus)
        ArchiveGenerator::writeMenuArchive(path, count);
    else
        ArchiveGenerator::writeRecipeArchive(path, count);
    return made.emplace(std::pair(count, kind), path).first->second;
}

QString archive(const benchmark::State& state)
{
    return archive(int(state.range(0)), int(state.range(1)));
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * recordSize(int(state.range(1))));
}

void BM_SequentialRead(benchmark::State& state)
{
    const QString path = archive(state);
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
    setBytes(state);
}

void BM_CriteriaSearch(benchmark::State& state)
{
    const QString path = archive(state);
    using R = RecipeRecord::Field;
    using M = MenuRecord::Field;
    // Criteria that every record is tested against: for recipes one of them over the
    // ingredients, for menus over the dish rows and the allergens.
    const QList<ListSearch::Criterion> criteria = state.range(1) == Menus
        ? QList<ListSearch::Criterion>{{M::Titolo, QStringLiteral("a")}, {M::Stagione, QStringLiteral(" ")},
                                       {M::Nome02, QStringLiteral("ALLA")}, {M::Descrizione03, QStringLiteral("stagione")},
                                       {M::Allergeni, QStringLiteral("latte")}}
        : QList<ListSearch::Criterion>{{R::Nome, QStringLiteral("a")}, {R::Portata, QStringLiteral(" ")},
                                       {R::Ingredienti, QStringLiteral("SALE")}, {R::Note, QStringLiteral("cottura")}};
    for (auto _ : state) {
        QList<qint64> positions;
        const QStringList lines = ListSearch::criteriaSearch(path, listArchive(int(state.range(1))), criteria, &positions);
        benchmark::DoNotOptimize(lines.size());
    }
    setBytes(state);
}

void BM_CriteriaSearchAll(benchmark::State& state)
{
    // No criterion: every record is listed, so a line is built for each.
    const QString path = archive(state);
    for (auto _ : state) {
        QList<qint64> positions;
        const QStringList lines = ListSearch::criteriaSearch(path, listArchive(int(state.range(1))), {}, &positions);
        benchmark::DoNotOptimize(lines.size());
    }
    setBytes(state);
}

void BM_FlaggedList(benchmark::State& state)
{
    const QString path = archive(state);
    for (auto _ : state) {
        QStringList lines;
        QList<qint64> positions;
        ListSearch::flaggedLines(path, listArchive(int(state.range(1))), lines, &positions);
        benchmark::DoNotOptimize(lines.size());
    }
    setBytes(state);
}

// The floor of every pass: the archive read record by record with nothing done.
void BM_ScanOnly(benchmark::State& state)
{
    const QString path = archive(state);
    for (auto _ : state) {
        RecordFile file(path, recordSize(int(state.range(1))));
        qint64 n = 0;
        file.scan([&](const char*, qint64) { ++n; return true; });
        file.close();
        benchmark::DoNotOptimize(n);
    }
    setBytes(state);
}

void archives(benchmark::internal::Benchmark* b)
{
    for (int kind : {Recipes, Menus})
        for (int count : {10000, 50000})
            b->Args({count, kind});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

// Read first, so that every pass finds the file in the same state of the page cache.
BENCHMARK(BM_SequentialRead)->Apply(archives);
BENCHMARK(BM_ScanOnly)->Apply(archives);
BENCHMARK(BM_CriteriaSearch)->Apply(archives);
BENCHMARK(BM_CriteriaSearchAll)->Apply(archives);
BENCHMARK(BM_FlaggedList)->Apply(archives);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_SequentialRead",
                           "Time as a multiple of the sequential read of the same archive (goal: 1.5 or less)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
