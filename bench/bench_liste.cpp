// The passes of the list windows over generated recipe and menu archives, beside one
// plain sequential read of the same file: criteria search and flagged list, alone and as
// the user sees them (the window's search or flagged list up to the painted list). The
// goals are what a user feels at 50,000 records: each pass within 1.5 times the read, and
// each list window filled and painted within 0.1 s. Each benchmark takes the record count
// and the archive (0 recipes, 1 menus).
//   bench_liste [--benchmark_filter=...] [--benchmark_repetitions=11]
//               [--benchmark_enable_random_interleaving=true]
// On a busy machine, interleaving the repetitions sets each pass's median against a read
// measured under the same load, rather than under whatever load there was when the read ran.
// The window passes run offscreen unless QT_QPA_PLATFORM says otherwise; under X with
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and an accessibility bus they run as a screen
// reader would have them.
#include "support/ArchiveGenerator.h"
#include "support/RatioReporter.h"

#include "core/ListSearch.h"
#include "core/MenuRecord.h"
#include "core/RecipeRecord.h"
#include "core/RecordFile.h"
#include "menus/MenuSegnalati.h"
#include "menus/TrovaMenu.h"
#include "recipes/RicetteSegnalate.h"
#include "recipes/TrovaRicette.h"
#include "ui/Seams.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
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

