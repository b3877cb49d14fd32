// The recipe archive window's navigation and Salva over archives of different sizes: each
// reads or writes one record, so the cost must not grow with the archive.
//   bench_ricette [--benchmark_filter=...]
#include "support/ArchiveGenerator.h"

#include "core/RecipeRecord.h"
#include "recipes/Ricette.h"
#include "ui/Seams.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

class SilentPrompter : public Seams::Prompter {
public:
    void message(QWidget*, Seams::MessageKind, const QString&) override {}
    bool confirm(QWidget*, const QString&) override { return true; }
    void plain(QWidget*, const QString&) override {}
};

SilentPrompter g_prompter;

// One program folder per archive size, made once and kept for the whole run.
void useArchiveOf(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        ArchiveGenerator::writeRecipeArchive(dir->filePath(QLatin1String(RecipeRecord::kFileName)), count);
    }
    Seams::setProgramFolder(dir->path());
}

void setPosition(qint64 position)
{
    frmRicette->findChild<QLabel*>(QStringLiteral("lblPosizione"))->setText(QString::number(position));
}

void BM_Primo(benchmark::State& state)
{
    useArchiveOf(int(state.range(0)));
    for (auto _ : state)
        frmRicette->cmdPrimoClick();
}

void BM_Ultimo(benchmark::State& state)
{
    useArchiveOf(int(state.range(0)));
    for (auto _ : state)
        frmRicette->cmdUltimoClick();
}

void BM_Avanti(benchmark::State& state)
{
    const int count = int(state.range(0));
    useArchiveOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        setPosition(count / 2);
        state.ResumeTiming();
        frmRicette->cmdAvantiClick();
    }
}

// Rewrites a saved card in the middle of the archive: the record, flushed to disk, and
// its photo file.
void BM_Salva(benchmark::State& state)
{
    const int count = int(state.range(0));
    useArchiveOf(count);
    frmRicette->showRecord(ArchiveGenerator::recipe(count / 2 - 1), count / 2);
    for (auto _ : state)
        frmRicette->cmdSalvaClick();
}

BENCHMARK(BM_Primo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ultimo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Avanti)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Salva)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Seams::setPrompter(&g_prompter);
    frmRicette = new TfrmRicette;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete frmRicette;
    frmRicette = nullptr;
    Seams::setPrompter(nullptr);
    return 0;
}
