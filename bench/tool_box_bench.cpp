// The tools' event handling, headless. A tracking loop taking 1,000 queued
// drags and their mouse-up, beside a bare loop taking the same events off the
// queue, so the difference is the loop's own cost per event; the same burst
// coalesced into one record; and a key command routed to the tools of 1,000
// selected graphics through the tool box, beside calling each graphic's tool
// directly.
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/tools/QVGraphicTool.h"
#include "QuiveraUI/tools/QVPanTool.h"
#include "QuiveraUI/tools/QVRotationTool.h"
#include "QuiveraUI/tools/QVShapeTool.h"
#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVSelectionTool.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVZoomTool.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"

#include "PageEditorScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace ns;

// A tool that does nothing with the events its loop takes, so that what is
// measured is the loop itself; and that moves graphics on the arrow keys.
class BenchTool : public QVTool {
    NS_OBJECT(BenchTool, QVTool)
    struct Meta : QVTool::Meta {
        std::string toolName() const override { return "Bench"; }
        std::string toolDisplayName() const override { return "Bench"; }
    };
    static void describeClass(ClassBuilder<BenchTool>& b) {
        b.method("moveLeft:inPageView:", &BenchTool::moveLeft);
    }

    bool coalesce = false;
    long passes = 0;
    long moves = 0;

    void mouseDownInPageView(Event* event, ZNRPageView* view) override {
        beginEventLoop(event, LeftMouseDraggedMask, view);
        setCoalesceDrags(coalesce);
        while (continueEventLoop()) {
            ++passes;
            benchmark::DoNotOptimize(currentEventInfo());
            getNextLoopEvent();
        }
        endEventLoop();
    }
    void moveLeft(ZNRGraphic* graphic, ZNRPageView*) {
        benchmark::DoNotOptimize(graphic);
        ++moves;
    }

protected:
    BenchTool() = default;
};
NS_DEFINE_CLASS(BenchTool)

namespace {

constexpr int burst = 1000;

struct Scene : PageEditorScene {
    Ref<BenchTool> tool;
    Ref<Event> down;
    std::vector<Ref<Event>> drags;
    Ref<Event> up;

