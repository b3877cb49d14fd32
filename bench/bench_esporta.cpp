// The spreadsheet export of generated recipe archives (the grid loaded from the archive and
// the file written) beside one plain read of the archive plus one plain write of as many
// bytes as the export file holds: the export should stay within 2 times that sum. Also the
// opening of the export window (grid loaded and shown) on the largest archive.
#include "support/ArchiveGenerator.h"
#include "support/RatioReporter.h"

#include "core/RecipeRecord.h"
#include "core/SafeFile.h"
#include "core/Spreadsheet.h"
#include "core/SpreadsheetModel.h"
#include "recipes/ExpRicette.h"
#include "ui/Seams.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// One program folder per size, holding its archive, written on first use.
QString programFolder(int count)
{
    static std::map<int, QString> made;
    auto it = made.find(count);
    if (it != made.end())
        return it->second;
    const QString dir = folder().filePath(QString::number(count)) + QLatin1Char('/');
    QDir().mkpath(dir);
    ArchiveGenerator::writeRecipeArchive(dir + QLatin1String(RecipeRecord::kFileName), count);
    return made.emplace(count, dir).first->second;
}

QString archive(int count)
{
    return programFolder(count) + QLatin1String(RecipeRecord::kFileName);
}

// The size of the export file of each archive, measured once.
qint64 exportSize(int count)
{
    static std::map<int, qint64> sizes;
    auto it = sizes.find(count);
    if (it != sizes.end())
        return it->second;
    Spreadsheet::Grid grid(Spreadsheet::recipeSheet());
    Spreadsheet::load(archive(count), grid);
    return sizes.emplace(count, Spreadsheet::document(grid).size()).first->second;
}

// The floor: the archive read once and as many bytes written once and flushed to the disk.
void BM_ReadPlusWrite(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QByteArray path = QFile::encodeName(archive(count));
    const QByteArray out = QFile::encodeName(programFolder(count) + QStringLiteral("plain.bin"));
    const QByteArray bytes(exportSize(count), 'x');
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        const int in = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        size_t total = 0;
        for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
            total += size_t(n);
        ::close(in);
        const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::fdatasync(fd);
        ::close(fd);
        benchmark::DoNotOptimize(total + size_t(done));
    }
    state.counters["file_MB"] = double(exportSize(count)) / 1e6;
}

// What the export window does: the grid loaded from the archive, then the file written.
void BM_Export(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = archive(count);
    const QString xls = programFolder(count) + QStringLiteral("Ricettario.xls");
    for (auto _ : state) {
        Spreadsheet::Grid grid(Spreadsheet::recipeSheet());
        Spreadsheet::load(path, grid);
        SafeFile::write(xls, Spreadsheet::document(grid));
    }
    state.counters["file_MB"] = double(exportSize(count)) / 1e6;
}

// The export window opened on the archive: grid loaded and the window painted, then closed.
void BM_OpenWindow(benchmark::State& state)
{
    const int count = int(state.range(0));
    Seams::setProgramFolder(programFolder(count));
    for (auto _ : state) {
        auto* w = new TfrmExpRicette;
        w->show();
        w->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->model()->rowCount());
        delete w;
    }
    Seams::setProgramFolder(QString());
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int count : {10000, 50000})
        b->Arg(count);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ReadPlusWrite)->Apply(sizes);
BENCHMARK(BM_Export)->Apply(sizes);
BENCHMARK(BM_OpenWindow)->Apply(sizes);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_ReadPlusWrite",
                           "Export time as a multiple of one read plus one write (goal: 2 or less)",
                           "BM_Export");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
