// A person's own data taken as it lies on disk: a database model folder, a
// photo library folder, a folder of address cards and a music library of
// another name dragged onto a page; the resource pane's editors of the
// first two, which engine plug-ins name and the report design framework
// makes (their open panel lists a model's folder as one item, since its
// type is the panel's); and their token pages once a report has a master
// entity.
#include "DataSourcePanes.h"

#include "QuiveraUIReporting/ModelResources/QVModelResourceEditors.h"

#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTModel.h"

#include "appkit/OpenPanel.h"
#include "foundation/runloop/UndoManager.h"

#include "tools/iphoto_fixtures.h"

#include <filesystem>

using namespace ns;

namespace {

namespace fs = std::filesystem;

// Adds to the fixture the kinds of data that are folders on disk. Each helper writes into the
// test's scratch folder and returns the path to drag.
struct ModelResourceDrops : DataSourcePanes {
    // To be called once in a test: the copy doesn't overwrite, so a second call would throw on the
    // files already there.
    std::string model() {
        const fs::path to = fs::path(folder.path()) / "models" / "Rentals.eomodeld";
        // Only the parent is made here, as the recursive copy creates the .eomodeld folder itself.
        fs::create_directories(to.parent_path());
        fs::copy("fixtures/eomodel/Rentals.eomodeld", to, fs::copy_options::recursive);
        return to.string();
    }
    std::string photoLibrary() {
        const std::string to = folder.path() + "/Pictures/Family Photos";
        iphoto_fixtures::writeLibraryFolder(to, iphoto_fixtures::sampleLibrary(40, 3, 1));
        return to;
    }
    // Both files are copies of one fixture under the two extensions that vCards have. Copying
    // overwrites, so unlike model() this may be called repeatedly.
    std::string cardsFolder() {
        vCardFile("Contacts/work.vcf");
        vCardFile("Contacts/home.vcard");
        return folder.path() + "/Contacts";
    }
    // Casts to the metaclass of ZNRResource, the wider type, where the fixture's kind() gives that
    // of ZNRDataResource.
    ZNRResource::Meta* kindNamed(const char* name) { return metaclassCast<ZNRResource>(Class::named(name)); }
};

// The same drag is shown to the model handler and the address book handler. The last three cases
// are for neither, so both must decline.
TEST_F(ModelResourceDrops, EachFolderIsTakenByTheHandlerOfItsKindOnly) {
    QVDragOperationHandler* models = handlerNamed("Model resource handler");
    QVDragOperationHandler* cards = handlerNamed("Address Book handler");
    QVDragOperationHandler* music = handlerNamed("iTunes Library handler");
    ASSERT_TRUE(models && cards && music);
    // This folder has the extension of a model and nothing in it, which shows that the extension
    // alone isn't enough. It has to exist before the cases are offered.
    fs::create_directories(folder.path() + "/Empty.eomodeld");
    fs::create_directories(folder.path() + "/Plain");
    struct Case {
        const char* name;
        std::vector<std::string> files;
        DragOperation modelsAnswer, cardsAnswer;
    } cases[] = {
        {"a database model folder", {model()}, DragOperationGeneric, DragOperationNone},
        {"a photo library folder", {photoLibrary()}, DragOperationGeneric, DragOperationNone},
        {"a folder of cards", {cardsFolder()}, DragOperationNone, DragOperationGeneric},
        {"a folder named as a model holding none", {folder.path() + "/Empty.eomodeld"}, DragOperationNone,
         DragOperationNone},
        {"a plain folder", {folder.path() + "/Plain"}, DragOperationNone, DragOperationNone},
        {"a music library", {libraryFile("Songs.xml")}, DragOperationNone, DragOperationNone},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        offerFiles(each.files);
        for (auto [handler, expected] : {std::pair{models, each.modelsAnswer}, std::pair{cards, each.cardsAnswer}}) {
            EXPECT_EQ(hover(handler, {300, 300}), expected) << handler->name();
            // Ends the hover even where the files were declined, so that the handler meets the
            // next case in its resting state.
            handler->deactivateInPageView(view());
        }
    }
}

// One handler serves both kinds, so the two cases differ only in the folder dropped and in the
// names expected of the result. Each pass follows the folder from the drop to the inspector and
// then into the model that was read.
TEST_F(ModelResourceDrops, ADroppedFolderBecomesTheReferencedResourceAndItsModelInspectorComesForward) {
    QVDragOperationHandler* models = handlerNamed("Model resource handler");
    ASSERT_TRUE(models);
    struct Case {
        const char* kind;
        std::string path;
        const char* inspector;
        const char* entity;
    } cases[] = {
        {"ZNRKLTEOModelResource", model(), "EO Model Inspector", "Customer"},
        {"ZNRiPhotoDatabaseResource", photoLibrary(), "Photo Library Model Inspector", "Photo"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.kind);
        ZNRResource::Meta* kind = kindNamed(each.kind);
        ASSERT_TRUE(kind);
        // Checked before the drop, so that the inspector being offered later can be put down to
        // the new resource.
        EXPECT_FALSE(offersInspector(each.inspector));
        offerFiles({each.path});
        ASSERT_TRUE(drop(models, {300, 300}));
        runDelayedChanges();
        std::vector<Ref<ZNRResource>> added = document->resourcesOfType(kind->resourceTypeKey());
        ASSERT_EQ(added.size(), 1u);
        EXPECT_FALSE(added[0]->isLocal());
        EXPECT_EQ(added[0]->resourcePath(), each.path);
        // The name ends with the kind's display name, without the "to document" that the music
        // library and address book handlers add.
        EXPECT_EQ(document->undoManager()->undoActionName(), "add " + kind->displayName());
        EXPECT_TRUE(offersInspector(each.inspector));
        QVInspector* shown = QVInspectorManager::sharedInspectorManager()->selectedInspector();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->inspectorName(), each.inspector);
        // The model is asked for by selector, which works for both resource classes without their
        // headers.
        auto* shownModel = dynamicCast<KLTModel>(added[0]->performSelector("model").get());
        ASSERT_TRUE(shownModel);
        EXPECT_TRUE(shownModel->entityNamed(each.entity)) << each.entity;
        // Found by name as the model inspector's browser finds it.
        KLTClassDescription* description = KLTClassDescription::classDescriptionForEntityName(each.entity);
        ASSERT_TRUE(description) << each.entity;
        EXPECT_EQ(description->entityName(), each.entity);
        // A document holds one of each kind: a second drop is declined.
        EXPECT_EQ(hover(models, {300, 300}), DragOperationNone);
        models->deactivateInPageView(view());
        // Returns the document to holding neither kind, so the photo library's pass starts as the
        // model's did.
        document->removeResourceOfType(added[0]->resourceName(), kind->resourceTypeKey());
    }
}

