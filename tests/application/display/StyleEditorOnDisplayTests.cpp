// The style editor of the fixture Style inspector in the real program on a
// private X server, used as a person would through XTest: Window > Inspector,
// the Style button, then the stroke of the selected rectangle widened by
// dragging the line-width slider, given a typed width after a double-click
// on its value (in points, then in millimetres), and dashed from the dash
// pop-up; after each edit the rectangle on the page changes and Edit > Undo
// puts it back. Text that is no measurement brings up the invalid-measurement
// sheet, which OK puts away, the width unchanged. The stroke
// pane with its dash pop-up open is saved as a PNG file (QUIVERA_STYLE_SHOT,
// else in the scratch folder).
#include "InspectorPanes.h"
#include "ProgramWithInspectors.h"

#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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

// A one-page document holding one rectangle stroked in red, 4 points wide.
bool writeStrokedRectangle(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{72, 72}, {300, 200}});
    // No fill: the whole stroke shows, beside the selection's outline along its middle.
    rectangle->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::redColor().get(), 4, nullptr)});
    document->pages().front()->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

bool isStrokeRed(std::uint32_t pixel) { return xvfb::near(pixel, 0xFF0000, 40); }
bool isWidthBarDark(std::uint32_t pixel) { return xvfb::near(pixel, 0x2D2D32, 6); }

class StyleEditorOnTheDisplay : public program_with_inspectors::OnTheDisplay {
protected:
    StyleEditorOnTheDisplay() : OnTheDisplay("style-editor-on-display-", {"Stroked.qvdoc", writeStrokedRectangle}) {}

    // The red of the page: the document window's, outside the panel that lies over it.
    int redPixels() {
        Picture page = client_->picture(window_->x, window_->y, window_->width, window_->height);
        int count = 0;
        for (int y = page.y; y < page.y + page.height; ++y)
            for (int x = page.x; x < page.x + page.width; ++x) {
                bool onPanel = panel_ && x >= panel_->x && x < panel_->x + panel_->width && y >= panel_->y &&
                               y < panel_->y + panel_->height;
                count += !onPanel && isStrokeRed(page.at(x, y));
            }
        return count;
    }
    // Waits until the page's red satisfies `test`; reports the count otherwise.
    template <class Test>
    bool redBecomes(Test test, const char* what) {
        if (waitFor([&] { return test(redPixels()); }, 10)) return true;
        ADD_FAILURE() << what << ": " << redPixels() << " red pixels";
        std::string error;
        client_->saveScreenshot((scratch_.parent_path() / "style-editor-failure.png").string(), &error);
        return false;
    }
    void commandKey(const char* key) {
        client_->moveTo(window_->x + 40, window_->y + window_->height - 40);
        client_->tapWith("Control_L", key);
    }
    // The dark wedge along the middle of the width slider's bar: the longest
    // dark run in the panel (the knob and the printed value may break it).
    struct Bar {
        int left, right, middle;
    };
    std::optional<Bar> widthBar() {
        Picture p = client_->picture(panel_->x, panel_->y, panel_->width, panel_->height);
        std::optional<Bar> bar;
        for (int y = p.y; y < p.y + p.height; ++y) {
            int first = -1, last = -1;
            for (int x = p.x; x < p.x + p.width; ++x)
                if (isWidthBarDark(p.at(x, y))) {
                    if (first < 0 || x - last > 12) first = x;
                    last = x;
                    if (last - first >= 120 && (!bar || last - first > bar->right - bar->left)) bar = Bar{first, last, y};
                }
        }
        return bar;
    }
    // The chosen dash's sample in the dash pop-up: the longest black run below the width slider.
    std::optional<std::pair<int, int>> dashSample(int belowY) {
        Picture p = client_->picture(panel_->x, panel_->y, panel_->width, panel_->height);
        std::optional<std::pair<int, int>> best;
        int bestRun = 40;
        for (int y = belowY; y < p.y + p.height; ++y)
            for (int x = p.x, run = 0; x < p.x + p.width; ++x) {
                run = xvfb::near(p.at(x, y), 0x000000, 0x50) ? run + 1 : 0;
                if (run > bestRun) bestRun = run, best = std::make_pair(x - run / 2, y);
            }
        return best;
    }
    std::vector<Frame> windowsBeyond(const std::vector<Frame>& before) {
        std::vector<Frame> added;
        for (const Frame& f : client_->viewableWindows()) {
            bool known = false;
            for (const Frame& b : before)
                known = known || (f.x == b.x && f.y == b.y && f.width == b.width && f.height == b.height);
            if (!known) added.push_back(f);
        }
        return added;
    }

    std::optional<Frame> window_, panel_;
};

