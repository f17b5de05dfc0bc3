// Drawing in the real program on a private X server, as a person does it:
// the Rectangle cell of the tool box and a drag on the page make a rectangle
// from the press to the release, shown while the drag goes on, and
// Control-Z takes it off the page again.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolQueries.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace ns;

namespace {

constexpr int cellSize = 30;

// The outline: black, or the selection's blue over it; the page is white.
bool inked(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0xC0 || ((p >> 8) & 0xFF) < 0xC0 || (p & 0xFF) < 0xC0;
}

} // namespace

TEST(DrawingOnTheDisplay, TheRectangleCellAndADragDrawARectangle) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-drawing-");
    auto document = home / "Empty.qvdoc";
    ASSERT_TRUE(writeOnePageDocument(document));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({document.string()})));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));

    const int row = rectangleCellRow();
    ASSERT_LT((row + 1) * cellSize, palette->height) << "the palette has no cell " << row;
    client.moveTo(palette->x + palette->width / 2, palette->y + row * cellSize + cellSize / 2);
    client.click();

    // The drag, from the press to the release.
    const int left = window->x + 140, top = window->y + 160, right = window->x + 340, bottom = window->y + 300;
    const int middle = (top + bottom) / 2;
    // The outline along the rectangle's left side, below the press, down to `end`.
    auto leftSide = [&](int end) {
        int found = 0;
        for (int y = top + 20; y < end; y += 10)
            for (int x = left - 6; x <= left + 6; ++x)
                if (inked(client.pixel(x, y))) {
                    ++found;
                    break;
                }
        return found;
    };
    auto rowsTo = [&](int end) { return (end - (top + 20) + 9) / 10; };
    client.moveTo(left, top);
    client.press(1);
    for (int step = 1; step <= 10; ++step) {
        client.moveTo(left + (right - left) * step / 10, top + (bottom - top) * step / 10);
        if (step == 6) {
            // Still held: the window shows the rectangle as it grows.
            client.sync();
            EXPECT_TRUE(xvfb::waitFor([&] { return leftSide(middle) == rowsTo(middle); }, 10))
                << "the rectangle does not show during the drag";
        }
    }
    client.release(1);
    client.sync();
    // The upper half of the left side: its far corner can land a few points
    // off while the tip window under the pointer moves.
    EXPECT_TRUE(xvfb::waitFor([&] { return leftSide(middle) == rowsTo(middle); }, 10))
        << "no rectangle where the drag went";
    // The rectangle ends about where the pointer did: its right side is there
    // (moves after the pause are not lost), and nothing is far right of it.
    auto rightSide = [&] {
        for (int x = right - 6; x <= right + 6; ++x)
            if (inked(client.pixel(x, middle))) return true;
        return false;
    };
    EXPECT_TRUE(xvfb::waitFor(rightSide, 10)) << "the rectangle stops short of the release";
    EXPECT_FALSE(inked(client.pixel(right + 60, middle)));
    std::string shot = std::getenv("QUIVERA_CREATE_RECTANGLE_SHOT") ? std::getenv("QUIVERA_CREATE_RECTANGLE_SHOT")
                                                                    : (home / "create-rectangle.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    // Control-Z takes it back, and the page shows it gone: its whole
    // outline, not only the corner where the drag began.
    auto inkedAround = [&] {
        int found = 0;
        for (int x = left - 6; x <= right + 6; x += 4)
            found += inked(client.pixel(x, top)) + inked(client.pixel(x, bottom)) + inked(client.pixel(x, middle));
        for (int y = top - 6; y <= bottom + 6; y += 4)
            found += inked(client.pixel(left, y)) + inked(client.pixel(right, y));
        return found;
    };
    client.tapWith("Control_L", "z");
    client.sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return inkedAround() == 0; }, 10))
        << "the undone rectangle stays on the page (" << inkedAround() << " inked points)";
    if (const char* undone = std::getenv("QUIVERA_UNDONE_RECTANGLE_SHOT")) {
        EXPECT_TRUE(client.saveScreenshot(undone, &error)) << error;
    }
    // The document is edited: the program is ended by the test, not asked to quit.
    program.endAndRemove(home);
}
