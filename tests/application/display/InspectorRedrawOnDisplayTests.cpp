// A width typed into the program's own metrics pane in the real program on a
// private X server: the rectangle is drawn at its new width at once, with no
// other input to the document window (no click on the page, no scroll) to
// make it redraw. With QUIVERA_INSPECTOR_REDRAW_BEFORE_SHOT and
// QUIVERA_INSPECTOR_REDRAW_AFTER_SHOT set, the screen before and after the
// change is saved there as PNG files.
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

constexpr std::uint32_t redrawBlue = 0x3366CC;

// One blue rectangle, 150 points wide, in the upper half of the page.
bool writeOneBlueRectangle(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{100, 450}, {150, 100}});
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    document->pageAtIndex(0)->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(InspectorRedrawOnTheDisplay, AWidthTypedInTheMetricsPaneIsDrawnWithNoOtherInput) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-inspector-redraw-", "Rectangle.qvdoc", writeOneBlueRectangle));
    xvfb::Client& client = *run.client;
    const fs::path& home = run.home;
    Program& program = run.program;
    std::string& error = run.error;
    std::optional<Frame>& window = run.window;
    const published_views::Views& views = program.views();
    auto look = [&] { return run.look(); };
    auto blueWidth = [&] {
        std::vector<xvfb::ColourBox> boxes = xvfb::colourBoxes(client, *window, redrawBlue);
        return boxes.empty() ? 0 : boxes[0].right - boxes[0].left;
    };
    ASSERT_TRUE(xvfb::waitFor([&] { return look() && blueWidth() > 0; }, 60))
        << "no document window with its blue rectangle appeared";
    const std::vector<xvfb::ColourBox> blue = xvfb::colourBoxes(client, *window, redrawBlue);
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, &error)) << error;
    };

    // The rectangle by a click in its middle, then Window > Inspector (Command-1): its metrics pane.
    client.moveTo((blue[0].left + blue[0].right) / 2, (blue[0].top + blue[0].bottom) / 2);
    client.click();
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Metrics")) << "no Metrics pane among the panel's buttons";
    const int before = blueWidth();
    shoot("QUIVERA_INSPECTOR_REDRAW_BEFORE_SHOT", "inspector-redraw-before.png");

    // The Width field: 300 pt, committed with Tab.
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "setWidth:")) << "the Metrics pane shows no Width field";
    client.tapWith("Control_L", "a");
    for (const char* key : {"3", "0", "0", "space", "p", "t"}) client.tap(key);
    client.tap("Tab");

    // Twice as wide: the page shows the added blue by itself.
    int after = before;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            after = blueWidth();
            return after > before + before / 2;
        },
        10))
        << "the rectangle's blue went from " << before << " to " << after << " pixels wide";
    shoot("QUIVERA_INSPECTOR_REDRAW_AFTER_SHOT", "inspector-redraw-after.png");

    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(home);
}

} // namespace
