// The resource pane and its image editor, loaded from the built bundle: which
// editors the pop-up offers and in what order, the image browser and the
// selected image's fields, the action pull-down, and each action with its
// confirmation, open panel and undo name.
#include "InspectorFixture.h"
#include "support/ScratchFolder.h"

#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Browser.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ImageView.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/OpenPanel.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/PopUpButton.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"

#include <filesystem>
#include <fstream>

using namespace ns;

namespace {

// Resource kinds of the test: two name editors the test defines (their
// display names in an order that only a case-insensitive sort keeps), one
// names an editor no bundle defines.
class ResourcePaneTestEditor : public QVResourceEditor {
    NS_OBJECT(ResourcePaneTestEditor, QVResourceEditor)
    static void describeClass(ClassBuilder<ResourcePaneTestEditor>&) {}
    std::string displayName() const override { return "apple"; }
    // The link runs both ways: the editor names its resource class here, and that class names the
    // editor in its Meta.
    std::string resourceClassName() const override { return "ResourcePaneAppleResource"; }
    // Counts the refreshes and does nothing else, so a test can check that choosing the editor
    // refreshed it exactly once.
    void revert() override { ++reverts; }
    // Adds an item that the image editor does not have, by which a test can tell whose actions the
    // pull-down holds.
    void rebuildActionPullDownOtherSection(PopUpButton* pullDown) override {
        addPullDownItem(pullDown, "Polish Apples", SEL("polishApples:"));
    }
    int reverts = 0;

protected:
    ResourcePaneTestEditor() = default;
};

// Inherits the refresh counter and the pull-down item and changes only the name, so finding that
// item under "Zebra" also shows that the section is built by the current editor.
class ResourcePaneZebraEditor : public ResourcePaneTestEditor {
    NS_OBJECT(ResourcePaneZebraEditor, ResourcePaneTestEditor)
    static void describeClass(ClassBuilder<ResourcePaneZebraEditor>&) {}
    std::string displayName() const override { return "Zebra"; }

protected:
    ResourcePaneZebraEditor() = default;
};

class ResourcePaneAppleResource : public ZNRResource {
    NS_OBJECT(ResourcePaneAppleResource, ZNRResource)
    struct Meta : ZNRResource::Meta {
        // Meta belongs to the class and not to an instance, so the editor can be found before the
        // document holds any resource of this kind.
        std::string resourceEditorClassName() const override { return "ResourcePaneTestEditor"; }
    };
    static void describeClass(ClassBuilder<ResourcePaneAppleResource>&) {}

protected:
    ResourcePaneAppleResource() = default;
};

class ResourcePaneZebraResource : public ZNRResource {
    NS_OBJECT(ResourcePaneZebraResource, ZNRResource)
    struct Meta : ZNRResource::Meta {
        std::string resourceEditorClassName() const override { return "ResourcePaneZebraEditor"; }
    };
    static void describeClass(ClassBuilder<ResourcePaneZebraResource>&) {}

protected:
    ResourcePaneZebraResource() = default;
};

class ResourcePaneOrphanResource : public ZNRResource {
    NS_OBJECT(ResourcePaneOrphanResource, ZNRResource)
    struct Meta : ZNRResource::Meta {
        // Names a class that does not exist, so looking it up gives nothing. The pane has to leave
        // this kind out of the pop-up and still list the others.
        std::string resourceEditorClassName() const override { return "ResourcePaneNoSuchEditor"; }
    };
    static void describeClass(ClassBuilder<ResourcePaneOrphanResource>&) {}

protected:
    ResourcePaneOrphanResource() = default;
};

// A document whose engine takes no resources at all.
class ResourcelessTestDocument : public ZNRDocument {
    NS_OBJECT(ResourcelessTestDocument, ZNRDocument)
    static void describeClass(ClassBuilder<ResourcelessTestDocument>&) {}
    // With an empty list there is nothing the pane could edit, which is the condition the first
    // test checks.
    std::vector<std::string> acceptableResourceTypes() const override { return {}; }

protected:
    ResourcelessTestDocument() = default;
};

// The editors above are named only by strings, so they can be found only once their classes are
// registered under those names.
NS_DEFINE_CLASS(ResourcePaneTestEditor)
NS_DEFINE_CLASS(ResourcePaneZebraEditor)
NS_DEFINE_CLASS(ResourcePaneAppleResource)
NS_DEFINE_CLASS(ResourcePaneZebraResource)
NS_DEFINE_CLASS(ResourcePaneOrphanResource)
NS_DEFINE_CLASS(ResourcelessTestDocument)

// The bundle loads before the first test takes its checkpoint: what it adds
// to the engine's classes (the image class naming its editor) while a test
// runs would be taken back at that test's end.
class ResourcePaneBundle : public testing::Environment {
public:
    void SetUp() override {
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(QUIVERA_RESOURCE_INSPECTOR_PLUGIN);
        // A bundle that is not found at all skips load(), so the error text is empty in that case.
        // The failure is not fatal: the loop below still runs and passes over names it cannot
        // find.
        if (!bundle || !bundle->load(&error)) ADD_FAILURE() << "cannot load the resource pane: " << error;
        // Classes fill their tables on first use; a test that came first
        // would have them taken back at its end.
        for (const char* name : {"ZNRResource", "ZNRImageResource", "QVResourceInspector", "QVImageResourceEditor",
                                 "QVImageResourceBrowserCell", "QVImageResourceView"})
            if (Class* cls = Class::named(name)) cls->ensureInitialized();
    }
};

// GoogleTest takes ownership of the environment and needs it before the tests start, which the
// initializer of a namespace-scope object provides. The variable exists only to make that call,
// hence maybe_unused.
[[maybe_unused]] testing::Environment* const resourcePaneBundle =
    testing::AddGlobalTestEnvironment(new ResourcePaneBundle);

// Paints a plain picture in memory and answers it as PNG bytes. The callers use a different size
// for each colour, so that a width and height tell which picture an editor is showing.
std::string resourcePanePicture(int width, int height, Color* colour) {
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(width, height);
    GraphicsContext::setCurrentContext(context.get());
    colour->setFill();
    RectFill(MakeRect(0, 0, width, height));
    // Copies the bytes into a string, because the view points into data that goes away with the
    // temporary at the end of the statement.
    std::string bytes(context->bitmapImageRep()->representationUsingType(PNGFileType)->view());
    // Clears the current context before the local Ref gives up the one made here.
    GraphicsContext::setCurrentContext(nullptr);
    return bytes;
}

// The setup shared by the resource tests: three real pictures of 4 by 3, 8 by 6 and 2 by 2 pixels
// and one false one, all on disk, with helpers that read the editor, the document and the undo
// history.
struct ResourcePane : InspectorPaneFixture {
    ResourcePane() : InspectorPaneFixture({QUIVERA_RESOURCE_INSPECTOR_PLUGIN}) {
        red = folder.write("red.png", resourcePanePicture(4, 3, Color::redColor().get()));
        blue = folder.write("blue.png", resourcePanePicture(8, 6, Color::blueColor().get()));
        green = folder.write("green.png", resourcePanePicture(2, 2, Color::greenColor().get()));
        // The name ends like a picture's but the content is text, so the file can be chosen and
        // fails only when it is read.
        words = folder.write("words.png", "plain words, no picture");
    }
    // The general pasteboard is shared, so what a test put there is cleared before the next one
    // looks at it.
    ~ResourcePane() override { Pasteboard::generalPasteboard()->declareTypes({}, nullptr); }