// One archive per size and kind, written on first use and kept for the whole run, in a
// folder of its own under the archive's own name, so that it can serve as the windows'
// program folder.
QString archive(int count, int kind)
{
    static std::map<std::pair<int, int>, QString> made;
    auto it = made.find({count, kind});
    if (it != made.end())
        return it->second;
    const QString dir = folder().filePath(QStringLiteral("%1-%2").arg(kind).arg(count));
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + listArchive(kind).fileName;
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

// Criteria that every record is tested against, finding about two menus in five and
// three recipes in seven: for recipes one of them over the ingredients, for menus over the
// dish rows and the allergens. Each is the criterion's edit in the search window, its
// field and its text.
struct TypedCriterion {
    const char* edit;
    int field;
    const char* text;
};
QList<TypedCriterion> typedCriteria(int kind)
{
    using R = RecipeRecord::Field;
    using M = MenuRecord::Field;
    if (kind == Menus)
        return {{"txtTitolo", M::Titolo, "a"}, {"txtStagione", M::Stagione, " "}, {"txtNome02", M::Nome02, "ALLA"},
                {"txtDescrizione03", M::Descrizione03, "stagione"}, {"txtAllergeni", M::Allergeni, "latte"}};
    return {{"txtNome", R::Nome, "a"}, {"txtPortata", R::Portata, "PIATTO"}, {"txtNote", R::Note, " "},
            {"txtIngredienti", R::Ingredienti, "o"}};
}

void BM_CriteriaSearch(benchmark::State& state)
{
    const QString path = archive(state);
    QList<ListSearch::Criterion> criteria;
    for (const TypedCriterion& c : typedCriteria(int(state.range(1))))
        criteria.append({c.field, QString::fromLatin1(c.text)});
    for (auto _ : state) {
        ListSearch::Lines lines;
        ListSearch::criteriaSearch(path, listArchive(int(state.range(1))), criteria, lines);
        benchmark::DoNotOptimize(lines.size());
    }
    setBytes(state);
}

void BM_CriteriaSearchAll(benchmark::State& state)
{
    // No criterion: every record is listed, so a line is built for each.
    const QString path = archive(state);
    for (auto _ : state) {
        ListSearch::Lines lines;
        ListSearch::criteriaSearch(path, listArchive(int(state.range(1))), {}, lines);
        benchmark::DoNotOptimize(lines.size());
    }
    setBytes(state);
}

// The same in the list's order, as the search window asks for it.
void BM_CriteriaSearchAllInOrder(benchmark::State& state)
{
    const QString path = archive(state);
    for (auto _ : state) {
        ListSearch::Lines lines;
        ListSearch::criteriaSearch(path, listArchive(int(state.range(1))), {}, lines, ListSearch::Order::List);
        benchmark::DoNotOptimize(lines.size());
    }
    setBytes(state);
}

void BM_FlaggedList(benchmark::State& state)
{
    const QString path = archive(state);
    for (auto _ : state) {
        ListSearch::Lines lines;
        ListSearch::flaggedLines(path, listArchive(int(state.range(1))), lines);
        benchmark::DoNotOptimize(lines.size());
    }
    setBytes(state);
}

// Every record's line, read in file order, put in the list's order.
void BM_SortAll(benchmark::State& state)
{
    ListSearch::Lines lines;
    ListSearch::criteriaSearch(archive(state), listArchive(int(state.range(1))), {}, lines);
    for (auto _ : state) {
        state.PauseTiming();
        ListSearch::Lines unsorted = lines;
        state.ResumeTiming();
        unsorted.sort();
        benchmark::DoNotOptimize(unsorted.size());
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
        file.scanPart(0, file.count(), [&](const char*, qint64) { ++n; return true; });
        file.close();
        benchmark::DoNotOptimize(n);
    }
    setBytes(state);
}

class SilentPrompter : public Seams::Prompter {
public:
    void message(QWidget*, Seams::MessageKind, const QString&) override {}
    bool confirm(QWidget*, const QString&) override { return true; }
    void plain(QWidget*, const QString&) override {}
};

void useProgramFolder(const benchmark::State& state)
{
    Seams::setProgramFolder(QFileInfo(archive(state)).path());
}

// Counts the paintings of the list, so that a pass is known to have shown its lines.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A list window as its opener shows it, on the screen until the benchmark ends.
template <typename Window>
struct ShownWindow {
    std::unique_ptr<Window> window = std::make_unique<Window>();
    QAbstractItemView* list = window->template findChild<QAbstractItemView*>(QStringLiteral("lstRecords"));
    PaintCounter counter;

    ShownWindow()
    {
        list->viewport()->installEventFilter(&counter);
        window->show();
        QApplication::processEvents();
    }
    // What the user waits for after a click: the event loop's pending layouts and
    // paintings, which show the new list.
    bool shown()
    {
        const int before = counter.paints;
        QApplication::processEvents();
        return counter.paints > before && list->model()->rowCount() > 0;
    }
};

// The search window: criteria typed (or none, every record listed), Cerca pressed, up to
// the painted list. With accessibility on, the list's interface is asked for first, as a
// screen reader does when the window opens.
template <typename Window>
void searchWindow(benchmark::State& state, bool withCriteria, bool accessible)
{
    useProgramFolder(state);
    ShownWindow<Window> w;
    if (withCriteria)
        for (const TypedCriterion& c : typedCriteria(int(state.range(1))))
            w.window->template findChild<QLineEdit*>(QLatin1String(c.edit))->setText(QString::fromLatin1(c.text));
    auto* panAvvio = w.window->template findChild<QWidget*>(QStringLiteral("panAvvio"));
    auto* panContainer = w.window->template findChild<QWidget*>(QStringLiteral("panContainer"));
    QAccessible::setActive(accessible);
    if (accessible && !QAccessible::queryAccessibleInterface(w.list)) {
        state.SkipWithError("no accessibility interface for the list");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.window->FormClose();
        panContainer->hide();
        panAvvio->show();
        QApplication::processEvents();
        state.ResumeTiming();
        w.window->btnCercaMouseDown();
        w.window->btnCercaClick();
        if (!w.shown()) {
            state.SkipWithError("the list was not shown");
            break;
        }
    }
    state.counters["lines"] = double(w.list->model()->rowCount());
    QAccessible::setActive(false);
    setBytes(state);
}

template <bool withCriteria, bool accessible>
void searchWindow(benchmark::State& state)
{
    if (state.range(1) == Menus)
        searchWindow<TfrmTrovaMenu>(state, withCriteria, accessible);
    else
        searchWindow<TfrmTrovaRicette>(state, withCriteria, accessible);
}

void BM_SearchWindow(benchmark::State& state)
{
    searchWindow<true, false>(state);
}

void BM_SearchWindowAll(benchmark::State& state)
{
    searchWindow<false, false>(state);
}

// As BM_SearchWindow with accessibility on; at 50,000 recipes it should show the list in
// under 0.25 s.
void BM_SearchWindowAccessible(benchmark::State& state)
{
    searchWindow<true, true>(state);
}

// The flagged list window as it is shown: its list filled and painted.
template <typename Window>
void flaggedWindow(benchmark::State& state)
{
    useProgramFolder(state);
    ShownWindow<Window> w;
    for (auto _ : state) {
        state.PauseTiming();
        w.window->FormClose();
        QApplication::processEvents();
        state.ResumeTiming();
        w.window->FormShow();
        if (!w.shown()) {
            state.SkipWithError("the list was not shown");
            break;
        }
    }
    setBytes(state);
}

void BM_FlaggedWindow(benchmark::State& state)
{
    if (state.range(1) == Menus)
        flaggedWindow<TfrmMenuSegnalati>(state);
    else
        flaggedWindow<TfrmRicetteSegnalate>(state);
}

void archives(benchmark::internal::Benchmark* b)
{
    for (int kind : {Recipes, Menus})
        for (int count : {10000, 50000})
            b->Args({count, kind});
    // The parts of a pass run on the pool's threads: the caller's processor time says nothing
    // of how long the user waits.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

// Read first, so that every pass finds the file in the same state of the page cache.
BENCHMARK(BM_SequentialRead)->Apply(archives);
BENCHMARK(BM_ScanOnly)->Apply(archives);
BENCHMARK(BM_CriteriaSearch)->Apply(archives);
BENCHMARK(BM_CriteriaSearchAll)->Apply(archives);
BENCHMARK(BM_CriteriaSearchAllInOrder)->Apply(archives);
BENCHMARK(BM_FlaggedList)->Apply(archives);
BENCHMARK(BM_SortAll)->Apply(archives);
BENCHMARK(BM_SearchWindow)->Apply(archives);
BENCHMARK(BM_SearchWindowAll)->Apply(archives);
BENCHMARK(BM_FlaggedWindow)->Apply(archives);
BENCHMARK(BM_SearchWindowAccessible)->Args({50000, Recipes})->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentPrompter prompter;
    Seams::setPrompter(&prompter);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_SequentialRead",
                           "Time as a multiple of the sequential read of the same archive (goals at 50,000 records: "
                           "each pass 1.5 or less, each window 0.1 s or less, its time above)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Seams::setPrompter(nullptr);
    return 0;
}
