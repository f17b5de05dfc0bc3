// The appearance palette, headless, each figure beside a reference measured
// in the same run:
// - the first opening with a keyed archive of 500 appearances, beside the
//   keyed unarchiver reading the same file alone;
// - a 10 x 15 grid of swatches drawn, and one resize step with 500 entries
//   (the grid renewed, filled again and the window drawn);
// - saving 500 appearances, beside the two archivers encoding them alone and
//   beside the two archivers writing the same two files.
#include "QuiveraUI/styles/appearances/QVAppearancePanel.h"

#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/files/FileManager.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace ns;

namespace {

// The size of the shared collection. The benchmark names spell out 500 themselves, so a change
// here leaves those names behind.
constexpr int benchAppearances = 500;

// A home of the benchmark's own, so the user's palette files are never touched.
void headlessWithOwnHome() {
    // The static initialiser runs once in the process, so each benchmark can call this function
    // first and still get the same folder. The process id in the folder's name keeps two runs at
    // the same time apart.
    static const std::string home = [] {
        std::string folder = (std::filesystem::temp_directory_path() / ("appearance-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        // Both variables are set before the application is asked for below, so whatever it reads
        // from them as it starts finds them in place.
        setenv("QUIVERA_HOME", folder.c_str(), 1);
        setenv("QUIVERA_HEADLESS", "1", 1);
        std::atexit([] { std::filesystem::remove_all(home); });
        return folder;
    }();
    Application::sharedApplication();
}

// Fills, strokes and shadows of varied colours and widths, as a user's collection is.
Ref<MutableArray> benchCollection() {
    // The colour parts repeat after 10, 7 and 3 entries, so a full colour comes back only after
    // 210: entry 210 is made up like entry 0. Entry 3 has red 0.3, green 3/7 and blue 0, a black
    // line of width 4 and a shadow; entry 4 has a fill alone.
    Ref<MutableArray> list = make<MutableArray>();
    for (int i = 0; i < benchAppearances; ++i) {
        Ref<Color> ink = Color::colorWithCalibratedRed((i % 10) / 10.0, (i % 7) / 7.0, (i % 3) / 3.0, 1);
        std::vector<Ref<ZNRGraphicStyle>> styles{ZNRGraphicFillStyle::fillStyleWithColor(ink.get())};
        if (i % 2) styles.push_back(ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 1 + i % 5, nullptr));
        // The shadow made here lives until the whole statement ends, so the bare pointer holds for
        // the length of the call.
        list->addObject(ZNRMakeAppearance(styles, i % 3 == 0 ? ZNRSimpleShadow::shadow().get() : nullptr).get());
    }
    return list;
}

// The name comes from the panel class itself, so the file written here and the one the reference
// reads cannot drift apart.
std::string keyedPath() { return QVAppearancePanel::appearancesFilenameOfType("bplist", false); }

// Call headlessWithOwnHome first, as the paths are asked for here and must lie in the benchmark's
// own home. The folder is created because that home starts empty.
void writeKeyedCollection() {
    std::filesystem::create_directories(QVAppearancePanel::appearanceDirectory());
    Ref<Data> data = KeyedArchiver::archivedDataWithRootObject(benchCollection().get());
    writeToFile(data->span(), keyedPath(), true);
}

// Every iteration makes a new panel and asks for its collection inside the timing, so loading is
// counted even if it waits for the first request. Closing and releasing the panel happen while the
// clock is paused.
void BM_FirstOpeningWithAKeyedArchiveOf500(benchmark::State& state) {
    headlessWithOwnHome();
    writeKeyedCollection();
    for (auto _ : state) {
        Ref<QVAppearancePanel> palette = make<QVAppearancePanel>();
        benchmark::DoNotOptimize(palette->appearanceCollection()->count());
        state.PauseTiming();
        palette->close();
        palette = nullptr;
        state.ResumeTiming();
    }
}

// Reading the file is timed along with decoding it, since an opening palette has to do both; only
// the writing stays outside the loop.
void BM_KeyedUnarchiverReadingTheSameFile(benchmark::State& state) {
    headlessWithOwnHome();
    writeKeyedCollection();
    for (auto _ : state) {
        Ref<Data> data = FileManager::defaultManager()->contentsAtPath(keyedPath());
        Ref<Object> root = KeyedUnarchiver::unarchiveObjectWithData(static_cast<const Data*>(data.get()));
        benchmark::DoNotOptimize(root.get());
    }
}

void BM_GridOf10By15Drawn(benchmark::State& state) {
    headlessWithOwnHome();
    writeKeyedCollection();
    Ref<QVAppearancePanel> palette = make<QVAppearancePanel>();
    QVApperanceMatrix* grid = palette->matrix();
    // The grid gets its shape and size before its bounds are read, because the context's pixel
    // size is taken from those bounds.
    grid->renewRows(10, 15);
    grid->sizeToCells();
    palette->loadMatrix();
    const Rect bounds = grid->bounds();
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(int(bounds.size.width), int(bounds.size.height), true);
    for (auto _ : state) {
        GraphicsContext::setCurrentContext(context.get());
        grid->drawRect(bounds);
        context->flushGraphics();
        GraphicsContext::setCurrentContext(nullptr);
    }
    // Counted from the grid itself, so a run that did not draw the intended 150 cells shows it in
    // the report.
    state.counters["cells"] = double(grid->numberOfRows() * grid->numberOfColumns());
}

void BM_OneResizeStepWith500Entries(benchmark::State& state) {
    headlessWithOwnHome();
    writeKeyedCollection();
    Ref<QVAppearancePanel> palette = make<QVAppearancePanel>();
    // The sizes are given for the content and turned into frames, because setFrame takes the outer
    // rectangle of the window.
    const Rect small = palette->frameRectForContentRect({{100, 100}, {182, 204}});
    const Rect large = palette->frameRectForContentRect({{100, 100}, {609, 409}});
    // The first showing and drawing are done here so that they don't fall into the first timed
    // step.
    palette->orderFront(nullptr);
    palette->display();
    bool grow = true;
    long cells = 0;
    for (auto _ : state) {
        // Large and small take turns, beginning with large, so each step really changes the size.
        // The cells reported are therefore an average over both sizes.
        palette->setFrame(grow ? large : small, true);
        cells += palette->matrix()->numberOfRows() * palette->matrix()->numberOfColumns();
        grow = !grow;
    }
    state.counters["cells a step"] = double(cells) / double(state.iterations());
}

// The panel is made once, and only the saving is timed. The entries counter tells whether the
// collection saved really held 500.
void BM_Saving500Appearances(benchmark::State& state) {
    headlessWithOwnHome();
    writeKeyedCollection();
    Ref<QVAppearancePanel> palette = make<QVAppearancePanel>();
    for (auto _ : state) palette->saveAppearances();
    state.counters["entries"] = double(palette->appearanceCollection()->count());
}

// Nothing is written to disk here. The keyed archiver is finished before its data is asked for,
// and the two lengths are used so that the encoding cannot be optimised away.
void BM_TheTwoArchiversEncodingAlone(benchmark::State& state) {
    headlessWithOwnHome();
    Ref<MutableArray> collection = benchCollection();
    for (auto _ : state) {
        Ref<Data> serial = Archiver::archivedDataWithRootObject(collection.get());
        Ref<KeyedArchiver> archiver = make<KeyedArchiver>();
        archiver->encodeRootObject(collection.get());
        archiver->finishEncoding();
        benchmark::DoNotOptimize(serial->length() + archiver->encodedData()->length());
    }
}

void BM_TheTwoArchiversWritingTheSameFiles(benchmark::State& state) {
    headlessWithOwnHome();
    std::filesystem::create_directories(QVAppearancePanel::appearanceDirectory());
    Ref<MutableArray> collection = benchCollection();
    // The suffix keeps these files beside the palette's own without overwriting them.
    const std::string serialPath = QVAppearancePanel::appearancesFilename() + " reference";
    const std::string keyed = keyedPath() + " reference";
    for (auto _ : state) {
        Ref<Data> serial = Archiver::archivedDataWithRootObject(collection.get());
        writeToFile(serial->span(), serialPath, true);
        Ref<KeyedArchiver> archiver = make<KeyedArchiver>();
        archiver->encodeRootObject(collection.get());
        archiver->finishEncoding();
        writeToFile(archiver->encodedData()->span(), keyed, true);
    }
}

} // namespace

// The library may call a benchmark function several times while it settles the number of
// iterations, so the setup before each loop has to bear being repeated.
BENCHMARK(BM_FirstOpeningWithAKeyedArchiveOf500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedUnarchiverReadingTheSameFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOf10By15Drawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneResizeStepWith500Entries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Saving500Appearances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TheTwoArchiversEncodingAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TheTwoArchiversWritingTheSameFiles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