    // The pane shown, and its current editor.
    QVInspectorWithEditors* pane() { return dynamicCast<QVInspectorWithEditors>(attach("Resource Inspector")); }
    // Attaches the pane on each call and answers whichever editor it shows, or null if there is no
    // pane or the current editor is of another kind.
    QVResourceEditor* editor() {
        QVInspectorWithEditors* shown = pane();
        return shown ? dynamicCast<QVResourceEditor>(shown->currentEditor()) : nullptr;
    }
    // Makes an image that refers to its file, whereas newImageResourceWithFilename makes a local
    // one. The local Ref ends here, so the pointer answered is good only as long as the document
    // holds the resource.
    ZNRImageResource* referenced(const std::string& path) {
        Ref<ZNRImageResource> made = ZNRImageResource::imageResourceWithFilename(path, false);
        document->addResource(made.get());
        return made.get();
    }
    // Puts a graphic on the page that uses the image, which raises its usage count by one. Pass
    // true for selected to let the editor open on this image.
    Ref<ZNRImageGraphic> show(ZNRImageResource* image, bool selected = false) {
        Ref<ZNRImageGraphic> graphic = ZNRImageGraphic::graphicWithImageResource(image);
        addToPage(graphic.get(), selected);
        return graphic;
    }
    // An outlet of the editor, by key.
    template <class T>
    static T* part(QVResourceEditor* shown, const std::string& key) {
        // Gives null for a missing key or an outlet of another class; the callers mostly use the
        // result at once, so a renamed outlet stops the test there.
        return dynamicCast<T>(shown->valueForKey(key).get());
    }
    // Reads the names from the cells of the browser's first column, so it tells what is displayed;
    // names() tells what the document holds.
    std::vector<std::string> rows(QVResourceEditor* shown) const {
        std::vector<std::string> names;
        Matrix* column = part<Browser>(shown, "browser")->matrixInColumn(0);
        for (long row = 0; row < column->numberOfRows(); ++row) names.push_back(column->cellAtRow(row, 0)->stringValue());
        return names;
    }
    // The text for no selection keeps a failing comparison readable and avoids using a null
    // resource.
    std::string selectedName(QVResourceEditor* shown) const {
        ZNRResource* selected = shown->resource();
        return selected ? selected->resourceName() : "<none>";
    }
    // The document hands its images out in the order of their names and not of their adding:
    // red.png added before blue.png still comes second.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& resource : document->imageResources()) found.push_back(resource->resourceName());
        return found;
    }
    // Ends the group the scene's changes opened, as the end of a turn of the program does.
    UndoManager* closeTurnGroup() {
        // Building a scene can leave groups open at more than one level. A group begun inside them
        // would not be an undo step of its own, so they are ended down to level 0.
        UndoManager* undo = document->undoManager();
        while (undo->groupingLevel() > 0) undo->endUndoGrouping();
        return undo;
    }
    // Runs an editor action in an undo group of its own, as one turn of the
    // program; answers the name of the newest undo step afterwards.
    std::string act(QVResourceEditor* shown, const char* action) {
        // The answer is the name of the newest step, whether or not this action made it. After an
        // action that does nothing it is therefore the name of the step before, and it is empty if
        // that step has no name or nothing can be undone.
        UndoManager* undo = closeTurnGroup();
        undo->beginUndoGrouping();
        shown->performSelector(SEL(action), nullptr);
        undo->endUndoGrouping();
        return undo->canUndo() ? undo->undoActionName() : "";
    }
    // The action pull-down as it opens: its items in order.
    std::vector<Ref<MenuItem>> pullDownItems() {
        // Attaches the pane again through pane(), so the pull-down belongs to the editor shown at
        // this moment.
        auto* actions = outlet<PopUpButton>(pane(), "actionPullDown");
        // Stands for the user opening the pull-down: the items are put together on this
        // notification, so without it the list could be out of date.
        NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonWillPopUpNotification, actions);
        // Has the menu validate its items, so that isEnabled() can be trusted to reflect the
        // present state.
        actions->menu()->update();
        // Holds references, so the items outlive a rebuilding of the menu. Separators and items
        // without a title are left out, which is why the positions in this list are not those in
        // the menu.
        std::vector<Ref<MenuItem>> items;
        for (const Ref<MenuItem>& item : actions->menu()->items())
            if (!item->isSeparatorItem() && !item->title().empty()) items.push_back(item);
        return items;
    }
    // The pointer is borrowed from the list. When a call passes pullDownItems() directly, the list
    // lasts to the end of that full expression, which is enough to test or use the item there but
    // not to rely on it later.
    MenuItem* item(const std::vector<Ref<MenuItem>>& items, const std::string& title) {
        for (const auto& each : items)
            if (each->title() == title) return each.get();
        return nullptr;
    }
    std::string text(QVResourceEditor* shown, const char* key) const { return part<TextField>(shown, key)->stringValue(); }
    // The user of the open panel goes to the test's folder and chooses `paths` there.
    void thenUserChooses(std::vector<std::string> paths) {
        // Has to be queued before the action that opens the panel, since the action does not
        // return while the panel is up. The paths are captured by value because the answer runs
        // after this function has returned.
        harness.thenUser([this, paths](Window* modal) {
            auto* panel = dynamicCast<OpenPanel>(modal);
            if (!panel) return ADD_FAILURE() << "the modal window is no open panel";
            panel->setDirectory(folder.path());
            AppHarness::userChooses(panel, paths);
        });
    }

    ScratchFolder folder;
    std::string red, blue, green, words;
};

