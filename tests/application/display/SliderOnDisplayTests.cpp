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

class SliderOnTheDisplay : public program_with_inspectors::OnTheDisplay {
protected:
    SliderOnTheDisplay() : OnTheDisplay("slider-on-display-") {}

    const published_views::Views& views() const { return program_.views(); }
    Picture pictureOf(const Frame& f) { return client_->picture(f.x, f.y, f.width, f.height); }
    // The numbers of the windows shown now.
    std::vector<int> windowNumbers() const {
        std::vector<int> numbers;
        for (const published_views::Window& w : views().windows()) numbers.push_back(w.number);
        return numbers;
    }
    // A window shown now that was not among `before` and holds a two-axis slider.
    std::optional<published_views::Window> newSliderWindow(const std::vector<int>& before) const {
        for (const published_views::Window& w : views().windows())
            if (std::find(before.begin(), before.end(), w.number) == before.end() &&
                std::any_of(w.controls.begin(), w.controls.end(),
                            [](const published_views::Control& c) { return c.className == "KLT2DSlider"; }))
                return w;
        return std::nullopt;
    }
    bool windowShown(int number) const {
        for (const published_views::Window& w : views().windows())
            if (w.number == number) return true;
        return false;
    }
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
    // A press at `from` and a move to `to` at a hand's pace, the button still held.
    void dragAcross(std::pair<int, int> from, std::pair<int, int> to) {
        client_->moveTo(from.first, from.second);
        client_->press(1);
        for (int step = 1; step <= 5; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            client_->moveTo(from.first + (to.first - from.first) * step / 5,
                            from.second + (to.second - from.second) * step / 5);
        }
    }
    // The context menu's item `item` ("Center", "Expand") chosen by pressing
    // the right button over the slider, moving onto the item once it shows
    // and releasing there once it is lit. (A quick click would leave the
    // menu open only when the program takes the release within a moment of
    // showing the menu, which a busy machine does not promise.)
    bool chooseFromSliderMenu(const SliderBezel& bezel, const std::string& item) {
        client_->moveTo(bezel.x + bezel.side / 2, bezel.y + bezel.side / 2);
        client_->press(3);
        std::optional<Frame> row = published_views::waitForMenuItem(views(), item, 10);
        if (!row) {
            client_->release(3);
            ADD_FAILURE() << "no context menu with " << item << " on the slider";
            return false;
        }
        const auto [x, y] = published_views::middle(*row);
        client_->moveTo(x - 10, y);
        client_->moveTo(x, y);
        const bool lit = views().waitUntil([&](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& w : windows)
                for (const published_views::Control& c : w.controls)
                    if (c.className == "MenuItemsView" && c.value == item) return true;
            return false;
        });
        client_->release(3);
        if (!lit) ADD_FAILURE() << item << " did not light under the pointer";
        bool closed = views().waitUntil(
            [](const std::vector<published_views::Window>& windows) { return !published_views::menuShows(windows); },
            10);
        if (!closed) ADD_FAILURE() << "the context menu stayed open";
        return lit && closed;
    }
    // Expand from the context menu: the pop-up window that grows out of the
    // slider to four times its size plus its border, around the same middle.
    std::optional<published_views::Window> expand(const SliderBezel& bezel) {
        const std::vector<int> before = windowNumbers();
        if (!chooseFromSliderMenu(bezel, "Expand")) return std::nullopt;
        int slider = bezel.side + 8, grown = 4 * slider + 16;
        std::optional<published_views::Window> popUp;
        // The window may reach its size a moment before its place: it is
        // watched until it stands around the slider.
        auto around = [&](const Frame& f) {
            return f.width == grown && f.height == grown &&
                   std::abs(f.x + grown / 2.0 - (bezel.x + bezel.side / 2.0)) <= 1.5 &&
                   std::abs(f.y + grown / 2.0 - (bezel.y + bezel.side / 2.0)) <= 1.5;
        };
        waitFor([&] { return (popUp = newSliderWindow(before)) && around(popUp->frame); }, 10);
        if (!popUp) {
            ADD_FAILURE() << "Expand showed no new window with a slider";
            std::string error;
            client_->saveScreenshot((scratch_.parent_path() / "slider-expand-failure.png").string(), &error);
            return std::nullopt;
        }
        EXPECT_EQ(popUp->frame.width, grown) << "four times the slider's size";
        EXPECT_EQ(popUp->frame.height, grown);
        EXPECT_NEAR(popUp->frame.x + grown / 2.0, bezel.x + bezel.side / 2.0, 1.5) << "grown around the slider";
        EXPECT_NEAR(popUp->frame.y + grown / 2.0, bezel.y + bezel.side / 2.0, 1.5);
        return popUp;
    }
};

