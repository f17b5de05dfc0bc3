// A resource asked for by a file's path (a dropped or chosen file) is made
// of that file: referenced when asked, else a copy where the kind keeps one.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string redPNG(const ScratchFolder& folder) {
    const std::string picture = folder / "red.png";
    auto context = ns::GraphicsContext::contextWithPixelSize(4, 3);
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::redColor()->setFill();
    ns::RectFill(ns::MakeRect(0, 0, 4, 3));
    std::ofstream(picture, std::ios::binary) << context->bitmapImageRep()->representationUsingType(ns::PNGFileType)->view();
    return picture;
}

} // namespace

TEST(ZNRDocumentResources, AResourceNamedByAFilesPathIsMadeOfThatFile) {
    ScratchFolder folder;
    const std::string picture = redPNG(folder);
    const std::string images = ZNRImageResource::resourceTypeKeyName();

    auto copying = ns::make<ZNRDocument>();
    auto* copy = ns::dynamicCast<ZNRImageResource>(copying->resourceWithNameOfTypeCreate(picture, images, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isLocal());
    EXPECT_NE(copy->localData(), nullptr) << "the copy holds the file's bytes";
    EXPECT_EQ(copy->lastResourcePath(), picture);

    auto referencing = ns::make<ZNRDocument>();
    ZNRResource* reference = referencing->resourceWithNameOfTypeCreate(picture, images, true, true);
    ASSERT_NE(reference, nullptr);
    EXPECT_FALSE(reference->isLocal());
    EXPECT_EQ(reference->resourcePath(), picture);
    EXPECT_TRUE(reference->load()) << reference->loadError();

    // Any other name is only a name.
    ZNRResource* named = referencing->resourceWithNameOfTypeCreate("Logo", images, true);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->resourcePath(), "");
}

// A graphic pasted or dropped from another document asks for its image here:
// the copy must carry the bytes, since the other document's package path
// means nothing to this one.
TEST(ZNRDocumentResources, ALocalResourceOfAnotherDocumentIsCopiedWithItsBytes) {
    ScratchFolder folder;
    const std::string images = ZNRImageResource::resourceTypeKeyName();
    auto source = ns::make<ZNRDocument>();
    auto* original = ns::dynamicCast<ZNRImageResource>(source->resourceWithNameOfTypeCreate(redPNG(folder), images, true));
    ASSERT_TRUE(original && original->localData());

    auto target = ns::make<ZNRDocument>();
    auto* copy = ns::dynamicCast<ZNRImageResource>(target->resourceWithResource(original, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->document(), target.get());
    EXPECT_EQ(original->document(), source.get());
    EXPECT_TRUE(copy->isLocal());
    ASSERT_NE(copy->localData(), nullptr) << "the copy brings the image's bytes";
    EXPECT_EQ(copy->localData()->view(), original->localData()->view());
    EXPECT_EQ(target->resourceWithResource(original, true), copy) << "asked again, the same copy";
}
