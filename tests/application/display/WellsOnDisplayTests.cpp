// The fixture Wells inspector in the real program on a private X server, used
// as a person would through XTest: Window > Inspector, its button in the
// panel, the colour well's context menu and its alpha slider popped up over
// the panel (centred on the well, 145 x 38), then closed with Escape; and the gear pull-down of the resource editor opened
// and closed. With QUIVERA_WELLS_SHOT set, the popped-up slider is saved there.
#include "InspectorPanes.h"
#include "ProgramWithInspectors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

bool sameWellsFrame(const Frame& a, const Frame& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The well's colour, 0.9 0.3 0.1, as drawn.
constexpr std::uint32_t wellColour = 0xE64D1A;

class WellsOnTheDisplay : public program_with_inspectors::OnTheDisplay {
protected:
    WellsOnTheDisplay() : OnTheDisplay("wells-on-display-") {}
    std::vector<Frame> windowsBeyond(const std::vector<Frame>& before) {
        std::vector<Frame> added;
        for (const Frame& f : client_->viewableWindows()) {
            bool known = false;
            for (const Frame& b : before) known = known || sameWellsFrame(f, b);
            if (!known) added.push_back(f);
        }
        return added;
    }
    // The bounds of the pixels of `colour` in a frame, when there are any.
    std::optional<Frame> areaOf(const Frame& in, std::uint32_t colour) {
        Picture picture = client_->picture(in.x, in.y, in.width, in.height);
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        for (int y = picture.y; y < picture.y + picture.height; ++y)
            for (int x = picture.x; x < picture.x + picture.width; ++x)
                if (xvfb::near(picture.at(x, y), colour, 8)) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        if (maxX < 0) return std::nullopt;
        return Frame{minX, minY, maxX - minX + 1, maxY - minY + 1};
    }
    void shot(const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (scratch_ / name).string();
        std::string error;
        EXPECT_TRUE(client_->saveScreenshot(path, &error)) << error;
    }

};

TEST_F(WellsOnTheDisplay, TheColourWellsAlphaSliderPopsUpOverTheInspectorAndTheGearOpens) {
    std::optional<Frame> window, panel;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Frame& f : client_->viewableWindows())
                if (f.width >= 400 && f.height >= 400) window = f;
            return window.has_value();
        },
        60))
        << "no document window appeared";
    std::vector<Frame> beforePanel = client_->viewableWindows();
    // Window > Inspector (Command-1, typed with Control), once the document
    // window has the keyboard: a window still coming up would take the key.
    client_->moveTo(window->x + window->width / 2, window->y + window->height / 2);
    ASSERT_TRUE(program_.views().waitForKeyWindow("Rectangle.qvdoc")) << "the document window did not take the keyboard";
    client_->tapWith("Control_L", "1");
    waitFor(
        [&] {
            for (const Frame& f : windowsBeyond(beforePanel))
                if (f.width >= 250 && f.width < 400 && f.height >= 300) panel = f;
            return panel.has_value();
        },
        20);
    ASSERT_TRUE(panel) << "Window > Inspector showed no panel";

    // Without a selection the panel offers the Wells inspector among others.
    ASSERT_TRUE(inspector_panes::choosePaneNamed(*client_, *panel, "Wells")) << "no Wells pane among the panel's buttons";
    std::optional<Frame> well;
    ASSERT_TRUE(waitFor(
        [&] {
            well = areaOf(*panel, wellColour);
            return well.has_value();
        },
        10))
        << "the Wells inspector showed no colour well";

    // The well's context menu: Set alpha, its first row.
    std::vector<Frame> beforeMenu = client_->viewableWindows();
    std::optional<Frame> menu;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        if (attempt > 0) {
            client_->release(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        client_->moveTo(well->x + well->width / 2 + attempt, well->y + well->height / 2);
        client_->press(3);
        waitFor(
            [&] {
                for (const Frame& f : windowsBeyond(beforeMenu))
                    if (f.width >= 60 && f.height == 4 + 20 + 20 + 4) menu = f;
                return menu.has_value();
            },
            5);
    }
    ASSERT_TRUE(menu) << "no context menu on the colour well";
    waitFor([&] { return client_->pixel(menu->x + 40, menu->y + 14) == 0xFFFFFFu; }, 5);
    client_->moveTo(menu->x + 30, menu->y + 14);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    client_->moveTo(menu->x + 40, menu->y + 14);
    client_->release(3);

    std::optional<Frame> popUp;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Frame& f : windowsBeyond(beforeMenu))
                if (f.width == 145 && f.height == 38) popUp = f;
            return popUp.has_value();
        },
        10))
        << "Set alpha popped up no slider";
    EXPECT_NEAR(popUp->x + popUp->width / 2.0, well->x + well->width / 2.0, 3) << "centred on the well";
    EXPECT_NEAR(popUp->y + popUp->height / 2.0, well->y + well->height / 2.0, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    shot("QUIVERA_WELLS_SHOT", "wells-alpha.png");

    // A drag along the slider stays in it: the pop-up is still up afterwards.
    const int sliderY = popUp->y + popUp->height / 2;
    client_->moveTo(popUp->x + popUp->width - 20, sliderY);
    client_->press(1);
    for (int step = 1; step <= 8; ++step) {
        client_->moveTo(popUp->x + popUp->width - 20 - step * 10, sliderY);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    client_->release(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    bool stillUp = false;
    for (const Frame& f : client_->viewableWindows())
        if (sameWellsFrame(f, *popUp)) stillUp = true;
    EXPECT_TRUE(stillUp) << "dragging the alpha slider closed its pop-up";

    // Escape closes it.
    client_->tap("Escape");
    EXPECT_TRUE(waitFor(
        [&] {
            for (const Frame& f : client_->viewableWindows())
                if (sameWellsFrame(f, *popUp)) return false;
            return true;
        },
        5))
        << "Escape left the slider open";
    // What the pop-up covered beyond the panel is the document's page again.
    const int besidePanelX = popUp->x + 4, besidePanelY = popUp->y + popUp->height / 2;
    EXPECT_TRUE(waitFor([&] { return client_->pixel(besidePanelX, besidePanelY) == 0xFFFFFFu; }, 3))
        << std::hex << client_->pixel(besidePanelX, besidePanelY);

    // The gear of the resource editor, above the well at the pane's left: its pull-down opens and closes.
    std::vector<Frame> beforeGear = client_->viewableWindows();
    client_->moveTo(well->x + 18, well->y - 87);
    client_->press(1);
    std::optional<Frame> pullDown;
    waitFor(
        [&] {
            for (const Frame& f : windowsBeyond(beforeGear))
                if (f.height > 200) pullDown = f;
            return pullDown.has_value();
        },
        5);
    EXPECT_TRUE(pullDown) << "the gear opened no pull-down of the resource actions";
    if (pullDown) shot("QUIVERA_WELLS_GEAR_SHOT", "wells-gear.png");
    // Released far from the menu: nothing is chosen and it closes.
    client_->moveTo(window->x + 200, window->y + 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client_->release(1);
    if (pullDown) client_->tap("Escape");

    client_->moveTo(window->x + 200, window->y + 200);
    client_->tapWith("Control_L", "q");
    EXPECT_TRUE(program_.waitForExit(30).has_value()) << "the program did not quit";
}

} // namespace
