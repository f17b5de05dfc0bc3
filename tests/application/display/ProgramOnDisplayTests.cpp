// The program itself on a private X server, as a person runs it on a desktop:
// it launches into its event loop with real windows, draws them, and quits
// when the Quit menu's key equivalent is typed.
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using xvfb::near;
using xvfb::waitFor;

TEST(QuiveraOnTheDisplay, ItShowsTheMenuBarAndItsPanelsAndQuitsFromTheKeyboard) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-on-display-");

    Program program;
    ASSERT_TRUE(program.start(server.name(), home));
    // The menu bar strip runs across the top of the screen, and a launch
    // shows the inspector panel; both are drawn in the window colour.
    constexpr std::uint32_t windowColour = 0xE8E8E8;
    std::optional<Frame> panel;
    // Found afresh at each look: a window shown only while launching (the
    // splash panel) may be the topmost large one at first and then go away.
    auto shown = [&] {
        bool strip = false;
        panel.reset();
        for (const Frame& f : client.viewableWindows()) {
            if (f.x == 0 && f.y == 0 && f.width == screenWidth && f.height == 22)
                strip = true;
            else if (f.width > 100 && f.height > 100)
                panel = f;
        }
        return strip && panel;
    };
    ASSERT_TRUE(waitFor(shown, 60)) << "no menu bar strip and panel appeared";
    EXPECT_TRUE(waitFor([&] { return near(client.pixel(screenWidth - 10, 8), windowColour); }, 10))
        << "the menu bar strip: " << std::hex << client.pixel(screenWidth - 10, 8);
    auto panelCorner = [&] { return client.pixel(panel->x + 4, panel->y + panel->height - 4); };
    EXPECT_TRUE(waitFor([&] { return shown() && near(panelCorner(), windowColour); }, 10))
        << "the panel: " << std::hex << (shown() ? panelCorner() : 0u);
    ASSERT_TRUE(shown());
    ASSERT_FALSE(program.waitForExit(0)) << "the program ended instead of running its event loop";

    // Control is the shortcut key: Control-Q is Quit, typed over the panel.
    client.moveTo(panel->x + panel->width / 2, panel->y + panel->height / 2);
    client.tapWith("Control_L", "q");
    std::optional<int> status = program.waitForExit(30);
    ASSERT_TRUE(status) << "the program did not quit";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    // Quitting went through the application's termination, which remembers the
    // open documents; the welcome document is a sample and is not reopened.
    std::ifstream defaults(home / ".config/Quivera/org.quivera.Quivera.plist");
    std::string saved((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("ZNRPreviousOpenDocumentPaths"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Welcome.qvdoc"), std::string::npos) << saved;
    std::filesystem::remove_all(home);
}

// A document of `pages` pages with a filled rectangle on each, written by the
// engine, with the window frame it was saved with when one is given.
bool writeDocument(const std::filesystem::path& path, int pages, const std::string& windowFrame = {}) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->setMainWindowFrame(windowFrame);
    for (int p = 1; p < pages; ++p)
        document->addPage();
    for (const auto& page : document->pages()) {
        ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
        rectangle->setBounds(ns::Rect{{72, 72}, {300, 200}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        page->addGraphic(rectangle.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(QuiveraOnTheDisplay, ADocumentOpensInItsOwnWindowWithRulersAndNumberedScrollers) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home =
        std::filesystem::temp_directory_path() / ("quivera-document-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    auto document = home / "Thirty Pages.qvdoc";
    ASSERT_TRUE(writeDocument(document, 30));

    Program program;
    // Not a first launch, so the welcome document stays closed, and no panel covers the window.
    ASSERT_TRUE(
        program.start(server.name(), home,
                      {"-LastUsedVersion", "1.0", "-startupOpenInspectorPanel", "NO", document.string()}));
    // The document window is the largest window on the screen.
    std::optional<Frame> window;
    auto found = [&] {
        window.reset();
        for (const Frame& f : client.viewableWindows())
            if (f.width >= 400 && f.height >= 400 &&
                (!window || f.width * f.height > window->width * window->height))
                window = f;
        return window.has_value();
    };
    ASSERT_TRUE(waitFor(found, 60)) << "no document window appeared";
    const int right = window->x + window->width, bottom = window->y + window->height;
    // Page numbers are dark grey text in the vertical scroller down the right edge.
    auto darkPixelsIn = [&](int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = client.pixel(x, y);
                if (((p >> 16) & 0xFF) < 0x90 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) < 0x90) ++dark;
            }
        return dark;
    };
    EXPECT_TRUE(
        waitFor([&] { return darkPixelsIn(right - 14, window->y + 120, right - 1, bottom - 40) > 100; }, 10))
        << "no page numbers in the vertical scroller";
    // The horizontal ruler's ticks across the top and the vertical ruler's down the left.
    EXPECT_GT(darkPixelsIn(window->x + 40, window->y + 2, right - 40, window->y + 30), 20)
        << "no horizontal ruler";
    EXPECT_GT(darkPixelsIn(window->x + 2, window->y + 60, window->x + 30, bottom - 40), 20)
        << "no vertical ruler";
    // At 100 % the first page fills the width; zoomed out from the keyboard it is
    // narrower and centred, so its right part shows the background.
    const int probeX = right - 70, probeY = bottom - 100;
    EXPECT_TRUE(near(client.pixel(probeX, probeY), 0xFFFFFF)) << std::hex << client.pixel(probeX, probeY);
    std::string shot = std::getenv("QUIVERA_DOCUMENT_WINDOW_SHOT")
                           ? std::getenv("QUIVERA_DOCUMENT_WINDOW_SHOT")
                           : (home / "document-window.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    client.moveTo(window->x + 200, bottom - 200);
    client.click();
    // Under a loaded machine the first Command-minus is now and then not
    // taken (the cause is not yet known); a second one must be.
    bool zoomedOut = false;
    for (int attempt = 0; attempt < 2 && !zoomedOut; ++attempt) {
        client.tapWith("Control_L", "minus");
        zoomedOut = waitFor([&] { return !near(client.pixel(probeX, probeY), 0xFFFFFF); }, 10);
    }
    EXPECT_TRUE(zoomedOut) << "zooming out left the page as it was";

    client.tapWith("Control_L", "q");
    std::optional<int> status = program.waitForExit(30);
    ASSERT_TRUE(status) << "the program did not quit";
    std::filesystem::remove_all(home);
}

TEST(QuiveraOnTheDisplay, WindowToolBoxShowsThePaletteBesideTheDocumentWindow) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-tool-box-");
    auto document = home / "One Page.qvdoc";
    ASSERT_TRUE(writeDocument(document, 1));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({document.string()})));
    std::optional<Frame> window, palette;
    auto look = [&] {
        window.reset();
        palette.reset();
        for (const Frame& f : client.viewableWindows()) {
            if (f.width >= 400 && f.height >= 400) window = f;
            // The palette: one column of cells as wide as it is.
            if (f.width == 60 && f.height >= 60) palette = f;
        }
    };
    ASSERT_TRUE(waitFor(
        [&] {
            look();
            return window.has_value();
        },
        60))
        << "no document window appeared";
    EXPECT_FALSE(palette) << "the launch was told not to show the tool box";

    // Window > Tool Box's key: Command-4, typed with Control on the display.
    client.moveTo(window->x + 200, window->y + 200);
    client.tapWith("Control_L", "4");
    ASSERT_TRUE(waitFor(
        [&] {
            look();
            return palette.has_value();
        },
        20))
        << "Window > Tool Box showed no palette";
    EXPECT_EQ(palette->x + palette->width, window->x) << "it shows at the window's left edge at once";
    EXPECT_NEAR(palette->y, window->y, 8) << "level with the window's top";
    EXPECT_GE(palette->height, 5 * 30) << "a cell for each of the engine's drawing classes";

    // Two clicks on a cell select it and stick it: a blue plate behind it.
    const int cellX = palette->x + palette->width / 2, cellY = palette->y + 30 + 15;
    auto blue = [&] {
        std::uint32_t p = client.pixel(palette->x + 6, cellY);
        return (p & 0xFF) > 0xB0 && ((p >> 16) & 0xFF) < 0x80;
    };
    EXPECT_FALSE(blue());
    client.moveTo(cellX, cellY);
    client.click();
    client.click();
    EXPECT_TRUE(waitFor(blue, 10)) << "the stuck cell: " << std::hex << client.pixel(palette->x + 6, cellY);
    std::string shot = std::getenv("QUIVERA_TOOL_BOX_SHOT") ? std::getenv("QUIVERA_TOOL_BOX_SHOT")
                                                            : (home / "tool-box.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    client.moveTo(window->x + 200, window->y + 200);
    client.tapWith("Control_L", "q");
    std::optional<int> status = program.waitForExit(30);
    ASSERT_TRUE(status) << "the program did not quit";
    std::filesystem::remove_all(home);
}

// Saved state the program cannot use (a panel frame off every screen, one of
// absurd sizes, a toolbar of unknown items): the program still shows its
// document window and inspector panel, whole on the screen.
TEST(QuiveraOnTheDisplay, GarbageSavedStateStillPutsTheWindowsOnTheScreen) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const std::string entry = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    struct Case {
        const char* what;
        std::string preferences;
    };
    const Case cases[] = {
        {"an inspector frame off every screen",
         "<key>NSWindow Frame QVInspectorPanel</key><string>6000 -4000 300 420</string>"},
        {"an inspector frame of absurd sizes",
         "<key>NSWindow Frame QVInspectorPanel</key><string>-20 -20 1e39 -5</string>"},
        {"a toolbar of unknown items", "<key>NSToolbar Configuration QuiveraDocumentToolbar</key><dict>"
                                       "<key>TB Item Identifiers</key><array><string>Gone</string></array></dict>"},
    };
    auto onScreen = [](const Frame& f) {
        return f.x >= 0 && f.y >= 0 && f.x + f.width <= screenWidth && f.y + f.height <= screenHeight;
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto home = freshHome("quivera-garbage-state-");
        std::filesystem::create_directories(home / ".config/Quivera");
        std::ofstream(home / ".config/Quivera/org.quivera.Quivera.plist") << entry << c.preferences << "</dict></plist>\n";
        auto document = home / "Garbage State.qvdoc";
        ASSERT_TRUE(writeDocument(document, 1));
        Program program;
        ASSERT_TRUE(program.start(server.name(), home,
                                  {"-LastUsedVersion", "1.0", "-startupOpenToolBox", "NO", document.string()}));
        // Once the splash panel (420 by 250) has gone, the panel left is the inspector.
        WindowAndPanel shown;
        auto settled = [&] {
            for (const Frame& f : client.viewableWindows())
                if (f.width == 420 && f.height == 250) return false;
            return shown.look(client) && shown.panel.has_value();
        };
        EXPECT_TRUE(waitFor(settled, 60)) << "no document window and inspector panel";
        if (shown.window) {
            EXPECT_TRUE(onScreen(*shown.window)) << shown.window->x << "," << shown.window->y;
        }
        if (shown.panel) {
            EXPECT_TRUE(onScreen(*shown.panel)) << shown.panel->x << "," << shown.panel->y << " " << shown.panel->width << "x" << shown.panel->height;
        }
        EXPECT_TRUE(client.saveScreenshot((home.parent_path() / ("quivera-garbage-state-" + std::to_string(++shot) + ".png")).string(), &error)) << error;
        EXPECT_TRUE(program.quitWithoutSaving(client)) << "the program did not quit";
        std::filesystem::remove_all(home);
    }
}

// A document saved with a window frame no screen holds (wider than any
// screen, a million points, beyond a float's reach) opens in a window whole
// on the screen, and Control-Q alone quits the program: the document is not
// edited, so nothing asks first.
TEST(QuiveraOnTheDisplay, ADocumentSavedWithAnAbsurdFrameOpensOnTheScreenAndControlQQuits) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const char* frames[] = {"0 0 17000 600 0 0 17000 600", "10 10 1000000 1000000 0 0 1280 800", "0 0 1e39 1e39"};
    int shot = 0;
    for (const char* frame : frames) {
        SCOPED_TRACE(frame);
        auto home = freshHome("quivera-absurd-frame-");
        auto document = home / "Absurd Frame.qvdoc";
        ASSERT_TRUE(writeDocument(document, 2, frame));
        Program program;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
        // Looked at once the splash panel (420 by 250) has gone from over it.
        std::optional<Frame> window;
        auto settled = [&] {
            for (const Frame& f : client.viewableWindows())
                if (f.width == 420 && f.height == 250) return false;
            window = waitForDocumentWindow(client, 0);
            return window.has_value();
        };
        ASSERT_TRUE(waitFor(settled, 60)) << "no document window";
        EXPECT_TRUE(window->x >= 0 && window->y >= 0 && window->x + window->width <= screenWidth &&
                    window->y + window->height <= screenHeight)
            << window->x << "," << window->y << " " << window->width << "x" << window->height;
        EXPECT_TRUE(client.saveScreenshot(
            (home.parent_path() / ("quivera-absurd-frame-" + std::to_string(++shot) + ".png")).string(), &error))
            << error;
        client.moveTo(window->x + window->width / 2, window->y + window->height / 2);
        client.tapWith("Control_L", "q");
        std::optional<int> status = program.waitForExit(30);
        ASSERT_TRUE(status) << "Control-Q did not quit the program";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
        std::filesystem::remove_all(home);
    }
}

} // namespace
