// The Position pane's rotation dial in the real program on a private X
// server, as a person uses it: a rectangle selected by a click, Window >
// Inspector, the Position pane by its button; a click on the angle in the
// dial's middle lets the person type it (the dial does not turn to the
// click), Return turns the rectangle, and the saved document holds the angle.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t dialBoxColour = 0xAA5522;

bool writeDialDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{150, 450}, {200, 120}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed(0xAA / 255.0, 0x55 / 255.0, 0x22 / 255.0, 1).get())});
    document->pageAtIndex(0)->addGraphic(box.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The rotation of the saved document's rectangle; nothing before it reads.
std::optional<float> savedRotation(const fs::path& path) {
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(saved.get(), path.string(), &error)) return std::nullopt;
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    if (layer->numberOfGraphics() == 0) return std::nullopt;
    return layer->graphicAtIndex(0)->rotation();
}

TEST(RotationDialOnTheDisplay, AClickOnTheAngleLetsAPersonTypeIt) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-rotation-dial-", "Dial.qvdoc", writeDialDocument));
    xvfb::Client& client = *run.client;
    std::vector<xvfb::ColourBox> boxes[1];
    ASSERT_TRUE(run.waitForBoxes({dialBoxColour}, boxes)) << "no document window with the box appeared";
    const xvfb::ColourBox& box = boxes[0].front();
    const published_views::Views& views = run.program.views();
    // The first click may only bring the window forward; a second one, well
    // after it (no double-click), selects the box in any case.
    for (int click = 0; click < 2; ++click) {
        run.clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        run.settle(1.5);
    }
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20))
        << "Window > Inspector showed no panel";
    run.settle();
    // The Metrics (position) pane by its button, the row of buttons stepped through as a person would.
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Metrics"))
        << "no Metrics pane among the panel's buttons";
    std::optional<Frame> dial = views.waitForControl("", "setRotation:");
    ASSERT_TRUE(dial.has_value()) << "the Position pane showed no rotation dial";
    run.settle();

    // A click on the angle: typing, not turning.
    published_views::clickIn(client, *dial);
    run.settle();
    client.tapWith("Control_L", "a");
    client.tap("3");
    client.tap("0");
    client.tap("Return");
    run.settle();
    run.look();
    if (run.panel) {
        const char* shot = std::getenv("QUIVERA_ROTATION_DIAL_SHOT");
        EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "rotation-dial.png").string(), run.panel->x,
                                          run.panel->y, run.panel->width, run.panel->height, &run.error))
            << run.error;
    }
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            client.tapWith("Control_L", "s");
            run.settle();
            std::optional<float> angle = savedRotation(run.document);
            return angle && std::abs(*angle - 30) < 0.01f;
        },
        20))
        << "the typed angle did not turn the saved rectangle to 30 degrees";
}

} // namespace
