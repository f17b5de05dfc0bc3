// The fixture Wells inspector in the real program on a private X server, used
// as a person would through XTest: Window > Inspector, its button in the
// panel, the colour well's context menu and its alpha slider popped up over
// the panel (centred on the well, 145 x 38), then closed with Escape; and the gear pull-down of the resource editor opened
// and closed. With QUIVERA_WELLS_SHOT set, the popped-up slider is saved there.
#include "InspectorPanes.h"
#include "ProgramWithInspectors.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The well's colour, 0.9 0.3 0.1, as drawn.
constexpr std::uint32_t wellColour = 0xE64D1A;

class WellsOnTheDisplay : public program_with_inspectors::OnTheDisplay {
protected:
    WellsOnTheDisplay() : OnTheDisplay("wells-on-display-") {}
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
    const published_views::Views& views = program_.views();
    std::optional<published_views::Window> document = views.waitForWindow("Rectangle.qvdoc", 60);
    ASSERT_TRUE(document) << "no document window appeared";
    const Frame window = document->frame;
    // Window > Inspector (Command-1, typed with Control), once the document
    // window has the keyboard: a window still coming up would take the key.
    client_->moveTo(window.x + window.width / 2, window.y + window.height / 2);
    ASSERT_TRUE(views.waitForKeyWindow("Rectangle.qvdoc")) << "the document window did not take the keyboard";
    client_->tapWith("Control_L", "1");

    // Without a selection the panel offers the Wells inspector among others.
    ASSERT_TRUE(inspector_panes::choosePane(*client_, views, "Wells")) << "no Wells pane among the panel's buttons";
    std::optional<Frame> well = inspector_panes::paneControl(views, "QVPanelColorWell");
    ASSERT_TRUE(well) << "the Wells inspector showed no colour well";
    EXPECT_TRUE(waitFor([&] { return areaOf(*well, wellColour).has_value(); }, 10))
        << "the colour well does not show its colour";

    // The well's context menu: the right button pressed over the well, moved
    // onto Set alpha and let go there.
    std::vector<int> beforeMenu;
    for (const published_views::Window& w : views.windows()) beforeMenu.push_back(w.number);
    const auto [wellX, wellY] = published_views::middle(*well);
    client_->moveTo(wellX, wellY);
    client_->press(3);
    std::optional<Frame> setAlpha = published_views::waitForMenuItem(views, "Set alpha", 10);
    if (!setAlpha) client_->release(3);
    ASSERT_TRUE(setAlpha) << "no context menu with Set alpha on the colour well";
    const auto [itemX, itemY] = published_views::middle(*setAlpha);
    client_->moveTo(itemX - 10, itemY);
    client_->moveTo(itemX, itemY);
    EXPECT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.className == "MenuItemsView" && c.value == "Set alpha") return true;
        return false;
    })) << "Set alpha did not light under the pointer";
    client_->release(3);

    // The pop-up: a new window that holds a slider and no menu.
    auto popUpWindow = [&]() -> std::optional<published_views::Window> {
        for (const published_views::Window& w : views.windows()) {
            if (std::find(beforeMenu.begin(), beforeMenu.end(), w.number) != beforeMenu.end()) continue;
            if (std::any_of(w.controls.begin(), w.controls.end(),
                            [](const published_views::Control& c) { return c.className == "NSSlider"; }))
                return w;
        }
        return std::nullopt;
    };
    std::optional<published_views::Window> shown;
    ASSERT_TRUE(waitFor([&] { return (shown = popUpWindow()).has_value(); }, 10)) << "Set alpha popped up no slider";
    const Frame popUp = shown->frame;
    EXPECT_EQ(popUp.width, 145);
    EXPECT_EQ(popUp.height, 38);
    EXPECT_NEAR(popUp.x + popUp.width / 2.0, well->x + well->width / 2.0, 3) << "centred on the well";
    EXPECT_NEAR(popUp.y + popUp.height / 2.0, well->y + well->height / 2.0, 3);
    EXPECT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return !published_views::menuShows(windows);
    }, 5)) << "the context menu stayed open over the slider";
    shot("QUIVERA_WELLS_SHOT", "wells-alpha.png");

    // A drag along the slider stays in it: the value follows and the pop-up is still up afterwards.
    auto sliderValue = [&] {
        std::optional<published_views::Window> now = popUpWindow();
        if (now)
            for (const published_views::Control& c : now->controls)
                if (c.className == "NSSlider") return c.value;
        return std::string();
    };
    const std::string opaque = sliderValue();
    const int sliderY = popUp.y + popUp.height / 2;
    published_views::drag(*client_, {popUp.x + popUp.width - 20, sliderY}, {popUp.x + popUp.width - 100, sliderY});
    EXPECT_TRUE(waitFor([&] { return sliderValue() != opaque && !sliderValue().empty(); }, 10))
        << "the slider's value stayed " << opaque;
    EXPECT_FALSE(waitFor([&] { return !popUpWindow(); }, 0.5)) << "dragging the alpha slider closed its pop-up";

    // Escape closes it.
    client_->tap("Escape");
    EXPECT_TRUE(waitFor([&] { return !popUpWindow(); }, 5)) << "Escape left the slider open";
    // What the pop-up covered beyond the panel is the document's page again.
    const int besidePanelX = popUp.x + 4, besidePanelY = popUp.y + popUp.height / 2;
    EXPECT_TRUE(waitFor([&] { return client_->pixel(besidePanelX, besidePanelY) == 0xFFFFFFu; }, 3))
        << std::hex << client_->pixel(besidePanelX, besidePanelY);

    // The gear of the resource editor: its pull-down opens and closes.
    std::optional<Frame> gear = inspector_panes::paneControl(views, "QVActionMenuPopUpButton");
    ASSERT_TRUE(gear) << "the Wells inspector shows no gear";
    const auto [gearX, gearY] = published_views::middle(*gear);
    client_->moveTo(gearX, gearY);
    client_->press(1);
    const bool pulledDown = views.waitUntil(published_views::menuShows, 5);
    EXPECT_TRUE(pulledDown) << "the gear opened no pull-down of the resource actions";
    if (pulledDown) shot("QUIVERA_WELLS_GEAR_SHOT", "wells-gear.png");
    // Released far from the menu, after a hand's pause: nothing is chosen and it closes.
    client_->moveTo(window.x + 200, window.y + 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client_->release(1);
    if (pulledDown) client_->tap("Escape");
    EXPECT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return !published_views::menuShows(windows);
    }, 5)) << "the gear's pull-down stayed open";

    client_->moveTo(window.x + 200, window.y + 200);
    client_->tapWith("Control_L", "q");
    EXPECT_TRUE(program_.waitForExit(30).has_value()) << "the program did not quit";
}

} // namespace
