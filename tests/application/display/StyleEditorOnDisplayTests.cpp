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

#include <algorithm>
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
    std::optional<Bar> widthBar(const Frame& slider) {
        Picture p = client_->picture(slider.x, slider.y, slider.width, slider.height);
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
    // The pane's control named `name` (tools/published_views.h), once it shows.
    std::optional<Frame> paneControl(const char* name) {
        std::optional<Frame> found = inspector_panes::paneControl(program_.views(), name);
        EXPECT_TRUE(found.has_value()) << "the pane shows no " << name;
        return found;
    }
    // The text the field editor shows inside `slider`, once it edits there.
    std::optional<std::string> editedText(const Frame& slider, double seconds = 10) {
        std::optional<std::string> text;
        waitFor(
            [&] {
                text.reset();
                if (std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(program_.views()))
                    for (const published_views::Control& c : panel->window.controls)
                        if (c.className == "NSTextView" && c.frame.x >= slider.x &&
                            c.frame.x + c.frame.width <= slider.x + slider.width + 2 && c.frame.y >= slider.y - 2 &&
                            c.frame.y + c.frame.height <= slider.y + slider.height + 2)
                            text = c.value;
                return text.has_value();
            },
            seconds);
        return text;
    }
    // A double-click on the slider's printed value, then `keys` typed into
    // its editor once it edits and Return once the editor shows them.
    void typeWidth(const Frame& slider, const Bar& bar, const std::vector<const char*>& keys, const std::string& shown) {
        client_->moveTo(bar.right - 10, bar.middle);
        client_->click();
        client_->click();
        ASSERT_TRUE(editedText(slider)) << "a double-click on the width did not edit it";
        client_->tap("BackSpace");
        for (const char* key : keys) client_->tap(key);
        EXPECT_TRUE(waitFor([&] { return editedText(slider, 0) == shown; }, 10))
            << "the width's editor shows " << editedText(slider, 0).value_or("nothing") << ", not " << shown;
        client_->tap("Return");
    }

    std::optional<Frame> window_, panel_;
};

