// The document toolbar's overflow button in the program on a private X
// server: a window too narrow for every item shows » at the strip's right
// end, and a click on it shows the items that do not fit as a menu, where
// the zoom pop-up's choices act. With QUIVERA_TOOLBAR_OVERFLOW_SHOT set, the
// screen with the open menu is saved there.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int overflowScreenWidth = 1280, overflowScreenHeight = 800;
// The strip's height, and the overflow button's place at its right end.
constexpr int overflowStripHeight = 61, overflowFromRight = 6 + 12;
constexpr int overflowWindowWidth = 590;

TEST(ToolbarOverflowOnTheDisplay, TheOverflowButtonShowsTheItemsThatDoNotFitAsAMenu) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(overflowScreenWidth, overflowScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-toolbar-overflow-");
    auto path = home / "Letter.qvdoc";
    {
        ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path.string(), &error)) << error;
    }

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({path.string()})));
    std::optional<xvfb::Client::Frame> window;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            for (const auto& frame : client.viewableWindows())
                if (frame.width >= 400 && frame.height >= 400) window = frame;
            return window.has_value();
        },
        60))
        << "the document window did not appear";
    // Narrowed as a person drags its edge, until the page field still fits and the zoom item no longer does.
    ASSERT_TRUE(client.resizeTitledWindow("Letter.qvdoc", overflowWindowWidth, window->height));
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            for (const auto& frame : client.viewableWindows())
                if (frame.width == overflowWindowWidth && frame.height >= 400) window = frame;
            return window->width == overflowWindowWidth;
        },
        10))
        << "the document window was not narrowed";
    EXPECT_TRUE(xvfb::waitFor(
        [&] { return xvfb::near(client.pixel(window->x + window->width / 2, window->y + 3), 0xE0E0E0, 3); }, 10));
    // The splash panel gone, so that only the document window and the menu bar are up.
    std::vector<xvfb::Client::Frame> before;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            before = client.viewableWindows();
            return before.size() == 2;
        },
        30))
        << before.size() << " windows are up";
    client.moveTo(window->x + window->width - overflowFromRight, window->y + overflowStripHeight / 2);
    client.click();
    std::optional<xvfb::Client::Frame> menu;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            for (const auto& frame : client.viewableWindows())
                if (frame.width > 20 && frame.height > 20 && frame.width < 400 && frame.height < 400) menu = frame;
            return menu.has_value();
        },
        10))
        << "a click on the overflow button showed no menu";
    ASSERT_TRUE(menu);
    // Drawn: the menu's light background where the screen behind it is black.
    EXPECT_TRUE(xvfb::waitFor(
        [&] { return (client.pixel(menu->x + 2, menu->y + menu->height / 2) & 0xFF) > 0x80; }, 10));
    if (const char* shot = std::getenv("QUIVERA_TOOLBAR_OVERFLOW_SHOT")) {
        EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    }
    // The zoom item does not fit: its pop-up's choices are in the menu under
    // its label. "50 %", the eighth entry (after », Zoom, Fit Page, Fit All,
    // Zoom..., 25 % and 33 %), makes the page narrower than the window.
    const int probeX = window->x + window->width - 70, probeY = window->y + window->height - 100;
    EXPECT_TRUE(xvfb::near(client.pixel(probeX, probeY), 0xFFFFFF)) << std::hex << client.pixel(probeX, probeY);
    const int entryY = menu->y + 4 + 7 * 20 + 10;
    client.moveTo(menu->x + 30, entryY);
    client.moveTo(menu->x + 40, entryY);
    client.click();
    EXPECT_TRUE(xvfb::waitFor([&] { return client.viewableWindows().size() == 2; }, 10)) << "the menu stayed up";
    EXPECT_TRUE(xvfb::waitFor([&] { return !xvfb::near(client.pixel(probeX, probeY), 0xFFFFFF); }, 10))
        << "choosing 50 % left the page as it was";
    EXPECT_TRUE(program.quitWithoutSaving(client)) << "the program did not quit";
    program.endAndRemove(home);
}

} // namespace