TEST_F(StyleEditorOnTheDisplay, TheStrokeIsWidenedTypedAndDashedAndEachEditIsUndone) {
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Frame& f : client_->viewableWindows())
                if (f.width >= 400 && f.height >= 400) window_ = f;
            return window_.has_value();
        },
        60))
        << "no document window appeared";
    std::vector<Frame> beforePanel = client_->viewableWindows();
    commandKey("a");
    commandKey("1");
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Frame& f : windowsBeyond(beforePanel))
                if (f.width >= 250 && f.width < 400 && f.height >= 300) panel_ = f;
            return panel_.has_value();
        },
        20))
        << "Window > Inspector showed no panel";
    {
        // Shown for the first time, the panel's information line already names the selection.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::string error;
        const char* firstShot = std::getenv("QUIVERA_INSPECTOR_FIRST_SHOT");
        EXPECT_TRUE(client_->saveScreenshot(firstShot ? firstShot : (scratch_ / "inspector-first.png").string(), &error))
            << error;
    }

    std::optional<Bar> bar;
    if (inspector_panes::choosePaneNamed(*client_, *panel_, "Style")) {
        panel_ = inspector_panes::panelNow(*client_, *panel_);
        waitFor([&] { return (bar = widthBar()).has_value(); }, 10);
    }
    if (!bar) {
        std::string error;
        client_->saveScreenshot((scratch_.parent_path() / "style-editor-failure.png").string(), &error);
        FAIL() << "the Style inspector showed no line-width slider";
    }
    const int thin = redPixels();
    ASSERT_GT(thin, 100) << "the stroked rectangle is drawn beside the panel";

    // The mouse: the knob dragged from near the left end to the right end widens the stroke as it goes.
    client_->moveTo(bar->left + 6, bar->middle);
    client_->press(1);
    for (int step = 1; step <= 8; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        client_->moveTo(bar->left + 6 + (bar->right + 4 - bar->left - 6) * step / 8, bar->middle);
    }
    client_->release(1);
    EXPECT_TRUE(redBecomes([&](int red) { return red > thin * 4; }, "dragging the width slider widens the stroke"));
    commandKey("z");
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "Undo puts the width back"));

    // The keyboard: a double-click on the printed value, a width typed and Return.
    client_->moveTo(bar->right - 10, bar->middle);
    client_->click();
    client_->click();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client_->tap("BackSpace");
    client_->tap("6");

    client_->tap("Return");
    EXPECT_TRUE(redBecomes([&](int red) { return red > thin * 2; }, "a typed width widens the stroke"));
    commandKey("z");
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "Undo puts it back again"));

    // A width in another unit: "3 mm" is 8.5 points, wider than the 4 points drawn, and far
    // short of the slider's end, where 3 inches would put it. The stroke's edges are drawn
    // smoothed, so its pure red grows in whole pixels.
    auto typeWidth = [&](const std::vector<const char*>& keys) {
        client_->moveTo(bar->right - 10, bar->middle);
        client_->click();
        client_->click();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client_->tap("BackSpace");
        for (const char* key : keys) client_->tap(key);
        client_->tap("Return");
    };
    typeWidth({"3", "space", "m", "m"});
    EXPECT_TRUE(redBecomes([&](int red) { return red > thin * 6 / 5 && red < thin * 4; }, "3 mm widens the stroke a little"));
    commandKey("z");
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "Undo puts the 4 points back"));

    // Text that is no measurement: the sheet on the document's window says so, OK puts it away.
    std::vector<Frame> beforeSheet = client_->viewableWindows();
    typeWidth({"l", "o", "t", "s"});
    std::optional<Frame> sheet;
    EXPECT_TRUE(waitFor(
        [&] {
            for (const Frame& f : windowsBeyond(beforeSheet))
                if (f.width >= 200 && f.height >= 80) sheet = f;
            return sheet.has_value();
        },
        10))
        << "no invalid-measurement sheet";
    if (sheet) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string error;
        const char* sheetShot = std::getenv("QUIVERA_MEASUREMENT_SHOT");
        EXPECT_TRUE(client_->saveScreenshot(sheetShot ? sheetShot : (scratch_ / "measurement-sheet.png").string(), &error))
            << error;
        auto sheetShown = [&] {
            for (const Frame& f : client_->viewableWindows())
                if (f.x == sheet->x && f.y == sheet->y && f.width == sheet->width && f.height == sheet->height) return true;
            return false;
        };
        // OK is the sheet's one button, at its lower right.
        client_->moveTo(sheet->x + sheet->width - 45, sheet->y + sheet->height - 22);
        client_->click();
        EXPECT_TRUE(waitFor([&] { return !sheetShown(); }, 10)) << "OK left the sheet up";
    }
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "refused text leaves the width"));

    // The dash pop-up: opened by a press on its sample, a dash chosen by releasing on its row.
    std::optional<std::pair<int, int>> sample;
    ASSERT_TRUE(waitFor([&] { return (sample = dashSample(bar->middle + 15)).has_value(); }, 10)) << "no dash sample in the pane";
    std::vector<Frame> beforeMenu = client_->viewableWindows();
    client_->moveTo(sample->first, sample->second);
    client_->press(1);
    std::optional<Frame> menu;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Frame& f : windowsBeyond(beforeMenu))
                if (f.height >= 8 * 20) menu = f;
            return menu.has_value();
        },
        10))
        << "the dash pop-up opened no menu";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string error;
    const char* shot = std::getenv("QUIVERA_STYLE_SHOT");
    EXPECT_TRUE(client_->saveScreenshot(shot ? shot : (scratch_ / "style-dash.png").string(), &error)) << error;
    // The sixth row: the dash 9 3.
    client_->moveTo(menu->x + 40, menu->y + 4 + 5 * 20 + 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client_->moveTo(menu->x + 42, menu->y + 4 + 5 * 20 + 10);
    client_->release(1);
    EXPECT_TRUE(redBecomes([&](int red) { return red < thin * 9 / 10; }, "a dash leaves gaps in the stroke"));
    commandKey("z");
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "Undo makes it solid again"));

    commandKey("q");
    EXPECT_TRUE(program_.waitForExit(30).has_value()) << "the program did not quit";
}

} // namespace