TEST_F(StyleEditorOnTheDisplay, TheStrokeIsWidenedTypedAndDashedAndEachEditIsUndone) {
    const published_views::Views& views = program_.views();
    std::optional<published_views::Window> document = views.waitForWindow("Stroked.qvdoc", 60);
    ASSERT_TRUE(document) << "no document window appeared";
    window_ = document->frame;
    ASSERT_TRUE(views.waitForKeyWindow("Stroked.qvdoc")) << "the document window did not take the keyboard";
    commandKey("a");
    commandKey("1");
    std::optional<inspector_panes::PublishedPanel> shown;
    ASSERT_TRUE(waitFor([&] { return (shown = inspector_panes::publishedPanel(views)).has_value(); }, 20))
        << "Window > Inspector showed no panel";
    {
        // Shown for the first time, the panel's information line already names the selection.
        std::string error;
        const char* firstShot = std::getenv("QUIVERA_INSPECTOR_FIRST_SHOT");
        EXPECT_TRUE(client_->saveScreenshot(firstShot ? firstShot : (scratch_ / "inspector-first.png").string(), &error))
            << error;
    }

    ASSERT_TRUE(inspector_panes::choosePane(*client_, views, "Style")) << "the panel offered no Style pane";
    panel_ = inspector_panes::publishedPanel(views)->window.frame;
    std::optional<Frame> slider = paneControl("KLTLineWidthSlider");
    ASSERT_TRUE(slider) << "the Style inspector showed no line-width slider";
    std::optional<Bar> bar;
    if (!waitFor([&] { return (bar = widthBar(*slider)).has_value(); }, 10)) {
        std::string error;
        client_->saveScreenshot((scratch_.parent_path() / "style-editor-failure.png").string(), &error);
        FAIL() << "the line-width slider drew no bar";
    }
    const int thin = redPixels();
    ASSERT_GT(thin, 100) << "the stroked rectangle is drawn beside the panel";

    // The mouse: the knob dragged from near the left end to the right end widens the stroke as it goes.
    published_views::drag(*client_, {bar->left + 6, bar->middle}, {bar->right + 4, bar->middle});
    EXPECT_TRUE(redBecomes([&](int red) { return red > thin * 4; }, "dragging the width slider widens the stroke"));
    commandKey("z");
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "Undo puts the width back"));

    // The keyboard: a double-click on the printed value, a width typed and Return.
    ASSERT_NO_FATAL_FAILURE(typeWidth(*slider, *bar, {"6"}, "6"));
    EXPECT_TRUE(redBecomes([&](int red) { return red > thin * 2; }, "a typed width widens the stroke"));
    commandKey("z");
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "Undo puts it back again"));

    // A width in another unit: "3 mm" is 8.5 points, wider than the 4 points drawn, and far
    // short of the slider's end, where 3 inches would put it. The stroke's edges are drawn
    // smoothed, so its pure red grows in whole pixels.
    ASSERT_NO_FATAL_FAILURE(typeWidth(*slider, *bar, {"3", "space", "m", "m"}, "3 mm"));
    EXPECT_TRUE(redBecomes([&](int red) { return red > thin * 6 / 5 && red < thin * 4; }, "3 mm widens the stroke a little"));
    commandKey("z");
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "Undo puts the 4 points back"));

    // Text that is no measurement: the sheet on the document's window says so, OK puts it away.
    ASSERT_NO_FATAL_FAILURE(typeWidth(*slider, *bar, {"l", "o", "t", "s"}, "lots"));
    std::optional<published_views::Window> sheet = views.waitForKeyWindowHolding("OK", 10);
    EXPECT_TRUE(sheet) << "no invalid-measurement sheet";
    if (sheet) {
        std::string error;
        const char* sheetShot = std::getenv("QUIVERA_MEASUREMENT_SHOT");
        EXPECT_TRUE(client_->saveScreenshot(sheetShot ? sheetShot : (scratch_ / "measurement-sheet.png").string(), &error))
            << error;
        std::optional<Frame> ok = views.waitForControl(sheet->title, "OK");
        ASSERT_TRUE(ok) << "the sheet shows no OK";
        published_views::clickIn(*client_, *ok);
        EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
            return std::none_of(windows.begin(), windows.end(),
                                [&](const published_views::Window& w) { return w.number == sheet->number; });
        }, 10)) << "OK left the sheet up";
    }
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "refused text leaves the width"));

    // The dash pop-up: opened by a press on it, a dash chosen by releasing on its item, named by its lengths.
    std::optional<Frame> dashes = paneControl("setLineDash:");
    ASSERT_TRUE(dashes) << "no dash pop-up in the pane";
    const auto [dashX, dashY] = published_views::middle(*dashes);
    client_->moveTo(dashX, dashY);
    client_->press(1);
    std::optional<Frame> dash = published_views::waitForMenuItem(views, "9 3", 10);
    if (!dash) client_->release(1);
    ASSERT_TRUE(dash) << "the dash pop-up opened no menu with the dash 9 3";
    std::string error;
    const char* shot = std::getenv("QUIVERA_STYLE_SHOT");
    EXPECT_TRUE(client_->saveScreenshot(shot ? shot : (scratch_ / "style-dash.png").string(), &error)) << error;
    // Onto the item and let go there, after the moment a hand rests on it
    // (the menu tracks the pointer in a loop of its own and tells nothing
    // of its lit item meanwhile).
    const auto [itemX, itemY] = published_views::middle(*dash);
    client_->moveTo(itemX - 2, itemY);
    client_->moveTo(itemX, itemY);
    client_->sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client_->release(1);
    EXPECT_TRUE(redBecomes([&](int red) { return red < thin * 9 / 10; }, "a dash leaves gaps in the stroke"));
    commandKey("z");
    EXPECT_TRUE(redBecomes([&](int red) { return std::abs(red - thin) <= thin / 10; }, "Undo makes it solid again"));

    commandKey("q");
    EXPECT_TRUE(program_.waitForExit(30).has_value()) << "the program did not quit";
}

} // namespace
