// Typing into long texts, headless, from the key event to the pixels: a key
// posted, taken from the queue and sent to the text view in a scroll view,
// and what it dirtied drawn into the window's image. A letter and a
// backspace in turn keep the text's length. The texts: a 100 KB single
// paragraph, 1 MB of ordinary paragraphs, and 1 KB of two paragraphs, whose
// reference in the same run is its edited paragraph laid out alone. The
// same run over the libraries of a build that lays the whole text out again
// for every key (through LD_LIBRARY_PATH) gives the other references.
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/Event.h"
#include "appkit/ParagraphLayout.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/ScrollView.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/time/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

ns::Application* headlessApplication() {
    setenv("QUIVERA_HEADLESS", "1", 1);
    return ns::Application::sharedApplication();
}

const std::string sentence = "The quick brown fox jumps over the lazy dog, then naps a while. ";

// Sentences run on to `bytes`, a line feed every `paragraph` bytes (0: never).
std::string proseOf(std::size_t bytes, std::size_t paragraph) {
    std::string text;
    std::size_t sinceBreak = 0;
    while (text.size() < bytes) {
        text += sentence;
        sinceBreak += sentence.size();
        if (paragraph > 0 && sinceBreak >= paragraph) {
            text.back() = '\n';
            sinceBreak = 0;
        }
    }
    return text;
}

// A document-sized window whose scroll view shows the text view at the caret.
struct TypingWindow {
    ns::Ref<ns::Window> window;
    ns::Ref<ns::TextView> view;

    TypingWindow(const std::string& text, std::size_t caret) {
        window = ns::Window::withContentRect(ns::MakeRect(100, 100, 640, 480), ns::TitledWindowMask);
        auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(0, 0, 640, 480));
        scroll->setHasVerticalScroller(true);
        view = ns::TextView::withFrame(ns::MakeRect(0, 0, 620, 480));
        view->setVerticallyResizable(true);
        view->setString(text);
        scroll->setDocumentView(view.get());
        window->contentView()->addSubview(scroll.get());
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(view.get());
        view->setSelectedRange({static_cast<unsigned>(caret), 0});
        view->scrollRangeToVisible({static_cast<unsigned>(caret), 0});
        window->displayIfNeeded();
    }
    ~TypingWindow() { window->close(); }
};

void typeToPixels(benchmark::State& state, const std::string& text, std::size_t caret) {
    ns::Application* app = headlessApplication();
    TypingWindow w(text, caret);
    bool letter = true;
    for (auto _ : state) {
        char32_t key = letter ? U'x' : ns::BackspaceCharacter;
        letter = !letter;
        app->postEvent(ns::Event::keyEvent(key, 0, w.window.get()).get(), false);
        ns::Ref<ns::Event> event =
            app->nextEventMatchingMask(ns::AnyEventMask, ns::Clock::current().now(), ns::NSDefaultRunLoopMode, true);
        app->handleEvent(event.get());
        w.window->displayIfNeeded();
    }
    state.counters["characters"] = static_cast<double>(w.view->textStorage()->length());
}

void BM_KeyInto100KBParagraphToPixels(benchmark::State& state) {
    std::string text = proseOf(100 * 1000, 0);
    typeToPixels(state, text, text.size() / 2);
}
BENCHMARK(BM_KeyInto100KBParagraphToPixels)->Unit(benchmark::kMillisecond);

void BM_KeyInto1MBOfParagraphsToPixels(benchmark::State& state) {
    std::string text = proseOf(1000 * 1000, 600);
    typeToPixels(state, text, text.size() / 2);
}
BENCHMARK(BM_KeyInto1MBOfParagraphsToPixels)->Unit(benchmark::kMillisecond);

const std::string& oneKilobyte() {
    static const std::string text = proseOf(1000, 640);
    return text;
}

void BM_KeyInto1KBToPixels(benchmark::State& state) { typeToPixels(state, oneKilobyte(), 300); }
BENCHMARK(BM_KeyInto1KBToPixels)->Unit(benchmark::kMicrosecond);

// The reference for 1 KB: the paragraph the key lands in, laid out alone at
// the text view's line width.
void BM_The1KBTextsEditedParagraphLaidOutAlone(benchmark::State& state) {
    const std::string& text = oneKilobyte();
    std::string paragraph = text.substr(0, text.find('\n'));
    ns::Ref<ns::AttributedString> string = ns::AttributedString::with(paragraph);
    ns::Range range{0, static_cast<unsigned>(string->length())};
    for (auto _ : state) {
        ns::ParagraphLayout layout(string.get(), range, ns::ParagraphStyle::defaultParagraphStyle(), 610);
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(BM_The1KBTextsEditedParagraphLaidOutAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
