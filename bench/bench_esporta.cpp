// The spreadsheet export of generated recipe and menu archives beside the plain file work
// it cannot do without, each pass named "<what>/<archive>/<records>" against the floor
// of the same name:
//   export  the grid loaded from the archive and the file written, again and again in this
//           process, against one plain read of the archive plus one plain write (flushed to
//           the disk) of as many bytes as the export file holds;
//   first   the same export once in a fresh process, as the user meets it, against the
//           same plain read and write also in a fresh process (goal: 1.5 times or less);
//           its counter peak_MB is how far the export's peak memory rose above the memory
//           of the loaded grid (goal: 16 MB or less);
//   open    the export window opened (grid loaded and the window painted) against one
//           plain read of the archive (goal: 1.25 times or less).
// A fresh process is this program run again with --once.
#include "support/ArchiveGenerator.h"
#include "support/RatioReporter.h"

#include "core/MenuRecord.h"
#include "core/RecipeRecord.h"
#include "core/Spreadsheet.h"
#include "core/SpreadsheetModel.h"
#include "menus/ExpMenu.h"
#include "recipes/ExpRicette.h"
#include "ui/Seams.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum Kind { Recipes, Menus };
const char* const kKindNames[] = {"ricette", "menu"};

const Spreadsheet::Sheet& sheetOf(Kind kind)
{
    return kind == Menus ? Spreadsheet::menuSheet() : Spreadsheet::recipeSheet();
}

// Where the program folders are: a temporary folder of this process, or in a fresh
// process the one its parent made.
QString& root()
{
    static QString path;
    return path;
}
bool g_fresh = false;

// One program folder per size, holding both archives, written on first use (a fresh
// process finds them written).
QString programFolder(int count)
{
    static std::map<int, QString> made;
    auto it = made.find(count);
    if (it != made.end())
        return it->second;
    const QString dir = root() + QLatin1Char('/') + QString::number(count) + QLatin1Char('/');
    if (g_fresh)
        return made.emplace(count, dir).first->second;
    QDir().mkpath(dir);
    ArchiveGenerator::writeRecipeArchive(dir + QLatin1String(RecipeRecord::kFileName), count);
    ArchiveGenerator::writeMenuArchive(dir + QLatin1String(MenuRecord::kFileName), count);
    return made.emplace(count, dir).first->second;
}

QString archive(Kind kind, int count)
{
    return programFolder(count) + sheetOf(kind).archiveFileName;
}

QString exportFile(Kind kind, int count)
{
    return programFolder(count) + sheetOf(kind).exportFileName;
}

// The size of the export file of each archive, measured once.
qint64 exportSize(Kind kind, int count)
{
    static std::map<std::pair<Kind, int>, qint64> sizes;
    auto it = sizes.find({kind, count});
    if (it != sizes.end())
        return it->second;
    Spreadsheet::Grid grid(sheetOf(kind));
    Spreadsheet::load(archive(kind, count), grid);
    Spreadsheet::save(grid, exportFile(kind, count));
    return sizes.emplace(std::pair(kind, count), QFileInfo(exportFile(kind, count)).size()).first->second;
}

// The floors: the archive read in pieces of 1 MiB, and, when `writeBytes` is not negative,
// that many bytes written in pieces of 1 MiB and flushed to the disk.
void readAndWrite(const QString& archivePath, qint64 writeBytes)
{
    std::vector<char> buffer(1 << 20, 'x');
    const int in = ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC);
    size_t total = 0;
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
        total += size_t(n);
    ::close(in);
    benchmark::DoNotOptimize(total);
    if (writeBytes < 0)
        return;
    const QByteArray out = QFile::encodeName(QFileInfo(archivePath).absolutePath() + QStringLiteral("/plain.bin"));
    const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    qint64 done = 0;
    while (done < writeBytes) {
        const ssize_t n = ::write(fd, buffer.data(), size_t(qMin<qint64>(writeBytes - done, qint64(buffer.size()))));
        if (n <= 0)
            break;
        done += n;
    }
    ::fdatasync(fd);
    ::close(fd);
}

void exportOnce(Kind kind, int count)
{
    Spreadsheet::Grid grid(sheetOf(kind));
    Spreadsheet::load(archive(kind, count), grid);
    Spreadsheet::save(grid, exportFile(kind, count));
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
qint64 statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Forgets the peak memory so far, so that the next peak is the export's own.
bool resetPeak()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return ok;
}

