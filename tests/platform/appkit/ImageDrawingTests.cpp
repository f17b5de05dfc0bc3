#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

const Pixel redPixel{255, 0, 0, 255}, clearPixel{0, 0, 0, 0};

// A 10 x 10 image whose bottom left quarter (in its own coordinates) is red.
ns::Ref<ns::Image> quarterImage(bool flipped) {
    auto image = ns::make<ns::Image>(ns::Size{10, 10});
    image->setFlipped(flipped);
    image->lockFocus();
    ns::Color::redColor()->set();
    ns::RectFill(ns::MakeRect(0, 0, 5, 5));
    image->unlockFocus();
    return image;
}

} // namespace

TEST(ImageDrawing, LockFocusDrawsIntoTheImageAndRestoresTheContext) {
    auto outer = focusedImage(20, 20);
    auto image = quarterImage(false);
    EXPECT_EQ(ns::GraphicsContext::currentContext(), outer.get());
    ASSERT_TRUE(image->isValid());
    EXPECT_TRUE(ns::dynamicCast<ns::CachedImageRep>(image->bestRepresentation()));
    // Scaled to twice its size: the red quarter covers the bottom left 10 x 10.
    image->drawInRect(ns::MakeRect(0, 0, 20, 20), ns::ZeroRect, ns::CompositeSourceOver, 1);
    EXPECT_EQ(outer->pixelAt(2, 18), redPixel);
    EXPECT_EQ(outer->pixelAt(8, 11), redPixel);
    EXPECT_EQ(outer->pixelAt(12, 18), clearPixel);
    EXPECT_EQ(outer->pixelAt(2, 2), clearPixel);

    EXPECT_THROW(ns::make<ns::Image>()->lockFocus(), ns::Exception);
    EXPECT_THROW(image->unlockFocus(), ns::Exception);
}

TEST(ImageDrawing, FlippedImagesRunDownwardsAndDrawUpsideDown) {
    auto outer = focusedImage(10, 10);
    // Drawn at (0, 0) in the flipped image: its top left quarter.
    auto flipped = quarterImage(true);
    EXPECT_EQ(flipped->bestRepresentation()->pixelsWide(), 10);
    std::uint8_t p[4];
    flipped->bestRepresentation()->getRGBA(0, 0, p);
    EXPECT_EQ(p[0], 255);
    // Drawn into an unflipped context, its first row lands at the bottom.
    flipped->drawAtPoint({0, 0}, ns::ZeroRect, ns::CompositeSourceOver, 1);
    EXPECT_EQ(outer->pixelAt(0, 9), redPixel);
    EXPECT_EQ(outer->pixelAt(0, 0), clearPixel);
}

TEST(ImageDrawing, FromRectOperationFractionAndCopy) {
    auto outer = focusedImage(10, 10);
    auto image = quarterImage(false);
    outer->setLogsOperations(true);
    // Only the red quarter, at half opacity, at (5, 5).
    image->drawAtPoint({5, 5}, ns::MakeRect(0, 0, 5, 5), ns::CompositeSourceOver, 0.5f);
    EXPECT_EQ(outer->operationLog().at(0).text(), "drawImage({{5, 5}, {5, 5}}, {{0, 0}, {5, 5}}, 2, 0.5)");
    Pixel half = outer->pixelAt(7, 2);
    EXPECT_EQ(half[0], 255);
    EXPECT_NEAR(half[3], 128, 1);
    EXPECT_EQ(outer->pixelAt(2, 7), clearPixel);
    // Copy replaces what is below, transparent pixels included.
    image->drawAtPoint({0, 0}, ns::ZeroRect, ns::CompositeCopy, 1);
    EXPECT_EQ(outer->pixelAt(7, 2), clearPixel);

    auto copy = ns::dynamicCast<ns::Image>(image->copy());
    copy->lockFocus();
    ns::Color::blueColor()->set();
    ns::RectFill(ns::MakeRect(0, 0, 10, 10));
    copy->unlockFocus();
    image->bestRepresentation()->getRGBA(9, 0, reinterpret_cast<std::uint8_t*>(half.data()));
    EXPECT_EQ(half, clearPixel);  // the original is untouched
}

