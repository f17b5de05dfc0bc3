// The font panel's Size field takes what a person types after one click on
// it, in the real program on a private X server, with and without a window
// manager (openbox): the panel, which leaves the keyboard with the document
// while merely shown, takes it for the field clicked.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

bool sizeFieldInk(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

class FontPanelSizeFieldOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(FontPanelSizeFieldOnTheDisplay, OneClickOnTheSizeFieldTakesTheNumberTyped) {
    const bool withWindowManager = GetParam();
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    xvfb::WindowManager manager;
    if (withWindowManager) {
        ASSERT_TRUE(manager.start(run.server.name(), (freshHome("quivera-size-wm-") / "wm").string(), &run.error))
            << run.error;
    }
    ASSERT_TRUE(run.launch(withWindowManager ? "quivera-size-field-wm-" : "quivera-size-field-", "Empty.qvdoc",
                           writeOnePageDocument));
    xvfb::Client& client = *run.client;
    std::optional<xvfb::Client::Titled> focused;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            focused = client.focusedTitledWindow();
            return focused && focused->title.starts_with("Empty");
        },
        60))
        << "the document did not take the keyboard";

    // Format > Font > Show Fonts (Control-T) shows the panel beside the document, which keeps the keyboard.
    client.tapWith("Control_L", "t");
    std::optional<xvfb::Client::Frame> panel;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            for (const xvfb::Client::Titled& w : client.titledWindows())
                if (w.title == "Font") panel = w.frame;
            return panel.has_value();
        },
        20))
        << "the font panel did not show";
    DocumentOnDisplay::settle();

    // The Size field: above the sizes' list at the panel's right, 254 to 306
    // pixels from its left and 75 to 95 from its top.
    const int fieldX = panel->x + 258, fieldY = panel->y + 78, fieldWidth = 44, fieldHeight = 14;
    auto ink = [&] {
        int count = 0;
        for (std::uint32_t p : client.picture(fieldX, fieldY, fieldWidth, fieldHeight).pixels)
            if (sizeFieldInk(p)) ++count;
        return count;
    };
    const int blank = ink();
    client.moveTo(fieldX + fieldWidth / 2, fieldY + fieldHeight / 2);
    client.click();
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            focused = client.focusedTitledWindow();
            return focused && focused->title == "Font";
        },
        10))
        << "the click on the Size field left the keyboard with "
        << (focused ? "\"" + focused->title + "\"" : std::string("no window"));
    client.tap("3");
    client.tap("6");
    EXPECT_TRUE(xvfb::waitFor([&] { return ink() > blank + 20; }, 10)) << "the number typed is not in the Size field";
    if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
        client.saveScreenshot(std::string(folder) + (withWindowManager ? "/size-field-wm.png" : "/size-field.png"),
                              &run.error);
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, FontPanelSizeFieldOnTheDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutWindowManager";
                         });

} // namespace
