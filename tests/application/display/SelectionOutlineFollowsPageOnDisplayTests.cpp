// Only the selected page shows its selection, in the real program on a
// private X server: two small pages, each with a rectangle of its own
// colour; a click on the first page's rectangle outlines it, and a click on
// the second page's then outlines that one while the first page's outline
// goes at once, with no other input to the window (no scroll, no zoom).
// With QUIVERA_SELECTION_OUTLINE_SHOT set, the screen after the second click
// is saved there.
#include "ProgramOnDisplay.h"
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
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t firstPageGreen = 0x33CC66, secondPageOrange = 0xFF9933;

// Two pages small enough to show together, each with one rectangle.
bool writeTwoSmallPages(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->addPage();
    const float fills[2][3] = {{0.2f, 0.8f, 0.4f}, {1.0f, 0.6f, 0.2f}};
    for (int index = 0; index < 2; ++index) {
        ZNRPage* page = document->pageAtIndex(index);
        page->setSize({300, 220});
        ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
        rectangle->setBounds(ns::Rect{{80, 60}, {140, 100}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(fills[index][0], fills[index][1], fills[index][2], 1).get())});
        page->addGraphic(rectangle.get());
    }
    document->setSelectedPage(document->pageAtIndex(0));
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// Pixels of the selection's blue outline within a few pixels around `box`.
int outlinePixelsAround(xvfb::Client& client, const xvfb::ColourBox& box) {
    constexpr int reach = 8;
    const Frame ring{box.left - reach, box.top - reach, box.right - box.left + 2 * reach,
                     box.bottom - box.top + 2 * reach};
    const Picture picture = client.picture(ring.x, ring.y, ring.width, ring.height);
    int count = 0;
    for (std::uint32_t p : picture.pixels) {
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        if (b > 0xE0 && r < 0x60 && g > 0x50 && g < 0x80) ++count;
    }
    return count;
}

TEST(SelectionOutlineOnTheDisplay, SelectingOnTheSecondPageTakesTheOutlineOffTheFirst) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-selection-outline-", "Pages.qvdoc", writeTwoSmallPages));
    xvfb::Client& client = *run.client;
    // The window is narrow for its small pages: it is found by its title.
    std::optional<published_views::Window> window = run.program.views().waitForKeyWindow("Pages.qvdoc", 60);
    ASSERT_TRUE(window) << "the document window did not show and take the keyboard";
    std::vector<xvfb::ColourBox> green, orange;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            green = xvfb::colourBoxes(client, window->frame, firstPageGreen);
            orange = xvfb::colourBoxes(client, window->frame, secondPageOrange);
            return green.size() == 1 && orange.size() == 1;
        },
        20))
        << "the two pages' rectangles did not show together";
    auto clickMiddle = [&](const xvfb::ColourBox& box) {
        run.clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    };

    EXPECT_EQ(outlinePixelsAround(client, green[0]), 0) << "an outline before anything was selected";
    clickMiddle(green[0]);
    ASSERT_TRUE(xvfb::waitFor([&] { return outlinePixelsAround(client, green[0]) > 40; }, 10))
        << "a click on the first page's rectangle did not outline it";

    clickMiddle(orange[0]);
    EXPECT_TRUE(xvfb::waitFor([&] { return outlinePixelsAround(client, orange[0]) > 40; }, 10))
        << "a click on the second page's rectangle did not outline it";
    EXPECT_TRUE(xvfb::waitFor([&] { return outlinePixelsAround(client, green[0]) == 0; }, 10))
        << "the first page still shows its outline (" << outlinePixelsAround(client, green[0])
        << " pixels) after selecting on the second";
    const char* shot = std::getenv("QUIVERA_SELECTION_OUTLINE_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "selection-outline.png").string(), &run.error))
        << run.error;

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