// The handler takes the folder as a whole: one resource whose path is the folder, with the people
// of both files in it.
TEST_F(ModelResourceDrops, ADroppedFolderOfCardsIsTheAddressBookWithItsPeople) {
    QVDragOperationHandler* cards = handlerNamed("Address Book handler");
    ASSERT_TRUE(cards);
    const std::string book = cardsFolder();
    offerFiles({book});
    ASSERT_TRUE(drop(cards, {300, 300}));
    runDelayedChanges();
    std::vector<Ref<ZNRResource>> added = resourcesOf(addressBook());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->resourcePath(), book);
    // The same two people (and a group) in each of the two files.
    EXPECT_EQ(dynamicCast<ZNRDataResource>(added[0].get())->recordsForEntityName("Person").size(), 4u);
}

// The editors are made by class name, as the engine's plug-ins know them. Each must accept its own
// folder and refuse both a folder of cards and an XML file.
TEST_F(ModelResourceDrops, TheResourcePaneEditorsOfferAModelAsOneItemAndOnlyFoldersOfTheirKind) {
    struct Case {
        const char* editor;
        const char* displayName;
        std::string valid;
        std::vector<std::string> types;
    } cases[] = {
        {"QVKLTEOModelResourceEditor", "EO Model (Light)", model(), {"eomodeld"}},
        {"QViPhotoDatabaseResourceEditor", "iPhoto Library", photoLibrary(), {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.editor);
        Class* cls = Class::named(each.editor);
        ASSERT_TRUE(cls);
        auto editor = dynamicCast<QVModelResourceEditor>(cls->createInstance());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->displayName(), each.displayName);
        EXPECT_EQ(editor->openPanelFileTypes(), each.types);
        Ref<OpenPanel> panel = OpenPanel::openPanel();
        editor->configureOpenPanel(panel.get());
        // Both kinds are folders, which could not be picked at all if the panel chose only files.
        EXPECT_TRUE(panel->canChooseDirectories());
        EXPECT_TRUE(editor->panelIsValidFilename(panel.get(), each.valid));
        EXPECT_FALSE(editor->panelIsValidFilename(panel.get(), cardsFolder()));
        EXPECT_FALSE(editor->panelIsValidFilename(panel.get(), libraryFile("x/Songs.xml")));
        // The editor goes at the end of this pass, so the panel's delegate is cleared while the
        // editor still exists.
        panel->setDelegate(nullptr);
    }
}


