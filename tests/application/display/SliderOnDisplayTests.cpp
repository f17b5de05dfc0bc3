// The two-axis slider of the fixture Shape inspector in the real program on a
// private X server, used as a person would through XTest: its knob dragged,
// the wheel turned over it, its context menu's Center and Expand chosen, and
// the expanded copy in its pop-up window dragged (the value tip showing) and
// closed, once at Escape and once at a click on another of the panel's
// buttons, which the click still reaches. Values are read back from where the knob is drawn.
// With QUIVERA_SLIDER_SHOT set, the expanded slider with its value tip is
// saved there as a PNG file.
#include "ProgramWithInspectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

// The slider's bezel on the screen: the outer edge of its 2-pixel grey frame, a square.
struct SliderBezel {
    int x, y, side;
};

// The two values, each in -1 ... 1, that the knob's place in a bezel stands for.
struct SliderValues {
    double x, y;
};

constexpr int sliderKnobSide = 15;

bool isBezelGrey(std::uint32_t pixel) { return xvfb::near(pixel, 0x808080, 12); }

// The first square grey frame with a side in minSide ... maxSide, scanning from the top.
std::optional<SliderBezel> findSliderBezel(const Picture& picture, int minSide, int maxSide) {
    for (int y = picture.y; y < picture.y + picture.height; ++y)
        for (int x = picture.x; x < picture.x + picture.width; ++x) {
            if (!isBezelGrey(picture.at(x, y)) || isBezelGrey(picture.at(x - 1, y))) continue;
            int across = 0, down = 0;
            while (isBezelGrey(picture.at(x + across, y))) ++across;
            while (isBezelGrey(picture.at(x, y + down))) ++down;
            if (across >= minSide && across <= maxSide && std::abs(down - across) <= 1 &&
                isBezelGrey(picture.at(x + 1, y + 1)))
                return SliderBezel{x, y, across};
        }
    return std::nullopt;
}

// The rectangle the knob's middle moves over, in screen pixels: the bezel's
// inside less half the knob on each side.
struct KnobTravel {
    double x, y, length;
};
KnobTravel knobTravel(const SliderBezel& bezel) {
    return {bezel.x + 2 + sliderKnobSide / 2.0, bezel.y + 2 + sliderKnobSide / 2.0,
            static_cast<double>(bezel.side - 4 - sliderKnobSide)};
}

// Where the knob's middle is drawn for the values.
std::pair<int, int> sliderPointFor(const SliderBezel& bezel, SliderValues values) {
    KnobTravel travel = knobTravel(bezel);
    return {static_cast<int>(std::lround(travel.x + travel.length * (values.x + 1) / 2)),
            static_cast<int>(std::lround(travel.y + travel.length * (1 - values.y) / 2))};
}

