// Sheets of the real program on a private X server, opened and closed as a
// person does: File > Page Setup... (Control-Shift-P) shows the page layout
// over its window with its controls and closes with Escape and with Return,
// after which View > Zoom... (reached with F10 and the arrows) still opens,
// over its window too, and closes with Return and with Escape.
#include "ProgramOnDisplay.h"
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

bool sheetSameFrame(const Frame& a, const Frame& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A window that was not there before and lies within the document window's width: the sheet.
std::optional<Frame> sheetOver(xvfb::Client& client, const std::vector<Frame>& before, const Frame& document) {
    for (const Frame& f : client.viewableWindows()) {
        bool old = std::any_of(before.begin(), before.end(), [&](const Frame& b) { return sheetSameFrame(b, f); });
        if (!old && f.height > 60 && f.x >= document.x && f.x + f.width <= document.x + document.width) return f;
    }
    return std::nullopt;
}

bool sheetGone(xvfb::Client& client, const std::vector<Frame>& before) {
    std::vector<Frame> now = client.viewableWindows();
    return std::all_of(now.begin(), now.end(), [&](const Frame& f) {
        return f.height <= 60 || std::any_of(before.begin(), before.end(), [&](const Frame& b) { return sheetSameFrame(b, f); });
    });
}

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

TEST(SheetsOnTheDisplay, PageSetupAndZoomOpenOverTheirWindowAndCloseWithReturnAndEscape) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(sheetsScreenWidth, sheetsScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-sheets-");
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({})));
    Frame document{};
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            for (const Frame& f : client.viewableWindows())
                if (f.height > 400 && f.width > 300) document = f;
            return document.height > 0;
        },
        60))
        << "no document window appeared";
    xvfb::waitFor([] { return false; }, 2);
    std::vector<Frame> before = client.viewableWindows();
    // The pointer stays off the menus, which would otherwise light the item under it.
    client.moveTo(sheetsScreenWidth - 5, sheetsScreenHeight - 5);
    std::string shots = std::getenv("QUIVERA_SCREENSHOT_DIR") ? std::getenv("QUIVERA_SCREENSHOT_DIR") : home.string();

    // Page Setup: twice, ended once with Escape and once with Return.
    for (const char* ending : {"Escape", "Return"}) {
        SCOPED_TRACE(ending);
        sheetsChord(client, {"Control_L", "Shift_L"}, "p");
        std::optional<Frame> sheet;
        ASSERT_TRUE(xvfb::waitFor([&] { return (sheet = sheetOver(client, before, document)).has_value(); }, 10))
            << "Page Setup opened no sheet over the document window";
        EXPECT_NEAR(sheet->x + sheet->width / 2, document.x + document.width / 2, 4) << "the sheet is not centred";
        EXPECT_LT(sheet->y - document.y, 120) << "the sheet is not at the window's top";
        xvfb::waitFor([] { return false; }, 0.5);
        // Labels, pop-up, radio buttons, field and buttons: far more than an empty grey panel.
        EXPECT_GT(sheetDarkPixels(client, *sheet), 400) << "the page setup sheet shows no controls";
        if (std::string(ending) == "Escape") {
            EXPECT_TRUE(client.saveScreenshot(shots + "/sheets-page-setup.png", document.x, document.y, document.width,
                                              sheet->height + 80, &error))
                << error;
        }
        client.tap(ending);
        ASSERT_TRUE(xvfb::waitFor([&] { return sheetGone(client, before); }, 10)) << ending << " left the sheet open";
    }

    // View > Zoom...: F10 opens the first menu, three steps right the View menu, and a click
    // chooses its sixth item, Zoom... (rows of 20 pixels below a margin of 4).
    for (const char* ending : {"Return", "Escape"}) {
        SCOPED_TRACE(ending);
        client.moveTo(sheetsScreenWidth - 5, sheetsScreenHeight - 5);
        client.tap("F10");
        std::optional<Frame> menu;
        ASSERT_TRUE(xvfb::waitFor([&] { return (menu = sheetOver(client, before, {0, 0, sheetsScreenWidth, 0})).has_value(); }, 10))
            << "F10 opened no menu";
        const int firstX = menu->x;
        for (int i = 0; i < 3; ++i)
            client.tap("Right");
        int still = 0;
        ASSERT_TRUE(xvfb::waitFor(
            [&] {
                std::optional<Frame> now = sheetOver(client, before, {0, 0, sheetsScreenWidth, 0});
                still = now && menu && now->x == menu->x ? still + 1 : 0;
                menu = now;
                xvfb::waitFor([] { return false; }, 0.3);
                return menu && still >= 3 && menu->x > firstX + 100;
            },
            20))
            << "Right did not reach the View menu";
        client.moveTo(menu->x + 40, menu->y + 4 + 5 * 20 + 10);
        xvfb::waitFor([] { return false; }, 0.3);
        client.click();
        std::optional<Frame> sheet;
        ASSERT_TRUE(xvfb::waitFor([&] { return (sheet = sheetOver(client, before, document)).has_value(); }, 10))
            << "Zoom... opened no sheet over the document window";
        EXPECT_NEAR(sheet->x + sheet->width / 2, document.x + document.width / 2, 4);
        if (std::string(ending) == "Return") {
            EXPECT_TRUE(client.saveScreenshot(shots + "/sheets-zoom.png", document.x, document.y, document.width,
                                              sheet->height + 80, &error))
                << error;
        }
        client.tap(ending);
        ASSERT_TRUE(xvfb::waitFor([&] { return sheetGone(client, before); }, 10)) << ending << " left the zoom sheet open";
    }
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    std::filesystem::remove_all(home);
}

} // namespace
