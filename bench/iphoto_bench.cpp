// Opening a generated 20,000-photo library of version 60 (library file,
// "Dir.data", "AlbumData.xml") and reading 1,000 thumbnails from its cache.
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "foundation/runtime/Log.h"
#include "foundation/files/SystemFolders.h"
#include "tools/iphoto_fixtures.h"

#include <benchmark/benchmark.h>

namespace {

const std::string& libraryFolder() {
    static const std::string folder = [] {
        ns::setLogSink([](const std::string&) {});
        std::string path = ns::temporaryDirectory() + "/Bench iPhoto Library";
        iphoto_fixtures::Library library = iphoto_fixtures::sampleLibrary(60, 20000, 100);
        library.thumbnails = 1000;
        iphoto_fixtures::writeLibraryFolder(path, library);
        return path;
    }();
    return folder;
}

void BM_OpenLibrary20000(benchmark::State& state) {
    const std::string& folder = libraryFolder();
    for (auto _ : state) {
        auto database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
        benchmark::DoNotOptimize(database->photos()->count());
    }
}
BENCHMARK(BM_OpenLibrary20000)->Unit(benchmark::kMillisecond);

void BM_Read1000Thumbnails(benchmark::State& state) {
    const std::string& folder = libraryFolder();
    ns::Ref<KLTiPhotoDatabase> database;
    for (auto _ : state) {
        // A fresh database has no thumbnails made yet; opening and closing it is not measured here.
        state.PauseTiming();
        database = nullptr;
        database = KLTiPhotoDatabase::initWithContentsOfDirectory(folder);
        state.ResumeTiming();
        for (std::uint32_t key = 1; key <= 1000; ++key) {
            auto image = database->thumbnailForKey(Key::initWithKey(key).get(), ns::Size{64, 64});
            benchmark::DoNotOptimize(image->bestRepresentation()->bitmapData());
        }
    }
}
// Each iteration opens a fresh library outside the timing, so their number is fixed.
BENCHMARK(BM_Read1000Thumbnails)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
