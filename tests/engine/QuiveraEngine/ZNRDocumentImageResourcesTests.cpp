/*
 * Checks how a document looks after its image resources: counting their uses, replacing, updating
 * and removing them, measuring their files and taking one from a pasteboard. The fixture gives
 * each test its own folder of pictures and a new document. Scenes are set inside quietly, which
 * records nothing, while changes whose undo matters run inside step, which empties the undo stack
 * and wraps the change in one group. A single undo must therefore take back the whole change, and
 * a refused change must leave nothing to undo.
 */
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runloop/UndoManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace ns;

namespace {

// A document of one page with image files beside it: red 4 x 3, blue 8 x 6,
// and a file that is no image.
class DocumentImages : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the name of the running test, so tests do not write over each other's
        // pictures.
        folder_ = temporaryDirectory() + "/document-images-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder_);
        writePicture(red(), Color::redColor().get(), 4, 3);
        writePicture(blue(), Color::blueColor().get(), 8, 6);
        std::ofstream(notAnImage()) << "plain words";
        // Groups are opened by hand in step and not by events, so one undo takes back exactly what
        // one step recorded.
        document->undoManager()->setGroupsByEvent(false);
    }
    // Also takes away files that a test added itself, such as the huge one.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static void writePicture(const std::string& path, Color* colour, int width, int height) {
        auto context = GraphicsContext::contextWithPixelSize(width, height);
        GraphicsContext::setCurrentContext(context.get());
        colour->setFill();
        RectFill(MakeRect(0, 0, width, height));
        // Opened as binary, since PNG bytes must not pass through any line end translation.
        std::ofstream(path, std::ios::binary) << context->bitmapImageRep()->representationUsingType(PNGFileType)->view();
    }
    std::string red() const { return folder_ + "/red.png"; }
    std::string blue() const { return folder_ + "/blue.png"; }
    std::string notAnImage() const { return folder_ + "/words.png"; }

    // One undo step around `change`; answers whether it changed anything undoable.
    bool step(const std::function<void()>& change) {
        UndoManager* undo = document->undoManager();
        // Without this an older action could make canUndo true for a change that recorded nothing.
        undo->removeAllActions();
        undo->beginUndoGrouping();
        change();
        undo->endUndoGrouping();
        // The tests of refused changes rely on an empty group not counting as something to undo.
        return undo->canUndo();
    }
    // Setting the scene records nothing.
    void quietly(const std::function<void()>& change) {
        // Disabling and enabling must stay paired, or later steps would record nothing. A failed
        // assertion inside change leaves only that lambda, so registration is still switched on
        // again.
        document->undoManager()->disableUndoRegistration();
        change();
        document->undoManager()->enableUndoRegistration();
    }
    ZNRImageResource* add(const std::string& path) {
        ZNRImageResource* made = nullptr;
        // The change returns nothing, so the new resource comes out through the captured variable
        // and stays null if the document made none.
        quietly([&] { made = document->newImageResourceWithFilename(path); });
        return made;
    }
    Ref<ZNRImageGraphic> show(ZNRImageResource* resource) {
        Ref<ZNRImageGraphic> graphic = ZNRImageGraphic::graphicWithImageResource(resource);
        // Goes on the first page, which is where the tests look for it.
        quietly([&] { document->pageAtIndex(0)->addGraphic(graphic.get()); });
        return graphic;
    }
    // Names in the order the document lists its resources, which need not be the order they were
    // added in.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& resource : document->imageResources()) found.push_back(resource->name());
        return found;
    }

    Ref<ZNRDocument> document = make<ZNRDocument>();
    std::string folder_;
};

