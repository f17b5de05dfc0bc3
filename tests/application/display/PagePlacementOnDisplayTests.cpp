// Where things land on a page, in the real program on a private X server:
// the Position pane's Y counts down from the page's top edge as the vertical
// ruler does (Y = 0 puts a shape's top on the page's top edge, one inch more
// puts it an inch lower); a picture another program drops hangs from the
// pointer by its top-left corner and the Resource pane calls it loaded; a
// copy pasted after a click hangs from the click.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xdnd_source.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t placementBlue = 0x3366CC, placementRed = 0xFF0000;

// One page with a blue rectangle two inches wide and one inch high, its top
// 220 points below the page's top edge.
bool writePlacementDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    const float pageHeight = document->pageAtIndex(0)->size().height;
    rectangle->setBounds(ns::Rect{{72, pageHeight - 220 - 72}, {144, 72}});
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    document->pageAtIndex(0)->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

void writePlacementPicture(const fs::path& path, int width, int height) {
    ns::Ref<ns::GraphicsContext> context = ns::GraphicsContext::contextWithPixelSize(width, height);
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::redColor()->setFill();
    ns::RectFill(ns::MakeRect(0, 0, width, height));
    std::ofstream(path, std::ios::binary) << context->bitmapImageRep()->representationUsingType(ns::PNGFileType)->view();
    ns::GraphicsContext::setCurrentContext(nullptr);
}

void placementType(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        if (c == ' ') client.tap("space");
        else if (c == '.') client.tap("period");
        else client.tap(std::string(1, c));
    }
}

class PagePlacementOnTheDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        XVFB_REQUIRE_SERVER_STARTED(run_.server.start(1280, 900, &run_.error), run_.error);
        ASSERT_TRUE(run_.launch("quivera-page-placement-", "Placement.qvdoc", writePlacementDocument));
        ASSERT_TRUE(run_.waitForBoxes({placementBlue}, &blue_)) << "the rectangle did not show";
        ASSERT_EQ(blue_.size(), 1u);
        ASSERT_TRUE(views().waitForKeyWindow("Placement.qvdoc", 60)) << "the document did not take the keyboard";
        // Where it stands once the window is drawn whole.
        blue_ = boxesOnce(placementBlue, [](const std::vector<xvfb::ColourBox>& boxes) {
            return boxes.size() == 1 && boxes[0].right - boxes[0].left >= 140;
        });
        ASSERT_EQ(blue_.size(), 1u);
    }
    void TearDown() override {
        if (run_.client) run_.program.quitWithoutSaving(*run_.client);
        run_.program.endAndRemove(run_.home);
    }
    xvfb::Client& client() { return *run_.client; }
    const published_views::Views& views() { return run_.program.views(); }
    void clickOn(const xvfb::ColourBox& box) {
        run_.clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    }
    // The boxes of `colour` once `holds` accepts them.
    std::vector<xvfb::ColourBox> boxesOnce(std::uint32_t colour,
                                           const std::function<bool(const std::vector<xvfb::ColourBox>&)>& holds) {
        std::vector<xvfb::ColourBox> now;
        xvfb::waitFor(
            [&] {
                run_.look();
                now = xvfb::colourBoxes(client(), *run_.window, colour);
                return holds(now);
            },
            20);
        return now;
    }
    void shoot(const char* variable, const std::string& name) {
        const char* path = std::getenv(variable);
        EXPECT_TRUE(client().saveScreenshot(path ? path : (run_.home / name).string(), &run_.error)) << run_.error;
    }

    DocumentOnDisplay run_;
    std::vector<xvfb::ColourBox> blue_;
};

