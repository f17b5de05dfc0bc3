// The music library where users wait: opening a generated 50,000-track
// library (about 100 MB of XML, tests/tools/make_music_library.py) into a
// searchable KLTiTunesMusicLibrary, against Python's plistlib.load of the same
// file in the same run (bench/itunes_plistlib.py); building the four
// groupings; a three-word search. QUIVERA_MUSIC_LIBRARY_FOLDER names a folder
// holding another "iTunes Music Library.xml".
//
// Peak memory: the process's peak resident size after the first open, less
// its size before, against the file's size.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot = QUIVERA_SOURCE_DIR;

// The generator runs only when the file is absent, so later runs reuse the same library. A failed
// generator is only reported, and the path is returned all the same.
fs::path libraryPath() {
    fs::path folder = std::getenv("QUIVERA_MUSIC_LIBRARY_FOLDER") ? fs::path(std::getenv("QUIVERA_MUSIC_LIBRARY_FOLDER"))
                                                                  : fs::temp_directory_path() / "quivera-itunes-50000";
    fs::path path = folder / "iTunes Music Library.xml";
    if (!fs::exists(path)) {
        fs::create_directories(folder);
        std::string command = std::string(QUIVERA_PYTHON) + " '" + (sourceRoot / "tests/tools/make_music_library.py").string() +
                              "' --tracks 50000 '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", path.c_str());
    }
    return path;
}

// Filled in the order in which the script prints its numbers: wall seconds, CPU seconds, then peak
// memory in bytes.
struct Python {
    double wall = 0, cpu = 0, peakBytes = 0;
};

// Zero without python3.
const Python& plistlib() {
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count. The static keeps the slow Python run to one per process.
    static const Python python = [] {
        std::string command =
            std::string(QUIVERA_PYTHON) + " '" + (sourceRoot / "bench/itunes_plistlib.py").string() + "' '" + libraryPath().string() + "'";
        Python value;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            // A partly read line resets all three numbers, so a half-filled result never reaches
            // the ratios.
            if (std::fscanf(pipe, "%lf %lf %lf", &value.wall, &value.cpu, &value.peakBytes) != 3) value = {};
            pclose(pipe);
        }
        return value;
    }();
    return python;
}

// A high-water mark that never falls, even after memory is freed; Linux gives ru_maxrss in
// kilobytes.
double peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

// The second number in statm is the count of resident pages, taken as 4096 bytes each: 2560 pages
// give 10,485,760 bytes.
double currentResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Sums the time of all threads in the process, so it can grow faster than wallSeconds() when work
// runs in parallel.
double cpuSeconds() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Returns null after the message when the library can't be read.
ns::Ref<KLTiTunesMusicLibrary> open() {
    auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(libraryPath().string());
    if (!library) std::fprintf(stderr, "could not open %s\n", libraryPath().c_str());
    return library;
}

void BM_OpenLibrary(benchmark::State& state) {
    const Python& python = plistlib();
    double fileBytes = static_cast<double>(fs::file_size(libraryPath()));
    // Read after plistlib() and before the first open. Python runs as a child process, so its
    // memory isn't in this process's figures.
    double residentBefore = currentResidentBytes();
    double peakGrowth = 0, wall = 0, cpu = 0;
    ns::Ref<KLTiTunesMusicLibrary> library;
    for (auto _ : state) {
        state.PauseTiming();
        library = nullptr; // freeing the previous library is not part of opening
        state.ResumeTiming();
        // Separate clocks, since the ratios below need plain seconds, both wall and CPU, of the
        // open alone.
        double startWall = wallSeconds(), startCpu = cpuSeconds();
        library = open();
        wall += wallSeconds() - startWall;
        cpu += cpuSeconds() - startCpu;
        // Taken once, after the first open, because the process's peak would carry over whatever
        // later iterations add.
        if (peakGrowth == 0) peakGrowth = peakResidentBytes() - residentBefore;
        benchmark::DoNotOptimize(library.get());
    }
    auto iterations = static_cast<double>(state.iterations());
    state.counters["tracks"] = library ? static_cast<double>(library->allTracks()->count()) : 0;
    state.counters["MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = peakGrowth / 1e6;
    state.counters["peak_x_file"] = peakGrowth / fileBytes;
    state.counters["plistlib_s"] = python.wall;
    state.counters["plistlib_peak_MB"] = python.peakBytes / 1e6;
    // Python's time over the mean time of one open, so above 1 means faster than plistlib. With 3
    // s for Python and 6 s over 4 iterations, the mean is 1.5 s and the ratio 2. It is 0 when
    // Python gave no result.
    state.counters["x_plistlib"] = python.wall / (wall / iterations);
    state.counters["x_plistlib_cpu"] = python.cpu / (cpu / iterations);
}
BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_AllFourGroupings(benchmark::State& state) {
    ns::Ref<KLTiTunesMusicLibrary> library;
    std::size_t counts[4] = {};
    for (auto _ : state) {
        state.PauseTiming();
        // Released first, since assigning straight from open() would keep the old library alive
        // while the new one is built.
        library = nullptr;
        library = open(); // groupings are built once per library
        state.ResumeTiming();
        counts[0] = library->genres()->count();
        counts[1] = library->albums()->count();
        counts[2] = library->artists()->count();
        counts[3] = library->trackArtists()->count();
    }
    state.counters["genres"] = static_cast<double>(counts[0]);
    state.counters["albums"] = static_cast<double>(counts[1]);
    state.counters["artists"] = static_cast<double>(counts[2]);
    state.counters["trackArtists"] = static_cast<double>(counts[3]);
}
// The count is fixed because untimed opens don't count towards the benchmark's time budget, and an
// automatic count could repeat them many times.
BENCHMARK(BM_AllFourGroupings)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each grouping alone, in the order the four above are built (artists are made from albums).
void BM_OneGrouping(benchmark::State& state) {
    ns::Ref<KLTiTunesMusicLibrary> library;
    for (auto _ : state) {
        state.PauseTiming();
        library = nullptr;
        library = open();
        // Builds the albums outside the timing, so that case 2 measures only the step from albums
        // to artists.
        if (state.range(0) == 2) library->albums();
        state.ResumeTiming();
        switch (state.range(0)) {
        case 0: benchmark::DoNotOptimize(library->genres().get()); break;
        case 1: benchmark::DoNotOptimize(library->albums().get()); break;
        case 2: benchmark::DoNotOptimize(library->artists().get()); break;
        default: benchmark::DoNotOptimize(library->trackArtists().get()); break;
        }
    }
}
// DenseRange includes both ends, giving four benchmarks whose argument 0 to 3 follows the order of
// names in the label.
BENCHMARK(BM_OneGrouping)->ArgName("genres_albums_artists_trackArtists")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ThreeWordSearch(benchmark::State& state) {
    // Opened on the first call, before the timed loop, and kept for later calls, so only the
    // search is measured.
    static const auto library = open();
    std::size_t found = 0;
    for (auto _ : state) {
        auto tracks = library->allTracksMatchingString("love rain café");
        found = tracks->count();
        benchmark::DoNotOptimize(tracks.get());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_ThreeWordSearch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