// The drawing surface is kept with the bitmap: writes through lockFocus or
// bitmapData must still show in the next drawing.
TEST(ImageDrawing, ChangedPixelsShowInTheNextDrawing) {
    auto outer = focusedImage(10, 10);
    auto image = quarterImage(false);
    image->drawAtPoint({0, 0}, ns::ZeroRect, ns::CompositeCopy, 1);
    EXPECT_EQ(outer->pixelAt(2, 7), redPixel);
    image->lockFocus();
    ns::Color::blueColor()->set();
    ns::RectFill(ns::MakeRect(0, 0, 5, 5));
    image->unlockFocus();
    image->drawAtPoint({0, 0}, ns::ZeroRect, ns::CompositeCopy, 1);
    EXPECT_EQ(outer->pixelAt(2, 7), (Pixel{0, 0, 255, 255}));

    auto rep = ns::make<ns::BitmapImageRep>(2, 2, 8, 3, false, false, ns::NSCalibratedRGBColorSpace, 0, 0);
    auto bitmap = ns::make<ns::Image>(ns::Size{2, 2});
    bitmap->addRepresentation(rep.get());
    bitmap->drawInRect(ns::MakeRect(0, 0, 10, 10), ns::ZeroRect, ns::CompositeCopy, 1);
    EXPECT_EQ(outer->pixelAt(5, 5), (Pixel{0, 0, 0, 255}));
    std::fill_n(rep->bitmapData(), 12, 255);
    bitmap->drawInRect(ns::MakeRect(0, 0, 10, 10), ns::ZeroRect, ns::CompositeCopy, 1);
    EXPECT_EQ(outer->pixelAt(5, 5), (Pixel{255, 255, 255, 255}));
}

// An image drawn on every page of a PDF is embedded once.
TEST(ImageDrawing, PDFEmbedsARepeatedImageOnce) {
    auto image = quarterImage(false);
    auto imageObjects = [&](int pages) {
        auto context = ns::GraphicsContext::contextForPDFData(ns::MakeSize(50, 50));
        ns::GraphicsContext::setCurrentContext(context.get());
        for (int page = 0; page < pages; ++page) {
            image->drawAtPoint({page * 5.0f, 10}, ns::ZeroRect, ns::CompositeSourceOver, 1);
            context->showPage();
        }
        auto pdf = context->pdfData();
        std::string_view text(reinterpret_cast<const char*>(pdf->bytes()), pdf->length());
        int count = 0;
        for (std::size_t at = text.find("/Subtype /Image"); at != text.npos; at = text.find("/Subtype /Image", at + 1))
            ++count;
        return count;
    };
    int once = imageObjects(1);
    EXPECT_GT(once, 0);
    EXPECT_EQ(imageObjects(3), once);
}

TEST(ImageDrawing, BitmapFromTheFocusedRect) {
    auto outer = focusedImage(10, 10);
    ns::Color::redColor()->set();
    ns::RectFill(ns::MakeRect(2, 2, 3, 3));
    auto rep = ns::BitmapImageRep::imageRepWithFocusedViewRect(ns::MakeRect(2, 2, 4, 4));
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->pixelsWide(), 4);
    std::uint8_t p[4];
    rep->getRGBA(0, 3, p);  // the rect's bottom left
    EXPECT_EQ(p[0], 255);
    rep->getRGBA(3, 0, p);
    EXPECT_EQ(p[3], 0);
    EXPECT_FALSE(ns::BitmapImageRep::imageRepWithFocusedViewRect(ns::MakeRect(50, 50, 4, 4)));
}

