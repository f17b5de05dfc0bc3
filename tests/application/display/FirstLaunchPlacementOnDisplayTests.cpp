// A first launch in the real program on a private X server of 1600 by 1000
// pixels, with and without a window manager (openbox), and with the welcome
// document a first launch opens as well as without it: the tool box and the
// inspector open beside the documents, covering none of them, and the two
// documents stand side by side; no window is titled "Window".
#include "ManagedScreen.h"
#include "ProgramOnDisplay.h"

#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int firstLaunchWidth = 1600, firstLaunchHeight = 1000;

bool firstLaunchOverlap(const Frame& a, const Frame& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool firstLaunchIsDocument(const std::string& title) { return title == "Untitled" || title == "Welcome.qvdoc"; }

// Whether a window manager runs, and whether the launch is a person's very first (with the welcome document).
class FirstLaunchPlacementOnTheDisplay : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(FirstLaunchPlacementOnTheDisplay, TheToolBoxAndTheInspectorCoverNoneOfTheDocuments) {
    const auto [withWindowManager, withWelcome] = GetParam();
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(screen.start(firstLaunchWidth, firstLaunchHeight, "quivera-first-", withWindowManager));
    if (IsSkipped()) return;
    xvfb::Server& server = screen.server;
    xvfb::Client& client = *screen.client;
    const std::filesystem::path& home = screen.home;
    std::string error;
    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              withWelcome ? std::vector<std::string>{} : std::vector<std::string>{"-LastUsedVersion", "1.0"}));
    if (withWelcome) {
        ASSERT_TRUE(program.views().waitForWindow("Welcome.qvdoc", 60)) << "no welcome document";
    }
    ASSERT_TRUE(program.views().waitForKeyWindow("Untitled", 60)) << "the untitled document did not take the keyboard";

    // The documents, and every other titled window once the tool box and the inspector are up.
    const std::size_t documentCount = withWelcome ? 2 : 1;
    std::vector<xvfb::Client::Titled> documents, others;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            documents.clear();
            others.clear();
            for (const xvfb::Client::Titled& w : client.titledWindows()) {
                if (firstLaunchIsDocument(w.title))
                    documents.push_back(w);
                else if (w.frame.y > 0)
                    others.push_back(w);
            }
            return documents.size() == documentCount && others.size() >= 2;
        },
        30))
        << "the tool box and the inspector did not open beside the documents";
    DocumentOnDisplay::settle();
    if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
        client.saveScreenshot(std::string(folder) + "/first-launch" + (withWelcome ? "-welcome" : "") +
                                  (withWindowManager ? "-wm.png" : ".png"),
                              &error);
    documents.clear();
    others.clear();
    for (const xvfb::Client::Titled& w : client.titledWindows())
        if (firstLaunchIsDocument(w.title))
            documents.push_back(w);
        else if (w.frame.y > 0)
            others.push_back(w);
    ASSERT_EQ(documents.size(), documentCount);
    // Every window has its own title or none (the menu bar), never a made-up "Window".
    for (const xvfb::Client::Titled& w : client.titledWindows()) EXPECT_NE(w.title, "Window");
    auto describe = [](const xvfb::Client::Titled& w) {
        return "\"" + w.title + "\" (" + std::to_string(w.frame.x) + ", " + std::to_string(w.frame.y) + ", " +
               std::to_string(w.frame.width) + " by " + std::to_string(w.frame.height) + ")";
    };
    for (const xvfb::Client::Titled& document : documents) {
        for (const xvfb::Client::Titled& w : others)
            EXPECT_FALSE(firstLaunchOverlap(w.frame, document.frame)) << describe(w) << " covers " << describe(document);
        for (const xvfb::Client::Titled& w : documents)
            if (&w != &document) {
                EXPECT_FALSE(firstLaunchOverlap(w.frame, document.frame))
                    << describe(w) << " covers " << describe(document);
            }
    }
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, FirstLaunchPlacementOnTheDisplay,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "UnderOpenbox" : "WithoutWindowManager") +
                                    (std::get<1>(info.param) ? "WithTheWelcome" : "WithoutTheWelcome");
                         });

} // namespace
