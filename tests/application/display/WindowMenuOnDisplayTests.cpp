// The Window menu in the real program on a private X server, with and
// without a window manager (openbox): it lists the open documents at its
// end, and choosing one brings that document to the front with the keyboard.
#include "ManagedScreen.h"
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"

#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using ListedTitled = xvfb::Client::Titled;

// The document windows, back to front.
std::vector<ListedTitled> listedDocuments(xvfb::Client& client) {
    std::vector<ListedTitled> documents;
    for (const ListedTitled& w : client.titledWindows())
        if (w.title.starts_with("Untitled") && w.frame.width >= 400) documents.push_back(w);
    return documents;
}

class WindowMenuOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(WindowMenuOnTheDisplay, ListsTheOpenDocumentsAndBringsTheChosenOneToTheFront) {
    const bool withWindowManager = GetParam();
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(screen.start(screenWidth, screenHeight, "quivera-window-menu-", withWindowManager));
    if (IsSkipped()) return;
    xvfb::Server& server = screen.server;
    xvfb::Client& client = *screen.client;
    const std::filesystem::path& home = screen.home;
    std::string error;
    // A launch as a person's opens an untitled document; File > New (Command-N) a second.
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, {"-LastUsedVersion", "1.0"}));
    ASSERT_TRUE(program.views().waitForKeyWindow("Untitled", 60)) << "the untitled document did not take the keyboard";
    client.tapWith("Control_L", "n");
    ASSERT_TRUE(program.views().waitForKeyWindow("Untitled 2", 30)) << "the second document did not take the keyboard";
    std::vector<ListedTitled> documents;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            documents = listedDocuments(client);
            return documents.size() == 2 && documents.back().title == "Untitled 2";
        },
        20))
        << "the second document is not in front";

    // Window, the title before Help at the bar's right end.
    ASSERT_TRUE(xvfb::waitFor([&] { return menuBarTitles(client, screenWidth).size() >= 4; }, 20));
    const std::size_t windowTitle = menuBarTitles(client, screenWidth).size() - 2;
    std::optional<Frame> menu = openMenuFromTitle(client, windowTitle);
    ASSERT_TRUE(menu.has_value()) << "the Window menu did not open";
    DocumentOnDisplay::settle();
    if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
        client.saveScreenshot(std::string(folder) + (withWindowManager ? "/window-menu-wm.png" : "/window-menu.png"),
                              &error);
    // The documents are its last two rows (20 pixels each, above a 4-pixel
    // margin), in the order they were opened: "Untitled", then "Untitled 2".
    const int firstDocumentRow = menu->y + menu->height - 4 - 20 - 10;
    client.moveTo(menu->x + 30, firstDocumentRow);
    client.moveTo(menu->x + 40, firstDocumentRow);
    client.click();
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            documents = listedDocuments(client);
            std::optional<ListedTitled> focused = client.focusedTitledWindow();
            return documents.size() == 2 && documents.back().title == "Untitled" && focused &&
                   focused->title == "Untitled";
        },
        10))
        << "choosing \"Untitled\" did not bring it to the front with the keyboard";
    EXPECT_TRUE(program.views().waitForKeyWindow("Untitled", 10)) << "the chosen document is not the key window";
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, WindowMenuOnTheDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutWindowManager";
                         });

} // namespace
