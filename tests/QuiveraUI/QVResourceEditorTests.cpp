// The resource editor base: which gear items are enabled and how they read
// for each kind of resource shown, renaming and the locality and path
// actions with their undo names, the workspace requests of open, locate and
// reveal, and Save As through its sheet.
#include "InspectorFixture.h"

#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"

#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Workspace.h"
#include "appkit/WindowController.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <map>

using namespace ns;

namespace {

// An editor of the engine's image resources, as a plug-in makes one; the
// application the workspace would name is the test's to set.
class ImageTestResourceEditor : public QVResourceEditor {
    NS_OBJECT(ImageTestResourceEditor, QVResourceEditor)
    static void describeClass(ClassBuilder<ImageTestResourceEditor>&) {}

    std::string className = "ZNRImageResource";
    std::string application;
    std::string displayName() const override { return "Image"; }
    std::string resourceClassName() const override { return className; }
    std::string applicationForResource(ZNRResource* shown) const override { return shown ? application : ""; }
    // An image with local data hands out that data, which is what Save As is expected to write.
    // For another kind of resource, or an image without local data, the base class decides.
    Ref<Data> resourceContents(ZNRResource* shown) const override {
        auto* image = dynamicCast<ZNRImageResource>(shown);
        if (image && image->localData()) return Ref<Data>(image->localData());
        return QVResourceEditor::resourceContents(shown);
    }

protected:
    ImageTestResourceEditor() = default;
};

// A kind of resource a document holds only one of.
class SingleTestResource : public ZNRResource {
    NS_OBJECT(SingleTestResource, ZNRResource)
    struct Meta : ZNRResource::Meta {
        bool allowsMultiple() const override { return false; }
    };
    static void describeClass(ClassBuilder<SingleTestResource>&) {}

protected:
    SingleTestResource() : ZNRResource("single", "/tmp/single", false) {}
};

// Takes over renaming in C++.
class RenamingTestResourceEditor : public ImageTestResourceEditor {
    NS_OBJECT(RenamingTestResourceEditor, ImageTestResourceEditor)
    static void describeClass(ClassBuilder<RenamingTestResourceEditor>&) {}

    int renames = 0;
    // Counts the call and does not go on to the base class, so no resource or field is needed and
    // a null sender will do.
    void setResourceName(Object*) override { ++renames; }

protected:
    RenamingTestResourceEditor() = default;
};

// A plug-in's editor written against the selectors: it overrides by name
// alone, answering its own resource and adding an item of its own.
class ByNameTestResourceEditor : public QVResourceEditor {
    NS_OBJECT(ByNameTestResourceEditor, QVResourceEditor)
    static void describeClass(ClassBuilder<ByNameTestResourceEditor>& b) {
        // The lambdas are registered under selectors and take the editor as their first argument.
        // No C++ virtual is overridden here, so the base class gets these answers only if it asks
        // by selector, which is what the by-name test depends on.
        b.method("displayName", +[](ByNameTestResourceEditor*) { return std::string("Pictures"); })
            .method("resourceClassName", +[](ByNameTestResourceEditor*) { return std::string("ZNRImageResource"); })
            .method("resource", +[](ByNameTestResourceEditor* self) { return self->chosen.get(); })
            .method("rebuildActionPullDownOtherSection:",
                    +[](ByNameTestResourceEditor* self, PopUpButton* pullDown) {
                        self->addPullDownItem(pullDown, "Export Pictures", SEL("exportPictures:"));
                    });
    }