TEST_F(ResourcePane, ThePaneIsOfferedOnlyForDocumentsThatTakeResources) {
    std::vector<std::string> names = offered();
    EXPECT_NE(std::find(names.begin(), names.end(), "Resource Inspector"), names.end());
    Ref<ZNRDocument> resourceless = make<ResourcelessTestDocument>();
    // The document gets a selected page like any other, so that its empty list of resource types
    // is the only reason left for the pane to be missing.
    resourceless->addPage();
    resourceless->setSelectedPage(resourceless->pageAtIndex(0));
    // Points the inspector panel at this document in place of the fixture's, then looks through
    // what it lists.
    manager->updateInspectorPanelFromDocument(resourceless.get());
    for (const Ref<QVInspector>& inspector : manager->inspectorPanel()->inspectors())
        EXPECT_NE(inspector->inspectorName(), "Resource Inspector");
}

TEST_F(ResourcePane, EditorsComeInCaseInsensitiveOrderWithTheImageEditorShownFirst) {
    QVInspectorWithEditors* shown = pane();
    ASSERT_NE(shown, nullptr);
    auto* popUp = outlet<PopUpButton>(shown, "popUp");
    std::vector<std::string> titles;
    for (long i = 0; i < popUp->numberOfItems(); ++i) titles.push_back(popUp->itemAtIndex(i)->title());
    // The resource naming a missing editor has no item; the others are there.
    EXPECT_EQ(titles, (std::vector<std::string>{"apple", "Image", "Zebra"}));
    // The image editor is the second item, so being shown first is a choice of the pane and not a
    // result of the order.
    EXPECT_EQ(shown->currentEditor()->className(), "QVImageResourceEditor");
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Image");

    // Choosing another shows it, refreshed at once, with its own actions.
    popUp->selectItemAtIndex(2);
    // Selecting an item in code does not send the pop-up's action, so it is sent here as a user's
    // choice would.
    harness.app()->sendAction(popUp->action(), popUp->target(), popUp);
    auto* zebra = dynamicCast<ResourcePaneZebraEditor>(shown->currentEditor());
    ASSERT_NE(zebra, nullptr);
    EXPECT_EQ(zebra->reverts, 1);
    EXPECT_NE(item(pullDownItems(), "Polish Apples"), nullptr);
    // The image editor's action must be gone, which shows that the section was replaced and not
    // added to.
    EXPECT_EQ(item(pullDownItems(), "Add From Pasteboard"), nullptr);
}