// The values shown by the knob: the middle of the dark outline drawn inside
// the bezel, leaving out the centre cross the knob may uncover.
std::optional<SliderValues> knobValues(const Picture& picture, const SliderBezel& bezel) {
    int left = bezel.x + 2, top = bezel.y + 2, side = bezel.side - 4;
    double middleX = left + side / 2.0, middleY = top + side / 2.0;
    int minX = std::numeric_limits<int>::max(), minY = std::numeric_limits<int>::max(), maxX = -1, maxY = -1;
    for (int y = top; y < top + side; ++y)
        for (int x = left; x < left + side; ++x) {
            std::uint32_t p = picture.at(x, y);
            if (((p >> 16) & 0xFF) >= 0xC0 || ((p >> 8) & 0xFF) >= 0xC0 || (p & 0xFF) >= 0xC0) continue;
            double dx = std::abs(x + 0.5 - middleX), dy = std::abs(y + 0.5 - middleY);
            if ((dy < 1.5 && dx < 4.5) || (dx < 1.5 && dy < 4.5)) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    if (maxX < 0) return std::nullopt;
    KnobTravel travel = knobTravel(bezel);
    double knobX = (minX + maxX + 1) / 2.0, knobY = (minY + maxY + 1) / 2.0;
    return SliderValues{-1 + 2 * (knobX - travel.x) / travel.length, 1 - 2 * (knobY - travel.y) / travel.length};
}

bool sameFrame(const Frame& a, const Frame& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class SliderOnTheDisplay : public program_with_inspectors::OnTheDisplay {
protected:
    SliderOnTheDisplay() : OnTheDisplay("slider-on-display-") {}

    // The windows shown now that were not in `before`.
    std::vector<Frame> windowsBeyond(const std::vector<Frame>& before) {
        std::vector<Frame> added;
        for (const Frame& f : client_->viewableWindows()) {
            bool known = false;
            for (const Frame& b : before) known = known || sameFrame(f, b);
            if (!known) added.push_back(f);
        }
        return added;
    }
    Picture pictureOf(const Frame& f) { return client_->picture(f.x, f.y, f.width, f.height); }
    std::optional<SliderValues> valuesShown(const SliderBezel& bezel) {
        return knobValues(client_->picture(bezel.x, bezel.y, bezel.side, bezel.side), bezel);
    }
    // Waits until the knob shows values within `tolerance` of `expected`.
    bool showsValues(const SliderBezel& bezel, SliderValues expected, double tolerance = 0.07) {
        bool shows = waitFor(
            [&] {
                std::optional<SliderValues> shown = valuesShown(bezel);
                return shown && std::abs(shown->x - expected.x) <= tolerance &&
                       std::abs(shown->y - expected.y) <= tolerance;
            },
            5);
        if (!shows) {
            std::optional<SliderValues> shown = valuesShown(bezel);
            ADD_FAILURE() << "the knob in the bezel of side " << bezel.side << " at " << bezel.x << ", " << bezel.y
                          << " shows " << (shown ? std::to_string(shown->x) + ", " + std::to_string(shown->y) : "none");
            std::string error;
            client_->saveScreenshot((scratch_.parent_path() / "slider-values-failure.png").string(), &error);
        }
        return shows;
    }
    void dragAcross(std::pair<int, int> from, std::pair<int, int> to) {
        client_->moveTo(from.first, from.second);
        client_->press(1);
        for (int step = 1; step <= 5; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            client_->moveTo(from.first + (to.first - from.first) * step / 5,
                            from.second + (to.second - from.second) * step / 5);
        }
    }
    // The context menu's row `row` (0 Center, 2 Expand or Contract, after
    // the separator) chosen by pressing the right button over the slider,
    // moving onto the row and releasing there. (A quick click would leave the
    // menu open only when the program takes the release within a moment of
    // showing the menu, which a busy machine does not promise.)
    bool chooseFromSliderMenu(const SliderBezel& bezel, int row) {
        std::vector<Frame> before = client_->viewableWindows();
        std::optional<Frame> menu;
        // A right press now and then shows no menu in the running program:
        // the person presses again.
        for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
            if (attempt > 0) {
                client_->release(3);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ++pressesRetried_;
            }
            client_->moveTo(bezel.x + bezel.side / 2 + attempt, bezel.y + bezel.side / 2);
            client_->press(3);
            waitFor(
                [&] {
                    for (const Frame& f : windowsBeyond(before))
                        if (f.width >= 120 && f.height == 4 + 20 + 8 + 20 + 4) menu = f;
                    return menu.has_value();
                },
                5);
        }
        if (!menu) {
            client_->release(3);
            ADD_FAILURE() << "no context menu at three right presses";
            return false;
        }
        int rowMiddle = row == 0 ? 4 + 10 : 4 + 20 + 8 + 10;
        // The row is drawn white before it can be chosen.
        waitFor([&] { return client_->pixel(menu->x + 40, menu->y + rowMiddle) == 0xFFFFFFu; }, 5);
        client_->moveTo(menu->x + 30, menu->y + rowMiddle);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        client_->moveTo(menu->x + 40, menu->y + rowMiddle);
        client_->release(3);
        bool closed = waitFor(
            [&] {
                for (const Frame& f : client_->viewableWindows())
                    if (sameFrame(f, *menu)) return false;
                return true;
            },
            10);
        if (!closed) ADD_FAILURE() << "the context menu stayed open";
        return closed;
    }
    // Expand from the context menu: the pop-up window that grows out of the
    // slider to four times its size plus its border, around the same middle.
    // `before` is left holding the windows shown before it.
    std::optional<Frame> expand(const SliderBezel& bezel, std::vector<Frame>& before) {
        before = client_->viewableWindows();
        if (!chooseFromSliderMenu(bezel, 2)) return std::nullopt;
        int slider = bezel.side + 8, grown = 4 * slider + 16;
        std::optional<Frame> popUp;
        // The window may reach its size a moment before its place: it is
        // watched until it stands around the slider.
        auto around = [&](const Frame& f) {
            return std::abs(f.x + grown / 2.0 - (bezel.x + bezel.side / 2.0)) <= 1.5 &&
                   std::abs(f.y + grown / 2.0 - (bezel.y + bezel.side / 2.0)) <= 1.5;
        };
        waitFor(
            [&] {
                for (const Frame& f : windowsBeyond(before))
                    if (f.width == grown && f.height == grown) popUp = f;
                return popUp && around(*popUp);
            },
            10);
        if (!popUp) {
            std::string shown;
            for (const Frame& f : windowsBeyond(before))
                shown += " " + std::to_string(f.width) + " x " + std::to_string(f.height);
            ADD_FAILURE() << "after Expand, new windows:" << shown;
            std::string error;
            client_->saveScreenshot((scratch_.parent_path() / "slider-expand-failure.png").string(), &error);
        }
        if (popUp) {
            EXPECT_NEAR(popUp->x + grown / 2.0, bezel.x + bezel.side / 2.0, 1.5) << "grown around the slider";
            EXPECT_NEAR(popUp->y + grown / 2.0, bezel.y + bezel.side / 2.0, 1.5);
        }
        return popUp;
    }
    // Whether the pop-up, shrinking inside its frame as it closes, is gone.
    bool popUpGone(const std::vector<Frame>& before, const Frame& popUp) {
        for (const Frame& f : windowsBeyond(before))
            if (f.x >= popUp.x && f.y >= popUp.y && f.x + f.width <= popUp.x + popUp.width &&
                f.y + f.height <= popUp.y + popUp.height)
                return false;
        return true;
    }

    int pressesRetried_ = 0;
};

TEST_F(SliderOnTheDisplay, TheShapeInspectorsSliderIsDraggedScrolledCentredAndExpandedAndItsCopyCloses) {
    // The document window, then Edit > Select All and Window > Inspector (Command-A, Command-1, typed with Control).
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
    client_->moveTo(window->x + window->width / 2, window->y + window->height / 2);
    client_->keyDown("Control_L");
    client_->tap("a");
    client_->tap("1");
    client_->keyUp("Control_L");
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Frame& f : windowsBeyond(beforePanel))
                if (f.width >= 250 && f.width < 400 && f.height >= 300) panel = f;
            return panel.has_value();
        },
        20))
        << "Window > Inspector showed no panel";

    // The Shape inspector's button (its blue icon) shows its pane and the slider in it.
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
    std::optional<SliderBezel> bezel;
    ASSERT_TRUE(waitFor(
        [&] {
            bezel = findSliderBezel(pictureOf(*panel), 40, 120);
            return bezel.has_value();
        },
        10))
        << "the Shape inspector showed no two-axis slider";
    ASSERT_TRUE(showsValues(*bezel, {0, 0})) << "a new slider's knob is in the middle";

    // The knob dragged to three quarters across and a quarter up.
    dragAcross(sliderPointFor(*bezel, {0, 0}), sliderPointFor(*bezel, {0.5, -0.5}));
    client_->release(1);
    EXPECT_TRUE(showsValues(*bezel, {0.5, -0.5})) << "the knob follows the drag";

    // Ten steps of the wheel away from the person raise y by a fiftieth of the range each.
    client_->moveTo(bezel->x + bezel->side / 2, bezel->y + bezel->side / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int step = 0; step < 10; ++step) client_->click(4);
    EXPECT_TRUE(showsValues(*bezel, {0.5, -0.3})) << "the wheel moves the knob up";

    // Center from the context menu.
    ASSERT_TRUE(chooseFromSliderMenu(*bezel, 0)) << "no context menu, or it stayed open";
    EXPECT_TRUE(showsValues(*bezel, {0, 0}, 0.03)) << "Center puts the knob in the middle";

    // Expand: a copy four times larger in a pop-up window, its knob in the middle too.
    std::vector<Frame> beforePopUp;
    std::optional<Frame> popUp = expand(*bezel, beforePopUp);
    ASSERT_TRUE(popUp) << "Expand opened no pop-up of four times the slider's size";
    std::optional<SliderBezel> copy;
    ASSERT_TRUE(waitFor(
        [&] {
            // The copy fills the pop-up inside its 8-point border, its bezel inside its ticks.
            copy = findSliderBezel(pictureOf(*popUp), popUp->width - 24, popUp->width - 24);
            return copy.has_value();
        },
        5))
        << "the pop-up shows no expanded slider";
    EXPECT_TRUE(showsValues(*copy, {0, 0}, 0.03));

    // The copy dragged, the button held while the value tip shows beside the knob: the screenshot.
    std::vector<Frame> beforeTip = client_->viewableWindows();
    SliderValues dragged{0.5, 0.4};
    dragAcross(sliderPointFor(*copy, {0, 0}), sliderPointFor(*copy, dragged));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::optional<Frame> tip;
    // Beside the knob, to its right, without covering it. A busy program may
    // still be placing the tip for where the knob was during the drag, so the
    // tip is watched until it settles.
    auto [knobX, knobY] = sliderPointFor(*copy, dragged);
    auto besideTheKnob = [&, knobX = knobX, knobY = knobY](const Frame& f) {
        return f.x > knobX + sliderKnobSide / 2 && f.x < knobX + 3 * sliderKnobSide &&
               std::abs(f.y + f.height / 2.0 - knobY) <= 2 * sliderKnobSide;
    };
    waitFor(
        [&] {
            for (const Frame& f : windowsBeyond(beforeTip))
                if (f.height < 40 && f.width < 200) tip = f;
            return tip && besideTheKnob(*tip);
        },
        5);
    EXPECT_TRUE(tip) << "no value tip while the copy's knob is dragged";
    if (tip) {
        EXPECT_GT(tip->x, knobX + sliderKnobSide / 2);
        EXPECT_LT(tip->x, knobX + 3 * sliderKnobSide);
        EXPECT_NEAR(tip->y + tip->height / 2.0, knobY, 2 * sliderKnobSide);
    }
    if (const char* shot = std::getenv("QUIVERA_SLIDER_SHOT")) {
        std::string error;
        EXPECT_TRUE(client_->saveScreenshot(shot, popUp->x - 40, popUp->y - 40, popUp->width + 80,
                                            popUp->height + 80, &error))
            << error;
    }
    client_->release(1);
    EXPECT_TRUE(waitFor([&] { return windowsBeyond(beforeTip).empty(); }, 5)) << "the tip stays after the release";
    EXPECT_TRUE(showsValues(*copy, dragged, 0.03)) << "the copy's knob follows the drag";

    // Escape closes the copy. The tip, gone, gives the keyboard back a moment
    // later, and a key typed before then reaches no window: type it again.
    bool closed = false;
    for (int attempt = 0; attempt < 10 && !closed; ++attempt) {
        client_->tap("Escape");
        closed = waitFor([&] { return popUpGone(beforePopUp, *popUp); }, 1);
    }
    EXPECT_TRUE(closed) << "Escape left the expanded slider open";

    // Expanded again, a click on the panel's Document button closes the copy
    // and still reaches the button: the panel shows the document's inspector,
    // without the slider.
    popUp = expand(*bezel, beforePopUp);
    ASSERT_TRUE(popUp) << "Expand a second time opened no pop-up";
    int documentX = panel->x + 20, documentY = panel->y + 12;
    ASSERT_TRUE(documentX < popUp->x || documentY < popUp->y) << "the pop-up covers the Document button";
    client_->moveTo(documentX, documentY);
    client_->click();
    EXPECT_TRUE(waitFor([&] { return popUpGone(beforePopUp, *popUp); }, 5)) << "a click elsewhere left the expanded slider open";
    EXPECT_TRUE(waitFor([&] { return !findSliderBezel(pictureOf(*panel), 40, 120); }, 5))
        << "the click that closed the pop-up did not reach the Document button";

    if (pressesRetried_ > 0) std::printf("right presses that showed no context menu: %d\n", pressesRetried_);
    client_->tapWith("Control_L", "q");
    EXPECT_TRUE(program_.waitForExit(30).has_value()) << "the program did not quit";
}

} // namespace