    Ref<ZNRResource> chosen;

protected:
    ByNameTestResourceEditor() = default;
};

NS_DEFINE_CLASS(ImageTestResourceEditor)
NS_DEFINE_CLASS(RenamingTestResourceEditor)
NS_DEFINE_CLASS(ByNameTestResourceEditor)
NS_DEFINE_CLASS(SingleTestResource)

class ResourceEditorTest : public InspectorPanelFixture {
protected:
    ResourceEditorTest() {
        Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(4, 3);
        // setFill and RectFill draw into whichever context is current, so this one is set before
        // them and taken away once its pixels are encoded; otherwise later drawing could still
        // land in it.
        GraphicsContext::setCurrentContext(context.get());
        Color::redColor()->setFill();
        RectFill(MakeRect(0, 0, 4, 3));
        png = folder.write("red.png", std::string(context->bitmapImageRep()->representationUsingType(PNGFileType)->view()));
        GraphicsContext::setCurrentContext(nullptr);
        host = add("Resources", 0);
        update();
        editor->setInspector(host.get());
        // Grouping by event would put a group of the undo manager's own around the one
        // undoNameOf() makes, which would then be nested and not a step by itself.
        document->undoManager()->setGroupsByEvent(false);
        // Requests are kept in order and answered with true, as if they had been carried out. The
        // closure holds `this`, so it must not outlive the fixture.
        Workspace::sharedWorkspace()->setOpener([this](const WorkspaceRequest& request, const std::vector<std::string>&) {
            requests.push_back(request);
            return true;
        });
    }
    // The workspace is shared, so the opener with its pointer to this fixture has to be taken off
    // before the fixture goes.
    ~ResourceEditorTest() override { Workspace::sharedWorkspace()->setOpener(nullptr); }

    // Each call makes a new resource from the same file and leaves it in the document, so images
    // made earlier in a test stay in the list show() collects.
    Ref<ZNRImageResource> image(bool local) {
        Ref<ZNRImageResource> resource = ZNRImageResource::imageResourceWithFilename(png, local);
        EXPECT_TRUE(resource);
        document->addResource(resource.get());
        return resource;
    }
    // Hands the editor the document's images and then reverts it to the one given. With null
    // nothing is shown although the list may still hold images, as in the first gear case.
    void show(ZNRResource* resource) {
        std::vector<Ref<ZNRResource>> list;
        for (const Ref<ZNRResource>& each : document->resourcesOfType("ZNRImageResource")) list.push_back(each);
        editor->setResources(list);
        editor->revertResource(resource);
    }
    // The gear pull-down as it opens: each item's title and whether it is enabled.
    std::map<std::string, bool> openPullDown() {
        // The rebuild makes the items for the resource shown; update() then validates them.
        // isEnabled() and titles such as Make Local Copy are right only after that second step.
        editor->rebuildActionPullDown(pullDown.get());
        pullDown->menu()->update();
        std::map<std::string, bool> items;
        for (const Ref<MenuItem>& item : pullDown->menu()->items())
            // The gear item, the pull-down's face, is no action of the editor.
            if (!item->isSeparatorItem() && !item->title().empty()) items[item->title()] = item->isEnabled();
        return items;
    }
    // Runs an action in one undo group and answers the group's name ("" for none made).
    std::string undoNameOf(const std::function<void()>& action) {
        // The name is read from the undo manager, not from the group itself, so a step made
        // earlier could still answer. Tests that expect "" therefore run those cases before the
        // ones that make a step.
        UndoManager* undo = document->undoManager();
        undo->beginUndoGrouping();
        action();
        undo->endUndoGrouping();
        return undo->canUndo() ? undo->undoActionName() : "";
    }