TEST_F(ResourcePane, FileSizesReadInBytesKilobytesAndMegabytes) {
    // A unit takes over only from ten of it on. 10239 bytes still read as bytes, while 10240 is 10
    // * 1024 and reads 10K. 10485759 is one byte short of ten megabytes, so it stays in kilobytes
    // and is rounded up to 10240K. 1572864 / 1024 gives 1536K, and 6 * 1024 megabytes give 6144M,
    // from a size that does not fit in 32 bits.
    const struct {
        std::uint64_t bytes;
        const char* shown;
    } sizes[] = {{0, "Unknown"},       {10239, "10239"},         {10240, "10K"},  {10485759, "10240K"},
                 {10485760, "10M"},   {1572864, "1536K"},       {6ull << 30, "6144M"}};
    ZNRImageResource* image = referenced(red);
    QVResourceEditor* shown = editor();
    ASSERT_NE(shown, nullptr);
    const std::string sized = folder.write("sized.png", "");
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.bytes);
        // Size 0 stands for a file that is not there, and for that the field reads "Unknown".
        if (size.bytes == 0) std::filesystem::remove(sized);
        else std::filesystem::resize_file(sized, size.bytes);  // sparse: no disk taken
        image->setResourcePath(sized);
        shown->revert();
        EXPECT_EQ(text(shown, "fileSizeField"), size.shown);
        // resize_file needs an existing file, so the one removed for the first case is made again
        // for the next.
        if (size.bytes == 0) std::ofstream{sized};
    }
}

