// The blend editor of the fixture Style inspector in the real program on a
// private X server, used as a person would through XTest. A document holds
// a rectangle filled with a linear blend (red, green at the middle, blue) and
// one filled with a radial blend. Window > Inspector,
// the Style button, then the green stop is dragged (alone, with Command,
// with Option), moved from the keyboard (Tab, arrows), removed with Delete,
// a chip's colour dragged onto the sample; the angle dial turned; the editor
// expanded from its context menu, where a double-click on a chip brings the
// colour panel up beside the copy and a colour chosen there recolours the
// stop while the copy stays open and keeps the keyboard. After each edit the
// page changes, and Edit > Undo puts it back. The expanded editor beside the
// colour panel is saved as a PNG file (QUIVERA_BLEND_SHOT, else in the
// scratch folder).
#include "InspectorPanes.h"
#include "ProgramWithInspectors.h"

#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace blend_on_display {

namespace fs = std::filesystem;
using xvfb::waitFor;

ns::Ref<KLTSimpleBlend> blendOnDisplay(std::vector<ns::Ref<ns::Color>> colours, std::vector<float> positions) {
    std::vector<ns::Ref<ns::Number>> numbers;
    for (float p : positions) numbers.push_back(ns::Number::withFloat(p));
    auto blend = ns::dynamicCast<KLTSimpleBlend>(KLTSimpleHorizontalLinearBlend::classObject()->createInstance());
    blend->initWithColorsAndPositions(ns::Array::with(colours).get(), ns::Array::with(numbers).get());
    return blend;
}

