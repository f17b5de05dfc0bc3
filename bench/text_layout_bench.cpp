// Laying out a text box of many short paragraphs, each with a coloured word,
// at sizes from 100 KB to 6.4 MB: each doubling of the text should no more
// than double the time, as every paragraph is laid out from its own
// characters and runs.
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/TextLayout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

ns::Ref<ns::MutableAttributedString> paragraphsOf(std::size_t kilobytes) {
    const std::string line = "The quick brown fox jumps over the lazy dog, then naps a while.\n";
    std::string text;
    while (text.size() < kilobytes * 1000) text += line;
    auto string = ns::MutableAttributedString::with(text);
    for (std::size_t at = 4; at + 5 < text.size(); at += line.size())
        string->addAttribute(ns::NSForegroundColorAttributeName, ns::Color::redColor(),
                             {static_cast<unsigned>(at), 5});
    return string;
}

void LayOutParagraphs(benchmark::State& state) {
    auto text = paragraphsOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        ns::TextLayout layout(text.get(), 400);
        benchmark::DoNotOptimize(layout.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LayOutParagraphs)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)->Arg(6400)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
