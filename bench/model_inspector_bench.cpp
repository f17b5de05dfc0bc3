// The database model inspector over a document of 200 report groups (a
// master and 199 related groups along a to-many path), headless, beside its
// reference in the same run: a palette update's revert: (entity browser
// reloaded and selected, the group list rebuilt and its row found again, the
// buttons and the four editors reverted), beside rebuilding the group list's
// rows alone.
#include "QuiveraUIReporting/QVDatabaseModelInspector.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QVKDataModeling/KLTRelationship.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/Application.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <benchmark/benchmark.h>

using namespace ns;

namespace {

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
    parts->setDestinationEntityName("Thing");
    parts->setToMany(true);
    thing->addRelationship(parts);
    model->addEntity(thing);
    KLTModel::addModel(model);
    return model;
}

class BenchModelInspector : public QVDatabaseModelInspector {
    NS_OBJECT(BenchModelInspector, QVDatabaseModelInspector)
    static void describeClass(ClassBuilder<BenchModelInspector>&) {}
    Ref<KLTModel> benchModel = benchThingsModel();
    std::string inspectorName() const override { return "Bench Model Inspector"; }
    std::string reportGroupClassName() override { return "ZNRInMemoryReportGroup"; }
    KLTModel* model() override { return benchModel.get(); }
    bool isValidInspectorForDocument(ZNRDocument* document) override { return document != nullptr; }

protected:
    BenchModelInspector() = default;
};

} // namespace

NS_DEFINE_CLASS_UNLISTED(BenchModelInspector)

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
            related->setKeyPath(i % 2 ? "parts" : "parts.parts");
            ZNRDocumentAddReportGroup(document.get(), related.get());
        }
        QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
        manager->addInspector(inspector.get());
        manager->updateInspectorPanelFromDocument(document.get());
        inspector->window();
        inspector->revert(nullptr);
    }
};

ModelInspectorScene& modelInspectorScene() {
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

} // namespace

BENCHMARK_MAIN();