// Red, green at the middle and blue across the first rectangle; yellow spreading to dark grey in the second.
bool writeBlendedRectangles(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> linear = ns::make<ZNRRectangle>();
    // Below and right of where the inspector panel comes up, which grows to the widest pane it shows.
    linear->setBounds(ns::Rect{{408, 110}, {160, 140}});
    linear->setStyles({ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleBlend(
        nullptr, blendOnDisplay({ns::Color::redColor(), ns::Color::greenColor(), ns::Color::blueColor()}, {0, 0.5f, 1})
                     .get())});
    ns::Ref<ZNRRectangle> radial = ns::make<ZNRRectangle>();
    radial->setBounds(ns::Rect{{72, 100}, {300, 200}});
    radial->setStyles({ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleBlend(
        nullptr,
        blendOnDisplay({ns::Color::yellowColor(), ns::Color::colorWithCalibratedWhite(0.2, 1)}, {0, 1}).get())});
    document->pages().front()->addGraphic(linear.get());
    document->pages().front()->addGraphic(radial.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

bool isPureGreen(std::uint32_t p) { return ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 70 && (p & 0xFF) < 70; }
bool isPureBlue(std::uint32_t p) { return (p & 0xFF) > 200 && ((p >> 16) & 0xFF) < 70 && ((p >> 8) & 0xFF) < 70; }
bool isPureRed(std::uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 70 && (p & 0xFF) < 70; }
bool isPureMagenta(std::uint32_t p) {
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 70 && (p & 0xFF) > 200;
}

bool overlap(const xvfb::Client::Frame& a, const xvfb::Client::Frame& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Where the pixels of a kind lie on the page, and how many there are.
struct Spot {
    int count = 0;
    double x = 0, y = 0;
};

// A blend editor as the program publishes it (tools/published_views.h): its
// sample and its chips, "Stop 1" at the left.
struct Sample {
    int left, right, top, bottom;
    std::vector<Frame> stops;
    int xOf(double t) const { return left + static_cast<int>(std::lround(t * (right - left))); }
    int middleY() const { return (top + bottom) / 2; }
    std::pair<int, int> stop(std::size_t index) const { return published_views::middle(stops.at(index)); }
};

std::optional<Sample> sampleOf(const published_views::Control& editor) {
    std::optional<Frame> sample = editor.part("Sample");
    if (!sample) return std::nullopt;
    Sample found{sample->x, sample->x + sample->width - 1, sample->y, sample->y + sample->height - 1, {}};
    for (int n = 1; std::optional<Frame> stop = editor.part("Stop " + std::to_string(n)); ++n) found.stops.push_back(*stop);
    return found;
}

class BlendEditorOnTheDisplay : public program_with_inspectors::OnTheDisplay {
protected:
    BlendEditorOnTheDisplay() : OnTheDisplay("blend-editor-on-display-", {"Blends.qvdoc", writeBlendedRectangles}) {}

    // The pixels of a kind in the document window, outside every window that lies over it.
    Spot onPage(const std::function<bool(std::uint32_t)>& kind) {
        std::vector<Frame> over;
        for (const Frame& f : client_->viewableWindows())
            if (!(f.x == window_->x && f.y == window_->y && f.width == window_->width && f.height == window_->height) &&
                f.width * f.height < window_->width * window_->height)
                over.push_back(f);
        Picture page = client_->picture(window_->x, window_->y, window_->width, window_->height);
        Spot spot;
        for (int y = page.y; y < page.y + page.height; ++y)
            for (int x = page.x; x < page.x + page.width; ++x) {
                bool covered = false;
                for (const Frame& f : over)
                    covered = covered || (x >= f.x && x < f.x + f.width && y >= f.y && y < f.y + f.height);
                if (!covered && kind(page.at(x, y))) {
                    ++spot.count;
                    spot.x += x;
                    spot.y += y;
                }
            }
        if (spot.count) spot.x /= spot.count, spot.y /= spot.count;
        return spot;
    }
    // Waits until the page's pixels of `kind` satisfy `test`; reports them otherwise.
    bool pageBecomes(const std::function<bool(std::uint32_t)>& kind, const std::function<bool(const Spot&)>& test,
                     const char* what) {
        if (waitFor([&] { return test(onPage(kind)); }, 10)) return true;
        Spot now = onPage(kind);
        ADD_FAILURE() << what << ": " << now.count << " pixels about " << now.x << ", " << now.y;
        std::string error;
        client_->saveScreenshot(
            failureShotPath(), &error);
        return false;
    }
    bool greenBack(const char* what) {
        return pageBecomes(isPureGreen, [&](const Spot& s) { return s.count > 0 && std::fabs(s.x - green_.x) < 4; },
                           what);
    }
    void commandKey(const char* key) {
        client_->moveTo(window_->x + 40, window_->y + window_->height - 40);
        client_->tapWith("Control_L", key);
    }
    void undo() { commandKey("z"); }
    // A press at `from`, moved in steps to `to` with `keys` held, released
    // there, at a hand's pace.
    void dragWith(std::pair<int, int> from, std::pair<int, int> to, std::vector<const char*> keys = {}) {
        client_->moveTo(from.first, from.second);
        for (const char* key : keys) client_->keyDown(key);
        client_->press(1);
        for (int step = 1; step <= 6; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            client_->moveTo(from.first + (to.first - from.first) * step / 6, from.second + (to.second - from.second) * step / 6);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        client_->release(1);
        for (const char* key : keys) client_->keyUp(key);
    }
    void clickAt(int x, int y, int clicks = 1) {
        client_->moveTo(x, y);
        for (int i = 0; i < clicks; ++i) client_->click();
    }
    const published_views::Views& views() const { return program_.views(); }
    std::vector<int> windowNumbers() const {
        std::vector<int> numbers;
        for (const published_views::Window& w : views().windows()) numbers.push_back(w.number);
        return numbers;
    }
    bool windowShown(int number) const {
        for (const published_views::Window& w : views().windows())
            if (w.number == number) return true;
        return false;
    }
    // The highlighted chip of the inspector's editor once it is `wanted`, else the last one read.
    std::string highlightedStop(const std::string& wanted) {
        std::string shown;
        waitFor(
            [&] {
                std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views());
                shown.clear();
                if (panel)
                    for (const published_views::Control& c : panel->window.controls)
                        if (c.className == "KLTBlendEditor") shown = c.value;
                return shown == wanted;
            },
            10);
        return shown;
    }
    // The context menu's item `item` chosen by pressing the right button at
    // `at`, moving onto the item once it shows and releasing there once it is lit.
    bool chooseFromBlendMenu(std::pair<int, int> at, const std::string& item) {
        // A click first, away from the stops, so that the editor's window has the keyboard again.
        clickAt(at.first, at.second);
        if (!views().waitUntil([&](const std::vector<published_views::Window>&) {
                std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views());
                return panel && panel->window.key;
            })) {
            ADD_FAILURE() << "the inspector did not take the keyboard";
            return false;
        }
        client_->press(3);
        std::optional<Frame> row = published_views::waitForMenuItem(views(), item, 10);
        if (!row) {
            std::string error;
            client_->saveScreenshot(failureShotPath(), &error);
            client_->release(3);
            ADD_FAILURE() << "no context menu with " << item;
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
        return lit && views().waitUntil(
                          [](const std::vector<published_views::Window>& windows) {
                              return !published_views::menuShows(windows);
                          },
                          10);
    }
    // The Edit menu's first item (Undo), chosen with the mouse from the menu bar.
    bool chooseFirstItemOfEditMenu() {
        std::optional<Frame> edit = views().waitForPart("", "MenuBarView", "Edit");
        if (!edit) {
            ADD_FAILURE() << "no Edit in the menu bar";
            return false;
        }
        published_views::clickIn(*client_, *edit);
        std::optional<Frame> first;
        if (!views().waitUntil([&](const std::vector<published_views::Window>& windows) {
                for (const published_views::Window& w : windows)
                    for (const published_views::Control& c : w.controls)
                        if (c.className == "MenuItemsView" && !c.parts.empty()) {
                            first = c.parts.front().frame;
                            return true;
                        }
                return false;
            }, 10)) {
            ADD_FAILURE() << "no Edit menu under the menu bar";
            return false;
        }
        published_views::clickIn(*client_, *first);
        return views().waitUntil(
            [](const std::vector<published_views::Window>& windows) { return !published_views::menuShows(windows); },
            10);
    }
    // The middle of the colour panel's magenta swatch.
    std::optional<std::pair<int, int>> findMagenta(const Frame& in) {
        Picture p = client_->picture(in.x, in.y, in.width, in.height);
        Spot spot;
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x; x < p.x + p.width; ++x)
                if (isPureMagenta(p.at(x, y))) {
                    ++spot.count;
                    spot.x += x;
                    spot.y += y;
                }
        if (spot.count < 40) return std::nullopt;
        return std::pair<int, int>{static_cast<int>(spot.x / spot.count), static_cast<int>(spot.y / spot.count)};
    }
    // Beside the scratch folder, which goes at the end; named by process, since loaded runs go side by side.
    std::string failureShotPath() {
        return (scratch_.parent_path() / ("blend-editor-failure-" + std::to_string(getpid()) + "-" +
                                          std::to_string(++failures_) + ".png"))
            .string();
    }
    std::optional<Frame> window_;
    Spot green_;
    int failures_ = 0;
};

TEST_F(BlendEditorOnTheDisplay, ALinearBlendIsEditedByMouseAndKeyboardAndEachEditIsUndone) {
    std::optional<published_views::Window> document = views().waitForWindow("Blends.qvdoc", 60);
    ASSERT_TRUE(document) << "no document window appeared";
    window_ = document->frame;
    // Typed once the document window has the keyboard: a window still coming up would take the keys.
    ASSERT_TRUE(views().waitForKeyWindow("Blends.qvdoc")) << "the document window did not take the keyboard";
    commandKey("a");
    commandKey("1");
    ASSERT_TRUE(inspector_panes::choosePane(*client_, views(), "Style")) << "the panel offered no Style pane";
    std::optional<Sample> sample;
    waitFor(
        [&] {
            std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views());
            if (panel)
                for (const published_views::Control& c : panel->window.controls)
                    if (c.className == "KLTBlendEditor") sample = sampleOf(c);
            return sample && sample->stops.size() == 3;
        },
        10);
    ASSERT_TRUE(sample) << "the Style inspector showed no blend editor";
    ASSERT_EQ(sample->stops.size(), 3u) << "the blend editor shows no chip for each of the three stops";
    ASSERT_GT(sample->right - sample->left, 180);
    if (!waitFor([&] { return (green_ = onPage(isPureGreen)).count > 50; }, 10)) {
        std::string error;
        client_->saveScreenshot(failureShotPath(), &error);
        FAIL() << "no green on the page";
    }
    const Spot blue = onPage(isPureBlue);

    // The green stop dragged to the right along the sample: the page's green follows it.
    dragWith({sample->xOf(0.5), sample->middleY()}, {sample->xOf(0.8), sample->middleY()});
    EXPECT_TRUE(pageBecomes(isPureGreen, [&](const Spot& s) { return s.x > green_.x + 35; }, "a dragged stop"));
    undo();
    EXPECT_TRUE(greenBack("Undo puts the stop back"));
    // With Command the inner stops shift; with Option they stretch.
    dragWith({sample->xOf(0.5), sample->middleY()}, {sample->xOf(0.3), sample->middleY()}, {"Control_L"});
    EXPECT_TRUE(pageBecomes(isPureGreen, [&](const Spot& s) { return s.x < green_.x - 20; }, "a Command drag"));
    undo();
    EXPECT_TRUE(greenBack("Undo after the Command drag"));
    dragWith({sample->xOf(0.5), sample->middleY()}, {sample->xOf(0.7), sample->middleY()}, {"Alt_L"});
    EXPECT_TRUE(pageBecomes(isPureGreen, [&](const Spot& s) { return s.x > green_.x + 20; }, "an Option drag"));
    undo();
    EXPECT_TRUE(greenBack("Undo after the Option drag"));

    // The keyboard: a click highlights the red chip (the dragged green one
    // kept the highlight, which a click would take away), Tab the green one,
    // the arrows move it, Delete removes it.
    clickAt(sample->stop(0).first, sample->stop(0).second);
    EXPECT_EQ(highlightedStop("Stop 1"), "Stop 1") << "a click on the red chip did not highlight it";
    client_->tap("Tab");
    EXPECT_EQ(highlightedStop("Stop 2"), "Stop 2") << "Tab did not highlight the green chip";
    for (int i = 0; i < 8; ++i) client_->tap("Right");
    EXPECT_TRUE(pageBecomes(isPureGreen, [&](const Spot& s) { return s.x > green_.x + 8; }, "the arrow keys"));
    client_->tap("BackSpace");
    EXPECT_TRUE(pageBecomes(isPureGreen, [](const Spot& s) { return s.count == 0; }, "Delete removes the stop"));
    for (int i = 0; i < 9; ++i) undo();
    EXPECT_TRUE(greenBack("Undo brings the stop back to its place"));
    // A chip's colour dragged onto the sample becomes a new stop there.
    dragWith(sample->stop(2), {sample->xOf(0.2), sample->middleY()});
    EXPECT_TRUE(pageBecomes(isPureBlue, [&](const Spot& s) { return s.x < blue.x - 30; }, "a dropped colour"));
    undo();
    EXPECT_TRUE(pageBecomes(isPureBlue, [&](const Spot& s) { return std::fabs(s.x - blue.x) < 4; },
                            "Undo takes the dropped stop away"));

    // The angle dial: a click on its left side turns the blend, moving the page's red.
    const Spot red = onPage(isPureRed);
    std::optional<Frame> dial = inspector_panes::paneControl(views(), "KLTCircularSlider");
    ASSERT_TRUE(dial) << "the blend pane shows no angle dial";
    const auto [dialX, dialY] = published_views::middle(*dial);
    clickAt(dialX - 30, dialY);
    EXPECT_TRUE(pageBecomes(isPureRed, [&](const Spot& s) { return std::hypot(s.x - red.x, s.y - red.y) > 20; },
                            "the angle dial"));
    undo();
    EXPECT_TRUE(pageBecomes(isPureRed, [&](const Spot& s) { return std::hypot(s.x - red.x, s.y - red.y) < 4; },
                            "Undo after the dial"));

    // Expand: a copy four times as wide over the inspector.
    const std::vector<int> beforeExpand = windowNumbers();
    ASSERT_TRUE(chooseFromBlendMenu({sample->xOf(0.25), sample->middleY()}, "Expand"));
    // The copy grows to its size in steps: wait for its window to keep one
    // frame for half a second, with a wide sample in it.
    std::optional<published_views::Window> popUp;
    std::optional<Sample> big;
    const int inspectorWidth = sample->right - sample->left;
    auto sameFrame = [](const std::optional<published_views::Window>& a, const std::optional<published_views::Window>& b) {
        return a && b && a->frame.x == b->frame.x && a->frame.y == b->frame.y && a->frame.width == b->frame.width &&
               a->frame.height == b->frame.height;
    };
    int steadyPolls = 0;
    bool expanded = waitFor(
        [&] {
            std::optional<published_views::Window> now;
            big.reset();
            for (const published_views::Window& w : views().windows())
                if (std::find(beforeExpand.begin(), beforeExpand.end(), w.number) == beforeExpand.end())
                    for (const published_views::Control& c : w.controls)
                        if (c.className == "KLTBlendEditor") now = w, big = sampleOf(c);
            steadyPolls = sameFrame(now, popUp) ? steadyPolls + 1 : 0;
            popUp = now;
            return steadyPolls >= 10 && big && big->right - big->left > 2 * inspectorWidth && big->stops.size() == 3;
        },
        15);
    if (!expanded) {
        std::string error;
        client_->saveScreenshot(failureShotPath(), &error);
    }
    ASSERT_TRUE(expanded) << "Expand showed no copy with a sample twice as wide as the inspector's: "
                          << (popUp ? "a window " + std::to_string(popUp->frame.width) + " wide, " : "no window, ")
                          << (big ? "a sample " + std::to_string(big->right - big->left) + " wide" : "no sample");
    EXPECT_GE(popUp->frame.width, 3 * inspectorWidth) << "the copy is not four times as wide";

    // A double-click on the copy's green chip brings the colour panel up beside the copy.
    const std::vector<int> beforeColours = windowNumbers();
    clickAt(big->stop(1).first, big->stop(1).second, 2);
    std::optional<Frame> colours;
    std::optional<std::pair<int, int>> magenta;
    bool panelUp = waitFor(
        [&] {
            colours.reset();
            for (const published_views::Window& w : views().windows())
                if (std::find(beforeColours.begin(), beforeColours.end(), w.number) == beforeColours.end() &&
                    !w.controls.empty())
                    colours = w.frame;
            magenta = colours ? findMagenta(*colours) : std::nullopt;
            return magenta.has_value();
        },
        15);
    if (!panelUp) {
        std::string error;
        client_->saveScreenshot(failureShotPath(), &error);
    }
    ASSERT_TRUE(panelUp) << "a double-click on a chip of the copy showed no colour panel";
    EXPECT_FALSE(overlap(*colours, popUp->frame)) << "the colour panel at " << colours->x << ", " << colours->y
                                                  << " covers the copy at " << popUp->frame.x << ", " << popUp->frame.y;

    // Magenta chosen in the panel: the stop and the page's rectangle take it, and the copy stays open.
    clickAt(magenta->first, magenta->second);
    EXPECT_TRUE(pageBecomes(isPureMagenta, [](const Spot& s) { return s.count > 50; }, "the colour panel's choice"));
    EXPECT_TRUE(pageBecomes(isPureGreen, [](const Spot& s) { return s.count == 0; }, "the recoloured stop"));
    EXPECT_TRUE(windowShown(popUp->number)) << "choosing in the colour panel closed the copy";
    std::string error;
    const char* shot = std::getenv("QUIVERA_BLEND_SHOT");
    EXPECT_TRUE(client_->saveScreenshot(shot ? shot : (scratch_ / "blend-colour-panel.png").string(), &error))
        << error;

    // The keyboard stayed with the copy: Escape closes it.
    client_->tap("Escape");
    EXPECT_TRUE(waitFor([&] { return !windowShown(popUp->number); }, 10)) << "Escape left the expanded copy open";
    // The colour was one step of the document's undo, taken from the Edit
    // menu: the display drops a key pressed in the first moments after the
    // copy's window goes.
    EXPECT_TRUE(chooseFirstItemOfEditMenu());
    EXPECT_TRUE(greenBack("Undo after the colour panel's choice"));

    commandKey("q");
    EXPECT_TRUE(program_.waitForExit(30).has_value()) << "the program did not quit";
}

} // namespace blend_on_display
} // namespace