// The file has the default library's content under another name and in another folder, so only the
// name could keep it from being taken or read.
TEST_F(ModelResourceDrops, AMusicLibraryOfAnotherNameIsAttachedAndReadAsTheLibrary) {
    QVDragOperationHandler* music = handlerNamed("iTunes Library handler");
    ASSERT_TRUE(music);
    const std::string file = libraryFile("Exports/My Songs.xml");
    offerFiles({file});
    ASSERT_TRUE(drop(music, {300, 300}));
    runDelayedChanges();
    std::vector<Ref<ZNRResource>> added = resourcesOf(library());
    ASSERT_EQ(added.size(), 1u);
    auto* resource = dynamicCast<ZNRDataResource>(added[0].get());
    EXPECT_EQ(resource->resourcePath(), file);
    // Being attached doesn't prove that the file can be read. Asking for the tracks does, and a
    // load error is printed if there are none.
    EXPECT_FALSE(resource->recordsForEntityName("Track").empty()) << resource->loadError();
}


// The token page is checked at three points: with the resource alone, with a group and master
// entity added, and after both have been taken away.
TEST_F(ModelResourceDrops, AReportOnAModelOrLibraryOffersItsTokenPagesOnceItHasAMasterEntity) {
    struct Case {
        const char* kind;
        std::string path;
        const char* entity;
        const char* tokens;
    } cases[] = {
        {"ZNRKLTEOModelResource", model(), "Customer", "EO Model Tokens"},
        {"ZNRiPhotoDatabaseResource", photoLibrary(), "Photo", "Photo Library Tokens"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.kind);
        ZNRResource::Meta* kind = kindNamed(each.kind);
        ASSERT_TRUE(kind);
        ASSERT_TRUE(document->resourceWithNameOfTypeCreate(each.path, kind->resourceTypeKey(), true, true));
        EXPECT_FALSE(offersTokenSource(each.tokens)) << "no master entity yet";
        // The group is made bare from its class, so its name and entity are set by hand. The
        // entity has to match the master entity name given to the document below.
        auto group = dynamicCast<ZNRBaseReportGroup>(Class::named(kind->reportGroupClassName())->createInstance());
        ASSERT_TRUE(group);
        group->setName(each.entity);
        group->setEntityName(each.entity);
        ZNRDocumentAddReportGroup(document.get(), group.get());
        ZNRDocumentSetMasterEntityName(document.get(), each.entity);
        EXPECT_TRUE(offersTokenSource(each.tokens));
        ZNRDocumentRemoveAllReportGroups(document.get());
        // Removes by type whatever the document holds, so the next pass starts without this kind.
        for (const auto& held : document->resourcesOfType(kind->resourceTypeKey()))
            document->removeResourceOfType(held->resourceName(), kind->resourceTypeKey());
        // Offering the page must be undone too: with the group and the resource gone, the manager
        // may no longer list it.
        EXPECT_FALSE(offersTokenSource(each.tokens));
    }
}

} // namespace
