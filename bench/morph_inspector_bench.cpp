// The morph pane (the built plug-in), headless, with every built-in graphic
// class loaded (the engine's and the reporting engine's charts), on a page of
// 10,000 rectangles with the topmost selected. Its revert beside one
// KLTSubclassesOfClass call on the same family; and a morph through the pane
// (the click's action and the revert on the new graphic that follows it)
// beside the engine's morphGraphic:intoClass: alone.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngineReporting/charts/ZNRPieChart.h"
#include "appkit/Application.h"
#include "appkit/Matrix.h"
#include "appkit/TableView.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"

#include "InspectorPane.h"
#include "UndoSteps.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace ns;

namespace {

constexpr int graphicCount = 10000;

struct MorphScene {
    Ref<ZNRDocument> document;
    QVInspectorManager* manager = nullptr;

    MorphScene() {
        Application::sharedApplication();
        // The reporting engine's charts are graphic classes too: keep them loaded.
        benchmark::DoNotOptimize(ZNRPieChart::classObject());
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/MorphInspectorPlugin.qvui");
        if (!bundle || !bundle->load(&error)) {
            std::fprintf(stderr, "cannot load the morph pane: %s\n", error.c_str());
            std::exit(1);
        }
        document = make<ZNRDocument>();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        for (int i = 0; i < graphicCount; ++i) {
            Ref<ZNRRectangle> shape = make<ZNRRectangle>();
            shape->setBounds(Rect{{float(i % 100) * 5, float(i / 100) * 5}, {40, 30}});
            page()->addGraphic(shape.get());
        }
        page()->addGraphicToSelection(page()->allGraphics().back().get());
        document->undoManager()->setGroupsByEvent(false);
        manager = QVInspectorManager::sharedInspectorManager();
    }
    ZNRPage* page() const { return document->pageAtIndex(0); }
    ZNRGraphic* selected() const { return page()->selectedGraphics().front().get(); }

    QVInspector* attach() {
        return chooseInspectorPane(document.get(), "Morph Inspector");
    }
};

MorphScene& scene() {
    static MorphScene* made = new MorphScene;
    return *made;
}

void BM_MorphPaneRevert(benchmark::State& state) {
    QVInspector* pane = scene().attach();
    for (auto _ : state) pane->revert(nullptr);
    state.counters["listed"] = double(fromObject<int>(pane->performSelector("numberOfSubclasses").get()));
}
BENCHMARK(BM_MorphPaneRevert)->Unit(benchmark::kMicrosecond);

void BM_SubclassesOfTheFamily(benchmark::State& state) {
    Class* family = metaclassCast<ZNRGraphic>(scene().selected()->isa())->abstractGraphicSuperclass();
    for (auto _ : state) benchmark::DoNotOptimize(KLTSubclassesOfClass(family));
}
BENCHMARK(BM_SubclassesOfTheFamily)->Unit(benchmark::kMicrosecond);

// Each iteration one undo step, alternating between a rectangle and an oval;
// the stack is emptied outside the timing.
template <class Morph>
void runMorphs(benchmark::State& state, Morph morph) {
    runUndoSteps(state, scene().document->undoManager(),
                 [&](int i) { morph(i % 2 ? ZNRRectangle::classObject() : ZNROval::classObject()); });
}

void BM_MorphThroughThePane(benchmark::State& state) {
    MorphScene& s = scene();
    QVInspector* pane = s.attach();
    auto* table = dynamicCast<TableView>(pane->valueForKey("tableView").get());
    runMorphs(state, [&](Class* cls) {
        table->selectRow(fromObject<int>(pane->performSelector("indexOfSubclass:", cls).get()), false);
        Application::sharedApplication()->sendAction(table->action(), table->target(), table);
        // As the document's change makes the manager do.
        s.manager->updateInspectorPanelFromDocument(s.document.get());
    });
}
BENCHMARK(BM_MorphThroughThePane)->Unit(benchmark::kMicrosecond);

void BM_MorphGraphicIntoClassAlone(benchmark::State& state) {
    MorphScene& s = scene();
    runMorphs(state, [&](Class* cls) { s.page()->morphGraphicIntoClass(s.selected(), cls); });
}
BENCHMARK(BM_MorphGraphicIntoClassAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
