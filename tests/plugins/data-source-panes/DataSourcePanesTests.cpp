// The model inspectors, token pages and resource editors of the music
// library and the address book: when each is offered, and what the editors'
// actions do to the document.
#include "DataSourcePanes.h"

#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"

#include "QuiveraUIReporting/QVDatabaseMergeTokenSource.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/OpenPanel.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"

#include <filesystem>

using namespace ns;

namespace {

// One row for each data source, so that a test can run the same steps over both. The pointers to
// functions are called anew in each test.
struct DataSourceKind {
    const char* name;
    ZNRDataResource::Meta* (*kind)();
    // Pointer to a member of the fixture, because the copy goes to the scratch folder of the
    // running test. It is called as (this->*each.file)(name).
    std::string (DataSourcePanes::*file)(const std::string&);
    const char* filename;
    const char* inspector;
    const char* tokens;
    const char* groupTokens;
    const char* entity;
};

const DataSourceKind dataSourceKinds[] = {
    {"music library", &DataSourcePanes::library, &DataSourcePanes::libraryFile, "iTunes Music Library.xml",
     "iTunes Model Inspector", "iTunes Tokens", "iTunes Group Tokens", "Track"},
    {"address book", &DataSourcePanes::addressBook, &DataSourcePanes::vCardFile, "AddressBook.vcf",
     "Address Book Model Inspector", "Address Book Tokens", "Address Book Group Tokens", "Person"},
};

// The editor the resource inspector would make by the engine class's name,
// hosted by an inspector of the panel that shows the document.
Ref<QVResourceEditor> editorFor(ZNRDataResource::Meta* kind, ZNRDocument* document) {
    // Goes from the resource class to its editor by name alone, so the editor's bundle must be
    // loaded already. A name with no class, or a class that is no editor, gives null.
    Class* cls = Class::named(kind->resourceEditorClassName());
    Ref<QVResourceEditor> editor = cls ? dynamicCast<QVResourceEditor>(cls->createInstance()) : nullptr;
    if (!editor) return nullptr;
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    manager->updateInspectorPanelFromDocument(document);
    // Whichever inspector comes first serves as host. The panel was pointed at the document just
    // before, and that is how the editor gets to it.
    editor->setInspector(manager->inspectors().front().get());
    // After this the editor has picked up the document's resource of its kind, if there is one.
    // Tests that add the resource first rely on it.
    editor->revert();
    return editor;
}

// Asks the editor as a menu would, through a throwaway item that carries only the action.
bool validates(QVResourceEditor* editor, const char* action) {
    Ref<MenuItem> item = MenuItem::itemWithTitle("item", SEL(action));
    return editor->validateMenuItem(item.get());
}

} // namespace

// Validity is checked in two stages: the resource alone brings the inspector, and a master entity
// is needed as well for the token page. The music library stays in the document during the second
// pass, so the address book's inspector is also shown not to react to another kind of resource.
TEST_F(DataSourcePanes, InspectorsAndTokenPagesAreOfferedOnceTheDocumentCanUseThem) {
    for (const DataSourceKind& each : dataSourceKinds) {
        SCOPED_TRACE(each.name);
        EXPECT_FALSE(offersInspector(each.inspector));
        ZNRDataResource::Meta* kind = each.kind();
        document->resourceWithNameOfTypeCreate((this->*each.file)(each.filename), kind->resourceTypeKey(), true, true);
        EXPECT_TRUE(offersInspector(each.inspector));
        EXPECT_FALSE(offersTokenSource(each.tokens)) << "no master entity yet";
        // The group class comes from the resource kind, and the entity name must be one that the
        // kind's model has, such as "Track" or "Person".
        Ref<ZNRBaseReportGroup> master = ZNRBaseReportGroup::reportGroupOfClass(
            Class::named(kind->reportGroupClassName()), each.entity, "");
        ZNRDocumentAddReportGroup(document.get(), master.get());
        ZNRDocumentSetMasterEntityName(document.get(), each.entity);
        EXPECT_TRUE(offersTokenSource(each.tokens));
        EXPECT_FALSE(offersTokenSource(each.groupTokens)) << "the group has no group items";
        // Without this the address book's pass would begin with the music library's group still in
        // the document.
        ZNRDocumentRemoveAllReportGroups(document.get());
    }
}