    ScratchFolder folder;
    std::string png;
    Ref<TestInspector> host;
    Ref<ImageTestResourceEditor> editor = make<ImageTestResourceEditor>();
    Ref<QVActionMenuPopUpButton> pullDown = QVActionMenuPopUpButton::withFrame(Rect{{0, 0}, {40, 20}});
    std::vector<WorkspaceRequest> requests;
};

// The reveal item has this title with a space added. The two have to differ because openPullDown()
// keys its map by title and would otherwise keep one entry for both.
const std::string locate = "Locate in Finder";

TEST_F(ResourceEditorTest, GearItemsAreEnabledExactlyWhenTheyWork) {
    Ref<ZNRImageResource> local = image(true);
    Ref<ZNRImageResource> referenced = image(false);
    struct Case {
        const char* name;
        ZNRImageResource* shown;
        bool locked;
        std::map<std::string, bool> expected;
    };
    // Update and the locate item need a referenced file, Replace, Forget Original Path and Save As
    // a local copy; the reveal item works for either. The locality item carries a neutral title
    // when it can do nothing. Locking turns off the items that would change the document and
    // leaves Load, the two locate items and Save As as they were. Make Path Absolute is off even
    // for the unlocked referenced image, whose path is absolute already, and the open item is off
    // because `application` is empty.
    const Case cases[] = {
        {"no resource", nullptr, false,
         {{"Add", true}, {"Update", false}, {"Replace", false}, {"Remove", false}, {"Change Locality", false},
          {"Make Path Absolute", false}, {"Make Path Home Relative", false}, {"Forget Original Path", false},
          {"Load", false}, {locate, false}, {locate + " ", false}, {"Save As...", false}, {"Open in ...", false}}},
        {"local", local.get(), false,
         {{"Add", true}, {"Update", false}, {"Replace", true}, {"Remove", true}, {"Make Referenced", true},
          {"Make Path Absolute", false}, {"Make Path Home Relative", false}, {"Forget Original Path", true},
          {"Load", true}, {locate, false}, {locate + " ", true}, {"Save As...", true}, {"Open in ...", false}}},
        {"referenced", referenced.get(), false,
         {{"Add", true}, {"Update", true}, {"Replace", false}, {"Remove", true}, {"Make Local Copy", true},
          {"Make Path Absolute", false}, {"Make Path Home Relative", true}, {"Forget Original Path", false},
          {"Load", true}, {locate, true}, {locate + " ", true}, {"Save As...", false}, {"Open in ...", false}}},
        {"locked, local", local.get(), true,
         {{"Add", false}, {"Update", false}, {"Replace", false}, {"Remove", false}, {"Change Locality", false},
          {"Make Path Absolute", false}, {"Make Path Home Relative", false}, {"Forget Original Path", false},
          {"Load", true}, {locate, false}, {locate + " ", true}, {"Save As...", true}, {"Open in ...", false}}},
        {"locked, referenced", referenced.get(), true,
         {{"Add", false}, {"Update", false}, {"Replace", false}, {"Remove", false}, {"Change Locality", false},
          {"Make Path Absolute", false}, {"Make Path Home Relative", false}, {"Forget Original Path", false},
          {"Load", true}, {locate, true}, {locate + " ", true}, {"Save As...", false}, {"Open in ...", false}}},
    };
    for (const Case& c : cases) {
        // The lock is set before the rebuild and validation that depend on it. One pull-down
        // serves the five cases, so a rebuild must also drop the items of the case before: Make
        // Referenced from the second may not linger in the third.
        document->setLocked(c.locked);
        show(c.shown);
        EXPECT_EQ(openPullDown(), c.expected) << c.name;
    }
}

TEST_F(ResourceEditorTest, PullDownIsSectionedWithTheRevealItemAsOptionAlternate) {
    Ref<ZNRImageResource> referenced = image(false);
    show(referenced.get());
    referenced->load();
    // update() is left out here, so the titles are those of items not yet validated: Change
    // Locality and Open... stand where openPullDown() would find Make Local Copy and Open in ...
    editor->rebuildActionPullDown(pullDown.get());
    std::vector<std::string> titles;
    for (const Ref<MenuItem>& item : pullDown->menu()->items()) titles.push_back(item->isSeparatorItem() ? "-" : item->title());
    // The gear item stays first; a loaded resource offers Reload.
    EXPECT_EQ(titles, (std::vector<std::string>{"", "Add", "-", "Update", "Replace", "Remove", "Change Locality",
                                                "Make Path Absolute", "Make Path Home Relative",
                                                "Forget Original Path", "Reload", "-", locate, locate + " ",
                                                "Save As...", "Open..."}));
    // Counted from the gear item at 0: the first separator is 2, Reload 10, the second separator
    // 11, the locate item 12, and so its alternate 13.
    MenuItem* reveal = pullDown->menu()->itemAtIndex(13);
    // An alternate replaces the item just before it while its modifier is held, so it has to
    // follow the locate item directly and carry the Option mask.
    EXPECT_TRUE(reveal->isAlternate());
    EXPECT_EQ(reveal->keyEquivalentModifierMask(), AlternateKeyMask);
    // A plain pull-down gets a title item of its own.
    Ref<PopUpButton> plain = PopUpButton::withFrame(Rect{{0, 0}, {80, 20}}, true);
    editor->rebuildActionPullDown(plain.get());
    EXPECT_EQ(plain->menu()->itemAtIndex(0)->title(), "Actions");
    EXPECT_EQ(plain->menu()->itemAtIndex(1)->title(), "Add");
}

TEST_F(ResourceEditorTest, OpenItemNamesTheApplicationFound) {
    Ref<ZNRImageResource> referenced = image(false);
    show(referenced.get());
    editor->application = "/opt/apps/Viewer.app";
    // The title takes the last component of the path: /opt/apps/Viewer.app is shown as Viewer.app.
    // at() throws if no item has that title, which fails the test too.
    std::map<std::string, bool> items = openPullDown();
    EXPECT_TRUE(items.at("Open in Viewer.app"));
    editor->application = "";
    EXPECT_FALSE(openPullDown().at("Open in ..."));
}

TEST_F(ResourceEditorTest, AddWithAResourceNeedsAClassThatAllowsSeveral) {
    Ref<ZNRImageResource> referenced = image(false);
    show(referenced.get());
    EXPECT_TRUE(openPullDown().at("Add"));
    Ref<SingleTestResource> single = make<SingleTestResource>();
    editor->className = "SingleTestResource";
    Ref<ImageTestResourceEditor> singleEditor = make<ImageTestResourceEditor>();
    singleEditor->className = "SingleTestResource";
    singleEditor->setInspector(host.get());
    std::map<std::string, bool> items;
    // The list alone makes the difference: revertResource() is not called on this editor, yet one
    // resource in its list turns Add, the item after the gear, off.
    for (bool withOne : {false, true}) {
        singleEditor->setResources(withOne ? std::vector<Ref<ZNRResource>>{Ref<ZNRResource>(single)}
                                           : std::vector<Ref<ZNRResource>>{});
        singleEditor->rebuildActionPullDown(pullDown.get());
        pullDown->menu()->update();
        EXPECT_EQ(pullDown->menu()->itemAtIndex(1)->isEnabled(), !withOne);
    }
}

TEST_F(ResourceEditorTest, ResourceClassMustNameAResourceClass) {
    for (const char* name : {"", "Nope"}) {
        Ref<ImageTestResourceEditor> misnamed = make<ImageTestResourceEditor>();
        misnamed->className = name;
        // Caught by hand and not with EXPECT_THROW because both the exception's name and its text
        // are compared. For "Nope" the text ends in ('Nope') does not exist.
        try {
            misnamed->resourceClass();
            ADD_FAILURE() << "no exception for '" << name << "'";
        } catch (const Exception& exception) {
            EXPECT_EQ(exception.name(), NSInternalInconsistencyException);
            EXPECT_EQ(exception.reason(), std::string("The className returned by ImageTestResourceEditor "
                                                      "resourceClassName ('") + name + "') does not exist");
        }
    }
    EXPECT_EQ(static_cast<Class*>(editor->resourceClass()), ZNRImageResource::classObject());
}

TEST_F(ResourceEditorTest, RenamingChangesTheNameWithUndoOnlyWhenItCan) {
    Ref<ZNRImageResource> referenced = image(false);
    show(referenced.get());
    Ref<TextField> field = make<TextField>(Rect{{0, 0}, {100, 20}});
    struct Case {
        const char* typed;
        bool locked;
        const char* undoName;
        const char* nameAfter;
    };
    // The three refused cases come before the accepted one because they share one resource: typing
    // the present name, typing nothing or typing into a locked document must leave red.png and
    // make no named step. The last one makes a step, named with displayName(), which is Image.
    const Case cases[] = {{"red.png", false, "", "red.png"},
                          {"", false, "", "red.png"},
                          {"scarlet", true, "", "red.png"},
                          {"scarlet", false, "rename Image resource", "scarlet"}};
    for (const Case& c : cases) {
        document->setLocked(c.locked);
        field->setStringValue(c.typed);
        EXPECT_EQ(undoNameOf([&] { editor->setResourceName(field.get()); }), c.undoName) << c.typed;
        EXPECT_EQ(referenced->resourceName(), c.nameAfter) << c.typed;
    }
}

TEST_F(ResourceEditorTest, OverridesReachTheSubclassWhetherMadeInCxxOrByName) {
    Ref<RenamingTestResourceEditor> renaming = make<RenamingTestResourceEditor>();
    renaming->performSelector("setResourceName:", nullptr);
    EXPECT_EQ(renaming->renames, 1) << "the name field's action";

    Ref<ByNameTestResourceEditor> byName = make<ByNameTestResourceEditor>();
    byName->setInspector(host.get());
    Ref<ZNRImageResource> local = image(true);
    byName->chosen = Ref<ZNRResource>(local.get());
    EXPECT_EQ(static_cast<Class*>(byName->resourceClass()), ZNRImageResource::classObject());
    EXPECT_EQ(byName->compareDisplayName(editor.get()), 1) << "Pictures after Image";
    Ref<MenuItem> remove = MenuItem::itemWithTitle("Remove", SEL("removeResource:"));
    Ref<MenuItem> save = MenuItem::itemWithTitle("Save As...", SEL("saveResourceAs:"));
    EXPECT_TRUE(byName->validateMenuItem(remove.get())) << "its own resource is shown";
    EXPECT_TRUE(byName->validateMenuItem(save.get()));
    byName->rebuildActionPullDown(pullDown.get());
    EXPECT_NE(pullDown->menu()->itemWithTitle("Export Pictures"), nullptr);
    byName->chosen = nullptr;
    EXPECT_FALSE(byName->validateMenuItem(remove.get()));
}

TEST_F(ResourceEditorTest, LocalityAndPathActionsNameTheirUndoOrBeep) {
    Ref<ZNRImageResource> resource = image(false);
    int beeps = BeepCount();
    // With nothing shown no undo step is named for nothing.
    show(nullptr);
    EXPECT_EQ(undoNameOf([&] { editor->makeResourceLocal(); }), "");
    EXPECT_EQ(undoNameOf([&] { editor->makeResourceReferenced(); }), "");
    EXPECT_EQ(undoNameOf([&] { editor->forgetOriginalPath(nullptr); }), "");
    EXPECT_EQ(BeepCount(), beeps + 3);

    show(resource.get());
    // The image starts out referenced, so changing its locality means making it local. The next
    // step depends on that: the original path can be forgotten for a local image, not for a
    // referenced one.
    EXPECT_EQ(undoNameOf([&] { editor->changeResourceLocality(nullptr); }), "make Image resource local");
    EXPECT_TRUE(resource->isLocal());
    EXPECT_EQ(undoNameOf([&] { editor->forgetOriginalPath(nullptr); }), "forget Image original path");
    EXPECT_EQ(resource->lastResourcePath(), "");
    // A path that is absolute cannot be made absolute: a beep.
    Ref<ZNRImageResource> other = image(false);
    show(other.get());
    beeps = BeepCount();
    editor->makePathAbsolute(nullptr);
    EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(ResourceEditorTest, RevertShowsNameLocalityAndLoadState) {
    Ref<TextField> name = make<TextField>(Rect{{0, 0}, {100, 20}});
    Ref<TextField> path = make<TextField>(Rect{{0, 0}, {100, 20}});
    Ref<Box> box = make<Box>(Rect{{0, 0}, {120, 40}});
    Ref<TextFieldCell> linked = make<TextFieldCell>();
    Ref<TextFieldCell> loaded = make<TextFieldCell>();
    editor->setNameField(name.get());
    editor->setPathField(path.get());
    editor->setPathBox(box.get());
    editor->setStatusLinkedField(linked.get());
    editor->setStatusLoadedField(loaded.get());
    Ref<ZNRImageResource> referenced = image(false);
    show(referenced.get());
    EXPECT_EQ(name->stringValue(), "red.png");
    EXPECT_EQ(box->title(), "Path");
    EXPECT_EQ(path->stringValue(), png);
    EXPECT_EQ(linked->stringValue(), "Referenced");
    EXPECT_EQ(loaded->stringValue(), "Not Loaded");
    // Loading through the action: the next revert shows it.
    editor->loadResource(nullptr);
    show(referenced.get());
    EXPECT_EQ(loaded->stringValue(), "Loaded");
    Ref<ZNRImageResource> local = image(true);
    show(local.get());
    EXPECT_EQ(box->title(), "Original Path");
    EXPECT_EQ(linked->stringValue(), "Local");
    show(nullptr);
    EXPECT_EQ(name->stringValue(), "");
    EXPECT_FALSE(name->isEditable());
    EXPECT_EQ(linked->stringValue(), "");
}

TEST_F(ResourceEditorTest, OpenLocateAndRevealGoThroughTheWorkspace) {
    Ref<ZNRImageResource> referenced = image(false);
    show(referenced.get());
    editor->locateResource(nullptr);
    editor->revealResource(nullptr);
    // Three equal requests are expected from the two actions. Each names the file to select and
    // gives / as the folder the file viewer is rooted at.
    WorkspaceRequest selected{"selectFile", png, "", "/"};
    EXPECT_EQ(requests, (std::vector<WorkspaceRequest>{selected, selected, selected}));
    show(nullptr);
    int beeps = BeepCount();
    editor->openResource(nullptr);
    editor->locateResource(nullptr);
    editor->revealResource(nullptr);
    EXPECT_EQ(BeepCount(), beeps + 3);
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(ResourceEditorTest, SaveAsWritesTheResourceThroughItsSheetAndAlertsOnFailure) {
    // A document with its window, as the program opens one.
    document = Ref<ZNRDocument>(ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
        ZNRDocument::defaultDocumentType(), true));
    // image() and show() work through `document`, so replacing it above moves them to the new
    // document. The sheets below need its window, hence the asserts that end the test here.
    ASSERT_TRUE(document && document->mainDocumentWindowController());
    Window* window = document->mainDocumentWindowController()->window();
    ASSERT_TRUE(window);
    update();
    Ref<ZNRImageResource> local = image(true);
    show(local.get());
    editor->saveResourceAs(nullptr);
    auto* panel = dynamicCast<SavePanel>(window->attachedSheet());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->directory(), homeDirectory());
    EXPECT_EQ(panel->nameFieldStringValue(), "red.png");
    panel->goToDirectory(folder.path());
    AppHarness::userSaves(panel, "copy.png");
    // The panel's answer is handled from the event loop, so the copy is read and the sheet looked
    // for only after the loop has run dry.
    harness.runUntilIdle();
    std::ifstream copy(folder.path() + "/copy.png", std::ios::binary);
    // The parentheses round the first iterator keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    // Built with an explicit length because PNG data contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(local->localData()->bytes()), local->localData()->length()));
    EXPECT_EQ(window->attachedSheet(), nullptr);

    // A folder that does not exist: the error sheet names the file and the place.
    EXPECT_FALSE(editor->saveResourceToFile(local.get(), folder.path() + "/missing/copy.png"));
    Window* alert = window->attachedSheet();
    ASSERT_TRUE(alert);
    harness.pressButton(alert, "OK");
    harness.runUntilIdle();
    document->close();
}

} // namespace