TEST_F(ResourcePane, TheBrowserShowsEachImageAndClickingTheSampleLoadsIt) {
    // Only referred to and not loaded, so the editor knows no size for it yet and shows a dash and
    // a placeholder.
    ZNRImageResource* notLoaded = referenced(blue);
    ZNRImageResource* local = document->newImageResourceWithFilename(red);
    ASSERT_TRUE(local->load());
    // Two graphics use the same image, which is the usage count of 2 expected further down.
    show(local);
    show(local);
    QVResourceEditor* shown = editor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(rows(shown), (std::vector<std::string>{"blue.png", "red.png"}));
    EXPECT_EQ(selectedName(shown), "blue.png") << "the first row without a remembered name";
    EXPECT_EQ(text(shown, "widthField"), "-");
    EXPECT_EQ(text(shown, "usageCountField"), "0");
    auto* sample = part<ImageView>(shown, "sampleImageView");
    ASSERT_TRUE(sample->image());
    EXPECT_EQ(sample->image()->size(), (Size{16, 16})) << "the crossed square";

    // A click on the sample loads the image and shows its size.
    harness.app()->sendAction(SEL("imageViewClicked:"), shown, sample);
    EXPECT_TRUE(notLoaded->isLoaded());
    // The blue picture is 8 by 6 pixels; the expected text comes from the document, so it does not
    // depend on the unit set there.
    EXPECT_EQ(text(shown, "widthField"), document->stringFromNaturalMeasurement(8));
    EXPECT_EQ(text(shown, "heightField"), document->stringFromNaturalMeasurement(6));

    // Down a row: the other image, its usage and a sample of it.
    auto* browser = part<Browser>(shown, "browser");
    // Selecting in code sends no action, so sendAction() follows to make the editor take up the
    // new row.
    browser->selectRowInColumn(1, 0);
    browser->sendAction();
    EXPECT_EQ(selectedName(shown), "red.png");
    EXPECT_EQ(text(shown, "usageCountField"), "2");
    EXPECT_EQ(sample->image()->size(), (Size{4, 3}));
    // Refreshing fills the browser again. The selection has to come back by name, otherwise it
    // would fall to the first row, blue.png.
    shown->revert();
    EXPECT_EQ(selectedName(shown), "red.png") << "remembered across a refresh";

    // An image updated in place keeps its row; the row's picture is made anew.
    Cell* blueRow = browser->matrixInColumn(0)->cellAtRow(0, 0);
    // The Ref keeps the old picture alive, so a new one cannot be given the same address and pass
    // for it in the comparison below.
    Ref<Object> picture = blueRow->performSelector(SEL("representingImage"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(document->updateImageResourceWithFilename(notLoaded, green));
    shown->revert();
    // The same cell object must still be there: the refresh has to renew the picture in the cell
    // and not the cell itself.
    EXPECT_EQ(browser->matrixInColumn(0)->cellAtRow(0, 0), blueRow);
    Ref<Object> updated = blueRow->performSelector(SEL("representingImage"));
    EXPECT_TRUE(updated && updated != picture) << "the row still shows the image's old picture";
}

TEST_F(ResourcePane, TheLocalityPairComesWithTwoImagesWithItsOptionAlternate) {
    document->newImageResourceWithFilename(red);
    QVResourceEditor* shown = editor();
    ASSERT_NE(shown, nullptr);
    shown->revert();
    std::vector<Ref<MenuItem>> items = pullDownItems();
    // With a single image the pair is left out, while the other actions are there.
    EXPECT_EQ(item(items, "Make Local Copy For All"), nullptr);
    EXPECT_EQ(item(items, "Make Referenced For All"), nullptr);
    ASSERT_NE(item(items, "Load All"), nullptr);
    EXPECT_NE(item(items, "Remove All Unused"), nullptr);
    EXPECT_NE(item(items, "Locate in Document"), nullptr);

    // The passes build on each other. The first adds green and leaves two local images; the second
    // adds blue as a reference to those two. Running them the other way round would leave no pass
    // in which the images are all local.
    for (bool anyReferenced : {false, true}) {
        SCOPED_TRACE(anyReferenced ? "one referenced" : "all local");
        std::string second = anyReferenced ? blue : green;
        if (anyReferenced) referenced(second);
        else document->newImageResourceWithFilename(second);
        shown->revert();
        items = pullDownItems();
        // One referenced image is enough to make "Make Local Copy For All" the plain item. With
        // local images only, the other action takes that place.
        std::string first = anyReferenced ? "Make Local Copy For All" : "Make Referenced For All";
        std::string alternate = anyReferenced ? "Make Referenced For All" : "Make Local Copy For All";
        MenuItem* plain = item(items, first);
        MenuItem* option = item(items, alternate);
        ASSERT_TRUE(plain && option);
        EXPECT_FALSE(plain->isAlternate());
        EXPECT_TRUE(option->isAlternate());
        // The alternate shows while Option is held, so its modifier mask has to be exactly that
        // key.
        EXPECT_EQ(option->keyEquivalentModifierMask(), AlternateKeyMask);
        // Compares pointers and answers -1 for an item that is not in the list.
        auto indexOf = [&](MenuItem* wanted) {
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].get() == wanted) return long(i);
            return -1L;
        };
        // AppKit treats an item as the alternate of the one directly before it, so a gap between
        // the two would show both at once.
        EXPECT_EQ(indexOf(option) - indexOf(plain), 1) << "the alternate follows its item";
    }
    // items still comes from the last pass, where the referenced image gives this action something
    // to do.
    EXPECT_TRUE(item(items, "Make Local Copy For All")->isEnabled());
    EXPECT_EQ(act(shown, "makeLocalForAll:"), "make all image resources local");
    for (const auto& resource : document->imageResources()) EXPECT_TRUE(resource->isLocal()) << resource->name();
}