TEST_F(DataSourcePanes, UseCurrentLibraryIsOfferedUntilTheLibraryFollowsTheCurrentOne) {
    ZNRResource* resource = document->resourceWithNameOfTypeCreate(libraryFile("iTunes Music Library.xml"),
                                                                   library()->resourceTypeKey(), true);
    ASSERT_TRUE(resource);
    Ref<QVResourceEditor> editor = editorFor(library(), document.get());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->resource(), resource);
    EXPECT_TRUE(validates(editor.get(), "useCurrentLibrary:"));
    // Locking alone must withdraw the command. The lock is lifted again because the rest of the
    // test changes the resource.
    document->setLocked(true);
    EXPECT_FALSE(validates(editor.get(), "useCurrentLibrary:"));
    document->setLocked(false);

    // The answer is queued before the action, since the question is modal and the call doesn't
    // return until it has been answered.
    harness.thenUserPresses("Cancel");
    editor->performSelector("useCurrentLibrary:", nullptr);
    // Cancel must leave the setting as it was. The getter is reached by selector and returns a
    // boxed value, hence fromObject.
    EXPECT_FALSE(fromObject<bool>(resource->performSelector("useRecentLibraryPath").get()));
    harness.thenUserPresses("OK");
    UndoManager* undo = document->undoManager();
    // The explicit group gathers whatever the action registers, and the name checked below is that
    // of this group.
    undo->beginUndoGrouping();
    editor->performSelector("useCurrentLibrary:", nullptr);
    undo->endUndoGrouping();
    EXPECT_TRUE(fromObject<bool>(resource->performSelector("useRecentLibraryPath").get()));
    EXPECT_EQ(undo->undoActionName(), "always use current " + resource->localizedNameForUndo());
    // Once the library follows the current one the command has nothing more to do, so it is no
    // longer offered.
    EXPECT_FALSE(validates(editor.get(), "useCurrentLibrary:"));
}

TEST_F(DataSourcePanes, TheOpenPanelRefusesAFileTheDocumentAlreadyHolds) {
    for (const DataSourceKind& each : dataSourceKinds) {
        SCOPED_TRACE(each.name);
        const std::string held = (this->*each.file)(each.filename);
        document->resourceWithNameOfTypeCreate(held, each.kind()->resourceTypeKey(), true, true);
        Ref<QVResourceEditor> editor = editorFor(each.kind(), document.get());
        ASSERT_TRUE(editor);
        // Calls the open panel's delegate method directly with a null panel, so no panel has to be
        // shown. The boxed answer is unwrapped to a bool.
        auto valid = [&](const std::string& path) {
            return fromObject<bool>(editor->performSelector("panel:isValidFilename:", nullptr, String::with(path).get()).get());
        };
        EXPECT_FALSE(valid(held));
        // The second file has the same name and content and differs only in its folder. That it is
        // accepted shows the check compares whole paths.
        EXPECT_TRUE(valid((this->*each.file)("other/" + std::string(each.filename))));
    }
}

