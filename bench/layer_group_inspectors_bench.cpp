// The layer and group panes (the built plug-ins), headless. An Option-click
// on a layer's print switch on a document of 500 pages that each have a
// layer of that name, beside the engine's own 500 setter calls; the group
// pane's revert over a group of 5,000 members, beside reading their framing
// boxes.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Matrix.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"

#include "InspectorPane.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace ns;

namespace {

// The benchmark names spell out 500 and 5000, so a changed count needs the names changed with it.
constexpr int pageCount = 500, memberCount = 5000;

// Both bundles, before the inspector manager first looks for its inspectors.
void loadPanes() {
    // A static local's initialiser runs once, so whichever scene is built first loads both bundles
    // and the other finds them loaded.
    static const bool loaded = [] {
        for (const char* bundleName : {"LayerInspectorPlugin.qvui", "GroupInspectorPlugin.qvui"}) {
            std::string error;
            Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/" + bundleName);
            if (!bundle || !bundle->load(&error)) {
                std::fprintf(stderr, "cannot load %s: %s\n", bundleName, error.c_str());
                std::exit(1);
            }
        }
        return true;
    }();
    (void)loaded;
}

// A document with one added layer on each of its 500 pages, where sameNamed[i] is the layer of
// page i. Those pointers hold no reference, so the layers must stay in the document for as long as
// the scene is used.
struct LayerScene {
    Ref<ZNRDocument> document;
    QVInspector* pane = nullptr;
    std::vector<ZNRLayer*> sameNamed;
    int row = 0;

    LayerScene() {
        Application::sharedApplication();
        loadPanes();
        document = make<ZNRDocument>();
        // Starts at 1 because a new document already has a page: 499 additions make 500.
        for (int i = 1; i < pageCount; ++i) document->addPage();
        for (const auto& page : document->pages()) sameNamed.push_back(page->addNewLayer());
        document->setSelectedPage(document->pageAtIndex(pageCount / 2));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        // Without this, the thousands of setter calls would pile up undo records, and their cost
        // would grow into the timings.
        document->undoManager()->disableUndoRegistration();
        pane = chooseInspectorPane(document.get(), "Layer Inspector");
        ZNRPage* page = document->pageAtIndex(pageCount / 2);
        // The table's rows run opposite to the layer indexes: with two layers on the page, index 1
        // is row 0 and index 0 is row 1.
        row = int(page->numberOfLayers()) - 1 - int(page->indexOfLayer(sameNamed[pageCount / 2]));
        // The benchmark sends the table's message directly, with no real click behind it, so the
        // Option key has to come from a current event. It is set once here and must still be
        // current when the loop runs.
        Application::sharedApplication()->setCurrentEvent(
            Event::mouseEvent(EventType::LeftMouseUp, {1, 1}, AlternateKeyMask, nullptr).get());
    }
};

LayerScene& layerScene() {
    // Made on the first call, which both benchmarks place before their timed loop. It is not
    // deleted, so no destructor runs during static teardown at exit.
    static LayerScene* made = new LayerScene;
    return *made;
}

// Print switched off and on again with Option: 1,000 setter calls through the pane.
void BM_LayerPaneOptionTogglesPrintOn500Pages(benchmark::State& state) {
    LayerScene& scene = layerScene();
    Object* table = scene.pane->valueForKey("layersTableView").get();
    Ref<Object> column(dynamicCast<TableView>(table)->tableColumnWithIdentifier(String::with("print").get()));
    // Boxed once out here, so the loop times the pane's work and not the making of its arguments.
    Ref<Object> row = toObject(long(scene.row)), off = toObject(false), on = toObject(true);
    for (auto _ : state) {
        // Off and then on brings the layers back to where they started, so every iteration does
        // the same work.
        sendWithArguments(scene.pane, "tableView:setObjectValue:forTableColumn:row:",
                          {table, off.get(), column.get(), row.get()});
        sendWithArguments(scene.pane, "tableView:setObjectValue:forTableColumn:row:",
                          {table, on.get(), column.get(), row.get()});
    }
    // Looks at page 0's layer although the row belongs to page 250, so it catches an off that
    // spread to other pages without the on following it.
    if (!scene.sameNamed.front()->isPrintable()) state.SkipWithError("print was left off");
}
BENCHMARK(BM_LayerPaneOptionTogglesPrintOn500Pages)->Unit(benchmark::kMillisecond);

// The reference: the engine's own 1,000 setter calls on the same layers.
void BM_Engine500LayersPrintOffAndOn(benchmark::State& state) {
    LayerScene& scene = layerScene();
    for (auto _ : state) {
        // One whole pass off, then one on, in the pane benchmark's order; the shared layers end
        // printable.
        for (ZNRLayer* layer : scene.sameNamed) layer->setPrintable(false);
        for (ZNRLayer* layer : scene.sameNamed) layer->setPrintable(true);
    }
}
BENCHMARK(BM_Engine500LayersPrintOffAndOn)->Unit(benchmark::kMillisecond);

struct GroupScene {
    Ref<ZNRDocument> document;
    Ref<ZNRGraphicGroup> group;
    QVInspector* pane = nullptr;

    GroupScene() {
        Application::sharedApplication();
        loadPanes();
        document = make<ZNRDocument>();
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        document->undoManager()->disableUndoRegistration();
        std::vector<Ref<ZNRGraphic>> members;
        for (int i = 0; i < memberCount; ++i) {
            Ref<ZNRRectangle> r = make<ZNRRectangle>();
            // Rows of 100 squares, 4 points wide and 5 apart, so none overlap. The integer
            // division picks the row: member 4999 lands at (495, 245).
            r->setBounds({{float(i % 100) * 5, float(i / 100) * 5}, {4, 4}});
            members.push_back(r);
        }
        group = ZNRGraphicGroup::groupWithGraphics(members);
        ZNRPage* page = document->pageAtIndex(0);
        document->setSelectedPage(page);
        page->addGraphic(group.get());
        // The group is selected before its pane is chosen, so the inspector has a group to show.
        page->setSelectedGraphic(group.get());
        pane = chooseInspectorPane(document.get(), "Group Inspector");
    }
};

GroupScene& groupScene() {
    static GroupScene* made = new GroupScene;
    return *made;
}

void BM_GroupPaneRevertOf5000Members(benchmark::State& state) {
    QVInspector* pane = groupScene().pane;
    // Nothing changes the group between calls, so each revert meets the same 5,000 members.
    for (auto _ : state) pane->revert(nullptr);
}
BENCHMARK(BM_GroupPaneRevertOf5000Members)->Unit(benchmark::kMillisecond);

// The reference: the 5,000 members' framing boxes read once.
void BM_Reading5000FramingBoxes(benchmark::State& state) {
    ZNRGraphicGroup* group = groupScene().group.get();
    for (auto _ : state) {
        float width = 0;
        for (const auto& member : group->graphics()) width += member->framingBox().size.width;
        // The sum has no other use; this keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_Reading5000FramingBoxes)->Unit(benchmark::kMillisecond);

} // namespace

// Scenes are built on demand, so a filter that picks only group benchmarks doesn't build the 500
// pages.
BENCHMARK_MAIN();
