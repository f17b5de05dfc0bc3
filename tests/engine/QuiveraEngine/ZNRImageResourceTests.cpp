#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Pasteboard.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A folder of image files for one test: a 4 x 3 red PNG, a damaged one.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = ns::temporaryDirectory() + "/image-resources-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder_);
        auto context = ns::GraphicsContext::contextWithPixelSize(4, 3);
        ns::GraphicsContext::setCurrentContext(context.get());
        ns::Color::redColor()->setFill();
        ns::RectFill(ns::MakeRect(0, 0, 4, 3));
        write(png(), context->bitmapImageRep()->representationUsingType(ns::PNGFileType)->view());
        write(damaged(), "\x89PNG\r\n\x1a\nthis is not the rest of a PNG");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    static void write(const std::string& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string png() const { return folder_ + "/red.png"; }
    std::string damaged() const { return folder_ + "/damaged.png"; }
    std::string missing() const { return folder_ + "/missing.png"; }

    std::string folder_;
};

// What a resource asks of its document: the undo manager, by name.
class UndoingDocument : public ns::Object {
    NS_OBJECT(UndoingDocument, ns::Object)
    static void describeClass(ns::ClassBuilder<UndoingDocument>& b) { NS_METHODS(b, undoManager); }
    ns::UndoManager* undoManager() const { return undo_.get(); }

private:
    ns::Ref<ns::UndoManager> undo_ = ns::make<ns::UndoManager>();
};

ns::Ref<ZNRImageResource> keyedRoundTrip(ZNRImageResource* resource) {
    return ns::dynamicCast<ZNRImageResource>(
        ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(resource).get()));
}

} // namespace

NS_DEFINE_CLASS(UndoingDocument)

TEST_F(ImageFiles, AReferencedImageLoadsFromItsFileOnDemand) {
    std::string error;
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), false, &error);
    ASSERT_TRUE(resource) << error;
    EXPECT_EQ(resource->resourceName(), "red.png");
    EXPECT_EQ(resource->resourcePath(), png());
    EXPECT_FALSE(resource->isLocal());
    EXPECT_FALSE(resource->localData());
    EXPECT_FALSE(resource->isLoaded());
    EXPECT_EQ(resource->originalImageSize(), (ns::Size{}));
    ASSERT_TRUE(resource->image());
    EXPECT_TRUE(resource->isLoaded());
    EXPECT_EQ(resource->originalImageSize(), (ns::Size{4, 3}));
    EXPECT_EQ(resource->imageThumbnail()->size(), (ns::Size{4, 3}));

    // The file goes away: the loaded image stays until reloaded, then the
    // failure names the file; the file's return brings it back.
    std::filesystem::rename(png(), missing());
    EXPECT_FALSE(resource->reload());
    EXPECT_TRUE(resource->loadAttemptFailed());
    EXPECT_NE(resource->loadError().find("red.png"), std::string::npos);
    EXPECT_FALSE(resource->image());
    std::filesystem::rename(missing(), png());
    EXPECT_FALSE(resource->load()); // a failed attempt waits for reload
    EXPECT_TRUE(resource->reload());
    EXPECT_EQ(resource->loadError(), "");
}

TEST_F(ImageFiles, ALocalImageKeepsItsBytesThroughArchivesWithoutTheFile) {
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), true);
    ASSERT_TRUE(resource);
    EXPECT_TRUE(resource->isLocal());
    EXPECT_EQ(resource->resourcePath(), "");
    EXPECT_EQ(resource->lastResourcePath(), png());
    std::filesystem::remove(png());

    auto keyed = keyedRoundTrip(resource.get());
    auto sequential = ns::dynamicCast<ZNRImageResource>(
        ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(resource.get()).get()));
    for (ZNRImageResource* copy : {keyed.get(), sequential.get()}) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->resourceName(), "red.png");
        EXPECT_TRUE(copy->isLocal());
        EXPECT_EQ(copy->lastResourcePath(), png());
        ASSERT_TRUE(copy->image());
        EXPECT_EQ(copy->originalImageSize(), (ns::Size{4, 3}));
    }
    // Referencing again needs the original file.
    std::string error;
    EXPECT_FALSE(resource->makeReferenced(&error));
    EXPECT_TRUE(resource->isLocal());
    EXPECT_NE(error.find("could not be read"), std::string::npos);
}

TEST_F(ImageFiles, MissingAndDamagedFilesGiveAClearErrorAndNoResource) {
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {{missing(), "could not be read"}, {damaged(), "damaged"}, {folder_, "could not be read"}, {"", "could not be read"}};
    for (const Case& c : cases) {
        for (bool local : {false, true}) {
            std::string error;
            EXPECT_FALSE(ZNRImageResource::imageResourceWithFilename(c.path, local, &error)) << c.path;
            EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        }
    }
    // Pasted bytes that are no image.
    EXPECT_FALSE(ZNRImageResource::imageResourceWithData("paste.png", nullptr));
    std::string error;
    EXPECT_FALSE(ZNRImageResource::imageResourceWithData("paste.png", ns::Data::with(std::string_view("GIF89a?")).get(), &error));
    EXPECT_NE(error.find("paste.png"), std::string::npos);
}

