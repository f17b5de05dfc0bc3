// Rotating in the real program on a private X server, as a person does it:
// a rectangle drawn and selected, the "r" key chooses the rotation tool and
// shows its axis marker at the selection's centre, and a drag round the
// marker turns the rectangle about it.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "tools/published_views.h"

#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolQueries.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <unistd.h>

using namespace ns;

namespace {

constexpr int rotateScreenWidth = 1280, rotateScreenHeight = 800;

bool drawnOverPage(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0xC0 || ((p >> 8) & 0xFF) < 0xC0 || (p & 0xFF) < 0xC0;
}

// The marker's blue: much more blue than red.
bool markerBlue(std::uint32_t p) {
    return (p & 0xFF) > 0x80 && ((p >> 16) & 0xFF) + 0x40 < (p & 0xFF);
}

} // namespace

TEST(RotateOnTheDisplay, TheRKeyShowsTheMarkerAndADragTurnsTheSelection) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(rotateScreenWidth, rotateScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-rotate-");
    auto document = home / "Rotate.qvdoc";
    ASSERT_TRUE(writeOnePageDocument(document));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({document.string()})));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));

    // A wide, low rectangle, drawn with its cell (named by its tool tip, the graphic's name) and a drag.
    const std::string rectangleName = metaclassCast<ZNRGraphic>(ZNRRectangle::classObject())->graphicName();
    std::optional<Frame> cell = program.views().waitForPart("", "QVToolBoxMatrix", rectangleName);
    ASSERT_TRUE(cell.has_value()) << "the tool box shows no " << rectangleName << " cell";
    published_views::clickIn(client, *cell);
    const int left = window->x + 140, top = window->y + 200, right = window->x + 340, bottom = window->y + 240;
    // At a hand's pace: a press and release a moment apart is a click however far the pointer went.
    published_views::drag(client, {left, top}, {right, bottom});
    auto edgeNear = [&](int x, int y) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (drawnOverPage(client.pixel(x + dx, y + dy))) return true;
        return false;
    };
    ASSERT_TRUE(xvfb::waitFor([&] { return edgeNear(right, (top + bottom) / 2); }, 10)) << "no rectangle drawn";
    // Selected by a click on its edge.
    client.moveTo(left, (top + bottom) / 2);
    client.click();
    client.sync();

    // "r" chooses the rotation tool; its marker sits at the selection's centre.
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    client.moveTo(cx + 150, cy + 120);
    // Typed once the document window has the keyboard: keys typed before go astray.
    ASSERT_TRUE(program.views().waitForKeyWindow("Rotate.qvdoc")) << "the document window did not take the keyboard";
    client.tap("r");
    client.sync();
    auto markerShows = [&] {
        for (int y = cy - 3; y <= cy + 3; ++y)
            for (int x = cx - 3; x <= cx + 3; ++x)
                if (markerBlue(client.pixel(x, y))) return true;
        return false;
    };
    EXPECT_TRUE(xvfb::waitFor(markerShows, 10)) << "no rotation marker at the selection's centre";
    std::string shot = std::getenv("QUIVERA_ROTATE_SHOT") ? std::getenv("QUIVERA_ROTATE_SHOT")
                                                          : (home / "rotate-marker.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    // A quarter turn anticlockwise on the screen about the marker (y grows downwards here).
    ASSERT_TRUE(edgeNear(right, cy)) << "the rectangle's right side before the turn";
    const int radius = 80;
    // Along the arc at a hand's pace, resting at its end before letting go.
    client.moveTo(cx + radius, cy);
    client.sync();
    client.press(1);
    for (int step = 1; step <= 12; ++step) {
        const double a = std::numbers::pi / 2 * step / 12;
        client.sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        client.moveTo(cx + int(std::lround(radius * std::cos(a))), cy - int(std::lround(radius * std::sin(a))));
    }
    client.sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.release(1);
    client.sync();
    // Standing upright now: its short side where the long one ended, its far end above the centre.
    EXPECT_TRUE(xvfb::waitFor([&] { return !edgeNear(right, cy) && edgeNear(cx, cy - 100); }, 10))
        << "the rectangle did not turn a quarter about its centre";
    std::string after = std::getenv("QUIVERA_ROTATE_AFTER_SHOT") ? std::getenv("QUIVERA_ROTATE_AFTER_SHOT")
                                                                 : (home / "rotate-after.png").string();
    EXPECT_TRUE(client.saveScreenshot(after, &error)) << error;
    program.endAndRemove(home);
}