TEST(ImageCodecs, EncodeDecodeRoundTrips) {
    // 4 x 2: red, green, blue, white / black, grey, half-transparent red, clear.
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                                           0, 0, 0, 255, 128, 128, 128, 255, 255, 0, 0, 128, 0, 0, 0, 0};
    auto rep = ns::make<ns::BitmapImageRep>(4, 2, 8, 4, true, false, ns::NSCalibratedRGBColorSpace, 16, 32);
    std::copy(pixels.begin(), pixels.end(), rep->bitmapData());
    struct Case {
        ns::BitmapImageFileType type;
        int tolerance;       // per sample, for lossy formats
        bool keepsAlpha;     // partial alpha
        bool keepsClear;     // fully transparent pixels
    };
    for (Case c : {Case{ns::PNGFileType, 0, true, true}, Case{ns::TIFFFileType, 0, true, true},
                   Case{ns::GIFFileType, 0, false, true}, Case{ns::JPEGFileType, 40, false, false}}) {
        auto data = rep->representationUsingType(c.type);
        ASSERT_TRUE(data) << c.type;
        auto back = ns::BitmapImageRep::imageRepWithData(data.get());
        ASSERT_TRUE(back) << c.type;
        ASSERT_EQ(back->pixelsWide(), 4);
        ASSERT_EQ(back->pixelsHigh(), 2);
        for (int i = 0; i < 8; ++i) {
            std::uint8_t p[4];
            back->getRGBA(i % 4, i / 4, p);
            const std::uint8_t* e = pixels.data() + 4 * i;
            if (i == 7 && c.keepsClear) {
                EXPECT_EQ(p[3], 0) << c.type;
                continue;
            }
            if (i >= 6) {
                if (c.keepsAlpha) {
                    EXPECT_EQ(p[3], e[3]) << c.type;
                }
                continue;
            }
            for (int s = 0; s < 4; ++s) EXPECT_NEAR(p[s], e[s], c.tolerance) << c.type << " pixel " << i << " sample " << s;
        }
    }
    EXPECT_FALSE(rep->representationUsingType(ns::BMPFileType));
    EXPECT_FALSE(ns::BitmapImageRep::imageRepWithData(ns::Data::with(std::string_view("GIF89a-damaged")).get()));
    EXPECT_FALSE(ns::BitmapImageRep::imageRepWithData(ns::Data::with(std::string_view("\x89PNG\r\n\x1a\nxx")).get()));
    // A GIF whose frame claims 65535 x 65535 pixels on a 10 x 10 canvas is
    // refused before anything that size is allocated.
    const unsigned char hugeFrame[] = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                                       0x2C, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 2, 2, 0x4c, 0x01, 0, 0x3B};
    EXPECT_FALSE(ns::BitmapImageRep::imageRepWithData(ns::Data::with(std::span<const std::uint8_t>(hugeFrame)).get()));
    // JPEG's compression factor is read from the properties.
    auto noisy = ns::make<ns::BitmapImageRep>(32, 32, 8, 3, false, false, ns::NSCalibratedRGBColorSpace, 96, 24);
    for (int i = 0; i < 32 * 96; ++i) noisy->bitmapData()[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    auto low = ns::make<ns::MutableDictionary>(), high = ns::make<ns::MutableDictionary>();
    low->setObjectForKey(ns::Number::withDouble(0.1).get(), ns::NSImageCompressionFactor);
    high->setObjectForKey(ns::Number::withDouble(1.0).get(), ns::NSImageCompressionFactor);
    EXPECT_LT(noisy->representationUsingType(ns::JPEGFileType, low.get())->length(),
              noisy->representationUsingType(ns::JPEGFileType, high.get())->length());
}

TEST(ImageCodecs, ImageDataTIFFAndNamedImages) {
    auto image = quarterImage(false);
    auto tiff = image->TIFFRepresentation();
    ASSERT_TRUE(tiff);
    auto back = ns::Image::initWithData(tiff.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (ns::Size{10, 10}));
    EXPECT_FALSE(ns::Image::initWithData(ns::Data::with(std::string_view("nothing")).get()));

    // A bundle with an image resource.
    std::string folder = ns::temporaryDirectory() + "/Pictures.bundle";
    std::filesystem::create_directories(folder + "/Resources");
    auto png = image->bestRepresentation()->representationUsingType(ns::PNGFileType);
    std::ofstream(folder + "/Resources/Dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->bytes()), static_cast<std::streamsize>(png->length()));
    auto* bundle = ns::Bundle::bundleWithPath(folder);
    ASSERT_TRUE(bundle);
    auto dot = ns::Image::imageNamedInBundle("Dot", bundle);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->size(), (ns::Size{10, 10}));
    EXPECT_FALSE(ns::Image::imageNamedInBundle("Missing", bundle));

    EXPECT_EQ(ns::Image::imageNamed("NoSuchImage"), nullptr);
    EXPECT_TRUE(image->setName("Quarter"));
    EXPECT_EQ(ns::Image::imageNamed("Quarter"), image.get());
    EXPECT_FALSE(back->setName("Quarter"));  // taken
    EXPECT_TRUE(image->setName(""));
    EXPECT_EQ(ns::Image::imageNamed("Quarter"), nullptr);
}
