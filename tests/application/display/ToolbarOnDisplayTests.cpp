// The document window's toolbar in the program on a private X server: the
// strip above the rulers, the tool box item opening the tool box, and the
// page navigator going to a typed page and back to the first one.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int toolbarScreenWidth = 1280, toolbarScreenHeight = 800;
// The strip: 6-point margins around 32-point icons and 11-point labels.
constexpr int stripHeight = 61;
// From the window's right edge: the zoom pop-up (72 wide) and, before it, the
// page navigator (172 wide: two 20-point buttons, the field, two buttons).
constexpr int navigatorLeftFromRight = 6 + 72 + 4 + 172;

// Three tabloid pages: a window wide enough for the default toolbar.
bool writeTabloidDocument(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->addPage();
    document->addPage();
    for (const auto& page : document->pages())
        page->setSize({792, 1224});
    document->setSelectedPageNumber(1);
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(ToolbarOnTheDisplay, TheStripShowsAndItsToolBoxItemAndPageNavigatorWork) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(toolbarScreenWidth, toolbarScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-toolbar-");
    auto path = home / "Tabloid.qvdoc";
    ASSERT_TRUE(writeTabloidDocument(path));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({path.string()})));
    // The document window: large, unlike the menu bar and the panels.
    xvfb::Client::Frame window{};
    std::size_t windowsBefore = 0;
    auto look = [&] {
        std::vector<xvfb::Client::Frame> windows = client.viewableWindows();
        windowsBefore = windows.size();
        for (const auto& frame : windows)
            if (frame.width >= 700 && frame.height >= 300) {
                window = frame;
                return true;
            }
        return false;
    };
    ASSERT_TRUE(xvfb::waitFor(look, 60)) << "the document window did not appear";

    // The strip's light grey across the top, above the rulers.
    auto stripGrey = [&](int x, int y) { return xvfb::near(client.pixel(x, y), 0xE0E0E0, 3); };
    EXPECT_TRUE(xvfb::waitFor([&] { return stripGrey(window.x + window.width / 2, window.y + 3); }, 10))
        << "no toolbar strip at the top of the window";
    EXPECT_FALSE(stripGrey(window.x + window.width / 2, window.y + stripHeight + 30)) << "the strip is too tall";

    // The page navigator's field, read back as a picture before and after.
    const int navigatorLeft = window.x + window.width - navigatorLeftFromRight;
    const int fieldX = navigatorLeft + 44, fieldY = window.y + stripHeight / 2 - 11;
    auto field = [&] { return client.picture(fieldX, fieldY, 84, 22).pixels; };
    // Until the window knows its page the field reads "-": wait for the
    // longer "1 of 3" (far more dark pixels), the same in two looks.
    auto darkPixels = [](const std::vector<std::uint32_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFF) < 0x80; });
    };
    std::vector<std::uint32_t> firstPage;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            std::vector<std::uint32_t> now = field();
            bool steady = now == firstPage && darkPixels(now) >= 40;
            firstPage = now;
            return steady;
        },
        20))
        << "the page navigator never read the first page: " << darkPixels(firstPage) << " dark pixels";
    // A click in the field, the page number typed over its text, Return.
    client.moveTo(fieldX + 42, fieldY + 11);
    client.click();
    client.tapWith("Control_L", "a");
    client.tap("2");
    client.tap("Return");
    EXPECT_TRUE(xvfb::waitFor([&] { return field() != firstPage; }, 10)) << "the field did not go to page 2";
    // The first-page button brings "1 of 3" back.
    client.moveTo(navigatorLeft + 10, window.y + stripHeight / 2);
    client.click();
    if (!xvfb::waitFor([&] { return field() == firstPage; }, 10)) {
        std::string failure = (std::filesystem::temp_directory_path() /
                               ("quivera-toolbar-failure-" + std::to_string(getpid()) + ".png")).string();
        client.saveScreenshot(failure, &error);
        ADD_FAILURE() << "the first-page button did nothing; the screen is in " << failure;
    }
    std::string shot = std::getenv("QUIVERA_TOOLBAR_SHOT") ? std::getenv("QUIVERA_TOOLBAR_SHOT")
                                                           : (home / "toolbar-default.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, window.x, window.y, window.width, stripHeight + 40, &error)) << error;
    std::string screen = (home / "screen.png").string();
    if (const char* full = std::getenv("QUIVERA_TOOLBAR_SCREEN")) screen = full;
    client.saveScreenshot(screen, &error);

    // The tool box item, first in the strip, opens the tool box.
    windowsBefore = client.viewableWindows().size();
    client.moveTo(window.x + 30, window.y + 22);
    client.click();
    EXPECT_TRUE(xvfb::waitFor([&] { return client.viewableWindows().size() > windowsBefore; }, 10))
        << "the tool box item opened nothing";
    program.endAndRemove(home);
}

} // namespace
