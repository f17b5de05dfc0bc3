// The grid pane (the built plug-in), headless, on a page whose grid layer
// holds 1,000 regions, all selected: the pane's revert beside reading the
// same values from the grid manager, and selecting all 1,000 rows beside the
// page's selection calls alone.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"
#include "QuiveraUI/styles/controls/QVPanelTableView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGridRegion.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Application.h"
#include "appkit/Matrix.h"
#include "foundation/files/Bundle.h"
#include "foundation/values/IndexSet.h"

#include "InspectorPane.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

using namespace ns;

namespace {

constexpr int regionCount = 1000;

// One document, one pane and one table serve all the benchmarks, which rely on every region being
// selected. Each benchmark that clears the selection has filled it again by the end of its last
// turn.
struct GridScene {
    Ref<ZNRDocument> document;
    ZNRGraphicList graphics;
    QVInspector* pane = nullptr;
    QVPanelTableView* table = nullptr;

    GridScene() {
        Application::sharedApplication();
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/GridInspectorPlugin.qvui");
        if (!bundle || !bundle->load(&error)) {
            std::fprintf(stderr, "cannot load the grid pane: %s\n", error.c_str());
            std::exit(1);
        }
        document = make<ZNRDocument>();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        ZNRPage* p = page();
        for (int i = 0; i < regionCount; ++i) {
            // Regions start 14 apart, 40 to a row, which makes 25 rows: number 999 starts at (546,
            // 336).
            Ref<ZNRGridRegionGraphic> region = ZNRGridRegionGraphic::graphicWithRegion(
                {float(i % 40) * 14, float(i / 40) * 14}, {4, 4}, 3, 3);
            // Added to the grid layer directly and not through the page, since the pane lists the
            // grid's regions.
            p->gridLayer()->addGraphic(region.get());
            graphics.emplace_back(region.get());
        }
        // The grid layer becomes the selected layer before its graphics are selected, and both
        // come before the pane is chosen. The pane therefore attaches with all 1,000 regions
        // already selected.
        p->setSelectedLayer(p->gridLayer());
        p->setSelectedGraphics(graphics);
        pane = chooseInspectorPane(document.get(), "Grid Inspector");
        // A missing pane and a missing table both end as null here, so the one check below covers
        // both cases.
        table = pane ? dynamicCast<QVPanelTableView>(pane->valueForKey("tableView").get()) : nullptr;
        if (!table) {
            std::fprintf(stderr, "the grid pane is not offered\n");
            std::exit(1);
        }
    }
    ZNRPage* page() const { return document->pageAtIndex(0); }
};

GridScene& scene() {
    // Never deleted, so the pane and the document outlive the static destructors at exit.
    static GridScene* made = new GridScene;
    return *made;
}

void BM_GridPaneRevert(benchmark::State& state) {
    GridScene& s = scene();
    for (auto _ : state) s.pane->revert(nullptr);
    // Checked once, after the timing: a revert that failed to carry the page's selection over to
    // the rows would make the measurement worthless.
    if (s.table->numberOfSelectedRows() != regionCount) state.SkipWithError("the rows do not mirror the selection");
}
BENCHMARK(BM_GridPaneRevert)->Unit(benchmark::kMicrosecond);

// What the revert reads, from the grid manager: the regions, the region of
// each selected graphic, whether the default region exists, the colour and
// the switches.
void BM_GridValuesFromTheManager(benchmark::State& state) {
    GridScene& s = scene();
    ZNRPage* p = s.page();
    for (auto _ : state) {
        // The manager and its regions are fetched on each turn, so the lookup is part of the cost
        // compared with the revert.
        ZNRGridManager* manager = ZNRPageCurrentGridManager(p);
        Ref<Array> regions = manager->gridRegions();
        // Maps each region to its row. Matching 1,000 selected graphics then takes 1,000 lookups,
        // where scanning the list for each could take up to a million comparisons.
        std::unordered_map<const Object*, unsigned> rows;
        rows.reserve(regions->count());
        for (unsigned i = 0; i < regions->count(); ++i) rows.emplace(regions->objectAtIndex(i), i);
        unsigned found = 0;
        // count gives 0 or 1 for a key, so the sum is the number of selected graphics whose region
        // is in the manager's list.
        for (const auto& graphic : p->selectedGraphics()) found += rows.count(graphic->gridRegion());
        benchmark::DoNotOptimize(found);
        bool values[] = {manager->hasDefaultGridRegion(), s.document->gridEnabled(), s.document->gridVisible()};
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(manager->gridColour());
    }
}
BENCHMARK(BM_GridValuesFromTheManager)->Unit(benchmark::kMicrosecond);

// Every row selected and clicked, from an empty page selection each time.
void BM_SelectAllRows(benchmark::State& state) {
    GridScene& s = scene();
    // A start and a length, so the set covers rows 0 to 999.
    Ref<IndexSet> all = IndexSet::indexSetWithIndexesInRange({0, unsigned(regionCount)});
    for (auto _ : state) {
        // Both sides are emptied outside the timing, the page and the table, because rows left
        // selected would leave the timed call with little to do.
        state.PauseTiming();
        s.page()->deselectAllGraphics();
        s.table->deselectAll(nullptr);
        state.ResumeTiming();
        // The false replaces the table's selection instead of extending it.
        s.table->selectRowIndexes(all.get(), false);
        // Selecting rows from code does not send the table's action, so it is sent here as a click
        // would, to carry the selection to the page.
        Application::sharedApplication()->sendAction(s.table->action(), s.table->target(), s.table);
    }
    if (s.page()->numberOfSelectedGraphics() != std::size_t(regionCount)) state.SkipWithError("not all selected");
}
BENCHMARK(BM_SelectAllRows)->Unit(benchmark::kMicrosecond);

// The page's own calls for the same selection.
void BM_PageSelectionCallsAlone(benchmark::State& state) {
    GridScene& s = scene();
    // The same graphics with the last one first, built before the loop so that the copying is not
    // timed.
    ZNRGraphicList reversed(s.graphics.rbegin(), s.graphics.rend());
    for (auto _ : state) {
        state.PauseTiming();
        s.page()->deselectAllGraphics();
        state.ResumeTiming();
        // The selection is already empty at this point, so this measures the call itself and not
        // the clearing of 1,000 graphics.
        s.page()->deselectAllGraphics();
        s.page()->addGraphicsToSelection(reversed);
    }
}
BENCHMARK(BM_PageSelectionCallsAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