TEST_F(SliderOnTheDisplay, TheShapeInspectorsSliderIsDraggedScrolledCentredAndExpandedAndItsCopyCloses) {
    // The document window, then Edit > Select All and Window > Inspector (Command-A, Command-1, typed with Control).
    std::optional<published_views::Window> document = views().waitForWindow("Rectangle.qvdoc", 60);
    ASSERT_TRUE(document) << "no document window appeared";
    const Frame window = document->frame;
    client_->moveTo(window.x + window.width / 2, window.y + window.height / 2);
    ASSERT_TRUE(views().waitForKeyWindow("Rectangle.qvdoc")) << "the document window did not take the keyboard";
    client_->keyDown("Control_L");
    client_->tap("a");
    client_->tap("1");
    client_->keyUp("Control_L");

    // The Shape inspector's button shows its pane and the slider in it.
    ASSERT_TRUE(inspector_panes::choosePane(*client_, views(), "Shape")) << "no Shape inspector button in the panel";
    std::optional<Frame> control = inspector_panes::paneControl(views(), "KLT2DSlider");
    ASSERT_TRUE(control) << "the Shape inspector showed no two-axis slider";
    std::optional<SliderBezel> bezel;
    ASSERT_TRUE(waitFor(
        [&] {
            bezel = findSliderBezel(pictureOf(*control), 40, 120);
            return bezel.has_value();
        },
        10))
        << "the two-axis slider drew no bezel";
    ASSERT_TRUE(showsValues(*bezel, {0, 0})) << "a new slider's knob is in the middle";

    // The knob dragged to three quarters across and a quarter up.
    dragAcross(sliderPointFor(*bezel, {0, 0}), sliderPointFor(*bezel, {0.5, -0.5}));
    client_->release(1);
    EXPECT_TRUE(showsValues(*bezel, {0.5, -0.5})) << "the knob follows the drag";

    // Ten steps of the wheel away from the person raise y by a fiftieth of the range each.
    client_->moveTo(bezel->x + bezel->side / 2, bezel->y + bezel->side / 2);
    for (int step = 0; step < 10; ++step) client_->click(4);
    EXPECT_TRUE(showsValues(*bezel, {0.5, -0.3})) << "the wheel moves the knob up";

    // Center from the context menu.
    ASSERT_TRUE(chooseFromSliderMenu(*bezel, "Center")) << "no context menu, or it stayed open";
    EXPECT_TRUE(showsValues(*bezel, {0, 0}, 0.03)) << "Center puts the knob in the middle";

    // Expand: a copy four times larger in a pop-up window, its knob in the middle too.
    std::optional<published_views::Window> popUp = expand(*bezel);
    ASSERT_TRUE(popUp) << "Expand opened no pop-up of four times the slider's size";
    std::optional<SliderBezel> copy;
    ASSERT_TRUE(waitFor(
        [&] {
            // The copy fills the pop-up inside its 8-point border, its bezel inside its ticks.
            copy = findSliderBezel(pictureOf(popUp->frame), popUp->frame.width - 24, popUp->frame.width - 24);
            return copy.has_value();
        },
        5))
        << "the pop-up shows no expanded slider";
    EXPECT_TRUE(showsValues(*copy, {0, 0}, 0.03));

    // The copy dragged, the button held while the value tip shows beside the knob: the screenshot.
    const std::vector<int> beforeTip = windowNumbers();
    auto tipWindow = [&]() -> std::optional<Frame> {
        for (const published_views::Window& w : views().windows())
            if (std::find(beforeTip.begin(), beforeTip.end(), w.number) == beforeTip.end()) return w.frame;
        return std::nullopt;
    };
    SliderValues dragged{0.5, 0.4};
    dragAcross(sliderPointFor(*copy, {0, 0}), sliderPointFor(*copy, dragged));
    std::optional<Frame> tip;
    // Beside the knob, to its right, without covering it. A busy program may
    // still be placing the tip for where the knob was during the drag, so the
    // tip is watched until it settles.
    auto [knobX, knobY] = sliderPointFor(*copy, dragged);
    auto besideTheKnob = [&, knobX = knobX, knobY = knobY](const Frame& f) {
        return f.x > knobX + sliderKnobSide / 2 && f.x < knobX + 3 * sliderKnobSide &&
               std::abs(f.y + f.height / 2.0 - knobY) <= 2 * sliderKnobSide;
    };
    waitFor([&] { return (tip = tipWindow()) && besideTheKnob(*tip); }, 5);
    EXPECT_TRUE(tip) << "no value tip while the copy's knob is dragged";
    if (tip) {
        EXPECT_GT(tip->x, knobX + sliderKnobSide / 2);
        EXPECT_LT(tip->x, knobX + 3 * sliderKnobSide);
        EXPECT_NEAR(tip->y + tip->height / 2.0, knobY, 2 * sliderKnobSide);
    }
    if (const char* shot = std::getenv("QUIVERA_SLIDER_SHOT")) {
        std::string error;
        const Frame& f = popUp->frame;
        EXPECT_TRUE(client_->saveScreenshot(shot, f.x - 40, f.y - 40, f.width + 80, f.height + 80, &error)) << error;
    }
    client_->release(1);
    EXPECT_TRUE(waitFor([&] { return !tipWindow(); }, 5)) << "the tip stays after the release";
    EXPECT_TRUE(showsValues(*copy, dragged, 0.03)) << "the copy's knob follows the drag";

    // Escape closes the copy, typed once the copy has the keyboard back from the tip.
    EXPECT_TRUE(views().waitUntil([&](const std::vector<published_views::Window>& windows) {
        return std::any_of(windows.begin(), windows.end(),
                           [&](const published_views::Window& w) { return w.number == popUp->number && w.key; });
    }, 10)) << "the copy did not take the keyboard back after the tip";
    client_->tap("Escape");
    EXPECT_TRUE(waitFor([&] { return !windowShown(popUp->number); }, 10)) << "Escape left the expanded slider open";

    // Expanded again, a click on another of the panel's buttons (the first
    // one shown beside the chosen Shape) closes the copy and still reaches
    // the button: the panel shows that inspector, without the slider.
    popUp = expand(*bezel);
    ASSERT_TRUE(popUp) << "Expand a second time opened no pop-up";
    std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views());
    ASSERT_TRUE(panel);
    std::optional<published_views::Part> other;
    for (const published_views::Part& button : panel->row.parts)
        if (!other && !inspector_panes::namesPane("Shape", button.name)) other = button;
    ASSERT_TRUE(other) << "the panel shows no button besides the Shape inspector's";
    const auto [otherX, otherY] = published_views::middle(other->frame);
    const Frame& grown = popUp->frame;
    ASSERT_FALSE(otherX >= grown.x && otherX < grown.x + grown.width && otherY >= grown.y &&
                 otherY < grown.y + grown.height)
        << "the pop-up covers the " << other->name << " button";
    client_->moveTo(otherX, otherY);
    client_->click();
    EXPECT_TRUE(waitFor([&] { return !windowShown(popUp->number); }, 5)) << "a click elsewhere left the expanded slider open";
    EXPECT_TRUE(waitFor(
        [&] {
            std::optional<inspector_panes::PublishedPanel> now = inspector_panes::publishedPanel(views());
            return now && now->row.value == other->name &&
                   std::none_of(now->window.controls.begin(), now->window.controls.end(),
                                [](const published_views::Control& c) { return c.className == "KLT2DSlider"; });
        },
        5))
        << "the click that closed the pop-up did not reach the " << other->name << " button";

    client_->tapWith("Control_L", "q");
    EXPECT_TRUE(program_.waitForExit(30).has_value()) << "the program did not quit";
}

} // namespace
