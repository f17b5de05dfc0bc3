// The merge-token palette, headless, each figure beside its reference in the
// same run: switching the palette between two documents with a simple source
// of 2,000 tokens (its list rebuilt and sorted, its browser reloaded) beside
// sorting the same tokens by display name alone, with where the switch's wall
// time went besides its own processor time; inserting a token into a
// 100 KB text being edited beside the text view's own insertText: of the
// same template and beside one key typed there; a palette update that keeps
// the list beside the shown source's own revert:.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenPanel.h"
#include "QuiveraUI/inspection/merge-tokens/QVSimpleMergeTokenSource.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "appkit/Application.h"
#include "appkit/TextStorage.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <fstream>

using namespace ns;

namespace {

constexpr int benchTokenCount = 2000;

// Its tokens come from the document, so a new document rebuilds the list.
class BenchTokenSource : public QVSimpleMergeTokenSource {
    NS_OBJECT(BenchTokenSource, QVSimpleMergeTokenSource)
    static void describeClass(ClassBuilder<BenchTokenSource>&) {}

    std::string mergeTokenSourceName() const override { return "Bench Tokens"; }
    float displayOrder() const override { return 0; }
    bool isValidMergeTokenSourceForDocument(ZNRDocument*) override { return true; }
    void buildTokensArray() override {
        // Added in a scrambled order, as a model's attributes come.
        for (int i = 0; i < benchTokenCount; ++i) {
            int n = (i * 7919) % benchTokenCount;
            addToken(ZNRMergeToken::mergeToken("Customer", format("attribute%@", n), ZNRValueClassNameString,
                                               format("Attribute %@", n))
                         .get());
        }
    }
    void revert(Object*) override {
        if (!updateLastDocument()) return;
        doBuildTokenArray();
        loadBrowserColumnZero();
    }

protected:
    BenchTokenSource() = default;
};

} // namespace

NS_DEFINE_CLASS_UNLISTED(BenchTokenSource)

namespace {

struct TokenScene {
    Ref<ZNRDocument> first = make<ZNRDocument>(), second = make<ZNRDocument>();
    Ref<BenchTokenSource> source = make<BenchTokenSource>();
    QVMergeTokenManager* manager = nullptr;
    QVMergeTokenPanel* panel = nullptr;
    Ref<Window> window;
    Ref<ZNRMergeTokenTextView> textView;
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Customer", "name", ZNRValueClassNameString, "Name");

    TokenScene() {
        Application::sharedApplication();
        manager = QVMergeTokenManager::sharedMergeTokenManager();
        manager->mergeTokenSources().clear();
        manager->addMergeTokenSource(source.get());
        manager->showMergeTokenPanel(nullptr);
        manager->updateMergeTokenPanelFromDocument(first.get());
        panel = manager->mergeTokenPanel();

        window = Window::withContentRect(Rect{{0, 0}, {600, 400}}, TitledWindowMask);
        window->setReleasedWhenClosed(false);
        textView = ZNRMergeTokenTextView::withFrame(Rect{{0, 0}, {600, 400}});
        textView->standardConfiguration();
        window->contentView()->addSubview(textView.get());
        std::string text;
        while (text.size() < 100 * 1024)
            text += "The quick brown fox jumps over the lazy dog.  ";
        textView->setString(text);
        window->makeKeyAndOrderFront(nullptr);
        window->makeMainWindow();
        window->makeFirstResponder(textView.get());
    }
};

TokenScene& tokenScene() {
    static TokenScene made;
    return made;
}

// What this thread and the process have had of the processors so far. Wall
// time beyond the thread's own processor time is spent waiting for a
// processor (its run-queue time, from the scheduler's statistics), blocked
// (each block is a voluntary switch), or on the work of other threads.
struct ProcessorShare {
    double threadSeconds = 0, runQueueSeconds = 0, processSeconds = 0;
    long voluntarySwitches = 0;

    static double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

