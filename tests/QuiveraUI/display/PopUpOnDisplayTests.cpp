// The two-axis slider and its expanded copy on the real display: a private
// Xvfb, the application's SDL display, input posted through XTest. The knob
// is dragged and scrolled, the context menu centres and expands it, and the
// expanded copy closes at Escape or a click elsewhere. With
// QUIVERA_SCREENSHOT_DIR set, the expanded slider with its value tip is left
// there as popups-expanded-slider.png.
#include "QVKApplication/windows/KLTTipWindow.h"
#include "QuiveraUI/styles/controls/KLT2DSlider.h"
#include "QuiveraUI/Support/KLTApplication.h"
#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "appkit/display/MenuWindow.h"
#include "foundation/runtime/ClassBuilder.h"
#include "tools/display_fixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

namespace {

class SliderOwner : public ns::Object {
    NS_OBJECT(SliderOwner, ns::Object)
    static void describeClass(ns::ClassBuilder<SliderOwner>& b) { b.method("take:", &SliderOwner::take); }
    void take(ns::Object* sender) {
        ++actions;
        if (KLT2DSliderCell::trackingWindow()->isVisible())
            tipShown = KLT2DSliderCell::trackingWindow()->tipString();
        (void)sender;
    }
    int actions = 0;
    std::string tipShown;

protected:
    SliderOwner() = default;
};

class PopUpOnDisplayTest : public DisplayFixture {
protected:
    void SetUp() override {
        ns::Application::sharedApplicationOfClass(KLTApplication::classObject());
        DisplayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app = ns::dynamicCast<KLTApplication>(app_);
        ASSERT_NE(app, nullptr);
        slider = KLT2DSlider::withFrame(ns::MakeRect(40, 40, 60, 60));
        owner = ns::make<SliderOwner>();
        slider->setTarget(owner.get());
        slider->setAction("take:");
        showWindow({slider.get()});
    }
    void TearDown() override {
        if (app && app->popUpWindow()) app->popUpWindow()->close();
        DisplayFixture::TearDown();
    }
    // The user picks the context menu's row `row` (0 Center, 2 Expand) after a right click at a slider point.
    bool chooseFromContextMenu(ns::Point point, int rowOffset) {
        auto [x, y] = onScreen(ns::MakePoint(40 + point.x, 40 + point.y));
        std::thread user([&, x = x, y = y] {
            xvfb::Client hand(server_.name());
            xvfb::waitFor([&] { return hand.pixel(x + 40, y + rowOffset) == 0xFFFFFFu; }, 10);
            hand.moveTo(x + 40, y + rowOffset);
            hand.click();
        });
        client_->moveTo(x, y);
        client_->click(3);
        int before = owner->actions;
        bool chosen = pumpUntil([&] { return owner->actions > before || app->popUpWindow(); });
        user.join();
        return chosen;
    }

