// Selecting in the real program on a private X server: a rubber band
// dragged with the mouse over two of three rectangles of a document shows a
// translucent band while it is dragged and leaves those two selected.
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Writes a document, opens it in the program on its own X server and judges the outcome only by
// pixels read back from the screen. The rectangles' places are found by their fill colour, and
// those boxes then supply every coordinate for the drags and checks. Two drags run in turn, first
// over empty page and then over two rectangles; each is sampled while the button is down and again
// after its release.
constexpr int bandScreenWidth = 1280, bandScreenHeight = 800;
// The fill written below as 0.2, 0.4, 0.8, in bytes: 0.2 * 255 = 51 = 0x33, 0.4 * 255 = 102 =
// 0x66, 0.8 * 255 = 204 = 0xCC. Change both together, or no box is found.
constexpr std::uint32_t threeRectanglesBlue = 0x3366CC;

// Three blue rectangles side by side near the top of the first page.
bool writeThreeRectangles(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    // Each is 120 wide and starts 160 after the last, which leaves gaps of 40 for the band to end
    // in without touching the third.
    for (float x : {72.0f, 232.0f, 392.0f}) {
        ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
        rectangle->setBounds(ns::Rect{{x, 560}, {120, 80}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        document->pageAtIndex(0)->addGraphic(rectangle.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

using Box = xvfb::ColourBox;

// The limit of 0x40 keeps out the rectangles' own blue, whose green is 0x66 and blue 0xCC.
bool isBlack(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
}

// A selected rectangle shows black handles at its corners.
bool hasHandleAt(xvfb::Client& client, int x, int y) {
    // A square of 7 by 7 pixels, so a handle drawn up to 3 pixels off the corner still counts.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (isBlack(client.pixel(x + dx, y + dy))) return true;
    return false;
}

TEST(SelectionOnTheDisplay, ARubberBandDraggedOverTwoRectanglesSelectsThem) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(bandScreenWidth, bandScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-rubber-band-");
    auto document = home / "Three Rectangles.qvdoc";
    ASSERT_TRUE(writeThreeRectangles(document));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({document.string()})));
    std::optional<xvfb::Client::Frame> window;
    std::vector<Box> boxes;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            // Cleared on each poll, so a window that has gone is not searched again.
            window.reset();
            for (const auto& f : client.viewableWindows())
                if (f.width >= 400 && f.height >= 400) window = f;
            boxes = window ? xvfb::colourBoxes(client, *window, threeRectanglesBlue) : std::vector<Box>{};
            // The checks below take the boxes as running from left to right.
            return boxes.size() == 3;
        },
        60))
        << "no document window with three rectangles appeared (" << boxes.size() << " found)";

    // Leaves the button down, so the caller can look at the band before releasing. Multiplying
    // before dividing makes the tenth step land exactly on the end point.
    auto dragBand = [&](int fromX, int fromY, int toX, int toY) {
        client.moveTo(fromX, fromY);
        client.press(1);
        for (int step = 1; step <= 10; ++step)
            client.moveTo(fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10);
    };
    // The band's translucent grey over the white page.
    auto banded = [&](int x, int y) {
        // The range alone would let the rectangles' blue through, as its low byte is 0xCC;
        // comparing all channels with that byte rejects it, its red being 0x33.
        std::uint32_t p = client.pixel(x, y);
        int grey = int(p & 0xFF);
        return grey > 0xC8 && grey < 0xF0 && xvfb::near(p, (grey << 16) | (grey << 8) | grey, 4);
    };

    // Over empty page nothing else is redrawn: the band must follow the pointer on its own.
    const int emptyX = boxes[0].left, emptyY = boxes[0].bottom + 60;
    // Sampled 8 pixels inside the far corner, which turns grey only once the band has reached the
    // end of the drag.
    const int emptyToX = boxes[1].right, emptyToY = boxes[0].bottom + 160;
    dragBand(emptyX, emptyY, emptyToX, emptyToY);
    EXPECT_TRUE(xvfb::waitFor([&] { return banded(emptyToX - 8, emptyToY - 8); }, 10))
        << "the band did not follow the pointer: " << std::hex << client.pixel(emptyToX - 8, emptyToY - 8);
    client.release(1);
    EXPECT_TRUE(xvfb::waitFor([&] { return xvfb::near(client.pixel(emptyToX - 8, emptyToY - 8), 0xFFFFFF); }, 10))
        << "the band over empty page stayed";

    // From above and left of the first rectangle to below and right of the second.
    const int fromX = boxes[0].left - 20, fromY = boxes[0].top - 20;
    const int toX = boxes[1].right + 20, toY = boxes[1].bottom + 20;
    dragBand(fromX, fromY, toX, toY);
    EXPECT_TRUE(xvfb::waitFor([&] { return banded(fromX + 8, fromY + 8); }, 10))
        << "no band: " << std::hex << client.pixel(fromX + 8, fromY + 8);
    // Taken before the release, while the band is still drawn.
    std::string shot = std::getenv("QUIVERA_RUBBER_BAND_SHOT") ? std::getenv("QUIVERA_RUBBER_BAND_SHOT")
                                                               : (home / "rubber-band.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    client.release(1);

    EXPECT_TRUE(xvfb::waitFor([&] { return xvfb::near(client.pixel(fromX + 8, fromY + 8), 0xFFFFFF); }, 10))
        << "the band stayed: " << std::hex << client.pixel(fromX + 8, fromY + 8);
    EXPECT_TRUE(xvfb::waitFor(
        [&] { return hasHandleAt(client, boxes[0].left, boxes[0].top) && hasHandleAt(client, boxes[1].right, boxes[1].bottom); },
        10))
        << "the two rectangles under the band show no handles";
    // Looked at once, without waiting: the handles awaited above show that the selection has
    // already been drawn.
    EXPECT_FALSE(hasHandleAt(client, boxes[2].left, boxes[2].top)) << "the third rectangle was selected too";

    client.tapWith("Control_L", "q");
    std::optional<int> status = program.waitForExit(30);
    ASSERT_TRUE(status) << "the program did not quit";
    program.endAndRemove(home);
}

} // namespace
