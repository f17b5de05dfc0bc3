// A presentation in the real program on a private X server: a five-page
// document, Window > Inspector, the presentation pane set to 2 seconds a
// page with the loop and the small window, Start; the timer pages on, the
// keyboard pages (arrows, space, Home, End), a digit sets the time with its
// hint on screen, a click pages on, and q ends the show.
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

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each page is one rectangle of its own colour over most of the page.
constexpr std::array<std::uint32_t, 5> showPageColours{0xCC3333, 0x33AA55, 0x3366CC, 0xEE8822, 0x8844AA};

bool writeFivePages(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    while (document->numberOfPages() < showPageColours.size()) document->addPage();
    for (std::size_t i = 0; i < showPageColours.size(); ++i) {
        ZNRPage* page = document->pageAtIndex(i);
        const std::uint32_t c = showPageColours[i];
        ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
        box->setBounds(ns::Rect{{36, 36}, {page->size().width - 72, page->size().height - 72}});
        box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1)
                .get())});
        page->addGraphic(box.get());
    }
    document->setSelectedPageNumber(1);
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// Points of the pane from the panel's top left.
struct ShowPanePoint {
    int x, y;
};
// The pane starts 64 points below the panel's top, under the row of pane buttons.
constexpr ShowPanePoint startButton{69, 85}, timerBox{18, 151}, secondsField{196, 177}, loopBox{18, 205},
                        colourWell{126, 236}, emptyPart{130, 370};

TEST(PresentationOnTheDisplay, APresentationRunsFromTheInspectorByTimerKeysAndMouse) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-show-", "Show.qvdoc", writeFivePages));
    xvfb::Client& client = *run.client;
    const fs::path& home = run.home;
    auto look = [&] { return run.look(); };
    ASSERT_TRUE(xvfb::waitFor([&] { return look(); }, 60)) << "no document window appeared";
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, &run.error)) << run.error;
    };

    // The inspector panel: narrow and tall, beside the document window.
    std::optional<Frame> inspector;
    auto findInspector = [&] {
        inspector.reset();
        for (const Frame& f : client.viewableWindows())
            if (f.width >= 200 && f.width < 400 && f.height >= 300) inspector = f;
        return inspector.has_value();
    };
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(xvfb::waitFor(findInspector, 20)) << "Window > Inspector showed no panel";
    run.settle();
    const Frame panel = *inspector;
    auto clickPane = [&](ShowPanePoint p) { run.clickAt(panel.x + p.x, panel.y + p.y); };
    // The pane by its button; its colour well shows the show's black.
    auto presentationPaneShows = [&] {
        return xvfb::near(client.pixel(panel.x + colourWell.x, panel.y + colourWell.y), 0x000000, 16);
    };
    if (inspector_panes::choosePaneNamed(client, panel, "Presentation")) xvfb::waitFor(presentationPaneShows, 5);
    shoot("QUIVERA_SHOW_PANE_SHOT", "presentation-pane.png");
    ASSERT_TRUE(presentationPaneShows()) << "no presentation pane among the inspector's panes (panel at " << panel.x
                                         << ", " << panel.y << ", " << panel.width << " x " << panel.height << ")";

    // The timer on at 2 seconds a page, committed with Tab; the loop on; Start.
    // A first click in an empty part of the pane makes the panel key.
    clickPane(emptyPart);
    run.settle();
    clickPane(timerBox);
    run.settle();
    clickPane(secondsField);
    client.tapWith("Control_L", "a");
    client.tap("2");
    client.tap("Tab");
    run.settle();
    clickPane(loopBox);
    run.settle();
    clickPane(startButton);

    // The small window: a third of the screen at a tenth of its size from the bottom left.
    const Frame small{1280 / 10, 800 - 800 / 10 - 800 / 3, 1280 / 3, 800 / 3};
    // Looked at a little inside the window, clear of the document window's edge around it.
    const Frame inside{small.x + 4, small.y + 4, small.width - 8, small.height - 8};
    auto pageShown = [&]() -> int {
        for (std::size_t i = 0; i < showPageColours.size(); ++i)
            if (!xvfb::colourBoxes(client, inside, showPageColours[i]).empty()) return int(i) + 1;
        return 0;
    };
    ASSERT_TRUE(xvfb::waitFor([&] { return pageShown() == 1; }, 20)) << "Start showed no first page";
    shoot("QUIVERA_SHOW_STARTED_SHOT", "presentation-started.png");
    const int first = pageShown();
    // The machine may be slow to draw: each wait allows several pages' time.
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() != first && pageShown() != 0; }, 15))
        << "the timer did not page on from page " << first;
    shoot("QUIVERA_SHOW_TIMED_SHOT", "presentation-timed.png");

    // The keyboard, once a click on the small window has given it the keyboard
    // (Start leaves it with the panel, whose last clicked switch Space would toggle):
    // each key pages at once (and switches the timer off).
    run.clickAt(small.x + small.width / 2, small.y + small.height / 2);
    xvfb::waitFor([] { return false; }, 0.6);
    struct KeyCase {
        const char* key;
        int page;
    };
    for (KeyCase k : {KeyCase{"Home", 1}, KeyCase{"Right", 2}, KeyCase{"space", 3}, KeyCase{"End", 5},
                      KeyCase{"Left", 4}, KeyCase{"Down", 5}, KeyCase{"space", 1}, KeyCase{"Up", 5}}) {
        client.tap(k.key);
        EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() == k.page; }, 5)) << k.key << " did not show page " << k.page;
    }

    // A digit sets the time with the timer on; its hint shows over the page.
    client.tap("2");
    xvfb::waitFor([] { return false; }, 0.3);
    shoot("QUIVERA_SHOW_HINT_SHOT", "presentation-hint.png");
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() != 5 && pageShown() != 0; }, 15))
        << "the timer set by the digit did not page on";

    // A click in the small window pages on.
    client.tap("Home");
    ASSERT_TRUE(xvfb::waitFor([&] { return pageShown() == 1; }, 5));
    run.clickAt(small.x + small.width / 2, small.y + small.height / 2);
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() == 2; }, 5)) << "a click did not page on";

    // q ends the show: where the small window showed black beside the page,
    // the document window shows again.
    const int besideX = small.x + small.width - 10, besideY = small.y + small.height / 2;
    EXPECT_TRUE(xvfb::near(client.pixel(besideX, besideY), 0x000000, 16));
    client.tap("q");
    EXPECT_TRUE(xvfb::waitFor([&] { return !xvfb::near(client.pixel(besideX, besideY), 0x000000, 16); }, 10))
        << "q did not end the presentation";
    look();
    EXPECT_TRUE(run.window.has_value()) << "the document window is back";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(home);
}

} // namespace
