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
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using xvfb::near;
using xvfb::waitFor;

// The window holding a control named `name` as last published, front-most first.
std::optional<published_views::Window> programWindowHolding(const std::vector<published_views::Window>& windows,
                                                     const std::string& name) {
    for (const published_views::Window& w : windows)
        for (const published_views::Control& c : w.controls)
            if (c.isNamed(name)) return w;
    return std::nullopt;
}

// Whether the splash panel, shown while launching (it tells the version), shows.
bool programSplashShows(const std::vector<published_views::Window>& windows) {
    for (const published_views::Window& w : windows)
        for (const published_views::Control& c : w.controls)
            if (c.value.starts_with("Version:")) return true;
    return false;
}

TEST(QuiveraOnTheDisplay, ItShowsTheMenuBarAndItsPanelsAndQuitsFromTheKeyboard) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-on-display-");

    Program program;
    ASSERT_TRUE(program.start(server.name(), home));
    const published_views::Views& views = program.views();
    // The menu bar strip runs across the top of the screen, and a launch
    // shows the inspector panel; both are drawn in the window colour.
    constexpr std::uint32_t windowColour = 0xE8E8E8;
    std::optional<published_views::Window> strip, panel;
    ASSERT_TRUE(views.waitUntil(
        [&](const std::vector<published_views::Window>& windows) {
            strip = programWindowHolding(windows, "MenuBarView");
            panel = programWindowHolding(windows, "chooseInspector:");
            return strip && panel;
        },
        60))
        << "no menu bar strip and panel appeared";
    EXPECT_EQ(std::make_tuple(strip->frame.x, strip->frame.y, strip->frame.width, strip->frame.height),
              std::make_tuple(0, 0, screenWidth, 22))
        << "the menu bar strip does not run across the top of the screen";
    EXPECT_TRUE(waitFor([&] { return near(client.pixel(screenWidth - 10, 8), windowColour); }, 10))
        << "the menu bar strip: " << std::hex << client.pixel(screenWidth - 10, 8);
    const Frame shownPanel = panel->frame;
    auto panelCorner = [&] { return client.pixel(shownPanel.x + 4, shownPanel.y + shownPanel.height - 4); };
    EXPECT_TRUE(waitFor([&] { return near(panelCorner(), windowColour); }, 10))
        << "the panel: " << std::hex << panelCorner();
    ASSERT_FALSE(program.waitForExit(0)) << "the program ended instead of running its event loop";

    // Control is the shortcut key: Control-Q is Quit, typed over the panel.
    client.moveTo(published_views::middle(shownPanel).first, published_views::middle(shownPanel).second);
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
    program.endAndRemove(home);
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
    auto home = freshHome("quivera-document-window-");
    auto document = home / "Thirty Pages.qvdoc";
    ASSERT_TRUE(writeDocument(document, 30));

    Program program;
    // Not a first launch, so the welcome document stays closed, and no panel covers the window.
    ASSERT_TRUE(
        program.start(server.name(), home,
                      {"-LastUsedVersion", "1.0", "-startupOpenInspectorPanel", "NO", document.string()}));
    const published_views::Views& views = program.views();
    const std::string title = "Thirty Pages.qvdoc";
    const std::optional<Frame> page = views.waitForControl(title, "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no document window appeared";
    // Its vertical scroller, its two rulers (across the top, then down the left) and the view of its pages.
    const std::optional<Frame> scroller = views.waitForControl(title, "QVDocumentVScroller"),
                               pages = views.waitForControl(title, "QVDocumentClipView");
    const std::vector<published_views::Control> rulers = views.controlsNamed(title, "QVDocumentRulerView");
    ASSERT_TRUE(scroller && pages) << "the window shows no vertical scroller";
    ASSERT_EQ(rulers.size(), 2u) << "the window does not show two rulers";
    const Frame across = rulers[0].frame.width > rulers[1].frame.width ? rulers[0].frame : rulers[1].frame,
                down = rulers[0].frame.width > rulers[1].frame.width ? rulers[1].frame : rulers[0].frame;
    auto darkPixelsIn = [&](const Frame& area) {
        int dark = 0;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x) {
                std::uint32_t p = client.pixel(x, y);
                if (((p >> 16) & 0xFF) < 0x90 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) < 0x90) ++dark;
            }
        return dark;
    };
    // Page numbers are dark grey text in the vertical scroller down the right edge.
    EXPECT_TRUE(waitFor([&] { return darkPixelsIn(*scroller) > 100; }, 10)) << "no page numbers in the vertical scroller";
    EXPECT_GT(across.width, across.height) << "the top ruler does not run across";
    EXPECT_GT(down.height, down.width) << "the left ruler does not run down";
    // The horizontal ruler's ticks across the top and the vertical ruler's down the left.
    EXPECT_GT(darkPixelsIn(across), 20) << "no horizontal ruler";
    EXPECT_GT(darkPixelsIn(down), 20) << "no vertical ruler";
    // At 100 % the first page fills the width; zoomed out from the keyboard it is
    // narrower and centred, so its right part shows the background.
    EXPECT_EQ(views.valueOf(title, "setDocumentZoom:"), "100 %");
    const int probeX = pages->x + pages->width - 40, probeY = pages->y + pages->height - 60;
    EXPECT_TRUE(near(client.pixel(probeX, probeY), 0xFFFFFF)) << std::hex << client.pixel(probeX, probeY);
    std::string shot = std::getenv("QUIVERA_DOCUMENT_WINDOW_SHOT")
                           ? std::getenv("QUIVERA_DOCUMENT_WINDOW_SHOT")
                           : (home / "document-window.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    published_views::clickIn(client, *page);
    ASSERT_TRUE(views.waitForKeyWindow(title)) << "the document window did not take the keyboard";
    client.tapWith("Control_L", "minus");
    EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        return views.valueOf(title, "setDocumentZoom:") != "100 %";
    }, 10)) << "Control-minus did not zoom out";
    EXPECT_TRUE(waitFor([&] { return !near(client.pixel(probeX, probeY), 0xFFFFFF); }, 10))
        << "zooming out left the page as it was";

    client.tapWith("Control_L", "q");
    std::optional<int> status = program.waitForExit(30);
    ASSERT_TRUE(status) << "the program did not quit";
    program.endAndRemove(home);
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
    const published_views::Views& views = program.views();
    const std::optional<Frame> page = views.waitForControl("One Page.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no document window appeared";
    const Frame window = views.window("One Page.qvdoc")->frame;
    EXPECT_FALSE(views.window("Tools")) << "the launch was told not to show the tool box";

    // Window > Tool Box's key: Command-4, typed with Control on the display.
    client.moveTo(published_views::middle(*page).first, published_views::middle(*page).second);
    client.tapWith("Control_L", "4");
    std::optional<published_views::Window> tools = views.waitForWindow("Tools");
    ASSERT_TRUE(tools) << "Window > Tool Box showed no palette";
    const Frame palette = tools->frame;
    EXPECT_EQ(palette.x + palette.width, window.x) << "it shows at the window's left edge at once";
    EXPECT_NEAR(palette.y, window.y, 8) << "level with the window's top";
    EXPECT_GE(views.partNames("Tools", "QVToolBoxMatrix").size(), 5u) << "a cell for each of the engine's drawing classes";

    // Two clicks on a cell (the second, Pan) select it and stick it: a blue plate behind it.
    const std::optional<Frame> cell = views.waitForPart("Tools", "QVToolBoxMatrix", "Pan");
    ASSERT_TRUE(cell) << "the tool box shows no Pan cell";
    const int cellY = published_views::middle(*cell).second;
    auto blue = [&] {
        std::uint32_t p = client.pixel(cell->x + 6, cellY);
        return (p & 0xFF) > 0xB0 && ((p >> 16) & 0xFF) < 0x80;
    };
    EXPECT_FALSE(blue());
    published_views::clickIn(client, *cell);
    client.click();
    EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        return views.valueOf("Tools", "QVToolBoxMatrix") == "Pan";
    }, 10)) << "the two clicks did not choose the Pan cell";
    EXPECT_TRUE(waitFor(blue, 10)) << "the stuck cell: " << std::hex << client.pixel(cell->x + 6, cellY);
    std::string shot = std::getenv("QUIVERA_TOOL_BOX_SHOT") ? std::getenv("QUIVERA_TOOL_BOX_SHOT")
                                                            : (home / "tool-box.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    client.moveTo(published_views::middle(*page).first, published_views::middle(*page).second);
    client.tapWith("Control_L", "q");
    std::optional<int> status = program.waitForExit(30);
    ASSERT_TRUE(status) << "the program did not quit";
    program.endAndRemove(home);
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
        // Looked at once the splash panel has gone.
        std::optional<published_views::Window> window, panel;
        EXPECT_TRUE(program.views().waitUntil(
            [&](const std::vector<published_views::Window>& windows) {
                window = programWindowHolding(windows, "ZNRPageEditorView");
                panel = programWindowHolding(windows, "chooseInspector:");
                return window && panel && !programSplashShows(windows);
            },
            60))
            << "no document window and inspector panel";
        if (window) {
            EXPECT_TRUE(onScreen(window->frame)) << window->frame.x << "," << window->frame.y;
        }
        if (panel) {
            EXPECT_TRUE(onScreen(panel->frame)) << panel->frame.x << "," << panel->frame.y << " " << panel->frame.width
                                                << "x" << panel->frame.height;
        }
        EXPECT_TRUE(client.saveScreenshot((home.parent_path() / ("quivera-garbage-state-" + std::to_string(++shot) + ".png")).string(), &error)) << error;
        EXPECT_TRUE(program.quitWithoutSaving(client)) << "the program did not quit";
        program.endAndRemove(home);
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
        // Looked at once the splash panel has gone from over it.
        std::optional<Frame> window;
        ASSERT_TRUE(program.views().waitUntil(
            [&](const std::vector<published_views::Window>& windows) {
                std::optional<published_views::Window> shown = programWindowHolding(windows, "ZNRPageEditorView");
                if (!shown || programSplashShows(windows)) return false;
                return (window = shown->frame).has_value();
            },
            60))
            << "no document window";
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
        program.endAndRemove(home);
    }
}

} // namespace
