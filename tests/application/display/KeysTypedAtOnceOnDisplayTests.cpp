// Keys typed faster than a busy program reads them, in the real program on a
// private X server, with and without a window manager (openbox): a Tab and
// then at once a shifted letter go to the next field as a Tab and a capital,
// although the Shift is already down by the time the program gets to the Tab.
// The program is held still (SIGSTOP) while the keys go in, as a loaded
// machine holds it, and the pointer crosses its window meanwhile, which makes
// the display library catch up with the keyboard's state as it is then.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t keysAtOnceBlue = 0x3366CC;

bool writeKeysAtOnceDocument(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{100, 400}, {200, 120}});
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    document->pageAtIndex(0)->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

bool frameHolds(const published_views::Frame& outer, const published_views::Frame& inner) {
    auto [x, y] = published_views::middle(inner);
    return x >= outer.x && y >= outer.y && x < outer.x + outer.width && y < outer.y + outer.height;
}

class KeysTypedAtOnceOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(KeysTypedAtOnceOnTheDisplay, ATabThenAShiftedLetterGoOnToTheNextField) {
    const bool withWindowManager = GetParam();
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 900, &run.error), run.error);
    xvfb::WindowManager manager;
    if (withWindowManager) {
        ASSERT_TRUE(manager.start(run.server.name(), (freshHome("quivera-keys-at-once-wm-") / "wm").string(), &run.error))
            << run.error;
    }
    ASSERT_TRUE(run.launch(withWindowManager ? "quivera-keys-at-once-wm-" : "quivera-keys-at-once-", "Keys.qvdoc",
                           writeKeysAtOnceDocument));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    std::vector<xvfb::ColourBox> blue;
    ASSERT_TRUE(run.waitForBoxes({keysAtOnceBlue}, &blue)) << "the rectangle did not show";
    run.clickAt((blue[0].left + blue[0].right) / 2, (blue[0].top + blue[0].bottom) / 2);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Metrics")) << "no Metrics pane for the rectangle";
    std::optional<published_views::Frame> xField = inspector_panes::paneControl(views, "setOriginX:");
    std::optional<published_views::Frame> yField = inspector_panes::paneControl(views, "setOriginY:");
    ASSERT_TRUE(xField && yField) << "the pane shows no X and Y fields";

    // Editing X: the field editor shows over the field with its text.
    published_views::clickIn(client, *xField);
    // The keys follow once the display has given the keyboard to the panel
    // the click made key: a window manager moves the focus a moment after the
    // program asks, and X sends keys typed before then to the old window.
    EXPECT_TRUE(xvfb::waitFor([&] {
        std::optional<xvfb::Client::Titled> focused = client.focusedTitledWindow();
        for (const published_views::Window& w : views.windows())
            if (w.key) return focused && focused->title == w.title && w.title != "Keys.qvdoc";
        return false;
    }, 10)) << "the panel clicked into did not get the keyboard";
    client.tapWith("Control_L", "a");
    client.tap("5");
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.value == "5" && c.className.find("Text") != std::string::npos && frameHolds(*xField, c.frame))
                    return true;
        return false;
    })) << "the X field is not being edited";

    // Held still, the program finds in its queue: the pointer leaving and
    // entering its panel, the Tab, and Shift with "a", Shift still down.
    ASSERT_GT(run.program.pid(), 0);
    ASSERT_EQ(kill(run.program.pid(), SIGSTOP), 0);
    auto [inX, inY] = published_views::middle(*xField);
    client.moveTo(5, 5);
    client.moveTo(inX, inY);
    client.tap("Tab");
    client.keyDown("Shift_L");
    client.tap("a");
    client.sync();
    ASSERT_EQ(kill(run.program.pid(), SIGCONT), 0);

    // The capital goes into the Y field, the one after X.
    std::optional<published_views::Control> typed;
    const bool shown = views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        for (const published_views::Window& w : windows)
            for (const published_views::Control& c : w.controls)
                if (c.value == "A" && c.className.find("Text") != std::string::npos) {
                    typed = c;
                    return true;
                }
        return false;
    });
    client.keyUp("Shift_L");
    ASSERT_TRUE(shown) << "the capital A was typed nowhere";
    EXPECT_TRUE(frameHolds(*yField, typed->frame)) << "the Tab went elsewhere than to the Y field (a Shift-Tab?)";
    const char* shot = std::getenv("QUIVERA_KEYS_AT_ONCE_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "keys-at-once.png").string(), &run.error)) << run.error;

    client.tap("Escape");
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, KeysTypedAtOnceOnTheDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutWindowManager";
                         });

} // namespace
