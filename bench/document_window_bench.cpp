// The document window, each figure beside its reference in the same run, on
// the headless display (each window draws into an image of its size):
// opening a package of 200 pages and 10,000 graphics to a drawn window
// against the engine's own open of it; one zoom step with the redraw of a
// 1600 x 1000 window against the same window redrawing that area at the
// same zoom;
// the redisplay of a scroller numbering 10,000 pages against the platform's
// plain scroller of the same size.
#include "QuiveraUI/documents/QVDocumentScrollView.h"
#include "QuiveraUI/documents/QVDocumentScroller.h"
#include "QuiveraUI/documents/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Application.h"
#include "appkit/ClipView.h"
#include "appkit/Color.h"
#include "appkit/display/HeadlessDisplay.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ns;

namespace {

constexpr int pages = 200;
constexpr int graphicsPerPage = 50;

void useHeadlessDisplay() {
    static bool installed = [] {
        DisplayBackend::install(std::make_unique<HeadlessDisplay>());
        Application::sharedApplication();
        return true;
    }();
    (void)installed;
}

// The document of the engine's own benchmark: rectangles, ovals and plain
// rectangles with a fill and a line each.
Ref<ZNRDocument> bigDocument(int pageCount, int perPage) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->undoManager()->disableUndoRegistration();
    const char* classes[] = {"ZNRRectangle", "ZNROval", "ZNRPlainRectangle"};
    for (int p = 0; p < pageCount; ++p) {
        ZNRPage* page = p == 0 ? document->firstPage() : document->addPage();
        for (int g = 0; g < perPage; ++g) {
            auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 3])->createInstance());
            graphic->setBounds({{float(g % 10) * 50, float(g / 10) * 60}, {40, 30 + float(g % 7)}});
            graphic->setStyles(
                {ZNRGraphicFillStyle::fillStyleWithColor(
                     Color::colorWithCalibratedHue(0.1 * (g % 10), 0.5, 0.9, 1).get()),
                 dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
            page->addGraphic(graphic.get());
        }
    }
    document->undoManager()->enableUndoRegistration();
    return document;
}

const std::string& bigPackage() {
    static std::string path = [] {
        std::string made = path::appendingComponent(temporaryDirectory(), "bench-document-window.qvdoc");
        std::string error;
        ZNRDocumentPackage::write(bigDocument(pages, graphicsPerPage).get(), made, &error);
        return made;
    }();
    return path;
}

Ref<ZNRDocument> readBigPackage(benchmark::State& state) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(document.get(), bigPackage(), &error)) state.SkipWithError(error.c_str());
    return document;
}

// A drawn window of the document at 100 %, its content `size`.
ZNRDocumentWindowController* windowFor(ZNRDocument* document, Size size) {
    ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document);
    Window* window = controller->window();
    window->setContentSize(size);
    controller->setDocumentZoomTo(1.0f);
    window->display();
    return controller;
}

void OpenDocumentEngineOnly(benchmark::State& state) {
    useHeadlessDisplay();
    bigPackage();
    for (auto _ : state)
        benchmark::DoNotOptimize(readBigPackage(state).get());
}
BENCHMARK(OpenDocumentEngineOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenDocumentToADrawnWindow(benchmark::State& state) {
    useHeadlessDisplay();
    bigPackage();
    for (auto _ : state) {
        Ref<ZNRDocument> document = readBigPackage(state);
        ZNRDocumentWindowController* controller = windowFor(document.get(), {800, 1000});
        benchmark::DoNotOptimize(controller);
        state.PauseTiming();
        controller->window()->close();
        document->close();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenDocumentToADrawnWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

struct ZoomWindow {
    Ref<ZNRDocument> document = bigDocument(4, graphicsPerPage);
    ZNRDocumentWindowController* controller = windowFor(document.get(), {1600, 1000});
    ~ZoomWindow() {
        controller->window()->close();
        document->close();
    }
};

// The reference: the same window drawing the same area at the zooms the
// steps go through, the zoom itself untimed.
void RedrawWindowAtTheSameZooms(benchmark::State& state) {
    useHeadlessDisplay();
    ZoomWindow w;
    View* content = w.controller->window()->contentView();
    bool in = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (in)
            w.controller->zoomIn();
        else
            w.controller->zoomOut();
        in = !in;
        w.controller->window()->displayIfNeeded();
        content->setNeedsDisplay(true);
        state.ResumeTiming();
        w.controller->window()->displayIfNeeded();
    }
}
BENCHMARK(RedrawWindowAtTheSameZooms)->Unit(benchmark::kMillisecond);

void ZoomStepWithRedraw(benchmark::State& state) {
    useHeadlessDisplay();
    ZoomWindow w;
    bool in = true;
    for (auto _ : state) {
        if (in)
            w.controller->zoomIn();
        else
            w.controller->zoomOut();
        in = !in;
        w.controller->window()->displayIfNeeded();
    }
}
BENCHMARK(ZoomStepWithRedraw)->Unit(benchmark::kMillisecond);

struct ScrollerWindow {
    Ref<ZNRDocument> document = bigDocument(10000, 0);
    ZNRDocumentWindowController* controller = windowFor(document.get(), {800, 1000});
    ~ScrollerWindow() {
        controller->window()->close();
        document->close();
    }
};

template <bool numbered> void RedisplayScroller(benchmark::State& state) {
    useHeadlessDisplay();
    ScrollerWindow w;
    Scroller* scroller = w.controller->scrollView()->verticalScroller();
    if (!numbered) {
        Ref<Scroller> plain = make<Scroller>(scroller->frame());
        w.controller->scrollView()->setVerticalScroller(plain.get());
        w.controller->scrollView()->reflectScrolledClipView(w.controller->scrollView()->contentView());
        scroller = plain.get();
    }
    w.controller->window()->display();
    for (auto _ : state) {
        scroller->setNeedsDisplay(true);
        w.controller->window()->displayIfNeeded();
    }
}
void RedisplayPlainScroller(benchmark::State& state) {
    RedisplayScroller<false>(state);
}
void RedisplayScrollerNumbering10000Pages(benchmark::State& state) {
    RedisplayScroller<true>(state);
}
BENCHMARK(RedisplayPlainScroller)->Unit(benchmark::kMicrosecond);
BENCHMARK(RedisplayScrollerNumbering10000Pages)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
