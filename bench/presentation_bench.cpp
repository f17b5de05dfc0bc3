// The presentation mode (the built plug-in), headless, in its small window.
// The next page of a page of 10,000 rectangles beside the engine's page
// view drawing that page in a window of the same size; and a key that pages
// (five light pages, the loop on) beside the same key sent to a window whose
// only view takes it and does nothing.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Screen.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace ns;

namespace {

constexpr int showGraphicCount = 10000;

void loadShowmerePlugin() {
    static bool loaded = false;
    if (loaded) return;
    Application::sharedApplication();
    std::string error;
    Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/ShowmerePlugin.qvui");
    if (!bundle || !bundle->load(&error)) {
        std::fprintf(stderr, "cannot load the presentation plug-in: %s\n", error.c_str());
        std::exit(1);
    }
    loaded = true;
}

// Five pages; with `crowded`, each holds 10,000 small rectangles.
Ref<ZNRDocument> showDocument(bool crowded) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    while (document->numberOfPages() < 5) document->addPage();
    for (const Ref<ZNRPage>& page : document->pages()) {
        const int count = crowded ? showGraphicCount : 3;
        for (int i = 0; i < count; ++i) {
            Ref<ZNRRectangle> shape = make<ZNRRectangle>();
            shape->setBounds(Rect{{float(i % 100) * 5 + 20, float(i / 100) * 7 + 20}, {30, 20}});
            page->addGraphic(shape.get());
        }
    }
    document->setPresentationRunInLoop(true);
    return document;
}

// A manager of the plug-in running a presentation of `document` in its small window.
Ref<Object> runningShow(ZNRDocument* document) {
    loadShowmerePlugin();
    Class* cls = Class::named("ZNRVXPresentationManager");
    Ref<Object> manager = cls ? cls->createInstance() : nullptr;
    if (!manager) {
        std::fprintf(stderr, "no presentation manager\n");
        std::exit(1);
    }
    manager->performSelector(SEL("setPresentationDocument:"), document);
    manager->performSelector(SEL("startPresentation"));
    return manager;
}

void BM_NextPageOfTenThousandGraphics(benchmark::State& state) {
    Ref<ZNRDocument> document = showDocument(true);
    Ref<Object> manager = runningShow(document.get());
    for (auto _ : state) manager->performSelector(SEL("displayNextPage"));
    manager->performSelector(SEL("stopPresentation"));
}
BENCHMARK(BM_NextPageOfTenThousandGraphics)->Unit(benchmark::kMillisecond);

// The reference: the engine's page view draws the same page at the same
// scale in a window the size of the small presentation window.
void BM_EnginePageViewDrawsThePage(benchmark::State& state) {
    Ref<ZNRDocument> document = showDocument(true);
    const Rect screen = Screen::mainScreen()->frame();
    const Rect small{{screen.size.width / 10, screen.size.height / 10}, {screen.size.width / 3, screen.size.height / 3}};
    Ref<Window> window = Window::withContentRect(small, BorderlessWindowMask);
    window->setReleasedWhenClosed(false);
    Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(document->pageAtIndex(0));
    const Size page = document->pageAtIndex(0)->size();
    view->setViewScale(std::min(small.size.width / page.width, small.size.height / page.height));
    window->contentView()->addSubview(view.get());
    window->orderFront(nullptr);
    for (auto _ : state) {
        view->setNeedsDisplay(true);
        window->display();
    }
    window->close();
}
BENCHMARK(BM_EnginePageViewDrawsThePage)->Unit(benchmark::kMillisecond);

void BM_KeyToPageChange(benchmark::State& state) {
    Ref<ZNRDocument> document = showDocument(false);
    Ref<Object> manager = runningShow(document.get());
    Application* app = Application::sharedApplication();
    auto* window = dynamicCast<Window>(manager->valueForKey("displayWindow").get());
    for (auto _ : state) {
        Ref<Event> key = Event::keyEvent(RightArrowFunctionKey, FunctionKeyMask, app->keyWindow() ? app->keyWindow() : window);
        app->sendEvent(key.get());
    }
    manager->performSelector(SEL("stopPresentation"));
}
BENCHMARK(BM_KeyToPageChange)->Unit(benchmark::kMicrosecond);

class ShowKeyTaker : public View {
    NS_OBJECT(ShowKeyTaker, View)
    static void describeClass(ClassBuilder<ShowKeyTaker>&) {}

public:
    int keys = 0;
    bool acceptsFirstResponder() override { return true; }
    void keyDown(Event*) override { ++keys; }

protected:
    using View::View;
};
NS_DEFINE_CLASS(ShowKeyTaker)

// The reference: the same key dispatched to a view that only takes it.
void BM_KeyToAnEmptyView(benchmark::State& state) {
    Application* app = Application::sharedApplication();
    Ref<Window> window = Window::withContentRect(MakeRect(100, 100, 480, 300), BorderlessWindowMask);
    window->setReleasedWhenClosed(false);
    Ref<ShowKeyTaker> taker = make<ShowKeyTaker>(Rect{{0, 0}, {480, 300}});
    window->contentView()->addSubview(taker.get());
    window->makeKeyAndOrderFront(nullptr);
    window->makeFirstResponder(taker.get());
    for (auto _ : state) {
        Ref<Event> key = Event::keyEvent(RightArrowFunctionKey, FunctionKeyMask, window.get());
        app->sendEvent(key.get());
    }
    benchmark::DoNotOptimize(taker->keys);
    window->close();
}
BENCHMARK(BM_KeyToAnEmptyView)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
