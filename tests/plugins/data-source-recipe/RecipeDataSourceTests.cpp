// The data source that docs/recipe-data-source.md builds, followed step by
// step: an engine resource class signed up for new documents, and a plug-in
// half made of its description, a model inspector and a token page. A file
// attached becomes the document's resource in one named undo step, and the
// inspector and the token page are offered once the document can use them.
#include "RecipeCardsPlugin.h"
#include "RecipeCardsResource.h"

#include "../../QuiveraUI/handlers/DropHandlerFixture.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "support/ScratchFolder.h"

#include <fstream>

using namespace ns;

namespace {

struct RecipeDataSource : DropHandlerFixture {
    ScratchFolder folder;

    RecipeDataSource() {
        // What the engine bundle's principal class does for each new document once the bundle is loaded.
        metaclassCast<ZNRPlugin>(RecipeCardsEnginePlugin::classObject())->documentWillInitialize(document.get());
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        QVInspectorManager::sharedInspectorManager()->updateInspectorPanelFromDocument(document.get());
    }
    ~RecipeDataSource() override {
        ZNRDocumentController::sharedDocumentController()->removeDocument(document.get());
        QVInspectorManager::sharedInspectorManager()->updateInspectorPanelFromDocument(nullptr);
        QVMergeTokenManager::sharedMergeTokenManager()->validMergeTokenSourcesForDocument(nullptr);
    }
    std::string cardsFile(const std::string& contents) {
        std::string path = folder.path() + "/Dinner.cards";
        std::ofstream(path) << contents;
        return path;
    }
    bool offersInspector() {
        for (const auto& inspector : QVInspectorManager::sharedInspectorManager()->inspectors())
            if (inspector->inspectorName() == "Recipe Cards Model Inspector")
                return inspector->isValidInspectorForDocument(document.get());
        ADD_FAILURE() << "the inspector manager did not find the recipe's inspector";
        return false;
    }
    bool offersTokens() {
        QVMergeTokenManager* tokens = QVMergeTokenManager::sharedMergeTokenManager();
        for (const auto& source : tokens->validMergeTokenSourcesForDocument(document.get()))
            if (source->mergeTokenSourceName() == "Recipe Cards Tokens") return true;
        return false;
    }
};

TEST_F(RecipeDataSource, AnAttachedFileIsTheDocumentsResourceAndItsPanesAreOffered) {
    const QVFileDataSource& cards = RecipeCardsDataSource();
    ASSERT_EQ(cards.resourceClass(), RecipeCardsResource::classObject());
    EXPECT_EQ(cards.resourceOfDocument(document.get()), nullptr);
    EXPECT_FALSE(offersInspector());
    EXPECT_EQ(cards.attachFile(nullptr, cardsFile("Soup;20\n"), "add Recipe Cards"), nullptr);

    UndoManager* undo = document->undoManager();
    undo->beginUndoGrouping();
    ZNRResource* attached =
        cards.attachFile(document.get(), cardsFile("Soup;20\nPie;45\n"), "add Recipe Cards");
    undo->endUndoGrouping();
    ASSERT_NE(attached, nullptr) << "the document takes the class its engine bundle names";
    EXPECT_EQ(undo->undoActionName(), "add Recipe Cards");
    EXPECT_FALSE(attached->isLocal()) << "the file is referenced where it lies";
    EXPECT_EQ(cards.resourceOfDocument(document.get()), attached);

    // The records read from the file, under the model's entity.
    ASSERT_NE(cards.modelOfDocument(document.get()), nullptr);
    auto* resource = dynamicCast<ZNRDataResource>(attached);
    std::vector<std::string> titles;
    for (const Ref<Object>& card : resource->recordsForEntityName("Card"))
        titles.push_back(card->valueForKey("title")->description());
    EXPECT_EQ(titles, (std::vector<std::string>{"Soup", "Pie"}));

    // The inspector at once, the token page once the document reports on cards.
    EXPECT_TRUE(offersInspector());
    EXPECT_FALSE(offersTokens());
    Ref<ZNRBaseReportGroup> master =
        ZNRBaseReportGroup::reportGroupOfClass(Class::named(cards.reportGroupClassName()), "Card", "");
    ASSERT_NE(master, nullptr) << "the report group class the resource names";
    ZNRDocumentAddReportGroup(document.get(), master.get());
    ZNRDocumentSetMasterEntityName(document.get(), "Card");
    EXPECT_TRUE(offersTokens());
}

} // namespace
