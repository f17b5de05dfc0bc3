// The inspector panel in the real program on a private X server: the program
// runs from a private copy of its folder that also holds the fixture
// inspectors' plug-in, opens a document, selects its rectangle and shows
// Window > Inspector from the keyboard.
#include "ProgramWithInspectors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

TEST(InspectorOnTheDisplay, WindowInspectorShowsTheFixtureInspectorsForASelectedRectangle) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(1280, 800, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path scratch = fs::path(QUIVERA_INSPECTORS_PLUGIN).parent_path().parent_path() /
                       ("inspector-on-display-" + std::to_string(getpid()));
    Program program;
    ASSERT_TRUE(program_with_inspectors::launchWithInspectors(program, scratch, server.name()));
    std::optional<Frame> window, panel;
    auto look = [&] {
        window.reset();
        panel.reset();
        for (const Frame& f : client.viewableWindows()) {
            if (f.width >= 400 && f.height >= 400)
                window = f;
            else if (f.width >= 250 && f.width < 400 && f.height >= 300)
                panel = f;
        }
        return window.has_value();
    };
    ASSERT_TRUE(waitFor(look, 60)) << "no document window appeared";
    EXPECT_FALSE(panel) << "the launch was told not to show the inspector panel";

    // Edit > Select All, then Window > Inspector: Command-A and Command-1, typed with Control.
    client.moveTo(window->x + window->width / 2, window->y + window->height / 2);
    client.keyDown("Control_L");
    client.tap("a");
    client.tap("1");
    client.keyUp("Control_L");
    ASSERT_TRUE(waitFor([&] { return look() && panel.has_value(); }, 20)) << "Window > Inspector showed no panel";

    // The shape inspector's icon (blue on white) is drawn in the panel's button row.
    auto iconShown = [&] {
        if (!look() || !panel) return false;
        for (int y = panel->y; y < panel->y + 100; ++y)
            for (int x = panel->x; x < panel->x + panel->width; x += 2)
                if (xvfb::near(client.pixel(x, y), 0x5A8CDC, 6)) return true;
        return false;
    };
    EXPECT_TRUE(waitFor(iconShown, 10)) << "no fixture inspector button in the panel";
    std::string shot = std::getenv("QUIVERA_INSPECTOR_SHOT") ? std::getenv("QUIVERA_INSPECTOR_SHOT")
                                                             : (scratch / "inspector-panel.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    client.moveTo(window->x + 200, window->y + 200);
    client.tapWith("Control_L", "q");
    EXPECT_TRUE(program.waitForExit(30).has_value()) << "the program did not quit";
    program.endAndRemove(scratch);
}

} // namespace