// Three states of the same folder are tried in order: empty, holding only a .txt file, and holding
// cards. The first two must lead to the open panel and the last must not.
TEST_F(DataSourcePanes, AddTakesTheUsersAddressBookFolderOfCardsWithoutAPanel) {
    const std::string shelf = addressBook()->defaultResourceDirectory();
    // The folder is emptied first, so that cards left there by an earlier run can't make the first
    // call succeed without a panel.
    std::filesystem::remove_all(shelf);
    std::filesystem::create_directories(shelf);
    Ref<QVResourceEditor> editor = editorFor(addressBook(), document.get());
    ASSERT_TRUE(editor);
    // Nothing there: the open panel, in that folder.
    std::string panelFolder;
    harness.thenUser([&](Window* panel) {
        // The panel is closed by the time addResource returns, so its directory is copied out
        // while it is still up.
        panelFolder = AppHarness::valueOf(panel, "directory");
        harness.pressButton(panel, "Cancel");
    });
    editor->addResource(nullptr);
    EXPECT_EQ(panelFolder, shelf);
    EXPECT_TRUE(resourcesOf(addressBook()).empty());

    // A folder with only other files is no address book either.
    std::filesystem::copy_file("fixtures/vcard/desktop-3.0.vcf", shelf + "/AddressBook.txt");
    // The file holds valid cards under the wrong extension, so it is the name that keeps the
    // folder from counting as an address book.
    harness.thenUser([&](Window* panel) { harness.pressButton(panel, "Cancel"); });
    editor->addResource(nullptr);
    EXPECT_TRUE(resourcesOf(addressBook()).empty());

    // The folder of cards itself: every card of every file in it.
    for (const char* name : {"Notes.vcf", "AddressBook.vcf"})
        std::filesystem::copy_file("fixtures/vcard/desktop-3.0.vcf", shelf + "/" + name);
    // No answer is queued this time, because the folder is to be taken without a panel.
    editor->addResource(nullptr);
    std::vector<Ref<ZNRResource>> added = resourcesOf(addressBook());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->resourcePath(), shelf);
    // Each copy of the fixture has two people, so the two .vcf files give 2 x 2 = 4.
    // AddressBook.txt is still in the folder and would make it 6 if it were read.
    EXPECT_EQ(dynamicCast<ZNRDataResource>(added[0].get())->recordsForEntityName("Person").size(), 4u);
    EXPECT_FALSE(added[0]->isLocal());
    // Cards left here would make addResource take this folder without asking in tests that expect
    // the panel.
    std::filesystem::remove_all(shelf);
}

TEST_F(DataSourcePanes, AFolderOfCardsChosenInThePanelIsLoadedUnderItsOwnNameAndItsInspectorComesForward) {
    const std::string shelf = addressBook()->defaultResourceDirectory();
    // With this folder gone, addResource has nothing to take by itself and must show the panel.
    std::filesystem::remove_all(shelf);
    // Cards of three producers, one file each: 3.0 with a folded photo, 2.1
    // quoted-printable, 4.0 with a data: photo.
    const std::string cards = folder.path() + "/My Cards";
    std::filesystem::create_directories(cards);
    for (const char* name : {"desktop-3.0.vcf", "phone-2.1.vcf", "contacts-4.0.vcf"})
        std::filesystem::copy_file(std::string("fixtures/vcard/") + name, cards + "/" + name);
    Ref<QVResourceEditor> editor = editorFor(addressBook(), document.get());
    ASSERT_TRUE(editor);
    // Nothing on the shelf: the panel, where the person goes to the folder and picks it.
    harness.thenUser([&](Window* modal) {
        auto* panel = dynamicCast<OpenPanel>(modal);
        // A fatal assertion in a lambda ends only the lambda, so the test itself goes on and the
        // checks below fail too.
        ASSERT_TRUE(panel);
        panel->setDirectory(folder.path());
        AppHarness::userChooses(panel, {"My Cards"});
    });
    editor->addResource(nullptr);
    std::vector<Ref<ZNRResource>> added = resourcesOf(addressBook());
    ASSERT_EQ(added.size(), 1u);
    // The resource is named after the folder chosen, not after any file in it.
    EXPECT_EQ(added[0]->resourceName(), "My Cards");
    EXPECT_EQ(added[0]->resourcePath(), cards);
    EXPECT_TRUE(added[0]->isLoaded()) << added[0]->loadError();
    EXPECT_FALSE(added[0]->isLocal());
    // The desktop file has two people, so a count above 3 means that at least two more were read
    // from the phone and contacts files.
    EXPECT_GT(dynamicCast<ZNRDataResource>(added[0].get())->recordsForEntityName("Person").size(), 3u);
    EXPECT_EQ(document->undoManager()->undoActionName(), "add Address Book to document");
    QVInspector* shown = QVInspectorManager::sharedInspectorManager()->selectedInspector();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->inspectorName(), "Address Book Model Inspector");
}