    KLTApplication* app = nullptr;
    ns::Ref<KLT2DSlider> slider;
    ns::Ref<SliderOwner> owner;
};

NS_DEFINE_CLASS(SliderOwner)

TEST_F(PopUpOnDisplayTest, TheSliderIsDraggedScrolledCentredExpandedAndItsCopyCloses) {
    // Drag the knob to three quarters across and a quarter up.
    auto [fromX, fromY] = onScreen(ns::MakePoint(70, 70));
    auto [toX, toY] = onScreen(ns::MakePoint(40 + 13.5f + 33 * 0.75f, 40 + 13.5f + 33 * 0.25f));
    client_->moveTo(fromX, fromY);
    client_->press(1);
    client_->moveTo(toX, toY);
    client_->release(1);
    // The slider's own tracking takes the drags and the release; the tip goes with the release.
    ASSERT_TRUE(
        pumpUntil([&] { return owner->actions >= 3 && !KLT2DSliderCell::trackingWindow()->isVisible(); }));
    EXPECT_NEAR(slider->xValue(), 0.5, 0.04);
    EXPECT_NEAR(slider->yValue(), -0.5, 0.04);
    EXPECT_FALSE(owner->tipShown.empty()) << "the value tip showed during the drag";

    // The wheel away from the user raises y by a hundredth of the range per step.
    double y = slider->yValue();
    client_->click(4);
    ASSERT_TRUE(pumpUntil([&] { return slider->yValue() != y; }));
    EXPECT_GT(slider->yValue(), y);

    // Context menu: Center, then Expand (4 points of margin, rows of 20, a separator of 8).
    ASSERT_TRUE(chooseFromContextMenu(ns::MakePoint(30, 30), 4 + 10));
    EXPECT_EQ(slider->xValue(), 0);
    EXPECT_EQ(slider->yValue(), 0);
    ASSERT_TRUE(chooseFromContextMenu(ns::MakePoint(30, 30), 4 + 20 + 8 + 10));
    ns::Ref<KLTPopUpWindow> popUp(ns::dynamicCast<KLTPopUpWindow>(app->popUpWindow()));
    ASSERT_NE(popUp, nullptr);
    pumpFor(0.2);
    EXPECT_EQ(popUp->frame().size, (ns::Size{256, 256}));
    ASSERT_EQ(popUp->contentView()->subviews().size(), 1u);
    auto* copy = ns::dynamicCast<KLT2DSlider>(popUp->contentView()->subviews()[0].get());
    ASSERT_NE(copy, nullptr);

    // Drag in the copy, holding the button while the tip shows: the screenshot.
    auto [cx, cy] = onScreen(popUp.get(), ns::MakePoint(128, 128));
    auto [dx, dy] = onScreen(popUp.get(), ns::MakePoint(190, 170));
    std::atomic<bool> shot = false;
    std::thread user([&, cx = cx, cy = cy, dx = dx, dy = dy] {
        xvfb::Client hand(server_.name());
        hand.moveTo(cx, cy);
        hand.press(1);
        hand.moveTo(dx, dy);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (const char* dir = std::getenv("QUIVERA_SCREENSHOT_DIR")) {
            std::string error;
            auto [left, top] = onScreen(popUp.get(), ns::MakePoint(-20, 276));
            shot = hand.saveScreenshot(std::string(dir) + "/popups-expanded-slider.png", left, top, 340, 300,
                                       &error);
        }
        hand.release(1);
    });
    int before = owner->actions;
    pumpUntil([&] { return owner->actions > before + 2 && !KLT2DSliderCell::trackingWindow()->isVisible(); },
              5);
    user.join();
    EXPECT_GT(copy->xValue(), 0.3) << "the copy follows the drag";
    EXPECT_GT(copy->yValue(), 0.2);
    EXPECT_EQ(owner->tipShown, ns::format(" %.2f %.2f ", copy->xValue(), copy->yValue()));
    if (std::getenv("QUIVERA_SCREENSHOT_DIR")) {
        EXPECT_TRUE(shot);
    }

    // Escape closes the copy. The tip, gone, gives the keyboard back a moment
    // later, and a key typed before then reaches no window: wait for it.
    std::optional<xvfb::Client::Frame> keyboard;
    ns::Size popUpSize = popUp->frame().size;
    ASSERT_TRUE(pumpUntil([&] {
        keyboard = client_->focusedWindow();
        return keyboard && keyboard->width == popUpSize.width && keyboard->height == popUpSize.height;
    })) << "the keyboard stayed with "
        << (keyboard ? "a window of " + std::to_string(keyboard->width) + " x " + std::to_string(keyboard->height)
                     : std::string("no window"));
    client_->tap("Escape");
    ASSERT_TRUE(pumpUntil([&] { return !app->popUpWindow(); })) << "Escape left the copy open";
    EXPECT_FALSE(popUp->isVisible());

    // Expanded again, a click in the document window closes it and still reaches the window.
    ASSERT_TRUE(chooseFromContextMenu(ns::MakePoint(30, 30), 4 + 20 + 8 + 10));
    ASSERT_NE(app->popUpWindow(), nullptr);
    pumpFor(0.2);
    auto [ox, oy] = onScreen(ns::MakePoint(350, 250));
    std::size_t downs = receivedOfType(ns::EventType::LeftMouseDown).size();
    client_->moveTo(ox, oy);
    client_->click();
    ASSERT_TRUE(pumpUntil([&] { return !app->popUpWindow(); }));
    pumpUntil([&] { return receivedOfType(ns::EventType::LeftMouseDown).size() > downs; });
    EXPECT_EQ(receivedOfType(ns::EventType::LeftMouseDown).back()->window(), window_.get());
}

} // namespace
