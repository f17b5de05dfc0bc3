// Pop-up windows: their set-up, growing and shrinking, keys that close
// them, keeping them on the screen, their outline and dragging by it.
#include "PopUpFixture.h"

#include "QuiveraUI/styles/controls/KLTPopUpWindowContentView.h"

#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Screen.h"
#include "foundation/runloop/NotificationCenter.h"

#include <cmath>

using namespace ns;

TEST_F(PopUpTest, APopUpWindowIsSetUpToFloatTranslucentAndSquare) {
    auto popUp = KLTPopUpWindow::withContentRect(MakeRect(10, 20, 76, 76), BorderlessWindowMask);
    EXPECT_TRUE(isa<KLTPopUpWindowContentView>(popUp->contentView()));
    EXPECT_FALSE(popUp->isOpaque());
    EXPECT_FLOAT_EQ(popUp->alphaValue(), 0.9f);
    EXPECT_TRUE(popUp->hasShadow());
    // The tests that look at a pop-up after it has closed therefore hold a reference of their own.
    EXPECT_TRUE(popUp->isReleasedWhenClosed());
    // The minimum starts out as the size the window is made with; the shrinking test relies on
    // this with a 4 x 4 window.
    EXPECT_EQ(popUp->minSize(), (Size{76, 76}));
    EXPECT_EQ(popUp->aspectRatio(), (Size{1, 1}));
    EXPECT_EQ(popUp->level(), WindowLevelForKey(11));
    // A borderless window refuses key status by default, and without it the keys that close the
    // pop-up would not reach it. It stays out of main status so that the document window keeps it.
    EXPECT_TRUE(popUp->canBecomeKeyWindow());
    EXPECT_FALSE(popUp->canBecomeMainWindow());
    EXPECT_FALSE(popUp->isVisible());
    // Making a window registers nothing; that happens when it is brought up.
    EXPECT_EQ(app_->popUpWindow(), nullptr);
}

TEST_F(PopUpTest, GrowingTakesAFractionOfASecondAndTenTimesAsLongWithShift) {
    for (unsigned modifiers : {0u, unsigned(ShiftKeyMask)}) {
        SCOPED_TRACE(modifiers);
        // The Shift key is read from the application's current event, so the event has to be in
        // place before the duration is asked for.
        app_->setCurrentEvent(Event::mouseEvent(EventType::LeftMouseDown, {0, 0}, modifiers, nullptr).get());
        double expected = modifiers ? 1.5 : 0.15;
        auto popUp = KLTPopUpWindow::withContentRect(MakeRect(300, 300, 76, 76), BorderlessWindowMask);
        // The window's own frame is passed, a change of no distance, and the full time still comes
        // back: the duration depends on the modifier and not on how far the window grows.
        EXPECT_DOUBLE_EQ(popUp->animationResizeTime(popUp->frame()), expected);

        std::vector<float> widths;
        auto observer = make<Object>();
        // A resize notification arrives for each step, and the width at that moment is kept to
        // show the course of the growth.
        NotificationCenter::defaultCenter()->addObserver(
            observer.get(), NSWindowDidResizeNotification, popUp.get(),
            [&](Notification*) { widths.push_back(popUp->frame().size.width); });
        TimeInterval before = harness_.clock().now();
        popUp->animateFrontWithFrame(MakeRect(210, 210, 256, 256));
        // The tolerance is one sixtieth of a second, enough for the last step to overshoot by a
        // frame.
        EXPECT_NEAR(harness_.clock().now() - before, expected, 1.0 / 60);
        EXPECT_EQ(popUp->frame(), MakeRect(210, 210, 256, 256));
        // The starting frame is remembered apart from the current one, as it is where animateOut
        // goes back to.
        EXPECT_EQ(popUp->originalFrame(), MakeRect(300, 300, 76, 76));
        EXPECT_TRUE(popUp->isKeyWindow());
        EXPECT_EQ(app_->popUpWindow(), popUp.get());
        // It grew step by step, each step shown.
        EXPECT_GT(widths.size(), 5u);
        // Sorted allows equal neighbours, so a step that adds nothing is accepted, but the window
        // may never narrow on the way.
        EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
        // The block refers to widths and popUp, locals of this round, and must not be called once
        // they are gone.
        NotificationCenter::defaultCenter()->removeObserver(observer.get());
        popUp->close();
        // Otherwise the Shift press would stay current and slow down later animations.
        app_->setCurrentEvent(nullptr);
    }
}