// Each kind goes through the alert twice, first with the Return key and then with OK.
TEST_F(DataSourcePanes, RemovingAsksFirstAndCancelIsTheDefault) {
    for (const DataSourceKind& each : dataSourceKinds) {
        SCOPED_TRACE(each.name);
        document->resourceWithNameOfTypeCreate((this->*each.file)(each.filename), each.kind()->resourceTypeKey(), true, true);
        Ref<QVResourceEditor> editor = editorFor(each.kind(), document.get());
        ASSERT_TRUE(editor);
        std::string message;
        harness.thenUser([&](Window* alert) {
            message = AppHarness::fieldTextStartingWith(alert, "Are you sure");
            // Return presses the default button. As the resource is still there afterwards, that
            // button can't be the one that removes it.
            harness.typeKey(alert, '\r');
        });
        editor->removeResource(nullptr);
        EXPECT_EQ(message, "Are you sure you want to remove the " + each.kind()->displayName() + "?");
        EXPECT_EQ(resourcesOf(each.kind()).size(), 1u);
        harness.thenUserPresses("OK");
        editor->removeResource(nullptr);
        EXPECT_TRUE(resourcesOf(each.kind()).empty());
    }
}

// The document holds one resource of each kind: Replace swaps it for the
// chosen file instead of offering a second one the document would refuse,
// and both Replace and Update are one step that Undo takes back whole. The
// music library's editor names the steps; the address book's leaves them
// unnamed.
TEST_F(DataSourcePanes, ReplacingAndUpdatingTheFileAreEachOneUndoStep) {
    for (const DataSourceKind& each : dataSourceKinds) {
        SCOPED_TRACE(each.name);
        const bool named = each.kind() == library();
        const std::string first = (this->*each.file)(each.filename);
        const std::string second = (this->*each.file)("second/" + std::string(each.filename));
        const std::string third = (this->*each.file)("third/" + std::string(each.filename));
        const std::string type = each.kind()->resourceTypeKey();
        // The reference keeps the original alive while Replace has it out of the document, so the
        // object that Undo brings back can be compared with it.
        Ref<ZNRResource> original(document->resourceWithNameOfTypeCreate(first, type, true, true));
        ASSERT_TRUE(original);
        Ref<QVResourceEditor> editor = editorFor(each.kind(), document.get());
        ASSERT_TRUE(editor);
        UndoManager* undo = document->undoManager();
        // Creating the resource may have left undo steps of its own. They are cleared so that
        // canUndo() below tells only of Replace and Update.
        undo->removeAllActions();
        // The user goes to the file's folder in the open panel and chooses it.
        auto thenUserChoosesFile = [&](const std::string& path) {
            // The path is captured by value because the inner lambda runs later, when the modal
            // window opens and the outer call has long returned.
            harness.thenUser([path](Window* modal) {
                auto* panel = dynamicCast<OpenPanel>(modal);
                // Googletest allows a return in front of ADD_FAILURE in a function returning void,
                // so the message and the early exit fit on one line.
                if (!panel) return ADD_FAILURE() << "the modal window is no open panel";
                panel->setDirectory(std::filesystem::path(path).parent_path().string());
                AppHarness::userChooses(panel, {path});
            });
        };
        auto paths = [&] {
            std::vector<std::string> found;
            for (const auto& resource : resourcesOf(each.kind())) found.push_back(resource->resourcePath());
            return found;
        };

        // Two modal windows are answered in the order queued: the question with OK, then the open
        // panel with the file.
        harness.thenUserPresses("OK");
        thenUserChoosesFile(second);
        undo->beginUndoGrouping();
        editor->replaceResource(nullptr);
        undo->endUndoGrouping();
        // Comparing the whole list checks both that the new file is in and that the old one is
        // out.
        EXPECT_EQ(paths(), std::vector<std::string>{second});
        ASSERT_TRUE(undo->canUndo());
        if (named) {
            EXPECT_EQ(undo->undoActionName(), "replace " + resourcesOf(each.kind()).front()->localizedNameForUndo());
        }
        undo->undo();
        EXPECT_EQ(paths(), std::vector<std::string>{first});
        // The same object must return, not merely a new resource with the old path.
        EXPECT_EQ(resourcesOf(each.kind()).front(), original) << "Undo brings back the resource replaced";
        // One undo has been made. Anything still undoable would mean that Replace was split into
        // several steps.
        EXPECT_FALSE(undo->canUndo()) << "Replace left more than one step";

        // Undo changed the document behind the editor's back, so the editor is brought up to date
        // before its next action.
        editor->revert();
        harness.thenUserPresses("OK");
        thenUserChoosesFile(third);
        undo->beginUndoGrouping();
        editor->updateResource(nullptr);
        undo->endUndoGrouping();
        EXPECT_EQ(paths(), std::vector<std::string>{third});
        ASSERT_TRUE(undo->canUndo()) << "Update left nothing to undo";
        if (named) {
            // The name is taken from the original resource here, where Replace's is taken from the
            // resource now in the document.
            EXPECT_EQ(undo->undoActionName(), "update " + original->localizedNameForUndo());
        }
        undo->undo();
        EXPECT_EQ(paths(), std::vector<std::string>{first});
        EXPECT_FALSE(undo->canUndo()) << "Update left more than one step";
        // Redo must bring the third file back by itself. No window is answered for it.
        undo->redo();
        EXPECT_EQ(paths(), std::vector<std::string>{third});
        // Four answers were queued, two for each action. One left over would mean that a window
        // never came up, and it would be given to the wrong window in the next pass.
        EXPECT_EQ(harness.answersLeft(), 0u);
        document->removeResourceOfType(original->name(), type);
    }
}