// What a fresh process (--once what kind count root bytes) measures: its seconds, and for
// the export the peak memory above the loaded grid's, in MB.
int runOnce(const char* what, int kind, int count, qint64 bytes)
{
    QElapsedTimer took;
    double peakMb = 0;
    if (std::strcmp(what, "floor") == 0) {
        took.start();
        readAndWrite(archive(Kind(kind), count), bytes);
    } else {
        took.start();
        Spreadsheet::Grid grid(sheetOf(Kind(kind)));
        Spreadsheet::load(archive(Kind(kind), count), grid);
        const qint64 loadedKb = statusKb("VmRSS");
        resetPeak();
        Spreadsheet::save(grid, exportFile(Kind(kind), count));
        peakMb = double(statusKb("VmHWM") - loadedKb) / 1024.0;
    }
    std::printf("%.6f %.3f\n", double(took.nsecsElapsed()) / 1e9, peakMb);
    return 0;
}

struct Once {
    double seconds = -1;
    double peakMb = 0;
};

Once inFreshProcess(const char* what, Kind kind, int count)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--once"), QString::fromLatin1(what), QString::number(int(kind)),
                 QString::number(count), root(), QString::number(exportSize(kind, count))});
    Once once;
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return once;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    once.seconds = fields.value(0).toDouble();
    once.peakMb = fields.value(1).toDouble();
    return once;
}

void BM_ExportFloor(benchmark::State& state, Kind kind)
{
    const int count = int(state.range(0));
    const qint64 bytes = exportSize(kind, count);
    for (auto _ : state)
        readAndWrite(archive(kind, count), bytes);
    state.counters["file_MB"] = double(bytes) / 1e6;
}

void BM_Export(benchmark::State& state, Kind kind)
{
    const int count = int(state.range(0));
    for (auto _ : state)
        exportOnce(kind, count);
    state.counters["file_MB"] = double(exportSize(kind, count)) / 1e6;
}

void BM_FirstFloor(benchmark::State& state, Kind kind)
{
    const int count = int(state.range(0));
    programFolder(count);
    for (auto _ : state) {
        const Once once = inFreshProcess("floor", kind, count);
        if (once.seconds < 0) {
            state.SkipWithError("the fresh process failed");
            return;
        }
        state.SetIterationTime(once.seconds);
    }
}

void BM_FirstExport(benchmark::State& state, Kind kind)
{
    const int count = int(state.range(0));
    programFolder(count);
    double peak = 0;
    for (auto _ : state) {
        const Once once = inFreshProcess("export", kind, count);
        if (once.seconds < 0) {
            state.SkipWithError("the fresh process failed");
            return;
        }
        state.SetIterationTime(once.seconds);
        peak = std::max(peak, once.peakMb);
    }
    state.counters["peak_MB"] = peak;
}

void BM_OpenFloor(benchmark::State& state, Kind kind)
{
    const int count = int(state.range(0));
    for (auto _ : state)
        readAndWrite(archive(kind, count), -1);
}

// The export window opened on the archive as its opener opens it: made on the archive
// window, grid loaded and the window painted, then closed.
void BM_OpenWindow(benchmark::State& state, Kind kind)
{
    const int count = int(state.range(0));
    Seams::setProgramFolder(programFolder(count));
    QWidget opener;
    for (auto _ : state) {
        std::unique_ptr<ExportWindow> w;
        if (kind == Menus)
            w.reset(new TfrmExpMenu(&opener));
        else
            w.reset(new TfrmExpRicette(&opener));
        w->show();
        w->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->model()->rowCount());
    }
    Seams::setProgramFolder(QString());
}

void registerAll()
{
    using Pass = void (*)(benchmark::State&, Kind);
    const struct {
        const char* name;
        Pass pass;
        bool fresh;
    } passes[] = {
        {"Floor/export", BM_ExportFloor, false}, {"Pass/export", BM_Export, false},
        {"Floor/first", BM_FirstFloor, true},    {"Pass/first", BM_FirstExport, true},
        {"Floor/open", BM_OpenFloor, false},     {"Pass/open", BM_OpenWindow, false},
    };
    for (Kind kind : {Recipes, Menus}) {
        for (const auto& p : passes) {
            const std::string name = std::string(p.name) + '/' + kKindNames[kind];
            auto* b = benchmark::RegisterBenchmark(name.c_str(), p.pass, kind);
            for (int count : {10000, 50000})
                b->Arg(count);
            b->Unit(benchmark::kMillisecond);
            // Parts of a read run on the pool's threads: time as the user waits it.
            if (p.fresh)
                b->UseManualTime()->Iterations(3);
            else
                b->UseRealTime();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 7 && std::strcmp(argv[1], "--once") == 0) {
        g_fresh = true;
        root() = QString::fromLocal8Bit(argv[5]);
        return runOnce(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoll(argv[6]));
    }
    QTemporaryDir folder;
    root() = folder.path();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    RatioReporter reporter("Floor",
                           "Each pass as a multiple of its floor (goals: first 1.5, open 1.25 or less)",
                           "Pass");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
