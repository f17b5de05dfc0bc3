// Indexing a long text by UTF-16 unit, as the text system's loops do: every
// index of a 1 MB text in turn. The figure to watch is the time per index.
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t textBytes = 1 << 20;

std::string textOf(std::string_view piece) {
    std::string text;
    text.reserve(textBytes + piece.size());
    while (text.size() < textBytes) text += piece;
    return text;
}

// Latin prose with accents and now and then a character outside the basic plane.
const std::string mixed = textOf("Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, na\xC3\xAFve fa\xC3\xA7" "ade \xF0\x9F\x8E\xB5 ");
const std::string ascii = textOf("The quick brown fox jumps over the lazy dog. ");
const std::string han = textOf("\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA\xF0\xA0\x80\x8B");

void characterAtEveryIndex(benchmark::State& state, const std::string& text) {
    auto string = ns::String::with(text);
    const std::size_t length = string->length();
    string->characterAtIndex(0); // the index is built once, outside the timing
    for (auto _ : state) {
        unsigned sum = 0;
        for (std::size_t i = 0; i < length; ++i) sum += string->characterAtIndex(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * length));
    state.counters["ns_per_index"] = benchmark::Counter(static_cast<double>(length),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void buildIndex(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        ns::TextIndex index(text);
        benchmark::DoNotOptimize(index.length());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void rangeConversions(benchmark::State& state) {
    auto string = ns::String::with(mixed);
    const unsigned length = static_cast<unsigned>(string->length());
    for (auto _ : state) {
        std::size_t sum = 0;
        for (unsigned at = 0; at + 40 < length; at += 997) {
            ns::ByteRange bytes = string->byteRangeOfRange({at, 40});
            sum += string->rangeOfByteRange(bytes).length;
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK_CAPTURE(characterAtEveryIndex, ascii, ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(characterAtEveryIndex, mixed, mixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(characterAtEveryIndex, han, han)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildIndex, mixed, mixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(buildIndex, han, han)->Unit(benchmark::kMillisecond);
BENCHMARK(rangeConversions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
