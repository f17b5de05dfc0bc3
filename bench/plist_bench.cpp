// Property lists where users wait: opening a 50,000-track music library
// (about 100 MB of XML, made by tests/tools/make_music_library.py; set
// QUIVERA_MUSIC_LIBRARY to use another file), against Python's plistlib.load
// on the same file in the same run; and writing and reading binary property
// lists of up to 4,000,000 objects, which must grow linearly (whole_process.py
// sets this against plistlib).
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot = QUIVERA_SOURCE_DIR;

fs::path musicLibraryPath() {
    if (const char* path = std::getenv("QUIVERA_MUSIC_LIBRARY")) return path;
    fs::path path = fs::temp_directory_path() / "quivera-music-library-50000.xml";
    if (!fs::exists(path)) {
        std::string command = std::string(QUIVERA_PYTHON) + " '" + (sourceRoot / "tests/tools/make_music_library.py").string() +
                              "' --tracks 50000 '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", path.c_str());
    }
    return path;
}

const std::vector<std::uint8_t>& musicLibrary() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream in(musicLibraryPath(), std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

struct Seconds {
    double wall = 0, cpu = 0;
};

// What plistlib.load takes on the same file, by the clock and in processor
// time (the machine may be shared while benchmarks run); zero without python3.
Seconds plistlibSeconds() {
    static const Seconds seconds = [] {
        std::string command = std::string(QUIVERA_PYTHON) + " -c \"import plistlib, sys, time; f = open(sys.argv[1], 'rb'); "
                              "t = time.perf_counter(); c = time.process_time(); plistlib.load(f); "
                              "print(time.perf_counter() - t, time.process_time() - c)\" '" +
                              musicLibraryPath().string() + "'";
        Seconds value;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf %lf", &value.wall, &value.cpu) != 2) value = {};
            pclose(pipe);
        }
        return value;
    }();
    return seconds;
}

Seconds now() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
            static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9};
}

void BM_ParseMusicLibraryXML(benchmark::State& state) {
    const auto& bytes = musicLibrary();
    Seconds python = plistlibSeconds();
    ns::Ref<ns::Object> plist;
    // The first parse also takes every page of the new objects from the
    // system; later ones reuse the memory the previous library freed.
    Seconds parsing, first;
    for (auto _ : state) {
        state.PauseTiming();
        plist = nullptr; // freeing the previous library is not part of reading
        state.ResumeTiming();
        Seconds start = now();
        plist = ns::PropertyListSerialization::propertyListWithData(bytes);
        Seconds end = now();
        if (first.wall == 0) first = {end.wall - start.wall, end.cpu - start.cpu};
        parsing.wall += end.wall - start.wall;
        parsing.cpu += end.cpu - start.cpu;
        benchmark::DoNotOptimize(plist.get());
    }
    auto* library = ns::dynamicCast<ns::Dictionary>(plist.get());
    auto* tracks = library ? ns::dynamicCast<ns::Dictionary>(library->objectForKey("Tracks")) : nullptr;
    auto iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
    state.counters["tracks"] = tracks ? static_cast<double>(tracks->count()) : 0;
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["first_s"] = first.wall;
    state.counters["first_cpu_s"] = first.cpu;
    state.counters["plistlib_s"] = python.wall;
    state.counters["plistlib_cpu_s"] = python.cpu;
    state.counters["x_plistlib"] = python.wall / (parsing.wall / iterations);
    state.counters["x_plistlib_cpu"] = python.cpu / (parsing.cpu / iterations);
}
BENCHMARK(BM_ParseMusicLibraryXML)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// About `objects` distinct objects: records of a unique name, number and real.
ns::Ref<ns::Object> records(std::int64_t objects) {
    auto list = ns::make<ns::MutableArray>();
    for (std::int64_t i = 0; i < objects / 4; ++i) {
        auto record = ns::make<ns::MutableDictionary>();
        record->setObjectForKey(ns::String::with("Track " + std::to_string(i)), "Name");
        record->setObjectForKey(ns::Number::withInt(1'000'000 + i), "Track ID");
        record->setObjectForKey(ns::Number::withDouble(static_cast<double>(i) + 0.5), "Rating");
        list->addObject(record);
    }
    return list;
}

void BM_WriteBinary(benchmark::State& state) {
    auto plist = records(state.range(0));
    std::size_t size = 0;
    for (auto _ : state) {
        auto data = ns::PropertyListSerialization::dataWithPropertyList(plist, ns::PropertyListFormat::Binary);
        size = data->length();
        benchmark::DoNotOptimize(data.get());
    }
    state.SetComplexityN(state.range(0));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond)->RangeMultiplier(2)->Range(1 << 18, 1 << 22)->Arg(1'000'000)->Complexity(benchmark::oN);

void BM_ReadBinary(benchmark::State& state) {
    auto data = ns::PropertyListSerialization::dataWithPropertyList(records(state.range(0)), ns::PropertyListFormat::Binary);
    ns::Ref<ns::Object> plist;
    for (auto _ : state) {
        state.PauseTiming();
        plist = nullptr;
        state.ResumeTiming();
        plist = ns::PropertyListSerialization::propertyListWithData(data->span());
        benchmark::DoNotOptimize(plist.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond)->RangeMultiplier(2)->Range(1 << 18, 1 << 20)->Arg(1'000'000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