TEST_F(ResourcePane, AnImageInUseIsRemovedOnlyAfterAskingAndAnUnusedOneAtOnce) {
    ZNRImageResource* used = document->newImageResourceWithFilename(red);
    document->newImageResourceWithFilename(blue);
    show(used);
    QVResourceEditor* shown = editor();
    ASSERT_NE(shown, nullptr);
    // The rows are sorted by name, so row 1 is red.png, the image in use.
    part<Browser>(shown, "browser")->selectRowInColumn(1, 0);
    ASSERT_EQ(selectedName(shown), "red.png");

    std::string message;
    // Queued before the action runs: the alert is modal, so it is read and answered while act() is
    // still inside the action. Cancelling must leave the document as it was.
    harness.thenUser([&](Window* alert) {
        message = AppHarness::fieldTextStartingWith(alert, "The image");
        harness.pressButton(alert, "Cancel");
    });
    // After Cancel no "remove Image" step exists, and the steps that set up the scene have no
    // name, so the answer is empty.
    EXPECT_EQ(act(shown, "removeResource:"), "");
    EXPECT_EQ(message, "The image red.png is in use by a graphic in this document\nAre you sure you want to remove it?");
    EXPECT_EQ(names(), (std::vector<std::string>{"blue.png", "red.png"}));

    // The same action once more, this time confirmed; the button carries the name of the deed and
    // is not a plain OK.
    harness.thenUserPresses("Remove Image");
    EXPECT_EQ(act(shown, "removeResource:"), "remove Image");
    EXPECT_EQ(names(), std::vector<std::string>{"blue.png"});

    // Unused: no question (an unanswered alert would fail the test).
    EXPECT_EQ(selectedName(shown), "blue.png");
    EXPECT_EQ(act(shown, "removeResource:"), "remove Image");
    EXPECT_TRUE(names().empty());
    // The prepared answers have both been used, so the alert came up each time it was expected.
    EXPECT_EQ(harness.answersLeft(), 0u);
}

