// The information panel: its texts, splash mode and the fade-out of its
// image when closed, on the harness clock.
#include "Quivera/Controller.h"
#include "Quivera/QuiveraApplication.h"
#include "Quivera/QuiveraInfoPanel.h"

#include "appkit/Image.h"
#include "appkit/ImageView.h"
#include "appkit/Panel.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// Checks the shared information panel in splash mode, among floating palettes, in its texts and
// when it is closed. Closing makes a borderless window with the panel's image, which stays opaque
// for a second and then fades in small steps. The fade is driven by the harness clock, so the
// tests advance that clock and run the loop to see each step. The panel is reached through a
// static accessor and not made per test, so the teardown lets a running fade finish first.
class InfoPanel : public testing::Test {
protected:
    void SetUp() override {
        Application::sharedApplicationOfClass(QuiveraApplication::classObject());
        harness_ = std::make_unique<AppHarness>();
        panel()->imageView()->setImage(make<Image>(Size{40, 30}).get());
    }
    void TearDown() override {
        // A fade-out left running would reach into the next test.
        for (int step = 0; step < 150 && !QuiveraInfoPanel::flyingWindows().empty(); ++step) {
            harness_->clock().advance(0.02);
            harness_->runUntilIdle();
        }
    }
    static QuiveraInfoPanel* panel() { return QuiveraInfoPanel::infoPanel(); }
    // Puts the clock at `second` of a minute.
    void atSecond(int second) {
        // The remainder keeps the sign of the left side in C++, so 60 is added and the remainder
        // taken again to get 0 to 59 seconds forward. From second 50 to 10, -40 becomes 20; from
        // 10 to 59 it is 49. If the second already matches, the clock stays put.
        int current = CalendarDate::calendarDate()->secondOfMinute();
        harness_->clock().advance(((second - current) % 60 + 60) % 60);
    }
    // Held by pointer because the harness is made in the setup, after the application class has
    // been chosen, and not along with the fixture.
    std::unique_ptr<AppHarness> harness_;
};

TEST_F(InfoPanel, SplashModeSetsAndClearsItsTitleAndHides) {
    panel()->makeKeyAndOrderFront(nullptr);
    panel()->setIsSplashPanel(true);
    EXPECT_EQ(panel()->title(), "Initializing - Please wait ...");
    EXPECT_FALSE(panel()->hidesOnDeactivate());
    EXPECT_TRUE(panel()->isVisible());
    panel()->setIsSplashPanel(false);
    EXPECT_EQ(panel()->title(), "");
    EXPECT_TRUE(panel()->hidesOnDeactivate());
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(QuiveraInfoPanel::flyingWindows().empty()) << "leaving splash mode has no fade-out";
}

// The inspector and the other palettes float; About brings the panel in
// front of them all the same, and leaving splash mode lets it sink again.
TEST_F(InfoPanel, AboutComesInFrontOfAFloatingPalette) {
    Ref<Panel> palette = Panel::withContentRect(Rect{{0, 0}, {300, 400}}, TitledWindowMask | UtilityWindowMask,
                                                BackingStoreType::Buffered, true);
    // The reference above owns the palette, so closing must not release it a second time.
    palette->setReleasedWhenClosed(false);
    palette->setFloatingPanel(true);
    palette->orderFront(nullptr);
    Ref<Controller> controller = make<Controller>();
    controller->showInfoPanel(nullptr);
    std::vector<Ref<Window>> ordered = Application::sharedApplication()->orderedWindows();
    ASSERT_FALSE(ordered.empty());
    EXPECT_EQ(ordered.front().get(), panel());
    palette->orderOut(nullptr);
    // Entering and leaving splash mode is what takes the panel down from the floating level;
    // ordering the palette out does not do it.
    panel()->setIsSplashPanel(true);
    panel()->setIsSplashPanel(false);
    EXPECT_FALSE(panel()->isFloatingPanel());
}

TEST_F(InfoPanel, MessageAndVersionAreShown) {
    panel()->setVersionFieldValue("Version: 1.0 Intel");
    panel()->setMessageString("Loading plugins ...");
    EXPECT_EQ(panel()->versionField()->stringValue(), "Version: 1.0 Intel");
    EXPECT_EQ(panel()->infoMessage(), "Loading plugins ...");
    EXPECT_TRUE(panel()->becomesKeyOnlyIfNeeded());
    // Every field lies inside the panel's content.
    Rect content = panel()->contentView()->bounds();
    for (View* view :
         std::initializer_list<View*>{panel()->imageView(), panel()->imageView2(), panel()->versionField(),
                                      panel()->copyrightField(), panel()->messageField()})
        EXPECT_TRUE(ContainsRect(content, view->frame()));
}

TEST_F(InfoPanel, ClosingLetsOneImageFlyOffAndFade) {
    panel()->makeKeyAndOrderFront(nullptr);
    // Second 10 keeps clear of the last second of a minute, at which closing starts no fade.
    atSecond(10);
    panel()->performClose(nullptr);
    // The panel is brought back and closed again, this time by close instead of performClose. The
    // clock has not moved in between, so the first image is still flying.
    panel()->makeKeyAndOrderFront(nullptr);
    panel()->close();
    std::vector<Window*> flying = QuiveraInfoPanel::flyingWindows();
    ASSERT_EQ(flying.size(), 1u) << "a second closing during the fade starts none";
    // Keeps the window alive after the fade has ended, so that its visibility can still be asked
    // for below.
    Ref<Window> window(flying.front());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->level(), 1000);
    EXPECT_EQ(window->styleMask(), BorderlessWindowMask);
    EXPECT_EQ(window->contentRectForFrameRect(window->frame()).size, panel()->imageView()->bounds().size);

    // 0.99 s stays just short of the first step. The next 0.01 s completes the second and brings
    // alpha to 0.98, and a further 0.02 s brings it to 0.96.
    harness_->clock().advance(0.99);
    harness_->runUntilIdle();
    EXPECT_FLOAT_EQ(window->alphaValue(), 1.0f) << "nothing fades during the first second";
    harness_->clock().advance(0.01);
    harness_->runUntilIdle();
    EXPECT_NEAR(window->alphaValue(), 0.98f, 1e-4);
    harness_->clock().advance(0.02);
    harness_->runUntilIdle();
    EXPECT_NEAR(window->alphaValue(), 0.96f, 1e-4);
    // From 0.96, at 0.02 a step, alpha needs 48 more steps to reach zero. The 60 taken here, 1.2 s
    // in all, leave some to spare.
    for (int step = 0; step < 60; ++step) {
        harness_->clock().advance(0.02);
        harness_->runUntilIdle();
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QuiveraInfoPanel::flyingWindows().empty());
}

TEST_F(InfoPanel, ClosingAtTheLastSecondOfAMinuteHasNoEffect) {
    panel()->makeKeyAndOrderFront(nullptr);
    // The counterpart to second 10 above: the panel still closes, but no image window is made.
    atSecond(59);
    panel()->performClose(nullptr);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(QuiveraInfoPanel::flyingWindows().empty());
}

TEST_F(InfoPanel, TheCopyrightSignReplacesTheFirstMarkOnly) {
    // The tests' main bundle has no copyright entry: the sign alone.
    EXPECT_EQ(panel()->copyrightField()->stringValue(), "\u00A9");
}

} // namespace
