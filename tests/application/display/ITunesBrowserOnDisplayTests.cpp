// The music-library browser in the real program on a private X server, used
// as a person does: the user's music library lies in the home's music
// folder, the browser's sample report is open, Tools > iTunes Browser...
// shows the library; a click chooses a playlist, another a genre, typing
// searches the songs, and Print writes the report merged over the songs
// shown to a PDF named in the save panel.
#include "ProgramOnDisplay.h"

#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void browserSettle(double seconds = 0.6) { xvfb::waitFor([] { return false; }, seconds); }

void browserType(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        if (c == ' ') client.tap("space");
        else if (c == '.') client.tap("period");
        else client.tap(std::string(1, c));
    }
}

// Windows showing now that did not before.
std::vector<Frame> browserNewWindows(xvfb::Client& client, const std::vector<Frame>& before) {
    std::vector<Frame> opened;
    for (const Frame& f : client.viewableWindows()) {
        bool old = false;
        for (const Frame& b : before) old = old || (b.x == f.x && b.y == f.y && b.width == f.width && b.height == f.height);
        if (!old) opened.push_back(f);
    }
    return opened;
}

// F10 opens the first menu; Left wraps round to Help, then Window and Tools.
std::optional<Frame> browserOpenToolsMenu(xvfb::Client& client, const std::vector<Frame>& before) {
    client.moveTo(1275, 795);
    std::vector<Frame> menus;
    for (int attempt = 0; attempt < 3 && menus.empty(); ++attempt) {
        client.tap("F10");
        xvfb::waitFor([&] { return !(menus = browserNewWindows(client, before)).empty(); }, 5);
    }
    if (menus.size() != 1) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        const int lastX = menus[0].x;
        client.tap("Left");
        xvfb::waitFor([&] {
            menus = browserNewWindows(client, before);
            return menus.size() == 1 && menus[0].x != lastX;
        }, 5);
        browserSettle(0.3);
    }
    menus = browserNewWindows(client, before);
    if (menus.size() != 1) return std::nullopt;
    return menus[0];
}

} // namespace

TEST(ITunesBrowserOnTheDisplay, ToolsOpensTheBrowserWhoseSelectionAndSearchPrintTheReportToAPDF) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(1280, 800, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("quivera-itunes-browser-");
    fs::create_directories(home / "Music" / "iTunes");
    fs::copy_file(QUIVERA_ITUNES_FIXTURE,
                  home / "Music" / "iTunes" / "iTunes Music Library.xml", fs::copy_options::overwrite_existing);
    fs::path report = home / "Songs.qvdoc";
    fs::remove_all(report);
    fs::copy(QUIVERA_ITUNES_BROWSER_SAMPLE, report, fs::copy_options::recursive);
    fs::remove(home / "Songs.pdf");
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({report.string()})));
    ASSERT_TRUE(waitForDocumentWindow(client).has_value()) << "the sample report did not open";
    browserSettle(1.5);
    std::vector<Frame> before = client.viewableWindows();

    // Tools holds the printing-offset nudger's item too: the browser's is the one that opens a wide panel.
    std::optional<Frame> browser;
    for (int item = 0; item < 4 && !browser; ++item) {
        std::optional<Frame> menu = browserOpenToolsMenu(client, before);
        ASSERT_TRUE(menu.has_value()) << "the Tools menu did not open";
        if (item == 0) {
            std::string shot = (home / "tools-menu.png").string();
            client.saveScreenshot(shot, &error);
        }
        client.moveTo(menu->x + menu->width / 2, menu->y + 4 + 20 * item + 10);
        browserSettle(0.3);
        client.click();
        xvfb::waitFor([&] {
            for (const Frame& f : browserNewWindows(client, before))
                if (f.width >= 900) browser = f;
            return browser.has_value();
        }, 5);
        before = client.viewableWindows();
    }
    ASSERT_TRUE(browser.has_value()) << "Tools > iTunes Browser... opened no browser";
    browserSettle(1.0);
    const Frame b = *browser;
    const int titleBar = b.height - 600;
    // Points of the panel's content (920 x 600, y up) on the screen.
    auto at = [&](int x, int y) { client.moveTo(b.x + x, b.y + titleBar + 600 - y); };
    auto clickAt = [&](int x, int y) {
        at(x, y);
        browserSettle(0.2);
        client.click();
        browserSettle();
    };
    // The playlist "Music" (the third row: the library, the smart "Top Rated", then the others by name).
    auto upperRow = [](int row) { return int(530.5 - 19 * row); };
    clickAt(120, upperRow(2));
    // Typing into the search field narrows the songs and marks their genres, artists and albums
    // (a first click may only bring the panel forward).
    clickAt(805, 578);
    clickAt(805, 578);
    browserType(client, "the");
    browserSettle(1.0);
    std::string typedShot = (home / "itunes-browser-searched.png").string();
    client.saveScreenshot(typedShot, b.x, b.y, b.width, b.height, &error);
    // One of the songs found, selected.
    clickAt(200, 320);
    browserSettle();
    std::string shot = std::getenv("QUIVERA_ITUNES_BROWSER_SHOT") ? std::getenv("QUIVERA_ITUNES_BROWSER_SHOT")
                                                                   : (home / "itunes-browser.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, b.x, b.y, b.width, b.height, &error)) << error;

    // Print: the one open document holds the library; the save panel takes a name and Return.
    std::vector<Frame> beforePrint = client.viewableWindows();
    clickAt(855, 22);
    std::optional<Frame> savePanel;
    ASSERT_TRUE(xvfb::waitFor([&] {
        for (const Frame& f : browserNewWindows(client, beforePrint))
            if (f.width >= 300) savePanel = f;
        return savePanel.has_value();
    }, 20)) << "Print showed no save panel";
    browserSettle();
    std::string panelShot = (home / "itunes-print-panel.png").string();
    client.saveScreenshot(panelShot, savePanel->x, savePanel->y, savePanel->width, savePanel->height, &error);
    client.tap("Return");
    EXPECT_TRUE(xvfb::waitFor([&] { return fs::exists(home / "Songs.pdf") && fs::file_size(home / "Songs.pdf") > 0; }, 60))
        << "no PDF was written";
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}
