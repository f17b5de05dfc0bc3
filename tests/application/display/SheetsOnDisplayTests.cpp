// Sheets of the real program on a private X server, opened and closed as a
// person does: File > Page Setup... (Control-Shift-P) shows the page layout
// over its window with its controls and closes with Escape and with Return,
// after which View > Zoom... (reached with F10 and the arrows) still opens,
// over its window too, and closes with Return and with Escape.
#include "ProgramOnDisplay.h"
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int sheetsScreenWidth = 1280, sheetsScreenHeight = 800;

// Dark pixels (text, frames of controls) inside a window.
int sheetDarkPixels(xvfb::Client& client, const Frame& window) {
    xvfb::Client::Picture picture = client.picture(window.x, window.y, window.width, window.height);
    int dark = 0;
    for (std::uint32_t p : picture.pixels)
        if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++dark;
    return dark;
}

void sheetsChord(xvfb::Client& client, std::initializer_list<const char*> modifiers, const char* key) {
    for (const char* m : modifiers) client.keyDown(m);
    client.tap(key);
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) client.keyUp(*m);
}

// Whether no window titled `title` shows, within 10 seconds.
bool sheetGone(const published_views::Views& views, const std::string& title) {
    return views.waitUntil(
        [&](const std::vector<published_views::Window>& windows) {
            return std::none_of(windows.begin(), windows.end(),
                                [&](const published_views::Window& w) { return w.title == title; });
        },
        10);
}

TEST(SheetsOnTheDisplay, PageSetupAndZoomOpenOverTheirWindowAndCloseWithReturnAndEscape) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(sheetsScreenWidth, sheetsScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-sheets-");
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({})));
    const published_views::Views& views = program.views();
    // The new document's window, once it has the keyboard (the sheets' keys go to it).
    ASSERT_TRUE(views.waitForControl("Untitled", "ZNRPageEditorView", 60)) << "no document window appeared";
    std::optional<published_views::Window> window = views.waitForKeyWindow("Untitled");
    ASSERT_TRUE(window) << "the document window did not take the keyboard";
    const Frame document = window->frame;
    // The pointer stays off the menus, which would otherwise light the item under it.
    client.moveTo(sheetsScreenWidth - 5, sheetsScreenHeight - 5);
    std::string shots = std::getenv("QUIVERA_SCREENSHOT_DIR") ? std::getenv("QUIVERA_SCREENSHOT_DIR") : home.string();

    // Page Setup: twice, ended once with Escape and once with Return.
    for (const char* ending : {"Escape", "Return"}) {
        SCOPED_TRACE(ending);
        sheetsChord(client, {"Control_L", "Shift_L"}, "p");
        std::optional<published_views::Window> shown = views.waitForKeyWindow("Page Setup", 10);
        ASSERT_TRUE(shown) << "Page Setup opened no sheet";
        const Frame sheet = shown->frame;
        EXPECT_NEAR(sheet.x + sheet.width / 2, document.x + document.width / 2, 4) << "the sheet is not centred";
        EXPECT_GE(sheet.y, document.y) << "the sheet is not over its window";
        EXPECT_LT(sheet.y - document.y, 120) << "the sheet is not at the window's top";
        EXPECT_TRUE(views.controlNamed("Page Setup", "OK") && views.controlNamed("Page Setup", "Cancel"))
            << "the page setup sheet shows no OK and Cancel";
        // Labels, pop-up, radio buttons, field and buttons: far more than an empty grey panel.
        EXPECT_TRUE(xvfb::waitFor([&] { return sheetDarkPixels(client, sheet) > 400; }, 10))
            << "the page setup sheet shows no controls";
        if (std::string(ending) == "Escape") {
            EXPECT_TRUE(client.saveScreenshot(shots + "/sheets-page-setup.png", document.x, document.y, document.width,
                                              sheet.height + 80, &error))
                << error;
        }
        client.tap(ending);
        ASSERT_TRUE(sheetGone(views, "Page Setup")) << ending << " left the sheet open";
    }

    // View > Zoom...: F10 opens the first menu, three steps right the View
    // menu, and a click chooses its item Zoom....
    for (const char* ending : {"Return", "Escape"}) {
        SCOPED_TRACE(ending);
        client.moveTo(sheetsScreenWidth - 5, sheetsScreenHeight - 5);
        client.tap("F10");
        ASSERT_TRUE(views.waitUntil(published_views::menuShows, 10)) << "F10 opened no menu";
        for (int i = 0; i < 3; ++i)
            client.tap("Right");
        std::optional<Frame> zoom = published_views::waitForMenuItem(views, "Zoom...", 10);
        ASSERT_TRUE(zoom) << "Right did not reach the View menu";
        published_views::clickIn(client, *zoom);
        std::optional<published_views::Window> shown = views.waitForKeyWindow("Zoom", 10);
        ASSERT_TRUE(shown) << "Zoom... opened no sheet";
        const Frame sheet = shown->frame;
        EXPECT_NEAR(sheet.x + sheet.width / 2, document.x + document.width / 2, 4);
        EXPECT_GE(sheet.y, document.y) << "the sheet is not over its window";
        if (std::string(ending) == "Return") {
            EXPECT_TRUE(xvfb::waitFor([&] { return sheetDarkPixels(client, sheet) > 100; }, 10))
                << "the zoom sheet shows no controls";
            EXPECT_TRUE(client.saveScreenshot(shots + "/sheets-zoom.png", document.x, document.y, document.width,
                                              sheet.height + 80, &error))
                << error;
        }
        client.tap(ending);
        ASSERT_TRUE(sheetGone(views, "Zoom")) << ending << " left the zoom sheet open";
    }
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    program.endAndRemove(home);
}

} // namespace
