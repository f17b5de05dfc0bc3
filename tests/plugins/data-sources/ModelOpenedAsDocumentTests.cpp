// A database model folder chosen in File > Open: listed as one item, and
// opened as a new untitled report that references the model where it lies.
#include "DataSourcePluginsSupport.h"

#include "foundation/runloop/UndoManager.h"

#include <filesystem>

using namespace ns;

namespace {

// Copies a model folder into a scratch folder, opens it through the shared document controller,
// then asks the same of an ordinary folder. The model has to give an unnamed document with one
// external reference at the unchanged path and nothing to undo, while the ordinary folder gives
// null.
TEST(ModelOpenedAsDocument, AModelFolderOpensANewReportReferencingItOtherFoldersNone) {
    loadEnginePlugin(QUIVERA_EOMODEL_PLUGIN_BUNDLE);
    ZNRResource::Meta* kind = resourceKind("ZNRKLTEOModelResource");
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->opensAsNewDocument());
    ScratchFolder folder;
    const std::string model = folder / "Rentals.eomodeld";
    std::filesystem::copy(rentalsModelPath(), model);
    ZNRDocumentController* controller = ZNRDocumentController::sharedDocumentController();
    controller->setShouldCreateUI(false);

    ZNRDocument* opened = controller->openUntitledDocumentWithResourceAtPath(model, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->fileName().empty()) << "a new report, not the model";
    std::vector<Ref<ZNRResource>> held = opened->resourcesOfType(kind->resourceTypeKey());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->resourcePath(), model);
    EXPECT_FALSE(held[0]->isLocal());
    auto* shown = dynamicCast<KLTModel>(sendByName(held[0].get(), "model").get());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->entityNamed("Customer"), nullptr);
    // A document without an undo manager passes too; the manager is asked only when there is one.
    EXPECT_FALSE(opened->undoManager() && opened->undoManager()->canUndo());

    const std::string plain = folder / "Plain";
    std::filesystem::create_directories(plain);
    // Counted after the model was opened, so its document is already included and only a document
    // made for the refused folder could change the number.
    const std::size_t before = controller->documents().size();
    EXPECT_EQ(controller->openUntitledDocumentWithResourceAtPath(plain, false), nullptr);
    EXPECT_EQ(controller->documents().size(), before) << "no document is left behind";
}

} // namespace
