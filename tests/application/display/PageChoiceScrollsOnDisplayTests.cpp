// A page chosen in the page pane is scrolled into view, in the real program on
// a private X server: the document's three pages each hold a blue square
// further right than the page before, so the page the window shows can be
// told. The pane's Next and Last buttons and a page number typed into it
// bring that page's square into the window. With
// QUIVERA_PAGE_CHOICE_SHOT set, the screen on the last page is saved there.
#include "InspectorPanes.h"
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

constexpr std::uint32_t pageChoiceBlue = 0x3366CC;
constexpr float pageChoiceStep = 150;

// Three pages, each with a 100-point blue square 60 points below its top
// edge, `pageChoiceStep` further right on each page.
bool writePageChoiceDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->addPage();
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    int index = 0;
    for (const auto& page : document->pages()) {
        ns::Ref<ZNRRectangle> square = ns::make<ZNRRectangle>();
        square->setBounds(ns::Rect{{40 + pageChoiceStep * index++, page->size().height - 160}, {100, 100}});
        square->setStyles(
            {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        page->addGraphic(square.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(PageChoiceOnTheDisplay, APageChosenInThePagePaneIsScrolledIntoView) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-page-choice-", "Pages.qvdoc", writePageChoiceDocument));
    xvfb::Client& client = *run.client;
    std::optional<Frame>&window = run.window, &panel = run.panel;
    // The document window's part left of the panel.
    auto shownArea = [&] {
        run.look();
        Frame area = *window;
        if (panel && panel->x > area.x && panel->x < area.x + area.width) area.width = panel->x - area.x;
        return area;
    };
    // The left edges of the blue squares the window shows.
    auto squareLefts = [&] {
        std::vector<int> lefts;
        for (const xvfb::ColourBox& box : xvfb::colourBoxes(client, shownArea(), pageChoiceBlue)) lefts.push_back(box.left);
        return lefts;
    };
    std::vector<int> first;
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && (first = squareLefts()).size() == 1; }, 60))
        << "no document window showing the first page's square appeared";
    run.settle(1.5);
    first = squareLefts();
    ASSERT_EQ(first.size(), 1u);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && panel.has_value(); }, 20))
        << "Window > Inspector showed no panel";
    run.settle();
    const published_views::Views& views = run.program.views();
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Page")) << "no Page pane among the panel's buttons";
    // The square of page `number` (1 first) shows, where the first page's stood plus the steps.
    auto showsPage = [&](int number) {
        return xvfb::waitFor(
            [&] {
                for (int left : squareLefts())
                    if (std::abs(left - (first[0] + int(pageChoiceStep) * (number - 1))) <= 6) return true;
                return false;
            },
            10);
    };

    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "Next")) << "the Page pane has no Next button";
    EXPECT_TRUE(showsPage(2)) << "Next did not bring the second page into view";
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "selectPageNumber:")) << "the Page pane has no page field";
    client.tapWith("Control_L", "a");
    client.tap("3");
    client.tap("Return");
    EXPECT_TRUE(showsPage(3)) << "a page number typed did not bring its page into view";
    const char* shot = std::getenv("QUIVERA_PAGE_CHOICE_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "page-choice.png").string(), &run.error)) << run.error;
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "First")) << "the Page pane has no First button";
    EXPECT_TRUE(showsPage(1)) << "First did not bring the first page back into view";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
