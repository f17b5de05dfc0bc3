// The "Report Group Tokens" page of the merge-token palette in the real
// program on a private X server, used as a person does: the report sample
// opened from the Sample Documents menu, its table selected with a click,
// Window > Merge Tokens from the keyboard, the page chosen with its button,
// its state, totals and break tabs looked through, and a state token
// inserted with a double click into the text box being edited (the
// fixture plug-in's token source begins editing the first text box when
// the palette attaches it, run with "QVFixtureEditTextOnAttach").
#include "ProgramWithInspectors.h"
#include "SampleDocumentOnDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

void groupTokensPause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TEST(ReportGroupTokensOnTheDisplay, TheSamplesTableShowsItsGroupsTokensOnThreeTabsAndADoubleClickInsertsOne) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path scratch = fs::path(QUIVERA_INSPECTORS_PLUGIN).parent_path().parent_path() /
                       ("report-group-tokens-on-display-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::path home = scratch / "home", application = scratch / "Quivera.app";
    fs::create_directories(home);
    ASSERT_TRUE(program_with_inspectors::makeApplicationWithPlugin(QUIVERA_PROGRAM, QUIVERA_INSPECTORS_PLUGIN,
                                                                   application));
    const char* shots = std::getenv("QUIVERA_GROUP_TOKENS_SHOTS");
    fs::path shotFolder = shots ? fs::path(shots) : scratch;
    {
        Program program;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({"-QVFixtureEditTextOnAttach", "YES"}),
                                  (application / "bin" / fs::path(QUIVERA_PROGRAM).filename()).string()));
        ASSERT_TRUE(waitFor([&] { return menuBarTitles(client, screenWidth).size() >= 8; }, 60)) << "no menu bar";
        std::optional<Frame> untitled;
        auto windows = [&](int minWidth, int maxWidth, int minHeight) {
            std::vector<Frame> found;
            for (const Frame& f : client.viewableWindows())
                if (f.width >= minWidth && f.width < maxWidth && f.height >= minHeight) found.push_back(f);
            return found;
        };
        ASSERT_TRUE(waitFor([&] { return !windows(500, 2000, 400).empty(); }, 60)) << "no untitled document at start";
        untitled = windows(500, 2000, 400).front();

        // Sample Documents (the ninth title, after the application's, File, Edit, View, Page,
        // Arrange, Format and Text) > Report: after Welcome, the fifth sample (Arrows, Photos,
        // Poster, Products, Report).
        ASSERT_TRUE(openMenuFromTitle(client, 8)) << "the Sample Documents menu did not open";
        groupTokensPause(300);
        EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-1-samples-menu.png").string(), &error)) << error;
        for (int i = 0; i < 6; ++i) client.tap("Down");
        client.tap("Return");
        std::optional<Frame> report;
        ASSERT_TRUE(waitFor(
            [&] {
                for (const Frame& f : windows(500, 2000, 400))
                    if (f.x != untitled->x || f.y != untitled->y) report = f;
                return report.has_value();
            },
            30))
            << "the report sample did not open in a window of its own";
        groupTokensPause(1000);
        EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-2-report.png").string(), &error)) << error;

        // A click on the table (its rows of tokens, drawn a third of the way down the page) selects it.
        client.moveTo(report->x + 250, report->y + 212);
        client.click();
        groupTokensPause(500);
        // The heading text box above it, as drawn before any token is inserted.
        const Frame heading{report->x + 80, report->y + 125, 400, 50};
        std::uint64_t headingBefore = pictureFingerprint(client, heading);

        // Window > Merge Tokens: Command-2, typed with Control.
        std::optional<Frame> palette;
        auto findPalette = [&] {
            palette.reset();
            for (const Frame& f : windows(250, 300, 400)) palette = f;
            return palette.has_value();
        };
        client.tapWith("Control_L", "2");
        ASSERT_TRUE(waitFor(findPalette, 20)) << "Window > Merge Tokens showed no palette";
        groupTokensPause(800);
        ASSERT_TRUE(findPalette());
        EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-3-palette.png").string(), &error)) << error;

        // The page's button: the fourth of the row (after the fixture's customer tokens, the
        // document's and the vCard's).
        std::uint64_t customerPage = pictureFingerprint(client, *palette);
        client.moveTo(palette->x + 3 * 52 + 26, palette->y + 26);
        client.click();
        ASSERT_TRUE(waitFor([&] { return pictureFingerprint(client, *palette) != customerPage; }, 10))
            << "the Report Group Tokens button showed nothing else";
        groupTokensPause(500);
        EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-4-state.png").string(), &error)) << error;

        // The tabs (State, Totals, Break) under the buttons, and the rows of
        // the state browser, 17 points each under its title ("Orders").
        const int tabsY = palette->y + 64, firstRowY = palette->y + 109;
        const int tabX[] = {palette->x + 34, palette->x + 90, palette->x + 147};
        std::uint64_t statePage = pictureFingerprint(client, *palette);
        for (int tab : {1, 2}) {
            client.moveTo(tabX[tab], tabsY);
            client.click();
            groupTokensPause(400);
            EXPECT_NE(pictureFingerprint(client, *palette), statePage) << "tab " << tab << " showed nothing else";
            EXPECT_TRUE(client.saveScreenshot(
                (shotFolder / ("group-tokens-5-tab-" + std::to_string(tab) + ".png")).string(), &error))
                << error;
        }
        client.moveTo(tabX[0], tabsY);
        client.click();
        groupTokensPause(400);

        // A double click on "Report Group Name" puts the token into the
        // heading being edited; it shows there once editing ends with a click
        // on the empty page below.
        client.moveTo(palette->x + 90, firstRowY + 17);
        client.click();
        client.click();
        groupTokensPause(500);
        client.moveTo(report->x + 300, report->y + 600);
        client.click();
        EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, heading) != headingBefore; }, 10))
            << "the double click put nothing into the heading";
        groupTokensPause(500);
        EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-6-inserted.png").string(), &error)) << error;
    }
    if (!shots) fs::remove_all(scratch);
}

} // namespace
