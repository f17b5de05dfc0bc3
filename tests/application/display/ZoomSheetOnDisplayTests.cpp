// View > Zoom... in the real program on a private X server: the number a
// person types into the sheet is the zoom the page then shows, whether the
// sheet is closed with Return or with its OK button.
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"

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

constexpr std::uint32_t zoomSheetBlue = 0x3366CC;
constexpr int zoomSheetRectangleWidth = 300;

// A one-page document holding one blue rectangle 300 points wide.
bool writeZoomSheetDocument(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{72, 400}, {zoomSheetRectangleWidth, 100}});
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    document->pages().front()->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// How many pixels wide the blue rectangle stands on the screen now.
int zoomSheetRectangleOnScreen(DocumentOnDisplay& run) {
    std::vector<xvfb::ColourBox> boxes;
    if (!run.waitForBoxes({zoomSheetBlue}, &boxes, 1) || boxes.size() != 1) return 0;
    return boxes[0].right - boxes[0].left;
}

TEST(ZoomSheetOnTheDisplay, TheNumberTypedIsTheZoomShownWithReturnOrOK) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-zoom-sheet-", "Zoom.qvdoc", writeZoomSheetDocument));
    std::vector<xvfb::ColourBox> boxes;
    ASSERT_TRUE(run.waitForBoxes({zoomSheetBlue}, &boxes)) << "the document's rectangle did not show";
    xvfb::Client& client = *run.client;
    ASSERT_TRUE(xvfb::waitFor([&] { return menuBarTitles(client, screenWidth).size() >= 4; }, 30));
    ASSERT_NEAR(zoomSheetRectangleOnScreen(run), zoomSheetRectangleWidth, 4) << "the document opens at 100 %";

    struct Case {
        const char* typed;
        bool byOK;
        int percent;
    };
    for (const Case& c : {Case{"150", false, 150}, Case{"50", true, 50}}) {
        SCOPED_TRACE(c.typed);
        // View > Zoom..., the sixth item of the fourth menu (rows of 20 points).
        std::optional<Frame> menu = openMenuFromTitle(client, 3);
        ASSERT_TRUE(menu.has_value()) << "the View menu did not open";
        client.moveTo(menu->x + 40, menu->y + 14 + 20 * 5);
        client.click();
        std::optional<xvfb::Client::Titled> sheet;
        ASSERT_TRUE(xvfb::waitFor(
            [&] {
                sheet = client.focusedTitledWindow();
                return sheet && sheet->title == "Zoom";
            },
            20))
            << "the zoom sheet did not take the keyboard";
        client.tapWith("Control_L", "a");
        for (const char* key = c.typed; *key; ++key) client.tap(std::string(1, *key));
        if (c.byOK) {
            // OK is the sheet's right-hand button, at its bottom right.
            client.moveTo(sheet->frame.x + sheet->frame.width - 58, sheet->frame.y + sheet->frame.height - 30);
            client.click();
        } else {
            client.tap("Return");
        }
        const int wanted = zoomSheetRectangleWidth * c.percent / 100;
        int shown = 0;
        EXPECT_TRUE(xvfb::waitFor(
            [&] {
                shown = zoomSheetRectangleOnScreen(run);
                return std::abs(shown - wanted) <= 4;
            },
            20))
            << "the rectangle is " << shown << " pixels wide, not " << wanted;
        if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
            client.saveScreenshot(std::string(folder) + "/zoom-sheet-" + c.typed + ".png", &run.error);
    }
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value());
}

} // namespace
