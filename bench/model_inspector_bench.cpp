// The database model inspector over a document of 200 report groups (a
// master and 199 related groups along a to-many path), headless, beside its
// reference in the same run: a palette update's revert: (entity browser
// reloaded and selected, the group list rebuilt and its row found again, the
// buttons and the four editors reverted), beside rebuilding the group list's
// rows alone. And a token dropped on the sorting editor's table until the
// table has redrawn, beside the engine's insert of the same ordering alone
// (each loop takes its ordering out again through the engine, so the list
// keeps its length and both loops pay the same removal).
#include "QuiveraUIReporting/QVDatabaseModelInspector.h"
#include "QuiveraUIReporting/QVReportGroupSortOrderingEditor.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKApplication/controls/KLTTabViewer.h"
#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QVKDataModeling/KLTRelationship.h"
#include "QVKFoundation/KLTSortOrdering.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "appkit/Application.h"
#include "appkit/Browser.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace ns;

namespace {

// Times two paths through one shared inspector scene. The first scene registers a model, fills a
// document with report groups and reverts the inspector once; two benchmarks then repeat the full
// revert and the reload of the group list. The second scene is built on the first: it selects a
// group, gives it sort orderings and shows the sorting editor, so that a drop and a bare insert
// can be timed on the same list. Both scenes are function-local statics fetched before the timing
// loops, so setup is never measured, and each loop must leave its scene as it found it.
constexpr int benchReportGroups = 200;

// "Thing" with a few attributes and a to-many "parts" back to itself.
Ref<KLTModel> benchThingsModel() {
    Ref<KLTModel> model = make<KLTModel>();
    model->setName("BenchThings");
    Ref<KLTEntity> thing = make<KLTEntity>();
    thing->setName("Thing");
    for (const char* name : {"name", "price", "made"}) {
        Ref<KLTAttribute> attribute = make<KLTAttribute>();
        attribute->setName(name);
        attribute->setValueClassName(ZNRValueClassNameString);
        thing->addAttribute(attribute);
    }
    Ref<KLTRelationship> parts = make<KLTRelationship>();
    parts->setName("parts");
    // The relationship leads back to its own entity, so a key path of any length, such as
    // parts.parts, still ends at Thing.
    parts->setDestinationEntityName("Thing");
    parts->setToMany(true);
    thing->addRelationship(parts);
    model->addEntity(thing);
    // Registered under its name as well as returned, because the groups name their entity only by
    // the string "Thing".
    KLTModel::addModel(model);
    return model;
}

class BenchModelInspector : public QVDatabaseModelInspector {
    NS_OBJECT(BenchModelInspector, QVDatabaseModelInspector)
    static void describeClass(ClassBuilder<BenchModelInspector>&) {}
    // Built with the inspector itself, so the model is registered before the body of the scene's
    // constructor names any entity. This reference keeps alive the bare pointer that model() hands
    // out.
    Ref<KLTModel> benchModel = benchThingsModel();
    std::string inspectorName() const override { return "Bench Model Inspector"; }
    // Matches the class of the groups that the scene adds to the document.
    std::string reportGroupClassName() override { return "ZNRInMemoryReportGroup"; }
    KLTModel* model() override { return benchModel.get(); }
    bool isValidInspectorForDocument(ZNRDocument* document) override { return document != nullptr; }

protected:
    BenchModelInspector() = default;
};

} // namespace

NS_DEFINE_CLASS_UNLISTED(BenchModelInspector)

namespace {

class BenchTokenDrag : public DraggingInfo {
    NS_OBJECT(BenchTokenDrag, DraggingInfo)
    static void describeClass(ClassBuilder<BenchTokenDrag>&) {}

public:
    // Only the pasteboard varies, and the drag keeps no state of its own here, so one object can
    // serve every iteration.
    explicit BenchTokenDrag(Pasteboard* pasteboard) : DraggingInfo(pasteboard, nullptr, nullptr, 1) {}
};

} // namespace

NS_DEFINE_CLASS_UNLISTED(BenchTokenDrag)

namespace {

struct ModelInspectorScene {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<BenchModelInspector> inspector = make<BenchModelInspector>();

    ModelInspectorScene() {
        Application::sharedApplication();
        document->addPage();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        Ref<ZNRInMemoryReportGroup> master = ZNRInMemoryReportGroup::reportGroup("Things", "Thing");
        ZNRDocumentAddReportGroup(document.get(), master.get());
        ZNRDocumentSetMasterEntityName(document.get(), "Thing");
        for (int i = 1; i < benchReportGroups; ++i) {
            Ref<ZNRInMemoryReportGroup> related = ZNRInMemoryReportGroup::reportGroup(format("Parts %@", i), "Thing");
            // Odd numbers get the one-step path and even ones the two-step path: from 1 to 199
            // that makes 100 groups on parts and 99 on parts.parts, which with the master gives
            // 200.
            related->setKeyPath(i % 2 ? "parts" : "parts.parts");
            ZNRDocumentAddReportGroup(document.get(), related.get());
        }
        QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
        manager->addInspector(inspector.get());
        manager->updateInspectorPanelFromDocument(document.get());
        // The result is dropped; the call is there so that the window is asked for before the
        // first revert. That revert also runs here, so the timed ones repeat work on an inspector
        // already filled.
        inspector->window();
        inspector->revert(nullptr);
    }
};

ModelInspectorScene& modelInspectorScene() {
    // Made at the first call and then shared. The library may call a benchmark function several
    // times while it settles the iteration count, and this keeps the groups from being added
    // again.
    static ModelInspectorScene made;
    return made;
}

void BM_RevertOfTheModelInspectorWith200Groups(benchmark::State& state) {
    ModelInspectorScene& s = modelInspectorScene();
    for (auto _ : state) s.inspector->revert(nullptr);
    state.counters["groups"] = static_cast<double>(s.inspector->currentReportGroups().size());
}
BENCHMARK(BM_RevertOfTheModelInspectorWith200Groups)->Unit(benchmark::kMillisecond);

void BM_TheGroupListsRowsRebuiltAlone(benchmark::State& state) {
    ModelInspectorScene& s = modelInspectorScene();
    for (auto _ : state) s.inspector->reportGroupBrowser()->loadColumnZero();
}
BENCHMARK(BM_TheGroupListsRowsRebuiltAlone)->Unit(benchmark::kMillisecond);

// The sorting editor shown for the master group, which holds three orderings.
struct SortingDropScene {
    // Initialised first, which builds and reverts the inspector before the constructor below looks
    // for its editors. It also finishes construction earlier, so it is destroyed later than this
    // scene, and the bare editor and group pointers stay backed by it.
    ModelInspectorScene& scene = modelInspectorScene();
    QVReportGroupSortOrderingEditor* editor = nullptr;
    ZNRBaseReportGroup* group = nullptr;
    Ref<BenchTokenDrag> drag;