    static ProcessorShare now() {
        ProcessorShare share;
        std::ifstream schedstat("/proc/thread-self/schedstat");
        double onCpu = 0, waiting = 0;
        if (schedstat >> onCpu >> waiting) {
            share.threadSeconds = onCpu / 1e9;
            share.runQueueSeconds = waiting / 1e9;
        }
        rusage thread{}, process{};
        getrusage(RUSAGE_THREAD, &thread);
        getrusage(RUSAGE_SELF, &process);
        share.voluntarySwitches = thread.ru_nvcsw;
        share.processSeconds = seconds(process.ru_utime) + seconds(process.ru_stime);
        return share;
    }
};

void BM_SwitchingDocumentsWith2000Tokens(benchmark::State& state) {
    TokenScene& s = tokenScene();
    bool onFirst = true;
    ProcessorShare before = ProcessorShare::now();
    for (auto _ : state) {
        onFirst = !onFirst;
        s.manager->updateMergeTokenPanelFromDocument(onFirst ? s.first.get() : s.second.get());
    }
    ProcessorShare after = ProcessorShare::now();
    auto perSwitch = [&](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["run_queue_ms"] = perSwitch((after.runQueueSeconds - before.runQueueSeconds) * 1e3);
    state.counters["thread_cpu_ms"] = perSwitch((after.threadSeconds - before.threadSeconds) * 1e3);
    state.counters["other_threads_cpu_ms"] = perSwitch(
        ((after.processSeconds - before.processSeconds) - (after.threadSeconds - before.threadSeconds)) * 1e3);
    state.counters["blocks"] = perSwitch(static_cast<double>(after.voluntarySwitches - before.voluntarySwitches));
}
BENCHMARK(BM_SwitchingDocumentsWith2000Tokens)->Unit(benchmark::kMillisecond);

void BM_SortingTheSameTokensByDisplayNameAlone(benchmark::State& state) {
    TokenScene& s = tokenScene();
    std::vector<Ref<ZNRMergeToken>> tokens = s.source->tokens();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<ZNRMergeToken>> scrambled = tokens;
        for (std::size_t i = 0; i < scrambled.size(); ++i)
            std::swap(scrambled[i], scrambled[(i * 7919) % scrambled.size()]);
        state.ResumeTiming();
        std::sort(scrambled.begin(), scrambled.end(),
                  [](const auto& a, const auto& b) { return a->displayName() < b->displayName(); });
        benchmark::DoNotOptimize(scrambled.data());
    }
}
BENCHMARK(BM_SortingTheSameTokensByDisplayNameAlone)->Unit(benchmark::kMillisecond);

// Both insert half way into the text, between the two spaces that end a
// sentence (where smart insert adds none), and take the template out again
// (outside undo) so the text stays at 100 KB.
constexpr unsigned insertionPoint = 1100 * 46 + 45;

void takeOut(TokenScene& s, unsigned length) {
    s.textView->replaceCharactersInRange(Range{insertionPoint, length}, "");
    if (UndoManager* undo = s.textView->undoManager()) undo->removeAllActions();
}

void BM_InsertingATokenInto100KB(benchmark::State& state) {
    TokenScene& s = tokenScene();
    auto length = static_cast<unsigned>(String::with(s.token->formattedTemplateString())->length());
    for (auto _ : state) {
        s.textView->setSelectedRange(Range{insertionPoint, 0});
        s.source->insertMergeTokenInto(s.token.get(), s.textView.get());
        takeOut(s, length);
    }
}
BENCHMARK(BM_InsertingATokenInto100KB)->Unit(benchmark::kMicrosecond);

void BM_TheTextViewsOwnInsertText(benchmark::State& state) {
    TokenScene& s = tokenScene();
    Ref<String> text = String::with(s.token->formattedTemplateString());
    for (auto _ : state) {
        s.textView->setSelectedRange(Range{insertionPoint, 0});
        s.textView->insertText(text.get());
        takeOut(s, static_cast<unsigned>(text->length()));
    }
}
BENCHMARK(BM_TheTextViewsOwnInsertText)->Unit(benchmark::kMicrosecond);

// The reference for both: one key typed at the same place, as keyDown: hands
// a letter to insertText:.
void BM_AKeyTypedThere(benchmark::State& state) {
    TokenScene& s = tokenScene();
    Ref<String> key = String::with("x");
    for (auto _ : state) {
        s.textView->setSelectedRange(Range{insertionPoint, 0});
        s.textView->insertText(key.get());
        takeOut(s, 1);
    }
}
BENCHMARK(BM_AKeyTypedThere)->Unit(benchmark::kMicrosecond);

void BM_PaletteUpdateThatKeepsTheList(benchmark::State& state) {
    TokenScene& s = tokenScene();
    s.manager->updateMergeTokenPanelFromDocument(s.first.get());
    for (auto _ : state)
        s.manager->updateMergeTokenPanelFromDocument(s.first.get());
}
BENCHMARK(BM_PaletteUpdateThatKeepsTheList)->Unit(benchmark::kMicrosecond);

void BM_TheShownSourcesOwnRevert(benchmark::State& state) {
    TokenScene& s = tokenScene();
    for (auto _ : state)
        s.source->revert(nullptr);
}
BENCHMARK(BM_TheShownSourcesOwnRevert)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
