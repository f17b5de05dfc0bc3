// What follows the pointer and the clock without a click: cursor rectangles,
// tool tips after their delay, and the blinking insertion point.
#include "appkit/Cursor.h"
#include "appkit/TextView.h"
#include "appkit/ToolTipManager.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// An I-beam over its left half, a crosshair over a square in it; counts how often it is asked.
class CursorAreasView : public ns::View {
    NS_OBJECT(CursorAreasView, ns::View)
    static void describeClass(ns::ClassBuilder<CursorAreasView>&) {}
    using ns::View::View;

public:
    void resetCursorRects() override {
        ++resets;
        addCursorRect(ns::MakeRect(0, 0, bounds().size.width / 2, bounds().size.height),
                      ns::Cursor::IBeamCursor());
        if (withCrosshair) addCursorRect(ns::MakeRect(10, 10, 20, 20), ns::Cursor::crosshairCursor());
    }
    int resets = 0;
    bool withCrosshair = true;
};
NS_DEFINE_CLASS(CursorAreasView)

class PointerTest : public testing::Test {
protected:
    void SetUp() override {
        ns::Cursor::setDisplay({[this](ns::Cursor* c) { shown.push_back(c->standardName()); }, {}});
        ns::Cursor::arrowCursor()->set();
        shown.clear();
        window->contentView()->addSubview(areas.get());
    }
    void TearDown() override {
        ns::Cursor::arrowCursor()->set();
        ns::Cursor::setDisplay({});
    }
    void moveTo(ns::Point point) {
        harness.postMouse(ns::EventType::MouseMoved, window.get(), point);
        harness.runUntilIdle();
    }

    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    ns::Ref<CursorAreasView> areas = ns::make<CursorAreasView>(ns::MakeRect(100, 50, 100, 100));
    std::vector<std::string> shown;
};

TEST_F(PointerTest, TheCursorFollowsThePointerInAndOutOfCursorRectangles) {
    struct Step {
        ns::Point point;
        const char* cursor;
    } steps[] = {
        {{20, 20}, "arrow"},      // outside the view
        {{130, 100}, "ibeam"},    // its left half
        {{115, 65}, "crosshair"}, // the square, added last, is on top
        {{180, 100}, "arrow"},    // its right half has no rectangle
        {{120, 120}, "ibeam"},
    };
    for (const Step& step : steps) {
        moveTo(step.point);
        EXPECT_EQ(ns::Cursor::currentCursor()->standardName(), step.cursor)
            << step.point.x << "," << step.point.y;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"ibeam", "crosshair", "arrow", "ibeam"}))
        << "set only on a change";
    EXPECT_EQ(areas->resets, 1) << "asked once, then kept";

    // A view whose rectangles change asks the window again.
    areas->withCrosshair = false;
    window->invalidateCursorRectsForView(areas.get());
    moveTo({115, 65});
    EXPECT_EQ(ns::Cursor::currentCursor()->standardName(), "ibeam");
    // Resizing, or moving to another window, discards them; they are asked for at the next move.
    areas->setFrameSize({200, 100});
    int before = areas->resets;
    moveTo({180, 100});
    EXPECT_EQ(areas->resets, before + 1);
    EXPECT_EQ(ns::Cursor::currentCursor()->standardName(), "ibeam") << "the left half is now 100 points wide";

    window->disableCursorRects();
    moveTo({20, 20});
    EXPECT_EQ(ns::Cursor::currentCursor()->standardName(), "ibeam") << "disabled: the cursor stays";
    window->enableCursorRects();
    moveTo({20, 20});
    EXPECT_EQ(ns::Cursor::currentCursor()->standardName(), "arrow");

    // Another window without rectangles: the pointer moving there from a rectangle gets the arrow back.
    moveTo({120, 120});
    ASSERT_EQ(ns::Cursor::currentCursor()->standardName(), "ibeam");
    auto other = harness.showWindow(ns::MakeRect(500, 100, 100, 100));
    harness.postMouse(ns::EventType::MouseMoved, other.get(), {50, 50});
    harness.runUntilIdle();
    EXPECT_EQ(ns::Cursor::currentCursor()->standardName(), "arrow");

    // A cursor the program set itself stays where no rectangle is.
    ns::Cursor::openHandCursor()->set();
    moveTo({25, 25});
    EXPECT_EQ(ns::Cursor::currentCursor()->standardName(), "openHand");
}

