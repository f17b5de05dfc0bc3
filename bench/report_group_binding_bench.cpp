// The report-group binding pane (the built plug-in), headless, over a
// document of 500 report groups (masters and groups along key paths of one
// to six components, added in no order) with a bound table selected: the
// pop-up filled from them (the pane's revertReportGroupPopUp, after the
// revert that sorts them), beside sorting the same groups with
// compareLogically: alone.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Matrix.h"
#include "appkit/PopUpButton.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"

#include "InspectorPane.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace ns;

namespace {

// The three benchmarks share one scene, built on first use: a document of report groups and the
// inspector pane chosen for it. Building it ends with a full revert, so the benchmark that calls
// only the pop-up step starts from a pane that has already reverted once. The sorting benchmark
// reads just the document, yet going through the scene means it too needs the plug-in to load.
constexpr int reportGroupCount = 500;

struct BindingScene {
    Ref<ZNRDocument> document;
    QVInspector* pane = nullptr;

    BindingScene() {
        Application::sharedApplication();
        std::string error;
        Bundle* bundle =
            Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/ReportGroupBindingInspectorPlugin.qvui");
        // A null bundle leaves the error text empty, so the message then ends at the colon.
        if (!bundle || !bundle->load(&error)) {
            std::fprintf(stderr, "cannot load the binding pane: %s\n", error.c_str());
            std::exit(1);
        }
        document = make<ZNRDocument>();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        std::vector<int> order(reportGroupCount);
        for (int i = 0; i < reportGroupCount; ++i) order[i] = i;
        // The fixed seed repeats the same shuffled order on every run with a given standard
        // library, so timings stay comparable.
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        const char* const paths[] = {"", "lines", "lines.items", "a.b.c", "a.b.c.d", "a.b.c.d.e", "a.b.c.d.e.f"};
        for (int i : order) {
            Ref<ZNRInMemoryReportGroup> group =
                ZNRInMemoryReportGroup::reportGroup("Group " + std::to_string(i), "Entity " + std::to_string(i % 40));
            // Paths cycle by 7 and entities by 40: group 250 gets "a.b.c.d.e" (250 % 7 = 5) and
            // "Entity 10". Multiples of 7 get the empty path.
            group->setKeyPath(paths[i % 7]);
            ZNRDocumentAddReportGroup(document.get(), group.get());
        }
        Ref<ZNRTable> table = ZNRTable::tableWithColumns(3);
        document->pageAtIndex(0)->addGraphic(table.get());
        // The name exists only while reportGroupCount is above 250.
        table->setMergeDataSource(ZNRDocumentReportGroupWithName(document.get(), "Group 250"));
        // The table is bound and selected before the pane is chosen and reverted, so both steps
        // see that selection.
        document->pageAtIndex(0)->addGraphicToSelection(table.get());
        pane = chooseInspectorPane(document.get(), "Report Group Binding Inspector");
        if (!pane) {
            std::fprintf(stderr, "the binding pane is not offered\n");
            std::exit(1);
        }
        pane->revert(nullptr);
    }
};

// The scene is built once and never deleted, so no destructor runs on it at exit. Each benchmark
// calls this before its timing loop, which keeps the setup out of the measured time.
BindingScene& scene() {
    static BindingScene* made = new BindingScene;
    return *made;
}

void BM_PopUpFilledFromTheGroups(benchmark::State& state) {
    QVInspector* pane = scene().pane;
    auto* popUp = dynamicCast<PopUpButton>(pane->valueForKey("reportGroupPopUp").get());
    for (auto _ : state) pane->performSelector("revertReportGroupPopUp");
    // Read after the loop, so the count is that of the last fill and costs no measured time.
    state.counters["items"] = double(popUp->numberOfItems());
}
BENCHMARK(BM_PopUpFilledFromTheGroups)->Unit(benchmark::kMicrosecond);

// What the pane's revert does before it fills the pop-up, and the whole revert.
void BM_PaneRevert(benchmark::State& state) {
    QVInspector* pane = scene().pane;
    for (auto _ : state) pane->revert(nullptr);
}
BENCHMARK(BM_PaneRevert)->Unit(benchmark::kMicrosecond);

void BM_SortGroupsWithCompareLogicallyAlone(benchmark::State& state) {
    ZNRDocument* document = scene().document.get();
    for (auto _ : state) {
        // A new vector for each pass keeps one pass from sorting the previous one's output;
        // fetching it is part of the measured time.
        std::vector<Ref<ZNRBaseReportGroup>> groups = ZNRDocumentReportGroups(document);
        std::stable_sort(groups.begin(), groups.end(), [](const Ref<ZNRBaseReportGroup>& a, const Ref<ZNRBaseReportGroup>& b) {
            // Equal groups must yield false for a valid ordering, and the stable sort then keeps
            // them in document order.
            return a->compareLogically(b.get()) < 0;
        });
        benchmark::DoNotOptimize(groups.data());
    }
}
BENCHMARK(BM_SortGroupsWithCompareLogicallyAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
