// Document windows of the program on a private X server: two documents open
// in cascaded windows with rulers, Alt and the wheel zoom the front one out
// until its page stands centred, and Home, End and Page Down page through it.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each page's rectangle stands further right than the one before, so the page shown can be told.
constexpr float rectangleStep = 150, rectangleX = 40, rectangleY = 60, rectangleSize = 100;

bool writeSteppedDocument(const std::filesystem::path& path, int pages) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    for (int p = 1; p < pages; ++p)
        document->addPage();
    int index = 0;
    for (const auto& page : document->pages()) {
        ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
        // Page coordinates run upward: `rectangleY` below the page's top edge.
        float top = page->size().height - rectangleY - rectangleSize;
        rectangle->setBounds(
            ns::Rect{{rectangleX + rectangleStep * index++, top}, {rectangleSize, rectangleSize}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        page->addGraphic(rectangle.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

bool isBlue(std::uint32_t p) {
    return (p & 0xFF) > 0xB0 && ((p >> 16) & 0xFF) < 0x80;
}

TEST(DocumentWindowsOnTheDisplay, TwoWindowsCascadeOneZoomsToACentredPageTheOtherPages) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-doc-windows-");
    auto pages = home / "Three Pages.qvdoc", single = home / "One Page.qvdoc";
    ASSERT_TRUE(writeSteppedDocument(pages, 3));
    ASSERT_TRUE(writeSteppedDocument(single, 1));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({// Measured without the document toolbar, which its own test shows.
                               "-NSToolbar Configuration QuiveraDocumentToolbar", "<plist version=\"1.0\"><dict><key>TB Is Shown</key><false/></dict></plist>",
                               single.string(), pages.string()})));
    // The document windows, in the order they stand (back to front).
    std::vector<Frame> windows;
    auto look = [&] {
        windows.clear();
        for (const Frame& f : client.viewableWindows())
            if (f.width >= 300 && f.height >= 300) windows.push_back(f);
        return windows.size() == 2;
    };
    ASSERT_TRUE(xvfb::waitFor(look, 60)) << "two document windows did not appear";
    Frame first = windows[0], second = windows[1];
    EXPECT_EQ(second.x - first.x, 21) << "cascaded to the right";
    EXPECT_EQ(second.y - first.y, 23) << "and down";
    for (const Frame& f : windows) {
        EXPECT_GE(f.x, 0);
        EXPECT_LE(f.x + f.width, screenWidth);
        EXPECT_LE(f.y + f.height, screenHeight) << "wholly on screen";
    }
    auto darkPixelsIn = [&](int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = client.pixel(x, y);
                if (((p >> 16) & 0xFF) < 0x90 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) < 0x90) ++dark;
            }
        return dark;
    };
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            return darkPixelsIn(second.x + 40, second.y + 2, second.x + second.width - 40, second.y + 20) >
                   20;
        },
        10))
        << "no horizontal ruler on the front window";

    // The front window (the pages) at 100 %: the page's white across a row near its top.
    auto white = [&](int x, int y) { return xvfb::near(client.pixel(x, y), 0xFFFFFF); };
    struct Span {
        int left = -1, right = -1;
    };
    int rowY = second.y + second.height / 2;
    auto pageSpan = [&] {
        Span span;
        for (int x = second.x; x < second.x + second.width; ++x)
            if (white(x, rowY)) {
                if (span.left < 0) span.left = x;
                span.right = x;
            }
        return span;
    };
    Span before = pageSpan();
    ASSERT_GT(before.right - before.left, 500) << "the page fills the width at 100 %";
    int pageTop = second.y;
    while (pageTop < second.y + 200 && !white(before.left + 5, pageTop))
        ++pageTop;
    rowY = pageTop + 40;

    // Alt and the wheel over the page zoom it out; the page, now narrower than
    // the window, stands centred with the background as wide on both sides.
    client.moveTo(second.x + second.width / 2, second.y + second.height / 2);
    client.keyDown("Alt_L");
    for (int turn = 0; turn < 12; ++turn)
        client.click(5);
    // Every turn taken: the page narrower and the same at two looks in a row.
    Span after, last;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            last = after;
            after = pageSpan();
            return after.right - after.left < (before.right - before.left) * 9 / 10 &&
                   after.left == last.left && after.right == last.right;
        },
        10))
        << "Alt and the wheel did not zoom out";
    // Held until the zoom shows: the display reads the keys held when it takes the wheel's turns.
    client.keyUp("Alt_L");
    // The background's runs beside the page's frame lines.
    std::uint32_t background = client.pixel(after.left - 4, rowY);
    int leftRun = 0, rightRun = 0;
    while (xvfb::near(client.pixel(after.left - 4 - leftRun, rowY), background, 6))
        ++leftRun;
    while (xvfb::near(client.pixel(after.right + 4 + rightRun, rowY), background, 6))
        ++rightRun;
    EXPECT_GT(leftRun, 20);
    EXPECT_NEAR(leftRun, rightRun, 3) << "page " << after.left << ".." << after.right;
    std::string shot = std::getenv("QUIVERA_DOC_WINDOWS_SHOT") ? std::getenv("QUIVERA_DOC_WINDOWS_SHOT")
                                                               : (home / "doc-windows.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    // A click on what shows of the one-page document behind (the top of its
    // vertical ruler) brings it in front with the keyboard; closing it
    // (Command-W typed with Control) leaves the pages with the keyboard; at
    // Actual Size (Command-0) End shows the last page, Home the first and
    // Page Down scrolls on, as the rectangles' places tell.
    client.moveTo(first.x + 8, first.y + 30);
    client.click();
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            std::optional<Frame> focused = client.focusedWindow();
            return focused && focused->x == first.x && focused->y == first.y;
        },
        10))
        << "the click left the keyboard elsewhere";
    client.tapWith("Control_L", "w");
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            look();
            return windows.size() == 1 && windows[0].x == second.x;
        },
        10))
        << "Command-W did not close the one-page document";
    const int pageLeft = before.left, top = pageTop;
    auto rectangleShown = [&](int page) {
        // Page points are screen points at 100 %.
        int x = pageLeft + static_cast<int>(rectangleX + rectangleStep * page + rectangleSize / 2);
        int y = top + static_cast<int>(rectangleY + rectangleSize / 2);
        return isBlue(client.pixel(x, y));
    };
    auto actualSizeThenHome = [&] {
        client.tapWith("Control_L", "0");
        client.tap("Home");
    };
    // Without a window manager the keyboard reaches the window left in front
    // only once the program has moved the display's focus to it; keys typed
    // before are lost.
    std::optional<Frame> keyboard;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            keyboard = client.focusedWindow();
            return keyboard && keyboard->x == windows[0].x && keyboard->y == windows[0].y;
        },
        10))
        << "the keyboard stayed "
        << (keyboard ? "with the window at " + std::to_string(keyboard->x) + ", " + std::to_string(keyboard->y)
                     : std::string("with no window"))
        << ", not the one left at " << windows[0].x << ", " << windows[0].y;
    actualSizeThenHome();
    EXPECT_TRUE(xvfb::waitFor([&] { return rectangleShown(0); }, 10)) << "Home did not show the first page";
    client.tap("End");
    EXPECT_TRUE(xvfb::waitFor([&] { return rectangleShown(2) && !rectangleShown(0); }, 10))
        << "End did not show the last page";
    client.tap("Home");
    EXPECT_TRUE(xvfb::waitFor([&] { return rectangleShown(0) && !rectangleShown(2); }, 10))
        << "Home did not show the first page";
    client.tap("Next");
    EXPECT_TRUE(xvfb::waitFor([&] { return !rectangleShown(0); }, 10)) << "Page Down did not scroll the page";
    // Page Down stops at the first page's edge: pressed on, it never reaches the last page.
    for (int i = 0; i < 8; ++i) client.tap("Next");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_FALSE(rectangleShown(2)) << "Page Down went on past the page's edge";
    if (const char* pageDownShot = std::getenv("QUIVERA_PAGE_DOWN_SHOT")) {
        EXPECT_TRUE(client.saveScreenshot(pageDownShot, &error)) << error;
    }

    client.tapWith("Control_L", "q");
    EXPECT_TRUE(program.waitForExit(30).has_value()) << "the program did not quit";
    program.endAndRemove(home);
}

} // namespace
