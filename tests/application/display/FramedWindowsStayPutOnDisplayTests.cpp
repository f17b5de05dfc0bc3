// Where windows stand under a window manager (openbox), in the real program
// on a private X server: openbox frames each window with a
// title bar and borders of its own, and the program's content must still
// stand where the program placed it. The document window reaches down to
// the screen's bottom edge and used to hang a title bar's height below it;
// and a window whose place the program keeps (the inspector) came back a
// title bar lower at each launch.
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

namespace {

namespace fs = std::filesystem;

constexpr int framedScreenWidth = 1280, framedScreenHeight = 1024;

// Where the window titled `title` really stands on the screen, inside
// openbox's frame.
std::optional<published_views::Frame> framedClientPlace(xvfb::Client& client, const std::string& title) {
    for (const xvfb::Client::Titled& w : client.titledWindows())
        if (w.title == title) return w.frame;
    return std::nullopt;
}

::testing::AssertionResult standsAsPlaced(xvfb::Client& client, const published_views::Views& views,
                                          const std::string& title) {
    std::optional<published_views::Window> placed;
    std::optional<published_views::Frame> real;
    const bool same = views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            if (w.title == title) placed = w;
        real = framedClientPlace(client, title);
        return placed && real && real->x == placed->frame.x && real->y == placed->frame.y;
    });
    if (!placed) return ::testing::AssertionFailure() << "no window \"" << title << "\" shows";
    const published_views::Frame& f = placed->frame;
    if (f.y + f.height > framedScreenHeight || f.x + f.width > framedScreenWidth)
        return ::testing::AssertionFailure() << "\"" << title << "\" at " << f.x << "," << f.y << " " << f.width << "x"
                                             << f.height << " reaches off the screen";
    if (!same)
        return ::testing::AssertionFailure()
               << "\"" << title << "\" placed at " << f.x << "," << f.y << " stands at "
               << (real ? std::to_string(real->x) + "," + std::to_string(real->y) : std::string("no place"));
    return ::testing::AssertionSuccess();
}

TEST(FramedWindowsStayPutOnTheDisplay, TheDocumentReachesTheBottomEdgeAndTheInspectorComesBackWhereItStood) {
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(
        screen.start(framedScreenWidth, framedScreenHeight, "quivera-framed-windows-", /*withWindowManager=*/true));
    if (IsSkipped()) return;
    xvfb::Client& client = *screen.client;
    const fs::path document = screen.home / "Page.qvdoc";
    ASSERT_TRUE(writeOnePageDocument(document));
    const char* shots = std::getenv("QUIVERA_FRAMED_WINDOWS_SHOTS");
    std::string error;

    std::optional<published_views::Frame> inspectorPlace;
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        Program program;
        ASSERT_TRUE(program.start(screen.server.name(), screen.home, quietStart({document.string()})));
        const published_views::Views& views = program.views();
        ASSERT_TRUE(views.waitForKeyWindow("Page.qvdoc", 60)) << "the document did not take the keyboard";
        EXPECT_TRUE(standsAsPlaced(client, views, "Page.qvdoc"));

        ASSERT_TRUE(published_views::chooseMenuItem(client, views, {"Window", "Inspector"}));
        std::optional<published_views::Window> inspector;
        ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& w : windows)
                if (w.title.find("Inspector") != std::string::npos) inspector = w;
            return inspector.has_value();
        })) << "Window > Inspector showed no inspector";
        EXPECT_TRUE(standsAsPlaced(client, views, inspector->title));
        if (launch == 1) {
            inspectorPlace = inspector->frame;
        } else {
            EXPECT_EQ(inspector->frame.x, inspectorPlace->x);
            EXPECT_EQ(inspector->frame.y, inspectorPlace->y) << "the inspector came back elsewhere";
        }
        if (shots)
            EXPECT_TRUE(client.saveScreenshot(
                (fs::path(shots) / ("framed-windows-" + std::to_string(launch) + ".png")).string(), &error))
                << error;
        EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    }
    if (!shots) fs::remove_all(screen.home);
}

} // namespace