TEST_F(DocumentImages, UsageIsCountedInsideGroupsAndLocatingSelectsTheOutermostGraphic) {
    ZNRImageResource* shown = add(red());
    ZNRImageResource* unused = add(blue());
    Ref<ZNRImageGraphic> loose = show(shown);
    Ref<ZNRImageGraphic> inner = ZNRImageGraphic::graphicWithImageResource(shown);
    // Wraps the inner graphic in a group, so the resource is reachable on the second page only by
    // looking inside.
    Ref<ZNRGraphicGroup> group = ZNRGraphicGroup::groupWithGraphics({Ref<ZNRGraphic>(inner.get())});
    quietly([&] {
        document->addPage();
        document->pageAtIndex(1)->addGraphic(group.get());
    });
    // One use is the loose graphic on the first page, the other is inside the group on the second.
    EXPECT_EQ(shown->resourceUsageCount(), 2u);
    EXPECT_EQ(unused->resourceUsageCount(), 0u);
    EXPECT_TRUE(document->hasUnusedImageResources());

    // Leaves the group as the only place where the image is shown, so locating it has to change
    // the page.
    quietly([&] { document->pageAtIndex(0)->removeGraphic(loose.get()); });
    ASSERT_TRUE(document->locateImageResource(shown));
    EXPECT_EQ(document->selectedPage(), document->pageAtIndex(1));
    ASSERT_EQ(document->selectedPage()->selectedGraphics().size(), 1u);
    // A graphic inside a group is not selected by itself; its outermost group is.
    EXPECT_EQ(document->selectedPage()->selectedGraphics()[0].get(), group.get());
    // An image that no graphic shows has no place to go to, so locating it answers false.
    EXPECT_FALSE(document->locateImageResource(unused));
}

TEST_F(DocumentImages, ReplacingHandsTheNameAndTheGraphicsToTheReplacementInOneStep) {
    ZNRImageResource* old = add(red());
    Ref<ZNRImageGraphic> graphic = show(old);
    // Made from blue.png but not yet added to the document; the replacing has to do that.
    // Afterwards it goes by the old name, red.png.
    Ref<ZNRImageResource> replacement = ZNRImageResource::imageResourceWithFilename(blue(), true);
    ASSERT_TRUE(step([&] { EXPECT_TRUE(document->replaceImageResourceWithResource(old, replacement.get())); }));
    EXPECT_EQ(names(), std::vector<std::string>{"red.png"});
    EXPECT_EQ(document->imageResources()[0].get(), replacement.get());
    EXPECT_EQ(graphic->imageResource(), replacement.get());

    document->undoManager()->undo();
    EXPECT_EQ(document->imageResources()[0].get(), old);
    EXPECT_EQ(graphic->imageResource(), old);
    // After the undo the replacement is no longer among the document's resources, so it cannot be
    // the one replaced.
    EXPECT_FALSE(document->replaceImageResourceWithResource(replacement.get(), old)) << "not the document's";
}

TEST_F(DocumentImages, UpdatingReadsTheNewFileAndUndoPutsTheOldImageBack) {
    // The two kinds keep the file's path in different places: a local resource in
    // lastResourcePath, a referenced one in resourcePath. The same rules are checked for both.
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "referenced");
        Ref<ZNRImageResource> resource = ZNRImageResource::imageResourceWithFilename(red(), local);
        quietly([&] { ASSERT_TRUE(document->addResource(resource.get())); });
        // Loads the red image first, so there is an old image for the undo to put back.
        ASSERT_TRUE(resource->load());
        ASSERT_TRUE(step([&] { EXPECT_TRUE(document->updateImageResourceWithFilename(resource.get(), blue())); }));
        EXPECT_EQ(resource->originalImageSize(), (Size{8, 6}));
        EXPECT_EQ(local ? resource->lastResourcePath() : resource->resourcePath(), blue());
        // The image and the path must go back together: 4 x 3 with the path of red.png.
        document->undoManager()->undo();
        EXPECT_EQ(resource->originalImageSize(), (Size{4, 3}));
        EXPECT_EQ(local ? resource->lastResourcePath() : resource->resourcePath(), red());
        document->undoManager()->redo();
        EXPECT_EQ(resource->originalImageSize(), (Size{8, 6}));

        // A file that is no image changes nothing and records nothing.
        EXPECT_FALSE(step([&] { EXPECT_FALSE(document->updateImageResourceWithFilename(resource.get(), notAnImage())); }));
        // Still the size from the redo above, so the bad file was turned down before the old image
        // was given up.
        EXPECT_EQ(resource->originalImageSize(), (Size{8, 6}));
        // Clears the document for the second round, which adds red.png again.
        quietly([&] { document->removeImageResource(resource.get()); });
    }
}

