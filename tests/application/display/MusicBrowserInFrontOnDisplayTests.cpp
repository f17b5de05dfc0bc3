// The floating music browser and the panels it opens, in the real program on
// a private X server with and without a window manager (openbox): the
// browser's Print opens its save panel in front of the browser with the
// keyboard, and Command-O typed while the browser has the keyboard opens
// its open panel in front of it too. Under openbox both used to open
// behind the browser, so Print seemed to do nothing. Each panel closed gives
// the keyboard back to the browser, which had it.
#include "ManagedScreen.h"
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"

#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Whether the titled window `front` stacks above `behind` on the display and
// has the keyboard; what the display shows when it does not.
::testing::AssertionResult standsInFrontWithTheKeyboard(xvfb::Client& client, const std::string& front,
                                                        const std::string& behind) {
    std::vector<xvfb::Client::Titled> stacked;
    std::optional<xvfb::Client::Titled> focused;
    auto holds = [&] {
        stacked = client.titledWindows();
        focused = client.focusedTitledWindow();
        int frontAt = -1, behindAt = -1;
        for (int i = 0; i < int(stacked.size()); ++i) {
            if (stacked[i].title == front) frontAt = i;
            if (stacked[i].title == behind) behindAt = i;
        }
        return frontAt > behindAt && behindAt >= 0 && focused && focused->title == front;
    };
    if (xvfb::waitFor(holds, 20)) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "\"" << front << "\" is not in front of \"" << behind << "\" with the keyboard; back to front:";
    for (const auto& w : stacked) failure << " \"" << w.title << "\"";
    failure << "; keyboard on " << (focused ? "\"" + focused->title + "\"" : std::string("nothing"));
    return failure;
}

class MusicBrowserInFrontOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(MusicBrowserInFrontOnTheDisplay, PanelsOpenedOverTheFloatingBrowserStandInFrontOfIt) {
    const bool withWindowManager = GetParam();
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(screen.start(1280, 800, "quivera-music-in-front-", withWindowManager));
    if (IsSkipped()) return;
    xvfb::Client& client = *screen.client;
    const fs::path& home = screen.home;
    fs::create_directories(home / "Music" / "iTunes");
    fs::copy_file(QUIVERA_ITUNES_FIXTURE, home / "Music" / "iTunes" / "iTunes Music Library.xml",
                  fs::copy_options::overwrite_existing);
    const fs::path report = home / "Songs.qvdoc";
    fs::copy(QUIVERA_ITUNES_BROWSER_SAMPLE, report, fs::copy_options::recursive);
    const char* shots = std::getenv("QUIVERA_MUSIC_IN_FRONT_SHOTS");
    const fs::path shotFolder = shots ? fs::path(shots) : home;
    const std::string suffix = withWindowManager ? "-wm.png" : ".png";
    std::string error;
    auto shoot = [&](const std::string& name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / (name + suffix)).string(), &error)) << error;
    };

    Program program;
    program.logErrorsTo(home / "errors.log");
    ASSERT_TRUE(program.start(screen.server.name(), home, quietStart({report.string()})));
    const published_views::Views& views = program.views();
    ASSERT_TRUE(views.waitForKeyWindow("Songs.qvdoc", 60)) << "the sample report did not take the keyboard";

    // Tools > iTunes Browser..., the menu's second item, chosen with the keys.
    ASSERT_TRUE(xvfb::waitFor([&] { return menuBarTitles(client, 1280).size() >= 10; }, 20)) << "no menu bar";
    ASSERT_TRUE(openMenuFromTitle(client, 9).has_value()) << "the Tools menu did not open";
    client.tap("Down");
    client.tap("Down");
    client.tap("Return");
    ASSERT_TRUE(views.waitForKeyWindow("iTunes Browser", 30)) << "Tools > iTunes Browser... opened no browser";
    ASSERT_TRUE(standsInFrontWithTheKeyboard(client, "iTunes Browser", "Songs.qvdoc"));

    // The panel that has the keyboard, once one shows.
    auto keyPanel = [&] {
        std::optional<published_views::Window> panel;
        views.waitUntil([&](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& w : windows)
                if (w.key && w.title != "iTunes Browser" && w.title != "Songs.qvdoc") panel = w;
            return panel.has_value();
        });
        return panel;
    };

    auto gone = [&](const std::string& title) {
        return views.waitUntil([&](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& w : windows)
                if (w.title == title) return false;
            return true;
        });
    };

    // Command-O typed while the browser has the keyboard: the browser asks for a report to open.
    client.tapWith("Control_L", "o");
    std::optional<published_views::Window> open = keyPanel();
    ASSERT_TRUE(open) << "Command-O opened no open panel";
    pauseFor(500);
    shoot("music-in-front-1-open");
    EXPECT_TRUE(standsInFrontWithTheKeyboard(client, open->title, "iTunes Browser"));
    client.tap("Escape");
    ASSERT_TRUE(gone(open->title)) << "Escape left the open panel open";
    // The keyboard goes back to the browser that had it, not to the document.
    EXPECT_TRUE(views.waitForKeyWindow("iTunes Browser")) << "the closed open panel left the keyboard elsewhere";
    EXPECT_TRUE(standsInFrontWithTheKeyboard(client, "iTunes Browser", "Songs.qvdoc"));

    // The browser's Print asks where to save the PDF.
    std::optional<published_views::Frame> print = views.waitForControl("iTunes Browser", "Print");
    ASSERT_TRUE(print) << "the browser shows no Print button";
    // The pointer crosses the browser and comes to rest on the button before the press, as a hand's does.
    const auto [printX, printY] = published_views::middle(*print);
    for (int step = 0; step <= 10; ++step) {
        client.moveTo(printX - 300 + 30 * step, printY - 200 + 20 * step);
        pauseFor(30);
    }
    pauseFor(300);
    published_views::clickIn(client, *print);
    std::optional<published_views::Window> panel = keyPanel();
    ASSERT_TRUE(panel) << "Print opened no panel";
    pauseFor(500);
    shoot("music-in-front-2-print");
    EXPECT_TRUE(standsInFrontWithTheKeyboard(client, panel->title, "iTunes Browser"));
    client.tap("Escape");
    ASSERT_TRUE(gone(panel->title)) << "Escape left the print panel open";
    EXPECT_TRUE(views.waitForKeyWindow("iTunes Browser")) << "the closed print panel left the keyboard elsewhere";
    EXPECT_TRUE(standsInFrontWithTheKeyboard(client, "iTunes Browser", "Songs.qvdoc"));
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    if (!shots) program.endAndRemove(home);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, MusicBrowserInFrontOnTheDisplay, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "Bare"; });

} // namespace