// The attributes are checked twice, first in the page's own data and then in the rows of the
// browser, with the group's standard tokens as the measure.
TEST_F(DataSourcePanes, TheTokenPagesListTheMasterGroupsAttributes) {
    for (const DataSourceKind& each : dataSourceKinds) {
        SCOPED_TRACE(each.name);
        ZNRDataResource::Meta* kind = each.kind();
        document->resourceWithNameOfTypeCreate((this->*each.file)(each.filename), kind->resourceTypeKey(), true, true);
        Ref<ZNRBaseReportGroup> master =
            ZNRBaseReportGroup::reportGroupOfClass(Class::named(kind->reportGroupClassName()), each.entity, "");
        ZNRDocumentAddReportGroup(document.get(), master.get());
        ZNRDocumentSetMasterEntityName(document.get(), each.entity);
        QVMergeTokenManager* manager = QVMergeTokenManager::sharedMergeTokenManager();
        // The manager is made to look at the document first, now that it has a master entity, and
        // the page is then fetched by name.
        manager->validMergeTokenSourcesForDocument(document.get());
        auto* page = dynamicCast<QVDatabaseMergeTokenSource>(manager->mergeTokenSourceWithName(each.tokens));
        ASSERT_TRUE(page);
        page->setReportGroup(master.get());
        const std::size_t attributes = master->standardMergeTokens().size();
        // Guards the comparisons below, which would hold for any page at all if the group had no
        // tokens.
        EXPECT_GT(attributes, 0u);
        // The page can list its objects without a browser, so null is passed and no view is needed
        // yet. It may show more than the plain attributes, hence at least as many.
        EXPECT_GE(page->representedObjectsForBrowserColumn(nullptr, 0).size(), attributes);
        // The page's view is made only now, after its group was set: once
        // reverted, as the palette does when it shows it, its browser lists them.
        ASSERT_TRUE(page->contentView());
        page->revert(nullptr);
        Matrix* rows = page->browser() ? page->browser()->matrixInColumn(0) : nullptr;
        ASSERT_TRUE(rows) << "the page's browser shows no column";
        // numberOfRows() is signed and the count is not, so the cast keeps the comparison between
        // like types.
        EXPECT_GE(static_cast<std::size_t>(rows->numberOfRows()), attributes);
        ZNRDocumentRemoveAllReportGroups(document.get());
    }
}