TEST_F(DocumentImages, RemovingOneOrEveryUnusedImageIsOneStepAndLoadAllLoadsThem) {
    ZNRImageResource* used = add(red());
    ZNRImageResource* unused = add(blue());
    Ref<ZNRImageResource> spare = ZNRImageResource::imageResourceWithFilename(red(), false);
    // Comes from the same file as the used image, so it gets a name of its own to be told apart.
    spare->setName("spare.png");
    quietly([&] { document->addResource(spare.get()); });
    show(used);
    document->loadAllImageResources();
    // The spare one is referenced and shown nowhere, and still has to be loaded.
    for (const auto& resource : document->imageResources()) EXPECT_TRUE(resource->isLoaded()) << resource->name();

    // blue.png and spare.png go together; red.png stays because a graphic shows it.
    ASSERT_TRUE(step([&] { EXPECT_EQ(document->removeUnusedImageResources(), 2u); }));
    EXPECT_EQ(names(), std::vector<std::string>{"red.png"});
    EXPECT_FALSE(document->hasUnusedImageResources());
    document->undoManager()->undo();
    // One undo brings both back, listed by name: red.png was added first but comes second.
    EXPECT_EQ(names(), (std::vector<std::string>{"blue.png", "red.png", "spare.png"}));

    ASSERT_TRUE(step([&] { EXPECT_TRUE(document->removeImageResource(unused)); }));
    EXPECT_FALSE(document->removeImageResource(unused)) << "gone already";
    document->undoManager()->undo();
    // Undo restores the same object, not a new one read from the file, so pointers to it stay
    // good.
    EXPECT_EQ(document->resourceWithNameOfType("blue.png", "ZNRImageResource"), unused);
}

TEST_F(DocumentImages, FileSizesCountSixtyFourBitsAndUnknownIsZero) {
    ZNRImageResource* local = add(red());
    EXPECT_EQ(local->imageFileSize(), std::filesystem::file_size(red()));
    Ref<ZNRImageResource> referenced = ZNRImageResource::imageResourceWithFilename(red(), false);
    const std::string huge = folder_ + "/huge.png";
    // The comma expression creates an empty file and then yields its path. The size is 6 x 2^30 =
    // 6,442,450,944 bytes; a count of 32 bits would wrap to 2,147,483,648.
    std::filesystem::resize_file((std::ofstream(huge), huge), 6ull << 30);  // sparse: no disk taken
    referenced->setResourcePath(huge);
    EXPECT_EQ(referenced->imageFileSize(), 6ull << 30);
    // No file exists at this path, so the size is unknown and must come back as 0 and not as an
    // error.
    referenced->setResourcePath(folder_ + "/gone.png");
    EXPECT_EQ(referenced->imageFileSize(), 0u);
}

TEST_F(DocumentImages, AnImageFromThePasteboardIsAddedLocalAndOtherDataIsRefused) {
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    std::ifstream file(red(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
    // PNG bytes are put under the TIFF type, so the image has to be recognised by its content and
    // not by the declared type.
    pasteboard->setData(Data::with(std::string_view(bytes)).get(), NSTIFFPboardType);
    ZNRImageResource* pasted = nullptr;
    ASSERT_TRUE(step([&] { pasted = document->imageResourceFromPasteboardType(pasteboard, NSTIFFPboardType); }));
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->isLocal());
    // Pasted data has no file to be named after, so it gets this fixed name.
    EXPECT_EQ(pasted->name(), "Pasted Image");

    // Declaring the types anew drops the picture put there before, so only the junk can be read.
    pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
    pasteboard->setData(Data::with(std::string_view("junk")).get(), NSTIFFPboardType);
    EXPECT_FALSE(step([&] { EXPECT_EQ(document->imageResourceFromPasteboardType(pasteboard, NSTIFFPboardType), nullptr); }));
    // The image pasted first is still the only one, so the junk left no half made resource behind.
    EXPECT_EQ(document->imageResources().size(), 1u);
    // A pasteboard with a unique name outlives its use until it is released, so the test gives it
    // up itself.
    pasteboard->releaseGlobally();
}

} // namespace
