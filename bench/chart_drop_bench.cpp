// A report group's name dragged over a pie chart under 499 other graphics of a
// page editor view: the chart handler's hover update (reading the
// pasteboard, the key graphic's area, targeting, the class test by the
// engine's class names, the highlight) beside the drop handlers' bare
// targeting of the same point, so the difference is the handler's own cost.
// The handler comes from the built bundle, as the program loads it.
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraEngineReporting/charts/ZNRPieChart.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"

#include "PageEditorScene.h"

#include <benchmark/benchmark.h>

using namespace ns;

namespace {

struct ChartScene : PageEditorScene {
    QVDragOperationHandler* handler = nullptr;

    ChartScene() {
        Application::sharedApplication();
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(QUIVERA_CHARTS_DATABASE_PLUGIN);
        if (!bundle || !bundle->load(&error)) std::abort();
        makeDocument();
        // The pie chart first, under 499 rectangles in rows: the search for
        // the graphic under the pointer passes every one of them.
        Ref<ZNRPieChart> pie = make<ZNRPieChart>();
        pie->setBounds({{1000, 1000}, {200, 200}});
        page->addGraphic(pie.get());
        for (int g = 0; g < 499; ++g) {
            auto graphic = dynamicCast<ZNRGraphic>(Class::named("ZNRRectangle")->createInstance());
            graphic->setBounds({{float(g % 20) * 48 + 4, float(g / 20) * 38 + 4}, {40, 32}});
            page->addGraphic(graphic.get());
        }
        show();
        view->unregisterDraggedTypes();
        for (const auto& each : QVDragOperationManager::dragOperationManager()->dragOperationHandlers())
            if (each->name() == "Entity handler" && each->priority() == 90) handler = each.get();
        if (!handler) std::abort();
    }
};

ChartScene& chartScene() {
    static ChartScene made;
    return made;
}

// Arg 1: the chart handler's hover update over the pie; arg 0: the bare
// targeting of the same point.
void BM_HoverOverChartAmong500Graphics(benchmark::State& state) {
    ChartScene& s = chartScene();
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({QuiveraEngineReportGroupNamePasteboardType}, nullptr);
    pasteboard->setString("Tracks", QuiveraEngineReportGroupNamePasteboardType);
    const Point overPie{1100, 1100};
    const Point inWindow = s.view->convertPointToView(overPie, nullptr);
    const bool handlerUpdate = state.range(0) != 0;
    DragSession::setDriver([&](DragSession* session) {
        session->moveTo(s.window.get(), inWindow);
        if (!s.handler->isActive()) s.handler->activateInPageView(s.view);
        for (auto _ : state) {
            if (handlerUpdate) {
                if (s.handler->draggingUpdated(session->info(), s.document.get(), s.view, overPie) == DragOperationNone)
                    state.SkipWithError("the chart was not taken");
            } else {
                benchmark::DoNotOptimize(s.handler->targetGraphicsAtLocation(overPie, s.view));
            }
        }
        s.handler->deactivateInPageView(s.view);
        session->cancel();
    });
    Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, inWindow, 0, s.window.get());
    DragSession::run(nullptr, s.window.get(), inWindow, press.get(), pasteboard, nullptr, false);
    DragSession::setDriver(nullptr);
}
BENCHMARK(BM_HoverOverChartAmong500Graphics)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
