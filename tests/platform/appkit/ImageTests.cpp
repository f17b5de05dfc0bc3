#include "ImageFiles.h"
#include "appkit/Image.h"
#include "appkit/ImageDecoders.h"
#include "appkit/Workspace.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// 4 x 2: red, green, blue, white / black, grey, half-transparent red, clear.
std::vector<std::uint8_t> samplePixels() {
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
            0, 0, 0, 255, 128, 128, 128, 255, 255, 0, 0, 128, 0, 0, 0, 0};
}

std::string tempPath(const std::string& name) { return ns::temporaryDirectory() + "/" + name; }

std::array<int, 4> pixel(const ns::BitmapImageRep* rep, int x, int y) {
    std::uint8_t p[4];
    rep->getRGBA(x, y, p);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(BitmapImageRep, ThumbnailLayoutAndRefusedLayouts) {
    auto rep = ns::make<ns::BitmapImageRep>(64, 64, 8, 4, true, false, ns::NSCalibratedRGBColorSpace, 256, 32);
    EXPECT_EQ(rep->bytesPerRow(), 256);
    EXPECT_EQ(rep->bitsPerPixel(), 32);
    EXPECT_EQ(rep->size(), (ns::Size{64, 64}));
    rep->bitmapData()[256 * 63 + 4 * 63 + 3] = 7;
    EXPECT_EQ(pixel(rep.get(), 63, 63)[3], 7);
    EXPECT_THROW(ns::make<ns::BitmapImageRep>(64, 64, 16, 4, true, false, "", 512, 64), ns::Exception);
    EXPECT_THROW(ns::make<ns::BitmapImageRep>(64, 64, 8, 4, true, true, "", 256, 32), ns::Exception);
    EXPECT_THROW(ns::make<ns::BitmapImageRep>(64, 64, 8, 4, true, false, "", 100, 32), ns::Exception);
    EXPECT_THROW(ns::make<ns::BitmapImageRep>(1 << 20, 1 << 20, 8, 4, true, false, "", 1 << 22, 32), ns::Exception);
    EXPECT_THROW(rep->getRGBA(64, 0, nullptr), ns::Exception);
}

TEST(Image, DecodesEachFormatLazily) {
    using Writer = void (*)(const std::string&, int, int, const std::vector<std::uint8_t>&);
    struct Case {
        const char* name;
        Writer write;
        bool exact;
    } cases[] = {{"a.png", image_files::writePng, true}, {"a.tif", image_files::writeTiff, true},
                 {"a.jpg", image_files::writeJpeg, false}};
    for (const Case& c : cases) {
        std::string path = tempPath(c.name);
        image_files::writeTiff(path, 1, 1, {0, 0, 0, 255}); // replaced below: the reference must read lazily
        auto image = ns::Image::initByReferencingFile(path);
        c.write(path, 4, 2, samplePixels());
        EXPECT_EQ(image->size(), (ns::Size{4, 2})) << c.name;
        ASSERT_TRUE(image->isValid()) << c.name;
        const ns::BitmapImageRep* rep = image->bestRepresentation();
        EXPECT_EQ(rep->pixelsWide(), 4);
        auto red = pixel(rep, 0, 0);
        if (c.exact) {
            EXPECT_EQ(red, (std::array<int, 4>{255, 0, 0, 255})) << c.name;
            EXPECT_EQ(pixel(rep, 2, 1), (std::array<int, 4>{255, 0, 0, 128})) << c.name;
        } else {
            // Chroma subsampling blends the neighbours of so small an image: colours are checked on a solid one.
            EXPECT_EQ(red[3], 255) << c.name;
            std::vector<std::uint8_t> solid;
            for (int i = 0; i < 16 * 16; ++i) solid.insert(solid.end(), {255, 0, 0, 255});
            c.write(path + ".solid", 16, 16, solid);
            auto solidRed = pixel(ns::Image::initByReferencingFile(path + ".solid")->bestRepresentation(), 8, 8);
            EXPECT_NEAR(solidRed[0], 255, 3) << c.name;
            EXPECT_NEAR(solidRed[1], 0, 3) << c.name;
        }
    }
}

TEST(Image, MissingOrDamagedFilesAreInvalidWithoutCrashing) {
    std::string garbage = tempPath("garbage.jpg");
    std::ofstream(garbage) << "\xff\xd8\xff not really a jpeg";
    std::string png = tempPath("cut.png");
    image_files::writePng(png, 4, 2, samplePixels());
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(png, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    for (const std::string& path : {tempPath("missing.png"), garbage, png, ns::temporaryDirectory()}) {
        auto image = ns::Image::initByReferencingFile(path);
        EXPECT_FALSE(image->isValid()) << path;
    }
    EXPECT_EQ(ns::Image::initByReferencingFile(tempPath("missing.png"))->size(), (ns::Size{0, 0}));
}

namespace {

// A progressive JPEG of one grey component whose every scan is empty: each
// still costs the decoder a pass over the whole image.
std::string progressiveJpegOfEmptyScans(int width, int height, int scans) {
    auto segment = [](int marker, const std::string& payload) {
        std::size_t length = payload.size() + 2;
        return std::string{'\xff', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xff)} +
               payload;
    };
    std::string jpeg = "\xff\xd8";
    jpeg += segment(0xdb, std::string(1, '\0') + std::string(64, '\1'));
    jpeg += segment(0xc2, std::string{8, static_cast<char>(height >> 8), static_cast<char>(height & 0xff),
                                      static_cast<char>(width >> 8), static_cast<char>(width & 0xff), 1, 1,
                                      0x11, 0});
    jpeg += segment(0xc4, std::string(1, '\0') + '\1' + std::string(15, '\0') + std::string(1, '\0'));
    std::string scan = segment(0xda, std::string{1, 1, 0, 0, 0, 0});
    for (int i = 0; i < scans; ++i)
        jpeg += scan;
    return jpeg + "\xff\xd9";
}

} // namespace

// Scans are bounded: a file of thousands of empty ones is refused before it
// costs thousands of passes; an ordinary number of scans decodes.
TEST(Image, AProgressiveJpegOfTooManyScansIsRefused) {
    struct Case {
        int side, scans;
        bool decodes;
    };
    for (const Case c :
         {Case{64, 10, true}, Case{64, 100, true}, Case{64, 2000, false}, Case{4096, 50000, false}}) {
        std::string path = tempPath("scans.jpg");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << progressiveJpegOfEmptyScans(c.side, c.side, c.scans);
        EXPECT_EQ(ns::decodeImageFile(path).has_value(), c.decodes)
            << c.side << " pixels square, " << c.scans << " scans";
    }
}

TEST(Image, SizeSetOrFromRepresentation) {
    auto rep = ns::make<ns::BitmapImageRep>(64, 64, 8, 4, true, false, ns::NSCalibratedRGBColorSpace, 256, 32);
    auto image = ns::make<ns::Image>(ns::Size{32, 32});
    image->addRepresentation(rep.get());
    EXPECT_EQ(image->size(), (ns::Size{32, 32}));
    EXPECT_TRUE(image->isValid());
    auto plain = ns::make<ns::Image>();
    plain->addRepresentation(rep.get());
    EXPECT_EQ(plain->size(), (ns::Size{64, 64}));
}

TEST(Image, DrawingScaledRoundsTheSizeUpAndKeepsColours) {
    std::string path = tempPath("solid.png");
    std::vector<std::uint8_t> solid;
    for (int i = 0; i < 1000 * 333; ++i) solid.insert(solid.end(), {10, 200, 30, 255});
    image_files::writePng(path, 1000, 333, solid);
    auto source = ns::Image::initByReferencingFile(path);
    auto scaled = ns::Image::imageByDrawingScaled(source.get(), ns::Size{240, 79.92f});
    EXPECT_EQ(scaled->size(), (ns::Size{240, 79.92f}));
    EXPECT_TRUE(scaled->isCachedSeparately());
    const ns::BitmapImageRep* rep = scaled->bestRepresentation();
    EXPECT_EQ(rep->pixelsWide(), 240);
    EXPECT_EQ(rep->pixelsHigh(), 80);
    auto middle = pixel(rep, 120, 40);
    EXPECT_NEAR(middle[0], 10, 2);
    EXPECT_NEAR(middle[1], 200, 2);
    EXPECT_EQ(middle[3], 255);
    auto empty = ns::Image::imageByDrawingScaled(nullptr, ns::Size{2, 2});
    EXPECT_EQ(pixel(empty->bestRepresentation(), 1, 1)[3], 0);
}

TEST(Workspace, FindsApplicationsOnlyOnItsSearchPath) {
    ns::Workspace* workspace = ns::Workspace::sharedWorkspace();
    EXPECT_FALSE(workspace->fullPathForApplication("iPhoto"));
    std::string folder = tempPath("Applications");
    ns::FileManager::defaultManager()->createDirectoryAtPath(folder + "/iPhoto.app", true);
    workspace->setApplicationSearchPath({tempPath("Nowhere"), folder});
    EXPECT_EQ(workspace->fullPathForApplication("iPhoto"), folder + "/iPhoto.app");
    EXPECT_FALSE(workspace->fullPathForApplication("Other"));
}