TEST_F(ImageFiles, LocalityCanBeSwitchedAndTheClassSideAnswersByName) {
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), false);
    ASSERT_TRUE(resource->makeLocal());
    EXPECT_TRUE(resource->isLocal());
    EXPECT_TRUE(resource->localData());
    ASSERT_TRUE(resource->makeReferenced());
    EXPECT_EQ(resource->resourcePath(), png());
    EXPECT_FALSE(resource->localData());

    auto key = ZNRImageResource::classObject()->performSelector(ns::SEL("resourceTypeKey"));
    EXPECT_EQ(key->description(), "ZNRImageResource");
    auto classes = ZNRResource::resourceClasses();
    EXPECT_NE(std::find(classes.begin(), classes.end(), ZNRImageResource::classObject()), classes.end());
    auto* meta = ns::metaclassCast<ZNRResource>(ZNRImageResource::classObject());
    EXPECT_TRUE(meta->allowsMultiple());
    EXPECT_EQ(meta->resourceFileTypes().front(), "png");
    EXPECT_FALSE(ZNRImageResource::classObject()->performSelector(ns::SEL("resourceEditorClassName")));

    auto other = ZNRImageResource::imageResourceWithFilename(png(), false);
    other->setName("Blue.png");
    EXPECT_EQ(other->compare(resource.get()), -1); // "Blue" before "red", ignoring case
    EXPECT_EQ(resource->compare(other.get()), 1);

    ns::Pasteboard* board = ns::Pasteboard::pasteboardWithUniqueName();
    board->declareTypes({}, nullptr);
    ASSERT_TRUE(ZNRWriteImageResourceToPasteboard(resource.get(), board));
    auto pasted = ZNRImageResourceFromPasteboard(board);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->resourcePath(), png());
    board->releaseGlobally();
}

TEST_F(ImageFiles, LocalityAndPathChangesAreUndoableThroughTheDocument) {
    auto document = ns::make<UndoingDocument>();
    ns::UndoManager* undo = document->undoManager();
    undo->setGroupsByEvent(false);
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), false);
    resource->setDocument(document.get());

    undo->beginUndoGrouping();
    ASSERT_TRUE(resource->makeLocal());
    undo->endUndoGrouping();
    EXPECT_TRUE(resource->isLocal());
    EXPECT_EQ(resource->lastResourcePath(), png());
    resource->setResourceDocumentDirectory("/package/Resources");
    EXPECT_EQ(resource->resolvedResourcePath(), "/package/Resources/red.png");

    undo->undo();
    EXPECT_FALSE(resource->isLocal());
    EXPECT_FALSE(resource->localData());
    EXPECT_EQ(resource->resourcePath(), png());
    undo->redo();
    EXPECT_TRUE(resource->isLocal());
    EXPECT_TRUE(resource->localData());

    undo->beginUndoGrouping();
    resource->forgetOriginalPath();
    undo->endUndoGrouping();
    EXPECT_EQ(resource->lastResourcePath(), "");
    std::string error;
    EXPECT_FALSE(resource->makeReferenced(&error));
    EXPECT_FALSE(error.empty());
    undo->undo();
    EXPECT_EQ(resource->lastResourcePath(), png());
}

TEST(ZNRResource, PathsRelativeToTheHomeFolderAndBack) {
    const char* home = std::getenv("QUIVERA_HOME");
    ASSERT_TRUE(home && *home);
    auto resource = ns::dynamicCast<ZNRResource>(ZNRResource::classObject()->createInstance());
    resource->initWithResourceNamePathIsLocal("model", std::string(home) + "/Models/a.eomodeld", false);
    EXPECT_TRUE(resource->resourcePathIsAbsolute());
    ASSERT_TRUE(resource->canMakeResourcePathRelativeToHomeDirectory());
    resource->makeResourcePathRelativeToHomeDirectory();
    EXPECT_EQ(resource->resourcePath(), "~/Models/a.eomodeld");
    EXPECT_EQ(resource->resolvedResourcePath(), std::string(home) + "/Models/a.eomodeld");
    EXPECT_FALSE(resource->canMakeResourcePathRelativeToHomeDirectory());
    ASSERT_TRUE(resource->canMakeResourcePathAbsolute());
    resource->makeResourcePathAbsolute();
    EXPECT_EQ(resource->resourcePath(), std::string(home) + "/Models/a.eomodeld");

    resource->setResourcePath("/elsewhere/a.eomodeld");
    EXPECT_FALSE(resource->canMakeResourcePathRelativeToHomeDirectory());
    resource->makeResourcePathRelativeToHomeDirectory(); // does nothing
    EXPECT_EQ(resource->resourcePath(), "/elsewhere/a.eomodeld");

    auto copy = ns::dynamicCast<ZNRResource>(
        ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(resource.get()).get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->resourceName(), "model");
    EXPECT_EQ(copy->resourcePath(), "/elsewhere/a.eomodeld");
}