TEST_F(ResourcePane, AddingRefusesHeldFilesAndSkipsUnreadableOnesKeepingThePreviousStep) {
    ZNRImageResource* held = referenced(red);
    QVResourceEditor* shown = editor();
    ASSERT_NE(shown, nullptr);
    // Asks the editor directly what the open panel would ask it about each file: a file the
    // document already holds is refused, another is accepted.
    EXPECT_FALSE(fromObject<bool>(shown->performSelector("panel:isValidFilename:", nullptr, String::with(red).get()).get()));
    EXPECT_TRUE(fromObject<bool>(shown->performSelector("panel:isValidFilename:", nullptr, String::with(blue).get()).get()));

    // The panel refuses the held file and stays open until the user cancels.
    thenUserChooses({red});
    // A refused choice leaves the panel running, so it needs a second answer to close.
    harness.thenUserCancels();
    EXPECT_EQ(act(shown, "addResource:"), "");
    EXPECT_EQ(names(), std::vector<std::string>{"red.png"});

    // A named step, then a file that is no picture: skipped, and that step keeps its name.
    part<TextField>(shown, "nameField")->setStringValue("held.png");
    // The rename gets an undo group to itself, so its name can serve as the mark that the failing
    // actions below must not disturb.
    UndoManager* undo = closeTurnGroup();
    undo->beginUndoGrouping();
    shown->performSelector("setResourceName:", part<TextField>(shown, "nameField"));
    undo->endUndoGrouping();
    ASSERT_EQ(undo->undoActionName(), "rename Image resource");
    for (const char* action : {"addResource:", "replaceResource:"}) {
        SCOPED_TRACE(action);
        thenUserChooses({words});
        // act() answers the newest step's name, so finding the rename here means that the failed
        // action added no step and did not put its own name on the old one.
        EXPECT_EQ(act(shown, action), "rename Image resource");
        EXPECT_EQ(names(), std::vector<std::string>{"held.png"});
        // The same object and not just the same name: a failed replacement must leave the held
        // image in place.
        EXPECT_EQ(document->imageResources()[0].get(), held);
    }

    // Two good files: both added, the first one selected.
    thenUserChooses({green, blue});
    EXPECT_EQ(act(shown, "addResource:"), "add Image");
    EXPECT_EQ(names(), (std::vector<std::string>{"blue.png", "green.png", "held.png"}));
    // Green was chosen first and is selected, although blue comes before it in the sorted list.
    EXPECT_EQ(selectedName(shown), "green.png");
}

