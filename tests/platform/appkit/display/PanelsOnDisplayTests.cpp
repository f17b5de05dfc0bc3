// The platform's panels on the real display, used by keyboard as a person
// would: an open panel browsed into and out of a folder with the arrows,
// Return and Control-Up (the display's Command), its list drawn with the
// selection; and the colour panel drawn with its controls. With
// QUIVERA_SCREENSHOT_DIR set, each test leaves a PNG of its panel there.
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/ColorPanel.h"
#include "appkit/ColorPanelViews.h"
#include "appkit/Slider.h"
#include "appkit/SliderCell.h"
#include "appkit/ListView.h"
#include "appkit/OpenPanel.h"
#include "tools/display_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class PanelsOnDisplay : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        folder_ =
            std::filesystem::temp_directory_path() / ("quivera-panel-display-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Brochures");
        for (const char* name : {"Annual Report.qvd", "Catalogue.qvd", "Brochures/Spring.qvd",
                                 "Brochures/Summer.qvd", "Price List.txt", ".cache"})
            std::ofstream(folder_ / name) << "x";
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        DisplayFixture::TearDown();
    }

    void screenshot(ns::Window* window, const std::string& name) {
        const char* dir = std::getenv("QUIVERA_SCREENSHOT_DIR");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(saveScreenshot(window, (std::filesystem::path(dir) / name).string(), &error)) << error;
    }
    // The screen pixel at a point of a view.
    std::uint32_t pixelIn(ns::Window* window, ns::View* view, ns::Point point) {
        ns::Point base = view->convertPointToView(point, nullptr);
        auto [x, y] = onScreen(window, base);
        return client_->pixel(x, y);
    }

    std::filesystem::path folder_;
};

std::uint32_t rgbOf(ns::Color* color) {
    ns::Ref<ns::Color> rgb = color->colorUsingColorSpaceName(ns::NSCalibratedRGBColorSpace);
    auto channel = [](double v) { return static_cast<std::uint32_t>(v * 255 + 0.5); };
    return channel(rgb->redComponent()) << 16 | channel(rgb->greenComponent()) << 8 |
           channel(rgb->blueComponent());
}

TEST_F(PanelsOnDisplay, OpenPanelIsBrowsedByKeyboard) {
    auto panel = ns::OpenPanel::openPanel();
    panel->setDirectory(folder_.string());
    panel->setFrameOrigin({200, 150});
    panel->makeKeyAndOrderFront(nullptr);
    panel->makeFirstResponder(panel->browser());
    ns::ListView* list = panel->browser();
    pumpFor(0.3);

    // Down twice: the folder, second in the list, is selected and drawn so.
    client_->tap("Down");
    client_->tap("Down");
    ASSERT_TRUE(pumpUntil([&] { return list->selectedTitle() == "Brochures"; }));
    pumpFor(0.2);
    ns::Rect row = list->rectOfRow(list->selectedRow());
    EXPECT_TRUE(xvfb::near(pixelIn(panel.get(), list, {row.origin.x + 2, row.origin.y + 2}),
                           rgbOf(ns::Color::alternateSelectedControlColor().get()), 6))
        << "the selected row is highlighted on the screen";
    screenshot(panel.get(), "open-panel.png");

    // Return goes into the folder, Control-Up back out to it.
    client_->tap("Return");
    ASSERT_TRUE(pumpUntil([&] { return panel->directory() == (folder_ / "Brochures").string(); }));
    EXPECT_EQ(list->numberOfRows(), 2);
    client_->tapWith("Control_L", "Up");
    ASSERT_TRUE(pumpUntil([&] { return panel->directory() == folder_.string(); }));
    EXPECT_EQ(list->selectedTitle(), "Brochures");

    // Typing a name's start selects it; the name field shows the chosen file.
    client_->tap("p");
    ASSERT_TRUE(pumpUntil([&] { return list->selectedTitle() == "Price List.txt"; }));
    EXPECT_EQ(panel->selectedFilenames(), (std::vector<std::string>{(folder_ / "Price List.txt").string()}));
    panel->orderOut(nullptr);
}

TEST_F(PanelsOnDisplay, ColourPanelDrawsItsControls) {
    ns::ColorPanel* panel = ns::ColorPanel::sharedColorPanel();
    panel->setColor(ns::Color::colorWithCalibratedRed(0.1, 0.5, 0.9, 1).get());
    panel->setFrameOrigin({300, 200});
    panel->orderFront(nullptr);
    pumpFor(0.4);
    // The current colour fills the sample; the swatches are their colours.
    ns::View* sample = panel->sampleView();
    ns::Rect inside = sample->bounds();
    EXPECT_TRUE(
        xvfb::near(pixelIn(panel, sample, {inside.size.width / 2, inside.size.height / 2}), 0x1A80E6, 6));
    screenshot(panel, "color-panel.png");

    // Set to another colour, the sliders leave no knob where they stood.
    ns::Slider* blue = panel->slider(ns::ColorPanel::Blue);
    auto* cell = ns::dynamicCast<ns::SliderCell>(blue->cell());
    ASSERT_NE(cell, nullptr);
    const ns::Rect knob = cell->knobRectFlipped(blue->isFlipped());
    // The pixels of the knob's upper half (above the bar) unlike the background beside it.
    auto knobPixels = [&] {
        const std::uint32_t background = pixelIn(panel, blue, {ns::MidX(blue->bounds()), ns::MaxY(knob) - 2});
        int count = 0;
        for (float y = ns::MidY(knob) + 3; y < ns::MaxY(knob); ++y)
            for (float x = ns::MinX(knob); x < ns::MaxX(knob); ++x)
                count += pixelIn(panel, blue, {x, y}) != background;
        return count;
    };
    ASSERT_GT(knobPixels(), 4) << "no knob at the blue value";
    panel->setColor(ns::Color::blackColor().get());
    EXPECT_TRUE(pumpUntil([&] { return knobPixels() == 0; })) << "the blue knob was left at 0.9";
    panel->orderOut(nullptr);
}

} // namespace