    Scene() {
        makeDocument();
        for (int g = 0; g < burst; ++g) {
            auto graphic =
                dynamicCast<ZNRGraphic>(Class::named(g % 2 ? "ZNROval" : "ZNRRectangle")->createInstance());
            graphic->setBounds({{float(g % 40) * 40 + 4, float(g / 40) * 40 + 4}, {20, 18}});
            page->addGraphic(graphic.get());
        }
        show();
        window->displayIfNeeded();
        tool = make<BenchTool>();
        Point at = view->convertPointToView({100, 100}, nullptr);
        down = Event::mouseEvent(EventType::LeftMouseDown, at, 0, window.get());
        for (int i = 0; i < burst; ++i)
            drags.push_back(
                Event::mouseEvent(EventType::LeftMouseDragged, {at.x + i % 50, at.y}, 0, window.get()));
        up = Event::mouseEvent(EventType::LeftMouseUp, at, 0, window.get());
    }
    void postBurst() {
        Application* app = Application::sharedApplication();
        for (const Ref<Event>& drag : drags)
            app->postEvent(drag.get(), false);
        app->postEvent(up.get(), false);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// The tool's loop over the burst (coalescing as asked).
void runToolLoop(benchmark::State& state, bool coalesce) {
    Scene& s = scene();
    s.tool->coalesce = coalesce;
    long passes = 0;
    for (auto _ : state) {
        s.postBurst();
        s.tool->passes = 0;
        s.tool->mouseDownInPageView(s.down.get(), s.view);
        passes = s.tool->passes;
    }
    state.SetItemsProcessed(state.iterations() * burst);
    state.counters["passes"] = double(passes);
}

void BM_TrackingLoop(benchmark::State& state) {
    runToolLoop(state, false);
}
BENCHMARK(BM_TrackingLoop)->Unit(benchmark::kMicrosecond);

void BM_TrackingLoopCoalescing(benchmark::State& state) {
    runToolLoop(state, true);
}
BENCHMARK(BM_TrackingLoopCoalescing)->Unit(benchmark::kMicrosecond);

// The reference: the same events taken off the queue by a bare loop.
void BM_BareLoop(benchmark::State& state) {
    Scene& s = scene();
    Application* app = Application::sharedApplication();
    for (auto _ : state) {
        s.postBurst();
        while (Ref<Event> event = app->nextEventMatchingMask(AnyEventMask, RunLoop::DistantFuture,
                                                             NSEventTrackingRunLoopMode, true)) {
            if (event->type() == EventType::LeftMouseUp) break;
        }
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

// Every graphic class of the page names its tool; the bench tool stands in for them.
void selectAllWithBenchTools(Scene& s) {
    for (const char* name : {"ZNRRectangle", "ZNROval"})
        QVToolBox::toolBox()->registerTool(metaclassCast<ZNRGraphic>(Class::named(name))->toolName(),
                                           s.tool.get());
    s.page->selectAllGraphics();
}

void BM_RouteKeyCommand(benchmark::State& state) {
    Scene& s = scene();
    selectAllWithBenchTools(s);
    SEL command("moveLeft:");
    for (auto _ : state)
        benchmark::DoNotOptimize(QVToolBox::toolBox()->doCommandBySelectorInPageView(command, s.view));
    state.counters["graphics"] = double(s.view->numberOfSelectedGraphics());
}
BENCHMARK(BM_RouteKeyCommand)->Unit(benchmark::kMillisecond);

// The reference: each selected graphic's tool called directly.
void BM_CallGraphicToolsDirectly(benchmark::State& state) {
    Scene& s = scene();
    selectAllWithBenchTools(s);
    for (auto _ : state)
        for (const Ref<ZNRGraphic>& graphic : ZNRGraphicList(s.view->selectedGraphics()))
            s.tool->moveLeft(graphic.get(), s.view);
}
BENCHMARK(BM_CallGraphicToolsDirectly)->Unit(benchmark::kMillisecond);

// ---- The rubber band over 10,000 graphics: one move of the band (its
// reshaping, the hit test and the selection update; no drawing), beside the
// engine's bare hit test of the same polygon over the same graphics.

constexpr int bandGraphics = 10000;

struct BandScene {
    Ref<ZNRDocument> document;
    Ref<Window> window;
    Ref<ZNRDocumentView> documentView;
    ZNRPageEditorView* view = nullptr;
    Ref<QVSelectionTool> tool;
    Ref<ZNRGraphicGroup> group;
    std::vector<Ref<Event>> moves;

    BandScene() {
        Application::sharedApplication();
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = make<ZNRDocument>();
        document->undoManager()->disableUndoRegistration();
        ZNRPage* page = document->selectedPage();
        page->setSize({4000, 2500});
        ZNRGraphicList all;
        for (int g = 0; g < bandGraphics; ++g) {
            auto graphic = dynamicCast<ZNRGraphic>(Class::named("ZNRRectangle")->createInstance());
            graphic->setBounds({{float(g % 100) * 40 + 4, float(g / 100) * 24 + 4}, {20, 16}});
            page->addGraphic(graphic.get());
            all.push_back(Ref<ZNRGraphic>(dynamicCast<ZNRGraphic>(graphic->copy().get())));
        }
        group = ZNRGraphicGroup::groupWithGraphics(all);
        window = Window::withContentRect({{0, 0}, {1000, 1000}}, TitledWindowMask);
        documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
        documentView->setViewScale(0.25f);
        window->contentView()->addSubview(documentView.get());
        view = dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
        tool = make<QVSelectionTool>();
        // The band grows from a corner over about half the page and back, so
        // that every move changes the selection by a row or a column.
        for (int i = 0; i < 100; ++i) {
            float reach = float(i < 50 ? i : 100 - i);
            moves.push_back(Event::mouseEvent(EventType::LeftMouseDragged,
                                              view->convertPointToView({2000 + reach * 20, 1250 + reach * 12}, nullptr),
                                              0, window.get()));
        }
    }
};

BandScene& bandScene() {
    static BandScene s;
    return s;
}


void BM_RubberBandMove(benchmark::State& state) {
    BandScene& s = bandScene();
    Point corner = s.view->convertPointToView({2, 2}, nullptr);
    Ref<Event> down = Event::mouseEvent(EventType::LeftMouseDown, corner, 0, s.window.get());
    s.tool->beginEventLoop(down.get(), LeftMouseDraggedMask, s.view);
    s.tool->beginSelectionRectangle();
    std::size_t move = 0, selected = 0;
    for (auto _ : state) {
        s.tool->updateCurrentEventInfoWithEvent(s.moves[move++ % s.moves.size()].get());
        benchmark::DoNotOptimize(s.tool->trackSelectionRectangle());
        selected = std::max(selected, s.view->numberOfSelectedGraphics());
    }
    s.view->removeTemporaryGraphic();
    s.tool->endEventLoop();
    s.view->deselectAllGraphics();
    state.counters["most selected"] = double(selected);
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);

// The reference: the engine's own polygon hit test of a group of the same graphics.
void BM_EngineHitTestOfBand(benchmark::State& state) {
    BandScene& s = bandScene();
    std::size_t move = 0, hit = 0;
    for (auto _ : state) {
        float reach = float(move % 100 < 50 ? move % 100 : 100 - move % 100);
        ++move;
        std::vector<Point> band{{2, 2}, {2000 + reach * 20, 2}, {2000 + reach * 20, 1250 + reach * 12},
                                {2, 1250 + reach * 12}};
        Ref<Array> graphics = s.group->graphicsHitByPolygon(band);
        hit = std::max(hit, graphics->count());
    }
    state.counters["most hit"] = double(hit);
}
BENCHMARK(BM_EngineHitTestOfBand)->Unit(benchmark::kMicrosecond);

// ---- Dragging a selection: 1,000 selected graphics of 5,000 on one page,
// one mouse move per pass (the graphic tool's whole drag: its loop, the
// movement limit every graphic's tool sets, the move and the redraw of what
// it damaged), beside the page view's move and the same redraw called directly.

constexpr int pageGraphics = 5000;
constexpr int draggedGraphics = 1000;

struct DragScene : PageEditorScene {
    ZNRGraphicList selection;
    Ref<QVGraphicTool> tool;
    Point at;

    DragScene() {
        makeDocument({3000, 3000});
        for (int g = 0; g < pageGraphics; ++g) {
            auto graphic =
                dynamicCast<ZNRGraphic>(Class::named(g % 2 ? "ZNROval" : "ZNRRectangle")->createInstance());
            graphic->setBounds({{float(g % 100) * 30 + 4, float(g / 100) * 30 + 4}, {20, 18}});
            page->addGraphic(graphic.get());
            if (g < draggedGraphics) selection.push_back(graphic);
        }
        show({1000, 1000}, 0.25f);
        page->setSelectedGraphics(selection);
        window->displayIfNeeded();
        // Other benchmarks put stand-ins under the tools' names.
        QVToolBox* box = QVToolBox::toolBox();
        tool = make<QVGraphicTool>();
        box->registerTool("Graphic", tool.get());
        box->registerTool("Shape", make<QVShapeTool>().get());
        at = view->convertPointToView({15, 15}, nullptr);
    }
};

DragScene& dragScene() {
    static DragScene s;
    return s;
}

void BM_DragSelectedGraphics(benchmark::State& state) {
    DragScene& s = dragScene();
    Application* app = Application::sharedApplication();
    float step = 1;
    for (auto _ : state) {
        Ref<Event> down = Event::mouseEvent(EventType::LeftMouseDown, s.at, 0, s.window.get());
        app->postEvent(Event::mouseEvent(EventType::LeftMouseDragged, {s.at.x + step, s.at.y}, 0, s.window.get()).get(),
                       false);
        app->postEvent(Event::mouseEvent(EventType::LeftMouseUp, {s.at.x + step, s.at.y}, 0, s.window.get()).get(),
                       false);
        benchmark::DoNotOptimize(s.tool->moveGraphicsInPageView(down.get(), s.selection, s.view));
        s.window->displayIfNeeded();
        // Back and forth, so the graphics stay where they are.
        step = -step;
    }
    state.counters["graphics"] = double(s.selection.size());
}
BENCHMARK(BM_DragSelectedGraphics)->Unit(benchmark::kMillisecond);

// The reference: the page view's move of the same graphics by the same
// distance and the same redraw.
void BM_MoveGraphicsDirectly(benchmark::State& state) {
    DragScene& s = dragScene();
    // One window point is this many page points.
    float scale = 1 / s.view->viewScale();
    float step = 1;
    for (auto _ : state) {
        s.view->moveGraphics(s.selection, {step * scale, 0});
        s.window->displayIfNeeded();
        step = -step;
    }
    state.counters["graphics"] = double(s.selection.size());
}
BENCHMARK(BM_MoveGraphicsDirectly)->Unit(benchmark::kMillisecond);

} // namespace

// ---- The view and transform tools. Rotating 1,000 selected graphics by
// one mouse move (the rotation tool's whole drag and the redraw), beside
// the engine turning them and the same redraw in a plain loop; in a document
// window over a page of 10,000 graphics, one move of the hand (the scroll
// and the exposed strip) and one zoom click with its redraw, beside a full
// redraw of what shows.

namespace {

constexpr int rotatedGraphics = 1000;
constexpr int viewedGraphics = 10000;

void postMouse(EventType type, Point at, unsigned flags, Window* window) {
    Application::sharedApplication()->postEvent(Event::mouseEvent(type, at, flags, window).get(), false);
}

struct RotationScene {
    DragScene& drag = dragScene();
    Ref<QVRotationTool> tool = make<QVRotationTool>();
    Point center;

    RotationScene() {
        ZNRGraphicList selection(drag.selection.begin(), drag.selection.begin() + rotatedGraphics);
        drag.view->page()->setSelectedGraphics(selection);
        center = QVRotationTool::centerOfGraphics(selection);
        drag.window->displayIfNeeded();
    }
    Point windowPointAt(float degrees) const {
        const double r = degrees * 0.017453292519943295;
        return drag.view->convertPointToView(
            {static_cast<float>(center.x + 400 * std::cos(r)), static_cast<float>(center.y + 400 * std::sin(r))},
            nullptr);
    }
};

RotationScene& rotationScene() {
    static RotationScene s;
    return s;
}

void BM_RotationToolMove(benchmark::State& state) {
    RotationScene& s = rotationScene();
    float from = 0, to = 5;
    for (auto _ : state) {
        Ref<Event> down = Event::mouseEvent(EventType::LeftMouseDown, s.windowPointAt(from), 0, s.drag.window.get());
        postMouse(EventType::LeftMouseDragged, s.windowPointAt(to), 0, s.drag.window.get());
        postMouse(EventType::LeftMouseUp, s.windowPointAt(to), 0, s.drag.window.get());
        s.tool->mouseDownInPageView(down.get(), s.drag.view);
        s.drag.window->displayIfNeeded();
        std::swap(from, to);
    }
    state.counters["graphics"] = double(s.drag.view->numberOfSelectedGraphics());
}
BENCHMARK(BM_RotationToolMove)->Unit(benchmark::kMillisecond);

// The reference: the engine's rotation of the same selection and the same redraw.
void BM_EngineRotationAndRedraw(benchmark::State& state) {
    RotationScene& s = rotationScene();
    float step = 5;
    const ZNRGraphicList& selection = s.drag.view->selectedGraphics();
    for (auto _ : state) {
        // What the graphics covered before and after the turn is drawn again.
        Rect damaged = s.drag.view->baseBoundingBoxForGraphics(selection);
        s.drag.view->page()->rotateSelectionByDegrees(step, s.center);
        damaged = UnionRect(damaged, s.drag.view->baseBoundingBoxForGraphics(selection));
        s.drag.view->setNeedsDisplayInRect(damaged);
        s.drag.window->displayIfNeeded();
        step = -step;
    }
    state.counters["graphics"] = double(s.drag.view->numberOfSelectedGraphics());
}
BENCHMARK(BM_EngineRotationAndRedraw)->Unit(benchmark::kMillisecond);

// A document window at 100 % over the top of a page of 10,000 graphics.
struct ViewScene {
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
    ZNRPageView* view = nullptr;
    Window* window = nullptr;
    Ref<QVPanTool> pan = make<QVPanTool>();
    Ref<QVZoomTool> zoom = make<QVZoomTool>();

    ViewScene() {
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        document->undoManager()->disableUndoRegistration();
        ZNRPage* page = document->selectedPage();
        page->setSize({3000, 3000});
        for (int g = 0; g < viewedGraphics; ++g) {
            auto graphic =
                dynamicCast<ZNRGraphic>(Class::named(g % 2 ? "ZNROval" : "ZNRRectangle")->createInstance());
            graphic->setBounds({{float(g % 100) * 30 + 4, float(g / 100) * 30 + 4}, {20, 18}});
            page->addGraphic(graphic.get());
        }
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        window = controller->window();
        window->setFrame({{0, 0}, {1000, 800}}, false);
        controller->setDocumentZoomTo(1);
        view = controller->selectedPageView();
        window->displayIfNeeded();
    }
    Point middle() const {
        const Rect shown = view->visibleRect();
        return view->convertPointToView({MidX(shown), MidY(shown)}, nullptr);
    }
};

ViewScene& viewScene() {
    static ViewScene s;
    return s;
}

void BM_PanToolMove(benchmark::State& state) {
    ViewScene& s = viewScene();
    const Point at = s.middle();
    float step = 7;
    for (auto _ : state) {
        Ref<Event> down = Event::mouseEvent(EventType::LeftMouseDown, at, 0, s.window);
        postMouse(EventType::LeftMouseDragged, {at.x + step, at.y + step}, 0, s.window);
        postMouse(EventType::LeftMouseUp, {at.x + step, at.y + step}, 0, s.window);
        s.pan->mouseDownInPageView(down.get(), s.view);
        s.window->displayIfNeeded();
        step = -step;
    }
}
BENCHMARK(BM_PanToolMove)->Unit(benchmark::kMillisecond);

void BM_ZoomToolClick(benchmark::State& state) {
    ViewScene& s = viewScene();
    const Point at = s.middle();
    bool out = false;
    for (auto _ : state) {
        const unsigned flags = out ? AlternateKeyMask : 0;
        Ref<Event> down = Event::mouseEvent(EventType::LeftMouseDown, at, flags, s.window);
        postMouse(EventType::LeftMouseUp, at, flags, s.window);
        s.zoom->mouseDownInPageView(down.get(), s.view);
        s.window->displayIfNeeded();
        out = !out;
    }
    s.controller->setDocumentZoomTo(1);
}
BENCHMARK(BM_ZoomToolClick)->Unit(benchmark::kMillisecond);

// The reference: the whole of what shows drawn again.
void BM_FullRedrawOfVisibleArea(benchmark::State& state) {
    ViewScene& s = viewScene();
    for (auto _ : state) {
        s.view->setNeedsDisplayInRect(s.view->visibleRect());
        s.window->displayIfNeeded();
    }
}
BENCHMARK(BM_FullRedrawOfVisibleArea)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