    SortingDropScene() {
        for (const Ref<QVReportGroupEditor>& each : scene.inspector->editors())
            if (auto* sorting = dynamicCast<QVReportGroupSortOrderingEditor>(each.get())) editor = sorting;
        // The master, first in the group list, selected as a click does.
        Browser* list = scene.inspector->reportGroupBrowser();
        list->selectRowInColumn(0, 0);
        // Selecting the row from code is followed by sending the list's own action, and only then
        // is the inspector asked for its selected group.
        Application::sharedApplication()->sendAction(list->action(), list->target(), list);
        group = scene.inspector->selectedReportGroup();
        if (!editor || !group || group->entityName() != "Thing") {
            std::fprintf(stderr, "no sorting editor, or the master group is not selected\n");
            std::exit(1);
        }
        for (const char* key : {"name", "price", "made"})
            group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey(key, "compareDescending:").get());
        // The tab is brought up before the table is asked for its window, since a tab view holds
        // only the selected tab's view in the window.
        scene.inspector->tabViewer()->selectTabViewItemWithIdentifier(String::with("Sorting").get());
        Window* panel = editor->tableView()->window();
        if (!panel) {
            std::fprintf(stderr, "the sorting table is in no window\n");
            std::exit(1);
        }
        panel->orderFront(nullptr);
        // The orderings were added straight to the group, behind the editor's back, so the editor
        // has to read them again. The full display after it keeps the first timed redraw from
        // paying for the whole window.
        editor->revert();
        panel->display();
        Pasteboard* pasteboard = Pasteboard::pasteboardWithName("ModelInspectorBench");
        // Declaring no types empties the named pasteboard before the token is written to it.
        pasteboard->declareTypes({}, nullptr);
        ZNRDatabaseMergeToken::databaseMergeToken("Thing", "name", ZNRValueClassNameString)->writeToPasteboard(pasteboard);
        drag = make<BenchTokenDrag>(pasteboard);
    }
    // The ordering the drop would insert, at the row it would insert it.
    void insertAsTheEngine() {
        group->sortOrderings().insert(KLTSortOrdering::sortOrderingWithKey("name", "compareAscending:").get(), 0);
    }
    // Goes by row and not by key: after a drop the list holds two orderings on name, the ascending
    // one just added and the descending one from the setup.
    void takeTheDroppedOneOut() { group->sortOrderings().remove(static_cast<std::size_t>(editor->itemTable().droppedRow())); }
};

SortingDropScene& sortingDropScene() {
    static SortingDropScene made;
    return made;
}

void BM_TokenDroppedOnTheSortingTableToTableRedrawn(benchmark::State& state) {
    SortingDropScene& s = sortingDropScene();
    QVReportGroupItemTable& table = s.editor->itemTable();
    Window* panel = s.editor->tableView()->window();
    for (auto _ : state) {
        // The update comes first, as in a real drag, and a refusal there skips the drop.
        // SkipWithError does not leave the loop by itself, hence the return.
        if (table.draggingUpdated(s.drag.get()) != DragOperationGeneric || !table.performDragOperation(s.drag.get())) {
            state.SkipWithError("the drop was refused");
            return;
        }
        table.concludeDragOperation();
        // Draws only what the drop marked as needing display, and does so inside the timing, as
        // the redraw is part of the measured path.
        panel->displayIfNeeded();
        s.takeTheDroppedOneOut();
    }
    // Read after the loop as a check on the balance: each pass goes from 3 orderings to 4 and
    // back, so it should report 3.
    state.counters["orderings"] = static_cast<double>(s.group->numberOfSortOrderings());
}
BENCHMARK(BM_TokenDroppedOnTheSortingTableToTableRedrawn)->Unit(benchmark::kMicrosecond);

void BM_TheEnginesInsertOfTheSameOrderingAlone(benchmark::State& state) {
    SortingDropScene& s = sortingDropScene();
    for (auto _ : state) {
        // No editor, drag or redraw takes part, so the gap between this loop and the drop's is the
        // cost of the interface.
        s.insertAsTheEngine();
        s.takeTheDroppedOneOut();
    }
}
BENCHMARK(BM_TheEnginesInsertOfTheSameOrderingAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
