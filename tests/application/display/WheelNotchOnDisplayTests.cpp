// A turn of the mouse wheel over a document in the real program on a
// private X server scrolls about three lines a notch, as the desktop's
// other programs do, not a few pixels.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t wheelNotchBlue = 0x3366CC;

bool writeWheelNotchDocument(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{72, 400}, {300, 100}});
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    document->pages().front()->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(WheelNotchOnTheDisplay, ANotchScrollsAboutThreeLines) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-wheel-notch-", "Wheel.qvdoc", writeWheelNotchDocument));
    std::vector<xvfb::ColourBox> boxes;
    ASSERT_TRUE(run.waitForBoxes({wheelNotchBlue}, &boxes)) << "the document's rectangle did not show";
    DocumentOnDisplay::settle();
    ASSERT_TRUE(run.waitForBoxes({wheelNotchBlue}, &boxes, 5));
    // Read only after the window has settled and the rectangle has been found again, so that
    // movement while the document opens is not counted as scrolling.
    const int top = boxes[0].top;
    xvfb::Client& client = *run.client;
    client.moveTo(run.window->x + run.window->width / 2, run.window->y + run.window->height / 2);
    // Button 5 is the wheel turned down one notch in X, and it goes to the window under the
    // pointer, hence the move to the window's middle first.
    client.click(5);
    int moved = 0;
    // Three lines of the document's scroll view: 30 points at 100 %.
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            // Scrolling down carries the rectangle up, so its top shrinks: from 300 to 270 gives
            // 30. When the rectangle is not found, the last value stands.
            if (run.waitForBoxes({wheelNotchBlue}, &boxes, 1)) moved = top - boxes[0].top;
            return moved >= 24;
        },
        10))
        << "a notch scrolled " << moved << " pixels";
    // The wait above ends as soon as 24 pixels are reached, perhaps in mid-scroll. The upper limit
    // is therefore checked on a new reading, once the view has come to rest.
    DocumentOnDisplay::settle();
    if (run.waitForBoxes({wheelNotchBlue}, &boxes, 1)) moved = top - boxes[0].top;
    EXPECT_LE(moved, 40) << "a notch scrolled more than about three lines";
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value());
}

} // namespace