TEST_F(ResourcePane, RenamingKeepsTheImageSelectedAndReplacingKeepsItsGraphics) {
    document->newImageResourceWithFilename(red);
    ZNRImageResource* second = document->newImageResourceWithFilename(blue);
    // Selected on the page, so the editor opens on this graphic's image and not on whatever the
    // last refresh remembered.
    Ref<ZNRImageGraphic> graphic = show(second, true);
    QVResourceEditor* shown = editor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(selectedName(shown), "blue.png") << "the image of the selected graphic";

    auto* nameField = part<TextField>(shown, "nameField");
    // The new name sorts behind red.png, so the image moves from row 0 to row 1 and the selection
    // has to move with it.
    nameField->setStringValue("zz top.png");
    harness.app()->sendAction(nameField->action(), nameField->target(), nameField);
    EXPECT_EQ(rows(shown), (std::vector<std::string>{"red.png", "zz top.png"}));
    EXPECT_EQ(selectedName(shown), "zz top.png");
    // The row it left is no longer lit.
    Matrix* column = part<Browser>(shown, "browser")->matrixInColumn(0);
    EXPECT_FALSE(column->cellAtRow(0, 0)->isHighlighted());
    EXPECT_TRUE(column->cellAtRow(1, 0)->isHighlighted());

    // Two answers are queued in the order they are needed, as the image is in use: first the
    // confirmation, then the file in the open panel.
    harness.thenUserPresses("Replace Image");
    thenUserChooses({green});
    EXPECT_EQ(act(shown, "replaceResource:"), "replace Image");
    // The graphic gets the new file through its resource while the resource keeps the name it had
    // been given, so replacing is not renaming.
    EXPECT_EQ(graphic->imageResource()->lastResourcePath(), green);
    EXPECT_EQ(graphic->imageResource()->resourceName(), "zz top.png");
    EXPECT_EQ(selectedName(shown), "zz top.png");
}

TEST_F(ResourcePane, ThePasteboardAndTheUnusedImagesHaveTheirOwnActions) {
    ZNRImageResource* used = document->newImageResourceWithFilename(red);
    show(used);
    QVResourceEditor* shown = editor();
    ASSERT_NE(shown, nullptr);
    Pasteboard* general = Pasteboard::generalPasteboard();
    // Only text is on offer at first, and text cannot become an image, so the action is off.
    general->declareTypes({NSStringPboardType}, nullptr);
    general->setString("words", NSStringPboardType);
    EXPECT_FALSE(item(pullDownItems(), "Add From Pasteboard")->isEnabled());
    // The only image is used by a graphic, so there is nothing to remove.
    EXPECT_FALSE(item(pullDownItems(), "Remove All Unused")->isEnabled());

    std::ifstream file(blue, std::ios::binary);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function and not a string.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The bytes come from a PNG file although they are offered as TIFF, and an image is still
    // expected from them, so the content has to decide how they are read.
    general->declareTypes({NSTIFFPboardType}, nullptr);
    general->setData(Data::with(std::string_view(bytes)).get(), NSTIFFPboardType);
    EXPECT_TRUE(item(pullDownItems(), "Add From Pasteboard")->isEnabled());
    EXPECT_EQ(act(shown, "addResourceFromPasteboard:"), "add Image from pasteboard");
    EXPECT_EQ(selectedName(shown), "Pasted Image");

    // No graphic shows the pasted image yet, so it counts as unused and turns the action on.
    // Removing must take it alone and leave red.png, which is in use.
    EXPECT_TRUE(item(pullDownItems(), "Remove All Unused")->isEnabled());
    EXPECT_EQ(act(shown, "removeAllUnused:"), "remove unused image resources");
    EXPECT_EQ(names(), std::vector<std::string>{"red.png"});
}

} // namespace