TEST_F(PopUpTest, ShrinkingGoesBackToTheFrameItCameFromOrAboutItsCentre) {
    // stored is the frame the window is made with and so the one it remembers; expected is where
    // it must end after shrinking.
    struct Case {
        const char* name;
        Rect stored;
        Rect expected;
    };
    // Up at 256 x 256 with a minimum of 76 x 76: an inset of min((256 - 76) / 2, 256 / 3) = 85.33... per
    // side.
    Rect shrunk = InsetRect(MakeRect(200, 200, 256, 256), 256 * 0.33333334f, 256 * 0.33333334f);
    // A stored frame is used only if both sides are long enough: 40 x 76 fails by its width alone
    // and 100 x 5 by its height alone, and both then shrink about the centre.
    const Case cases[] = {
        {"a stored frame at the minimum", MakeRect(300, 300, 76, 76), MakeRect(300, 300, 76, 76)},
        {"a stored frame under the minimum", MakeRect(300, 300, 40, 76), shrunk},
        {"a stored frame under 8 points", MakeRect(300, 300, 100, 5), shrunk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popUp = KLTPopUpWindow::withContentRect(c.stored, BorderlessWindowMask);
        // Set by hand because the window would otherwise take its own small size as the minimum,
        // and a 40-point width would no longer lie under it.
        popUp->setMinSize({76, 76});
        popUp->animateFrontWithFrame(MakeRect(200, 200, 256, 256));
        popUp->animateOut();
        EXPECT_FALSE(popUp->isVisible());
        EXPECT_EQ(app_->popUpWindow(), nullptr);
        EXPECT_EQ(popUp->frame(), c.expected);
    }
    // The smaller of the two insets: a third of the size when the minimum is small.
    auto popUp = KLTPopUpWindow::withContentRect(MakeRect(300, 300, 4, 4), BorderlessWindowMask);
    popUp->animateFrontWithFrame(MakeRect(200, 200, 90, 90));
    popUp->animateOut();
    // The insets are (90 - 4) / 2 = 43 and 90 / 3 = 30, so 30 is taken from each side and a width
    // of about 30 remains. The stored 4 x 4 frame is at its own minimum, so only the rule of 8
    // points turns it down.
    EXPECT_FLOAT_EQ(popUp->frame().size.width, 90 - 2 * std::min((90 - 4) / 2.0f, 90 * 0.33333334f));

    // A window that is not up does nothing.
    TimeInterval before = harness_.clock().now();
    popUp->animateOut();
    // An unmoved clock shows that no animation ran for a window already closed.
    EXPECT_EQ(harness_.clock().now(), before);
}

TEST_F(PopUpTest, KeysNoViewTakesCloseThePopUpWithoutActing) {
    struct Case {
        const char* name;
        char32_t key;
    };
    const Case cases[] = {{"Escape", EscapeCharacter},
                          {"Return", CarriageReturnCharacter},
                          {"an arrow", LeftArrowFunctionKey},
                          {"a letter", U'q'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<KLTPopUpWindow> popUp = showPopUp();
        // The count runs on through the whole program, so it is compared with its value before the
        // key.
        int beeps = BeepCount();
        harness_.typeKey(popUp.get(), c.key);
        EXPECT_FALSE(popUp->isVisible());
        EXPECT_EQ(app_->popUpWindow(), nullptr);
        // A key nobody handles normally ends in a beep; the pop-up has to take it as its cue to
        // close and stay silent.
        EXPECT_EQ(BeepCount(), beeps);
    }
}

TEST_F(PopUpTest, FramesAreMovedOntoTheScreenWithoutChangingSize) {
    Rect visible = Screen::mainScreen()->visibleFrame();
    struct Case {
        const char* name;
        Rect frame;
        Point expected;
    };
    // The right edge wins over the left: a window 100 points wider than the screen ends flush on
    // the right and hangs out 100 points on the left. A frame that touches no screen is brought to
    // the main screen's far corner, by the same sums as one that is out at the right and at the
    // top.
    const Case cases[] = {
        {"inside", MakeRect(100, 100, 50, 50), {100, 100}},
        {"out on the right", MakeRect(MaxX(visible) - 20, 100, 50, 50), {MaxX(visible) - 50, 100}},
        {"out at the top", MakeRect(100, MaxY(visible) - 10, 50, 50), {100, MaxY(visible) - 50}},
        {"out on the left", MakeRect(MinX(visible) - 30, 100, 50, 50), {MinX(visible), 100}},
        {"out at the bottom", MakeRect(100, MinY(visible) - 30, 50, 50), {100, MinY(visible)}},
        {"larger than the screen",
         MakeRect(-10, 10, visible.size.width + 100, 50),
         {MaxX(visible) - visible.size.width - 100, 10}},
        {"on no screen", MakeRect(50000, 50000, 50, 50), {MaxX(visible) - 50, MaxY(visible) - 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popUp = KLTPopUpWindow::withContentRect(c.frame, BorderlessWindowMask);
        Rect validated = popUp->validateNewFrame(c.frame);
        EXPECT_EQ(validated.origin, c.expected);
        // Even a frame too large for the screen keeps its size; only the origin may change.
        EXPECT_EQ(validated.size, c.frame.size);
    }
}

namespace {
// Draws the view off the screen and returns the fills, strokes and clips in the order they were
// made. Other operations are left out, so the tests can address the drawing by index.
std::vector<std::string> drawingOf(View* view) {
    auto context = GraphicsContext::contextWithPixelSize(300, 300);
    // Logging is switched on before the view draws, as the log is the only result used.
    context->setLogsOperations(true);
    view->displayRectIgnoringOpacityInContext(view->bounds(), context.get());
    std::vector<std::string> texts;
    for (const auto& op : context->operationLog())
        if (op.name == "fillPath" || op.name == "strokePath" || op.name == "clipPath" ||
            op.name == "fillRect")
            texts.push_back(op.text());
    return texts;
}
} // namespace

TEST_F(PopUpTest, TheOutlineIsARoundedRectangleEdgedInFrameColourAndWhite) {
    struct Case {
        Size size;
        float radius;
    };
    // Inset by 1, radius floor(min(min(w, h) / 2, 8)) of the inset rectangle.
    const Case cases[] = {{{76, 76}, 8}, {{12, 40}, 5}, {{5, 5}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        auto view = make<KLTPopUpWindowContentView>(MakeRect(0, 0, c.size.width, c.size.height));
        std::vector<std::string> drawing = drawingOf(view.get());
        // The path is asked for only after the view has drawn.
        ASSERT_NE(view->path(), nullptr);
        auto expected = KLTBezierPath::bezierPath();
        expected->appendBezierPathWithRoundedRectangle(MakeRect(1, 1, c.size.width - 2, c.size.height - 2),
                                                       c.radius);
        // The counts must agree before the loop, which walks both paths by the expected one's
        // length.
        ASSERT_EQ(view->path()->elementCount(), expected->elementCount());
        for (int i = 0; i < expected->elementCount(); ++i) {
            Point a[3], b[3];
            EXPECT_EQ(view->path()->elementAtIndex(i, a), expected->elementAtIndex(i, b));
            EXPECT_EQ(a[0], b[0]);
        }
        std::string bounds = StringFromRect(MakeRect(1, 1, c.size.width - 2, c.size.height - 2));
        // The order is part of the check: clear, fill, clip, wide stroke, narrow stroke.
        ASSERT_EQ(drawing.size(), 5u);
        EXPECT_EQ(drawing[0].rfind("fillRect(", 0), 0u);
        EXPECT_NE(drawing[0].find("0 0"), std::string::npos); // the clear colour
        EXPECT_EQ(drawing[1].rfind("fillPath(" + bounds, 0), 0u);
        // A stroke lies half on each side of its path, so clipping to the outline first leaves the
        // inner half. The 4-point stroke shows 2 points and the 2-point white one covers the outer
        // 1 of them, which leaves 1 point of the first colour inside the white.
        EXPECT_EQ(drawing[2], "clipPath(" + bounds + ")");
        EXPECT_EQ(drawing[3].rfind("strokePath(" + bounds, 0), 0u);
        EXPECT_EQ(drawing[3].substr(drawing[3].size() - 4), ", 4)");
        EXPECT_EQ(drawing[4], "strokePath(" + bounds + ", NSCalibratedWhiteColorSpace 1 1, 2)");
    }
}

TEST_F(PopUpTest, TheOutlineIsBuiltAgainOnlyWhenTheBoundsChange) {
    auto view = make<KLTPopUpWindowContentView>(MakeRect(0, 0, 76, 76));
    drawingOf(view.get());
    KLTBezierPath* path = view->path();
    Rect before = path->bounds();
    drawingOf(view.get());
    // The same object, compared by address, shows that the second drawing reused the path.
    EXPECT_EQ(view->path(), path);
    EXPECT_EQ(path->bounds(), before);
    view->setFrameSize({100, 100});
    drawingOf(view.get());
    // The path is fetched again, as the earlier pointer may no longer be the view's path. An inset
    // of 1 on each side makes 98 out of 100.
    EXPECT_EQ(view->path()->bounds(), MakeRect(1, 1, 98, 98));
}

TEST_F(PopUpTest, TheBorderBandDragsTheWindowAndTheInsideDoesNothing) {
    Ref<KLTPopUpWindow> popUp = showPopUp(MakeRect(300, 300, 76, 76));
    // Drawn once before the drags, as the other tests also draw before they rely on the outline.
    popUp->display();
    Rect start = popUp->frame();
    // Inside, off the band: nothing moves and nothing else hears of it.
    harness_.drag(popUp.get(), {38, 38}, {68, 58});
    EXPECT_EQ(popUp->frame(), start);
    EXPECT_TRUE(popUp->isVisible());
    // On the band (the outline runs 1 point in from the edge).
    harness_.drag(popUp.get(), {1.5f, 38}, {31.5f, 18}, 1);
    // The window moves by the pointer's own way: from 1.5 to 31.5 is 30 to the right, from 38 to
    // 18 is 20 down.
    EXPECT_EQ(popUp->frame().origin, (Point{start.origin.x + 30, start.origin.y - 20}));
    // The band moves the window and must not resize it, though it lies along the edge.
    EXPECT_EQ(popUp->frame().size, start.size);
    EXPECT_TRUE(popUp->isVisible());
    popUp->close();
}
