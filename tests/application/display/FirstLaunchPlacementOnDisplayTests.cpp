// A first launch in the real program on a private X server of 1600 by 1000
// pixels, with and without a window manager (openbox): the tool box and the
// inspector open beside the untitled document, covering none of it.
#include "ManagedScreen.h"
#include "ProgramOnDisplay.h"

#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int firstLaunchWidth = 1600, firstLaunchHeight = 1000;

bool firstLaunchOverlap(const Frame& a, const Frame& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class FirstLaunchPlacementOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(FirstLaunchPlacementOnTheDisplay, TheToolBoxAndTheInspectorCoverNoneOfTheDocument) {
    const bool withWindowManager = GetParam();
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(screen.start(firstLaunchWidth, firstLaunchHeight, "quivera-first-", withWindowManager));
    if (IsSkipped()) return;
    xvfb::Server& server = screen.server;
    xvfb::Client& client = *screen.client;
    const std::filesystem::path& home = screen.home;
    std::string error;
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, {"-LastUsedVersion", "1.0"}));
    ASSERT_TRUE(program.views().waitForKeyWindow("Untitled", 60)) << "the untitled document did not take the keyboard";

    // The document, and every other titled window once the tool box and the inspector are up.
    std::optional<Frame> document;
    std::vector<xvfb::Client::Titled> others;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            document.reset();
            others.clear();
            for (const xvfb::Client::Titled& w : client.titledWindows()) {
                if (w.title == "Untitled")
                    document = w.frame;
                else if (w.frame.y > 0)
                    others.push_back(w);
            }
            return document && others.size() >= 2;
        },
        30))
        << "the tool box and the inspector did not open beside the document";
    DocumentOnDisplay::settle();
    if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
        client.saveScreenshot(std::string(folder) + (withWindowManager ? "/first-launch-wm.png" : "/first-launch.png"),
                              &error);
    for (const xvfb::Client::Titled& w : client.titledWindows())
        if (w.title != "Untitled" && w.frame.y > 0) {
            EXPECT_FALSE(firstLaunchOverlap(w.frame, *document))
                << "\"" << w.title << "\" (" << w.frame.x << ", " << w.frame.y << ", " << w.frame.width << " by "
                << w.frame.height << ") covers the document (" << document->x << ", " << document->y << ", "
                << document->width << " by " << document->height << ")";
        }
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, FirstLaunchPlacementOnTheDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutWindowManager";
                         });

} // namespace
