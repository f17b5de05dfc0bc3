// The rectangle pane shows which corner type a rounded rectangle has, in the
// real program on a private X server: the chosen corner button is framed in
// the selection's strong blue, the others are not. With
// QUIVERA_CHOSEN_CORNER_SHOT set, the panel is saved there as a PNG file.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t cornerRectangleBlue = 0x3366CC;

// One blue rectangle with bevelled corners of 20 points.
bool writeBevelledRectangle(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{100, 450}, {150, 100}});
    rectangle->setCornerRadius(20);
    rectangle->setCornerType(1);
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    document->pageAtIndex(0)->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// Pixels of the selection's strong blue in `frame`.
int strongBluePixels(xvfb::Client& client, const Frame& frame) {
    xvfb::Client::Picture picture = client.picture(frame.x, frame.y, frame.width, frame.height);
    int found = 0;
    for (std::uint32_t rgb : picture.pixels)
        if (xvfb::near(rgb, 0x3875D6, 12)) ++found;
    return found;
}

TEST(ChosenChoicesOnTheDisplay, TheRectanglePaneFramesTheChosenCornerType) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-chosen-corner-", "Corners.qvdoc", writeBevelledRectangle));
    xvfb::Client& client = *run.client;
    std::vector<xvfb::ColourBox> blue;
    ASSERT_TRUE(run.waitForBoxes({cornerRectangleBlue}, &blue)) << "no document window with its rectangle appeared";
    run.clickAt((blue[0].left + blue[0].right) / 2, (blue[0].top + blue[0].bottom) / 2);
    client.tapWith("Control_L", "1");
    const published_views::Views& views = run.program.views();
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        return inspector_panes::publishedPanel(views).has_value();
    })) << "Window > Inspector showed no panel";
    // The rectangle chosen again with the panel up.
    run.clickAt(blue[0].left + 30, (blue[0].top + blue[0].bottom) / 2);
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Attribute")) << "no Attribute pane for the rectangle";

    std::optional<Frame> bevel = views.waitForPart("", "setCornerType:", "Bevel");
    std::optional<Frame> round = views.waitForPart("", "setCornerType:", "Round");
    ASSERT_TRUE(bevel && round) << "the pane shows no corner buttons";
    EXPECT_TRUE(xvfb::waitFor([&] { return strongBluePixels(client, *bevel) > 2 * bevel->width; }, 10))
        << "the chosen corner type is not framed";
    EXPECT_EQ(strongBluePixels(client, *round), 0) << "a corner type not chosen is framed";
    if (const char* shot = std::getenv("QUIVERA_CHOSEN_CORNER_SHOT")) {
        std::string error;
        EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    }

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
