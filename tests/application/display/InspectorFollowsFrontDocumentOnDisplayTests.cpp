// With two documents open side by side, a click into the other document's
// window makes the inspector and the tool box follow it, in the real program
// on a private X server, with and without a window manager (with one, the
// manager's focus reaches the program before the click itself). One.qvdoc has
// one page, Two.qvdoc two: the page pane tells them apart ("1 of 1", "1 of 2"),
// and the tool box stands at the left edge of the window it follows. With
// QUIVERA_FRONT_DOCUMENT_SHOT set, the screen after the click into One.qvdoc
// is saved there.
#include "InspectorPanes.h"
#include "ManagedScreen.h"
#include "ProgramOnDisplay.h"
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A document of `pages` pages whose window opens at `frame` ("x y width height", from the screen's bottom left).
bool writeDocumentAt(const fs::path& path, int pages, const std::string& frame) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    while (static_cast<int>(document->pages().size()) < pages)
        document->addPage();
    document->setMainWindowFrame(frame);
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

bool inside(const Frame& f, int x, int y) {
    return x >= f.x && y >= f.y && x < f.x + f.width && y < f.y + f.height;
}

// A point of the window titled `title` that no other window covers, where a person clicks to bring it forward.
std::optional<std::pair<int, int>> uncoveredPoint(const std::vector<published_views::Window>& windows,
                                                  const std::string& title) {
    for (const published_views::Window& w : windows) {
        if (w.title != title) continue;
        for (int y = w.frame.y + w.frame.height / 2; y < w.frame.y + w.frame.height - 20; y += 20)
            for (int x = w.frame.x + 40; x < w.frame.x + w.frame.width - 20; x += 20) {
                bool covered = false;
                for (const published_views::Window& other : windows)
                    if (other.title != title && inside(other.frame, x, y)) covered = true;
                if (!covered) return std::make_pair(x, y);
            }
    }
    return std::nullopt;
}

class InspectorFollowsTheFrontDocument : public ::testing::TestWithParam<bool> {};

TEST_P(InspectorFollowsTheFrontDocument, AClickIntoTheOtherWindowShowsItsPagesAndMovesTheToolBox) {
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(screen.start(screenWidth, screenHeight, "quivera-front-document-", GetParam()));
    if (IsSkipped()) return;
    xvfb::Server& server = screen.server;
    xvfb::Client& client = *screen.client;
    const fs::path& home = screen.home;
    std::string error;
    const fs::path one = home / "One.qvdoc", two = home / "Two.qvdoc";
    ASSERT_TRUE(writeDocumentAt(one, 1, "960 60 300 560"));
    ASSERT_TRUE(writeDocumentAt(two, 2, "80 60 300 560"));
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({one.string(), two.string()})));
    const published_views::Views& views = program.views();
    ASSERT_TRUE(views.waitForWindow("One.qvdoc", 60) && views.waitForWindow("Two.qvdoc", 60))
        << "the two document windows did not both show";

    // A click into the window: under a window manager the program's keyboard
    // focus may still miss the first click (the display's focus handling is
    // not this test's concern), so a second click is allowed, as a person would.
    auto clickInto = [&](const std::string& title) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::optional<std::pair<int, int>> point = uncoveredPoint(views.windows(), title);
            if (!point) return false;
            client.moveTo(point->first, point->second);
            client.click();
            if (views.waitForKeyWindow(title, 5)) return true;
        }
        return false;
    };
    // The page pane's "n of m" shows `pages` pages.
    auto pagesShown = [&](int pages) {
        const std::string ending = " of " + std::to_string(pages);
        return views.waitUntil(
            [&](const std::vector<published_views::Window>& windows) {
                for (const published_views::Window& w : windows)
                    for (const published_views::Control& c : w.controls)
                        if (c.value.size() > ending.size() && c.value.ends_with(ending)) return true;
                return false;
            },
            10);
    };
    // The tool box stands against the left edge of the window it follows.
    auto toolBoxBeside = [&](const std::string& title) {
        return xvfb::waitFor(
            [&] {
                std::optional<published_views::Window> tools = views.window("Tools"), document = views.window(title);
                return tools && document && std::abs(tools->frame.x + tools->frame.width - document->frame.x) <= 30;
            },
            10);
    };

    // Window > Inspector and Window > Tool Box, each typed in Two.qvdoc (a panel shown may take the keyboard).
    // Under a window manager a key typed just after a click may still miss the
    // program (the display's focus handling again): it is typed once more.
    auto typeInTwo = [&](const char* key, const std::function<bool()>& shown) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!clickInto("Two.qvdoc")) return false;
            client.tapWith("Control_L", key);
            if (xvfb::waitFor(shown, 10)) return true;
        }
        return false;
    };
    ASSERT_TRUE(typeInTwo("1", [&] { return inspector_panes::publishedPanel(views).has_value(); }))
        << "Window > Inspector showed no panel with its row of panes";
    ASSERT_TRUE(typeInTwo("4", [&] { return views.window("Tools").has_value(); }))
        << "Window > Tool Box showed no tool box";
    // The page pane by its button, which may take a second click: the first
    // may only give the panel the focus.
    bool paged = false;
    for (int attempt = 0; attempt < 2 && !paged; ++attempt)
        paged = inspector_panes::choosePane(client, views, "Page", 5);
    ASSERT_TRUE(paged) << "no Page pane among the buttons";
    EXPECT_TRUE(pagesShown(2)) << "the page pane does not show Two.qvdoc's two pages";

    ASSERT_TRUE(clickInto("One.qvdoc")) << "One.qvdoc did not take the keyboard";
    EXPECT_TRUE(pagesShown(1)) << "after a click into One.qvdoc the page pane still shows Two.qvdoc";
    EXPECT_TRUE(toolBoxBeside("One.qvdoc")) << "the tool box stayed with Two.qvdoc";
    if (const char* shot = std::getenv("QUIVERA_FRONT_DOCUMENT_SHOT")) {
        EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    }

    ASSERT_TRUE(clickInto("Two.qvdoc")) << "Two.qvdoc did not take the keyboard back";
    EXPECT_TRUE(pagesShown(2)) << "back in Two.qvdoc the page pane still shows One.qvdoc";
    EXPECT_TRUE(toolBoxBeside("Two.qvdoc")) << "the tool box stayed with One.qvdoc";

    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    program.endAndRemove(home);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, InspectorFollowsTheFrontDocument, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderAWindowManager" : "WithoutOne";
                         });

} // namespace