TEST_F(PointerTest, AToolTipShowsAfterTheDelayAndGoesOnAMove) {
    areas->setToolTip("Areas of the cursor");
    ns::ToolTipManager& tips = ns::ToolTipManager::shared();
    moveTo({150, 100});
    harness.clock().advance(ns::ToolTipManager::initialDelay / 2);
    harness.runUntilIdle();
    EXPECT_EQ(tips.shownWindow(), nullptr) << "not before the delay";
    harness.clock().advance(ns::ToolTipManager::initialDelay / 2);
    harness.runUntilIdle();
    ns::Ref<ns::Window> tip(tips.shownWindow());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tips.shownText(), "Areas of the cursor");
    EXPECT_TRUE(tip->isVisible());
    EXPECT_GE(tip->level(), ns::StatusWindowLevel);
    ns::Point pointer = window->convertBaseToScreen({150, 100});
    EXPECT_LT(ns::MaxY(tip->frame()), pointer.y) << "below the pointer";
    EXPECT_FALSE(tip->isKeyWindow());

    // A move hides it at once; resting again shows it again.
    moveTo({151, 100});
    EXPECT_EQ(tips.shownWindow(), nullptr);
    EXPECT_FALSE(tip->isVisible());
    harness.clock().advance(ns::ToolTipManager::initialDelay);
    harness.runUntilIdle();
    ASSERT_TRUE(tips.shownWindow());
    // So does a press.
    harness.click(window.get(), {20, 20});
    EXPECT_EQ(tips.shownWindow(), nullptr);

    // Where nothing has a tip, nothing shows; a tool-tip rectangle's owner gives its text.
    moveTo({20, 20});
    harness.clock().advance(2 * ns::ToolTipManager::initialDelay);
    harness.runUntilIdle();
    EXPECT_EQ(tips.shownWindow(), nullptr);
    ns::Ref<ns::String> corner = ns::String::with("Corner"); // owners are not kept by the view
    areas->addToolTipRect(ns::MakeRect(0, 0, 20, 20), corner.get(), nullptr);
    moveTo({105, 55});
    harness.clock().advance(ns::ToolTipManager::initialDelay);
    harness.runUntilIdle();
    EXPECT_EQ(tips.shownText(), "Corner");
    tips.hide();
}

TEST(InsertionPointTest, BlinksOnTheClockAndFollowsTheWindowsKeyState) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    auto text = ns::make<ns::TextView>(ns::MakeRect(10, 10, 200, 100));
    text->setString("blink");
    window->contentView()->addSubview(text.get());
    ASSERT_TRUE(window->makeFirstResponder(text.get()));
    harness.runUntilIdle();
    ASSERT_TRUE(text->shouldDrawInsertionPoint());

    std::vector<bool> states;
    for (int half = 0; half < 4; ++half) {
        states.push_back(text->isInsertionPointOn());
        harness.clock().advance(ns::TextView::insertionPointBlinkPeriod);
        harness.runUntilIdle();
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));

    // Typing turns it on and starts the period again.
    harness.typeText(window.get(), "s");
    EXPECT_TRUE(text->isInsertionPointOn());
    harness.clock().advance(ns::TextView::insertionPointBlinkPeriod * 0.9);
    harness.runUntilIdle();
    EXPECT_TRUE(text->isInsertionPointOn());

    // Another window taking the keyboard hides it (redrawn without a change in the view).
    window->displayIfNeeded();
    ASSERT_FALSE(text->needsDisplay());
    auto other = harness.showWindow(ns::MakeRect(500, 100, 100, 100));
    EXPECT_FALSE(text->shouldDrawInsertionPoint());
    EXPECT_TRUE(text->needsDisplay()) << "the window alone changed: the insertion point is redrawn";
    harness.runUntilIdle();
    harness.clock().advance(4 * ns::TextView::insertionPointBlinkPeriod);
    harness.runUntilIdle();
    EXPECT_TRUE(text->isInsertionPointOn()) << "no blinking while it does not show";
    window->displayIfNeeded();
    window->makeKeyAndOrderFront(nullptr);
    EXPECT_TRUE(text->shouldDrawInsertionPoint());
    EXPECT_TRUE(text->needsDisplay());
    harness.runUntilIdle();
    harness.clock().advance(ns::TextView::insertionPointBlinkPeriod);
    harness.runUntilIdle();
    EXPECT_FALSE(text->isInsertionPointOn()) << "blinking again";
}

} // namespace
