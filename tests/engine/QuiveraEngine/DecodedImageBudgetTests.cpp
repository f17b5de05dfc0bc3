// Bitmap pictures are decoded at the size they are drawn and kept within a
// budget per document: a document of small files holding huge pictures
// cannot take the machine's memory.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/resources/ZNRDecodedImageBudget.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/files/SystemFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// A 400 x 300 blue PNG in a folder of the test's own.
std::string bluePicture() {
    // The folder carries the running test's name, so two tests do not share a file. GoogleTest
    // gives that name only while a test runs, so this is to be called from a test's body.
    const std::string folder = ns::temporaryDirectory() + "/decoded-images-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    auto context = ns::GraphicsContext::contextWithPixelSize(400, 300);
    // The fill calls below name no context: they draw into the current one. It is reset before the
    // function returns, since this context is a local.
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::blueColor()->setFill();
    ns::RectFill(ns::MakeRect(0, 0, 400, 300));
    ns::GraphicsContext::setCurrentContext(nullptr);
    const std::string path = folder + "/blue.png";
    auto bytes = context->bitmapImageRep()->representationUsingType(ns::PNGFileType);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed out.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->bytes()),
                                                static_cast<std::streamsize>(bytes->length()));
    return path;
}

} // namespace

TEST(DecodedImages, APictureIsKeptAtTheSizeItIsDrawnNeverLargerThanItsFile) {
    auto document = ns::make<ZNRDocument>();
    ZNRImageResource* resource = document->newImageResourceWithFilename(bluePicture());
    ASSERT_TRUE(resource);
    struct Case {
        const char* where;
        std::function<ns::Ref<ns::GraphicsContext>()> context;
        ns::Rect rect;
        std::pair<int, int> kept;
        bool pixels;
    };
    // The size kept is the frame in device pixels, but at most the file's 400 x 300. On paper 72 x
    // 54 points at 300 pixels an inch make 72 / 72 * 300 = 300 by 54 / 72 * 300 = 225.
    const Case cases[] = {
        {"a small frame on the screen", [] { return ns::GraphicsContext::contextWithPixelSize(100, 100); },
         {{10, 10}, {40, 30}}, {40, 30}, true},
        {"a frame larger than the file", [] { return ns::GraphicsContext::contextWithPixelSize(100, 100); },
         {{0, 0}, {800, 600}}, {400, 300}, true},
        {"an inch on paper, at 300 pixels an inch",
         [] { return ns::GraphicsContext::contextForPDFData({200, 200}); }, {{0, 0}, {72, 54}}, {300, 225}, false},
    };
    // One resource is drawn in all the cases, so each also shows that the picture kept before is
    // replaced. After the second, 400 * 300 * 4 = 480000 bytes are kept, without the 4800 of the
    // first.
    for (const Case& c : cases) {
        auto context = c.context();
        ns::GraphicsContext::setCurrentContext(context.get());
        resource->drawInRect(c.rect);
        ns::GraphicsContext::setCurrentContext(nullptr);
        EXPECT_EQ(resource->drawnPixelSize(), c.kept) << c.where;
        EXPECT_EQ(ZNRDecodedImageBudget::bytesKept(document.get()),
                  std::size_t(c.kept.first) * std::size_t(c.kept.second) * 4)
            << c.where << ": only the picture drawn is kept";
        // Rows count from the top.
        if (c.pixels) {
            // The point 30, 25 lies within the first two frames. Drawing counts y from the bottom,
            // so in a context 100 pixels high it is row 99 - 25 = 74.
            EXPECT_EQ(context->pixelAt(30, 99 - 25), (std::array<std::uint8_t, 4>{0, 0, 255, 255})) << c.where;
        }
    }
    // Let go with its contents.
    resource->unload();
    EXPECT_EQ(ZNRDecodedImageBudget::bytesKept(document.get()), 0u);
    EXPECT_EQ(resource->drawnPixelSize(), (std::pair<int, int>{0, 0}));
}

TEST(DecodedImages, PastTheBudgetADocumentLetsGoOfItsLeastRecentlyDrawnPictures) {
    const std::size_t half = ZNRDecodedImageBudget::bytesPerDocument / 2;
    // Only the addresses of these matter: they stand for the owners of pictures, and no picture is
    // decoded here.
    int first = 0, second = 0, third = 0, elsewhere = 0;
    std::vector<const int*> letGo;
    auto note = [&](const void* document, const int* owner, std::size_t bytes) {
        // The callback runs during a later call, so it holds its owner by value. It calls forget
        // from inside noteKept, which has to allow that.
        ZNRDecodedImageBudget::noteKept(document, owner, bytes, [&letGo, owner] {
            letGo.push_back(owner);
            ZNRDecodedImageBudget::forget(owner);
        });
    };
    const int documentA = 0, documentB = 0;
    note(&documentA, &first, half);
    note(&documentA, &second, half);
    EXPECT_TRUE(letGo.empty()) << "the budget itself is kept";
    note(&documentB, &elsewhere, 2 * half);
    EXPECT_TRUE(letGo.empty()) << "another document's pictures count apart";
    // Noting an owner again renews its place and does not add its bytes twice: the document still
    // keeps two halves.
    note(&documentA, &first, half);  // drawn again: now the most recent
    // One byte more than two halves goes past the budget. The second picture is now the one drawn
    // longest ago, and letting it go is enough: half + 1 bytes remain.
    note(&documentA, &third, 1);
    EXPECT_EQ(letGo, (std::vector<const int*>{&second}));
    EXPECT_EQ(ZNRDecodedImageBudget::bytesKept(&documentA), half + 1);
    // The budget's records last beyond a call and are keyed by the addresses of this test's
    // locals, so they are taken out before those go. The second owner was forgotten by its
    // callback.
    for (const int* owner : {&first, &third, &elsewhere}) ZNRDecodedImageBudget::forget(owner);
    EXPECT_EQ(ZNRDecodedImageBudget::bytesKept(&documentA) + ZNRDecodedImageBudget::bytesKept(&documentB), 0u);
}