TEST_F(PagePlacementOnTheDisplay, TypedYCountsDownFromThePageTopAsTheRulerDoes) {
    clickOn(blue_[0]);
    client().tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client(), views(), "Metrics")) << "no Metrics pane for the rectangle";
    std::optional<published_views::Frame> yField = inspector_panes::paneControl(views(), "setOriginY:");
    ASSERT_TRUE(yField.has_value()) << "the pane shows no Y field";
    // The rectangle's top stands 220 points below the page's top edge: so the field reads.
    std::optional<published_views::Control> shown = views().control("", "setOriginY:");
    ASSERT_TRUE(shown.has_value());
    EXPECT_NEAR(std::atof(shown->value.c_str()) * (shown->value.find("in") != std::string::npos ? 72 : 1), 220, 1)
        << "Y reads " << shown->value;

    auto typeY = [&](const std::string& y) {
        published_views::clickIn(client(), *yField);
        ASSERT_TRUE(views().waitForKeyWindowHolding("setOriginY:")) << "the pane did not take the keyboard";
        client().tapWith("Control_L", "a");
        placementType(client(), y);
        client().tap("Return");
    };
    // Y = 0: the rectangle's top on the page's top edge, where the ruler counts 0.
    // (It stood 220 points, as many pixels at 100 %, lower.)
    typeY("0");
    const int before = blue_[0].top;
    std::vector<xvfb::ColourBox> atTop = boxesOnce(placementBlue, [&](const std::vector<xvfb::ColourBox>& boxes) {
        return boxes.size() == 1 && boxes[0].top < before - 100;
    });
    shoot("QUIVERA_Y_ZERO_SHOT", "y-zero.png");
    ASSERT_EQ(atTop.size(), 1u);
    EXPECT_NEAR(atTop[0].top, before - 220, 3) << "Y = 0 did not move the rectangle up to the page's top";
    // Beside the handles, a quarter of the way across: page above it at Y = 0 there is none.
    const int column = atTop[0].left + (atTop[0].right - atTop[0].left) / 4;
    EXPECT_EQ(client().pixel(column, atTop[0].top + 3), placementBlue);
    EXPECT_NE(client().pixel(column, atTop[0].top - 3), 0xFFFFFFu) << "above Y = 0 there is still page";

    // One inch more: an inch (72 pixels at 100 %) further down.
    typeY("1 in");
    const int top = atTop[0].top;
    std::vector<xvfb::ColourBox> inchDown = boxesOnce(placementBlue, [&](const std::vector<xvfb::ColourBox>& boxes) {
        return boxes.size() == 1 && boxes[0].top > top + 30;
    });
    shoot("QUIVERA_Y_INCH_SHOT", "y-inch.png");
    ASSERT_EQ(inchDown.size(), 1u);
    EXPECT_NEAR(inchDown[0].top - top, 72, 3) << "Y = 1 in did not put the rectangle an inch lower";
    EXPECT_EQ(client().pixel(column, inchDown[0].top - 8), 0xFFFFFFu) << "above Y = 1 in the page shows";
}

TEST_F(PagePlacementOnTheDisplay, ADroppedPictureHangsFromThePointerAndIsLoaded) {
    writePlacementPicture(run_.home / "red.png", 120, 80);
    // An empty part of the page, below the rectangle.
    const int x = blue_[0].left + 20, y = blue_[0].bottom + 60;
    ASSERT_TRUE(xdnd::dropAt(run_.server.name(), x, y,
                             {{"text/uri-list", xdnd::fileURI((run_.home / "red.png").string()) + "\r\n"}}, &run_.error))
        << run_.error;
    std::vector<xvfb::ColourBox> red;
    ASSERT_TRUE(run_.waitForBoxes({placementRed}, &red, 20)) << "the dropped picture does not show";
    ASSERT_EQ(red.size(), 1u);
    EXPECT_NEAR(red[0].left, x, 2) << "the picture's left edge is not at the pointer";
    EXPECT_NEAR(red[0].top, y, 2) << "the picture's top edge is not at the pointer";
    EXPECT_GT(red[0].bottom, y + 60) << "the picture does not hang down from the pointer";
    shoot("QUIVERA_DROP_PLACE_SHOT", "drop-place.png");

    client().tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client(), views(), "Resource")) << "no Resource pane for the picture";
    EXPECT_TRUE(inspector_panes::paneControl(views(), "Loaded").has_value()) << "the pane does not call it loaded";
    EXPECT_FALSE(inspector_panes::paneControl(views(), "Not Loaded", 0.5).has_value());
    shoot("QUIVERA_DROP_RESOURCE_SHOT", "drop-resource.png");
}

TEST_F(PagePlacementOnTheDisplay, APasteAfterAClickHangsFromTheClick) {
    clickOn(blue_[0]);
    client().tapWith("Control_L", "c");
    // A click on empty page to the rectangle's right and below it marks where the
    // paste goes (clear of the rectangle's columns, so each shows as a box of its own).
    const int x = blue_[0].right + 60, y = blue_[0].bottom + 80;
    run_.clickAt(x, y);
    client().tapWith("Control_L", "v");
    std::vector<xvfb::ColourBox> both =
        boxesOnce(placementBlue, [](const std::vector<xvfb::ColourBox>& boxes) { return boxes.size() == 2; });
    shoot("QUIVERA_PASTE_PLACE_SHOT", "paste-place.png");
    ASSERT_EQ(both.size(), 2u) << "no copy was pasted";
    const xvfb::ColourBox& copy = both[0].left > both[1].left ? both[0] : both[1];
    EXPECT_NEAR(copy.left, x, 3) << "the copy's left edge is not at the click " << x << "," << y;
    EXPECT_NEAR(copy.top, y, 3) << "the copy's top edge is not at the click " << x << "," << y;
}

} // namespace
