// Which window has the keyboard and stands in front, in the real program on
// a private X server, with and without a window manager (openbox): a new
// document comes to the front with the keyboard, a click on the document
// behind brings it to the front with the keyboard, and Close then acts for
// the document clicked, as a person working through two documents does.
#include "ManagedScreen.h"
#include "ProgramOnDisplay.h"

#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using KeyTitled = xvfb::Client::Titled;

bool keySameFrame(const Frame& a, const Frame& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool keyIsDocumentWindow(const KeyTitled& w) { return w.title.starts_with("Untitled") && w.frame.width >= 400; }

// The document windows, back to front.
std::vector<KeyTitled> keyDocumentWindows(xvfb::Client& client) {
    std::vector<KeyTitled> documents;
    for (const KeyTitled& w : client.titledWindows())
        if (keyIsDocumentWindow(w)) documents.push_back(w);
    return documents;
}

// A point of `target` that no window in front of it covers (the window
// manager's frames included), searched on a coarse grid from its bottom left.
std::optional<std::pair<int, int>> keyUncoveredPoint(xvfb::Client& client, const Frame& target) {
    std::vector<Frame> stack = client.viewableWindows();
    // The top-level window holding the target (itself, or a manager's frame round it).
    std::size_t at = stack.size();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        const Frame& f = stack[i];
        if (f.x <= target.x && f.y <= target.y && f.x + f.width >= target.x + target.width &&
            f.y + f.height >= target.y + target.height && f.width * f.height < 1280 * 800)
            at = i;
    }
    if (at == stack.size()) return std::nullopt;
    for (int y = target.y + target.height - 60; y > target.y + 40; y -= 20)
        for (int x = target.x + 4; x < target.x + target.width - 4; x += 6) {
            bool covered = false;
            for (std::size_t i = at + 1; i < stack.size() && !covered; ++i) {
                const Frame& f = stack[i];
                covered = x >= f.x && x < f.x + f.width && y >= f.y && y < f.y + f.height;
            }
            if (!covered) return std::make_pair(x, y);
        }
    return std::nullopt;
}

class KeyWindowOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(KeyWindowOnTheDisplay, TheKeyboardAndTheMenusGoToTheDocumentInFront) {
    const bool withWindowManager = GetParam();
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(screen.start(screenWidth, screenHeight, "quivera-key-", withWindowManager));
    if (IsSkipped()) return;
    xvfb::Server& server = screen.server;
    xvfb::Client& client = *screen.client;
    const std::filesystem::path& home = screen.home;
    std::string error;

    // A launch as a person's: the tool box and the inspector open beside an untitled document.
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, {"-LastUsedVersion", "1.0"}));
    std::optional<KeyTitled> focused;
    auto focusedDocument = [&] {
        focused = client.focusedTitledWindow();
        return focused && keyIsDocumentWindow(*focused);
    };
    ASSERT_TRUE(xvfb::waitFor(focusedDocument, 60))
        << "the untitled document did not take the keyboard; it is with "
        << (focused ? "\"" + focused->title + "\"" : std::string("no window"));
    const Frame first = focused->frame;

    // File > New (Control-N): the new document comes in front with the keyboard.
    client.tapWith("Control_L", "n");
    std::vector<KeyTitled> documents;
    ASSERT_TRUE(xvfb::waitFor([&] { return (documents = keyDocumentWindows(client)).size() == 2; }, 30))
        << "no second document window";
    const KeyTitled& made = keySameFrame(documents[0].frame, first) ? documents[1] : documents[0];
    const Frame second = made.frame;
    ASSERT_FALSE(keySameFrame(second, first));
    EXPECT_EQ(made.title, "Untitled 2") << "the second untitled document is named apart from the first";
    EXPECT_TRUE(xvfb::waitFor(
        [&] { return focusedDocument() && keySameFrame(focused->frame, second); }, 10))
        << "the new document has not the keyboard; it is with "
        << (focused ? "\"" + focused->title + "\"" : std::string("no window"));
    documents = keyDocumentWindows(client);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_TRUE(keySameFrame(documents.back().frame, second)) << "the new document is not in front";
    if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
        client.saveScreenshot(std::string(folder) + (withWindowManager ? "/key-new-wm.png" : "/key-new.png"),
                              &error);

    // A click on what shows of the first document brings it in front with the keyboard.
    std::optional<std::pair<int, int>> point = keyUncoveredPoint(client, first);
    ASSERT_TRUE(point.has_value()) << "nothing of the first document shows";
    client.moveTo(point->first, point->second);
    client.click();
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            documents = keyDocumentWindows(client);
            return focusedDocument() && keySameFrame(focused->frame, first) && documents.size() == 2 &&
                   keySameFrame(documents.back().frame, first);
        },
        10))
        << "the clicked document did not come in front with the keyboard";
    if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
        client.saveScreenshot(std::string(folder) + (withWindowManager ? "/key-click-wm.png" : "/key-click.png"),
                              &error);

    // File > Close (Control-W) closes the document clicked, not the one behind it now.
    client.tapWith("Control_L", "w");
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            documents = keyDocumentWindows(client);
            return documents.size() == 1 && keySameFrame(documents[0].frame, second);
        },
        20))
        << "Close did not close the document in front";
    EXPECT_TRUE(xvfb::waitFor([&] { return focusedDocument() && keySameFrame(focused->frame, second); }, 10))
        << "the document left has not the keyboard";

    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, KeyWindowOnTheDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutWindowManager";
                         });

} // namespace
