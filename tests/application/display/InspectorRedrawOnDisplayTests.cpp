// A size typed into the fixture Shape inspector in the real program on a
// private X server: the rectangle is drawn at its new width at once, with no
// other input (no click on the page, no scroll) to make the window redraw.
// With QUIVERA_INSPECTOR_REDRAW_SHOT set, the window after the change is
// saved there as a PNG file.
#include "ProgramWithInspectors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

using xvfb::waitFor;
using Frame = xvfb::Client::Frame;
using Picture = xvfb::Client::Picture;

// The document's rectangle is filled with this blue (0.2, 0.4, 0.8).
constexpr std::uint32_t redrawRectangleBlue = 0x3366CC;

class InspectorRedrawOnTheDisplay : public program_with_inspectors::OnTheDisplay {
protected:
    InspectorRedrawOnTheDisplay() : OnTheDisplay("inspector-redraw-on-display-") {}

    int bluePixels(const Frame& window) {
        Picture picture = client_->picture(window.x, window.y, window.width, window.height);
        int count = 0;
        for (int y = picture.y; y < picture.y + picture.height; ++y)
            for (int x = picture.x; x < picture.x + picture.width; ++x)
                if (xvfb::near(picture.at(x, y), redrawRectangleBlue, 8)) ++count;
        return count;
    }
};

TEST_F(InspectorRedrawOnTheDisplay, AWidthTypedInTheShapeInspectorIsDrawnWithNoOtherInput) {
    std::optional<Frame> window, panel;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Frame& f : client_->viewableWindows())
                if (f.width >= 400 && f.height >= 400) window = f;
            return window.has_value() && bluePixels(*window) > 1000;
        },
        60))
        << "no document window with its blue rectangle appeared";
    // Edit > Select All and Window > Inspector (Command-A, Command-1, typed with Control).
    client_->moveTo(window->x + window->width / 2, window->y + window->height / 2);
    client_->keyDown("Control_L");
    client_->tap("a");
    client_->tap("1");
    client_->keyUp("Control_L");
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Frame& f : client_->viewableWindows())
                if (f.width >= 250 && f.width < 400 && f.height >= 300) panel = f;
            return panel.has_value();
        },
        20))
        << "Window > Inspector showed no panel";

    // The Shape inspector's button (its blue icon), then its pane: the Width
    // field lies 45 points right of the slider's left edge and 53 above its top.
    std::optional<std::pair<int, int>> icon;
    ASSERT_TRUE(waitFor(
        [&] {
            Picture buttons = client_->picture(panel->x, panel->y, panel->width, 100);
            for (int y = buttons.y; y < buttons.y + buttons.height && !icon; ++y)
                for (int x = buttons.x; x < buttons.x + buttons.width && !icon; ++x)
                    if (xvfb::near(buttons.at(x, y), 0x5A8CDC, 6)) icon = {x + 4, y + 4};
            return icon.has_value();
        },
        10))
        << "no Shape inspector button in the panel";
    client_->moveTo(icon->first, icon->second);
    client_->click();
    std::optional<std::pair<int, int>> slider;
    ASSERT_TRUE(waitFor(
        [&] {
            Picture pane = client_->picture(panel->x, panel->y, panel->width, panel->height);
            for (int y = pane.y; y < pane.y + pane.height && !slider; ++y)
                for (int x = pane.x; x < pane.x + pane.width && !slider; ++x)
                    if (xvfb::near(pane.at(x, y), 0x808080, 12) && !xvfb::near(pane.at(x - 1, y), 0x808080, 12) &&
                        xvfb::near(pane.at(x + 60, y), 0x808080, 12) && xvfb::near(pane.at(x, y + 60), 0x808080, 12))
                        slider = {x, y};
            return slider.has_value();
        },
        10))
        << "the Shape inspector showed no slider";
    const int before = bluePixels(*window);

    client_->moveTo(slider->first + 45, slider->second - 53);
    client_->click();
    client_->keyDown("Control_L");
    client_->tap("a");
    client_->keyUp("Control_L");
    for (const char* key : {"5", "0", "0"}) client_->tap(key);
    client_->tap("Return");

    // 300 points wide before, 500 now: the page shows the added blue by itself.
    int after = before;
    EXPECT_TRUE(waitFor(
        [&] {
            after = bluePixels(*window);
            return after > before + before / 4;
        },
        10))
        << "the rectangle's blue went from " << before << " to " << after << " pixels";
    std::string error;
    const char* shot = std::getenv("QUIVERA_INSPECTOR_REDRAW_SHOT");
    EXPECT_TRUE(client_->saveScreenshot(shot ? shot : (scratch_ / "inspector-redraw.png").string(), &error)) << error;

    client_->moveTo(window->x + 200, window->y + 200);
    client_->keyDown("Control_L");
    client_->tap("q");
    client_->keyUp("Control_L");
    EXPECT_TRUE(program_.waitForExit(30).has_value()) << "the program did not quit";
}

} // namespace
