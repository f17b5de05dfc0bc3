// A presentation in the real program on a private X server: a five-page
// document, Window > Inspector, the presentation pane set to 2 seconds a
// page with the loop and the small window, Start; the timer pages on, the
// keyboard pages (arrows, space, Home, End), a digit sets the time with its
// hint on screen, a click pages on, and q ends the show.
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
using Frame = xvfb::Client::Frame;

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

void showWithControl(xvfb::Client& client, const char* key) {
    client.keyDown("Control_L");
    client.tap(key);
    client.keyUp("Control_L");
}

// Points of the pane from the panel's top left.
struct ShowPanePoint {
    int x, y;
};
constexpr ShowPanePoint startButton{70, 60}, secondsField{196, 150}, loopBox{20, 178};

TEST(PresentationOnTheDisplay, APresentationRunsFromTheInspectorByTimerKeysAndMouse) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-show-", "Show.qvdoc", writeFivePages));
    xvfb::Client& client = *run.client;
    const fs::path& home = run.home;
    auto look = [&] { return run.look(); };
    ASSERT_TRUE(xvfb::waitFor([&] { return look(); }, 60)) << "no document window appeared";
    auto settle = [] { xvfb::waitFor([] { return false; }, 0.6); };
    auto clickAt = [&](int x, int y) {
        client.moveTo(x, y);
        client.click();
    };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, &run.error)) << run.error;
    };

    showWithControl(client, "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return look() && run.panel.has_value(); }, 20)) << "Window > Inspector showed no panel";
    settle();
    const Frame panel = *run.panel;
    shoot("QUIVERA_SHOW_PANE_SHOT", "presentation-pane.png");
    auto clickPane = [&](ShowPanePoint p) { clickAt(panel.x + p.x, panel.y + p.y); };

    // 2 seconds a page, committed with Tab; the loop on; Start.
    clickPane(secondsField);
    showWithControl(client, "a");
    client.tap("2");
    client.tap("Tab");
    settle();
    clickPane(loopBox);
    settle();
    clickPane(startButton);

    // The small window: a third of the screen at a tenth of its size from the bottom left.
    const Frame small{1280 / 10, 800 - 800 / 10 - 800 / 3, 1280 / 3, 800 / 3};
    auto pageShown = [&]() -> int {
        for (std::size_t i = 0; i < showPageColours.size(); ++i)
            if (!xvfb::colourBoxes(client, small, showPageColours[i]).empty()) return int(i) + 1;
        return 0;
    };
    ASSERT_TRUE(xvfb::waitFor([&] { return pageShown() == 1; }, 20)) << "Start showed no first page";
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() == 2; }, 6)) << "the timer did not page on";

    // The keyboard: each key pages at once (and switches the timer off).
    struct KeyCase {
        const char* key;
        int page;
    };
    for (KeyCase k : {KeyCase{"Right", 3}, KeyCase{"space", 4}, KeyCase{"Home", 1}, KeyCase{"End", 5},
                      KeyCase{"Left", 4}, KeyCase{"Down", 5}, KeyCase{"space", 1}, KeyCase{"Up", 5}}) {
        client.tap(k.key);
        EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() == k.page; }, 5)) << k.key << " did not show page " << k.page;
    }

    // A digit sets the time with the timer on; its hint shows over the page.
    client.tap("2");
    xvfb::waitFor([] { return false; }, 0.3);
    shoot("QUIVERA_SHOW_HINT_SHOT", "presentation-hint.png");
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() == 1; }, 6)) << "the timer set by the digit did not page on";

    // A click in the small window pages on.
    client.tap("Home");
    ASSERT_TRUE(xvfb::waitFor([&] { return pageShown() == 1; }, 5));
    clickAt(small.x + small.width / 2, small.y + small.height / 2);
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() == 2; }, 5)) << "a click did not page on";

    // q ends the show.
    client.tap("q");
    EXPECT_TRUE(xvfb::waitFor([&] { return pageShown() == 0; }, 10)) << "q did not end the presentation";
    look();
    EXPECT_TRUE(run.window.has_value()) << "the document window is back";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(home);
}

} // namespace
