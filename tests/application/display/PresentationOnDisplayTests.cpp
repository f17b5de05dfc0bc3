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
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// What the program published last, for a failure to show what it found.
std::string showPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The show's window (the one showing the page being presented), when it shows.
std::optional<published_views::Window> showWindow(const std::vector<published_views::Window>& windows) {
    for (const published_views::Window& w : windows)
        for (const published_views::Control& c : w.controls)
            if (c.className == "ZNRVXPageView") return w;
    return std::nullopt;
}

TEST(PresentationOnTheDisplay, APresentationRunsFromTheInspectorByTimerKeysAndMouse) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-show-", "Show.qvdoc", writeFivePages));
    xvfb::Client& client = *run.client;
    const fs::path& home = run.home;
    const published_views::Views& views = run.program.views();
    const std::optional<Frame> page = views.waitForControl("Show.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no document window appeared";
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, &run.error)) << run.error;
    };

    // Window > Inspector, its Presentation pane; its colour well shows the show's black.
    client.moveTo(published_views::middle(*page).first, published_views::middle(*page).second);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Presentation"))
        << "no presentation pane among the inspector's panes\n" << showPublished(views);
    const std::optional<Frame> well = inspector_panes::paneControl(views, "setBackgroundColor:");
    ASSERT_TRUE(well) << "the presentation pane shows no colour well\n" << showPublished(views);
    const std::pair<int, int> wellMiddle = published_views::middle(*well);
    const int wellX = wellMiddle.first, wellY = wellMiddle.second;
    EXPECT_TRUE(xvfb::waitFor([&] { return xvfb::near(client.pixel(wellX, wellY), 0x000000, 16); }, 10))
        << "the well does not show the show's black";
    shoot("QUIVERA_SHOW_PANE_SHOT", "presentation-pane.png");

    // The timer on at 2 seconds a page, committed with Tab; the loop on; Start.
    const std::string panel = inspector_panes::publishedPanel(views)->window.title;
    auto switchTurnsOn = [&](const std::string& title) {
        std::optional<Frame> box = inspector_panes::paneControl(views, title);
        if (!box) return false;
        published_views::clickIn(client, *box);
        return views.waitUntil([&](const std::vector<published_views::Window>&) {
            return views.valueOf(panel, title) == "1";
        }, 10);
    };
    ASSERT_TRUE(switchTurnsOn("Use timer")) << "the timer switch did not turn on\n" << showPublished(views);
    std::optional<Frame> seconds;
    for (const published_views::Control& c : views.controlsNamed(panel, "setTiming:"))
        if (c.className.find("TextField") != std::string::npos) seconds = c.frame;
    ASSERT_TRUE(seconds) << "the pane shows no seconds field\n" << showPublished(views);
    published_views::clickIn(client, *seconds);
    client.tapWith("Control_L", "a");
    client.tap("2");
    client.tap("Tab");
    EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        for (const published_views::Control& c : views.controlsNamed(panel, "setTiming:"))
            if (c.className.find("TextField") != std::string::npos && c.value == "2") return true;
        return false;
    }, 10)) << "the seconds field does not show the 2 typed";
    ASSERT_TRUE(switchTurnsOn("Loop")) << "the loop switch did not turn on";
    ASSERT_EQ(views.valueOf(panel, "Small window"), "1") << "the show is not set to the small window";
    ASSERT_TRUE(inspector_panes::clickInPane(client, views, "Start")) << "the pane has no Start button";

    // The small window: a third of the screen at a tenth of its size from the bottom left.
    std::optional<published_views::Window> shown;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        return (shown = showWindow(windows)).has_value();
    })) << "Start showed no window\n" << showPublished(views);
    const Frame small = shown->frame;
    // (Points round to pixels either way.)
    EXPECT_NEAR(small.x, 1280 / 10, 2) << "the show's window is not the small window";
    EXPECT_NEAR(small.y + small.height, 800 - 800 / 10, 2) << "the show's window is not the small window";
    EXPECT_NEAR(small.width, 1280 / 3, 2) << "the show's window is not a third of the screen";
    EXPECT_NEAR(small.height, 800 / 3, 2) << "the show's window is not a third of the screen";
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
    published_views::clickIn(client, small);
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        std::optional<published_views::Window> show = showWindow(windows);
        return show && show->key;
    })) << "a click on the show's window did not give it the keyboard";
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
    EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            if (w.number != shown->number && w.frame.x >= small.x && w.frame.y >= small.y &&
                w.frame.x + w.frame.width <= small.x + small.width && w.frame.y + w.frame.height <= small.y + small.height)
                return true;
        return false;
    }, 5)) << "no hint over the page\n" << showPublished(views);
    shoot("QUIVERA_SHOW_HINT_SHOT", "presentation-hint.png");
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() != 5 && pageShown() != 0; }, 15))
        << "the timer set by the digit did not page on";

    // A click in the small window pages on.
    client.tap("Home");
    ASSERT_TRUE(xvfb::waitFor([&] { return pageShown() == 1; }, 5));
    published_views::clickIn(client, small);
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() == 2; }, 5)) << "a click did not page on";

    // q ends the show: where the small window showed black beside the page,
    // the document window shows again.
    const int besideX = small.x + small.width - 10, besideY = small.y + small.height / 2;
    EXPECT_TRUE(xvfb::near(client.pixel(besideX, besideY), 0x000000, 16));
    client.tap("q");
    EXPECT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return !showWindow(windows).has_value();
    })) << "q did not end the presentation";
    EXPECT_TRUE(xvfb::waitFor([&] { return !xvfb::near(client.pixel(besideX, besideY), 0x000000, 16); }, 10))
        << "the document window does not show again where the show was";
    EXPECT_TRUE(views.waitForControl("Show.qvdoc", "ZNRPageEditorView")) << "the document window is back";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(home);
}

} // namespace
