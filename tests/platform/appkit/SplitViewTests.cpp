// Split views: dividers dragged through the window's event loop within the
// delegate's limits, collapsing panes, proportional resizing and the resize
// notifications.
#include "appkit/SplitView.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Keeps 70 points on either side of a divider, as an inspector with three panes does.
class SplitDelegate : public ns::Object {
    NS_OBJECT(SplitDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<SplitDelegate>& b) {
        // The delegate's methods are registered under selector names. A changed signature or name
        // here must stay in step with what the split view asks for.
        b.method("splitView:constrainMinCoordinate:ofSubviewAt:", &SplitDelegate::constrainMin)
            .method("splitView:constrainMaxCoordinate:ofSubviewAt:", &SplitDelegate::constrainMax)
            .method("splitView:canCollapseSubview:", &SplitDelegate::canCollapse);
    }
    // Moves the lower limit up, so a divider dragged far left stops with 70 points before it; the
    // upper limit below is moved down by the same amount.
    float constrainMin(ns::SplitView*, float proposed, int) { return proposed + 70; }
    float constrainMax(ns::SplitView*, float proposed, int) { return proposed - 70; }
    // Just the last pane may collapse, and only while the flag is set. The subviews are read at
    // the time of the call, so the split view must have at least one.
    bool canCollapse(ns::SplitView* split, ns::View* view) { return view == split->subviews().back().get() && collapses; }
    // Off at first, so the same drag can be tried before and after collapsing is allowed.
    bool collapses = false;
};
NS_DEFINE_CLASS(SplitDelegate)

struct SplitFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 400, 300));
    ns::Ref<ns::SplitView> split = ns::make<ns::SplitView>(ns::MakeRect(0, 0, 400, 300));
    ns::Ref<SplitDelegate> delegate = ns::make<SplitDelegate>();
    std::vector<ns::Ref<ns::View>> panes;

    // The panes start at 100 points each, and adjustSubviews stretches them over 400 less two
    // dividers of 10, giving 380 / 3 or about 126.67 each. The delegate is set after this first
    // layout.
    SplitFixture() {
        window->contentView()->addSubview(split.get());
        split->setVertical(true);
        split->setDividerThickness(10);
        for (int i = 0; i < 3; ++i) {
            panes.push_back(ns::make<ns::View>(ns::MakeRect(0, 0, 100, 300)));
            split->addSubview(panes.back().get());
        }
        split->adjustSubviews();
        split->setDelegate(delegate.get());
    }
    float width(int pane) const { return panes[pane]->frame().size.width; }
    float x(int pane) const { return panes[pane]->frame().origin.x; }
    // The divider's rectangle is in the split view's coordinates, while the harness takes window
    // points. Ask again after a drag, because the divider has moved.
    ns::Point dividerPoint(long index) const {
        ns::Rect d = split->dividerRect(index);
        return split->convertPointToView({ns::MidX(d), ns::MidY(d)}, nullptr);
    }
};

TEST_F(SplitFixture, AdjustSubviewsSharesTheRoomInProportion) {
    // 380 points for three equal panes.
    EXPECT_FLOAT_EQ(width(0), 380.0f / 3);
    EXPECT_FLOAT_EQ(x(1), 380.0f / 3 + 10);
    panes[0]->setFrameSize({200, 300});
    split->adjustSubviews();
    // The widths now stand at 200, 126.67 and 126.67, together 453.33, so the first pane gets 200
    // / 453.33 of 380, about 167.65.
    EXPECT_NEAR(width(0), 380 * 200 / (200 + 2 * 380.0f / 3), 0.01);
    EXPECT_NEAR(x(2) + width(2), 400, 0.01);
    // Resizing the split view resizes the panes.
    split->setFrameSize({800, 300});
    EXPECT_NEAR(x(2) + width(2), 800, 0.01);
    EXPECT_EQ(panes[1]->frame().size.height, 300);
}

TEST_F(SplitFixture, DraggingADividerStaysWithinTheDelegatesLimitsAndPostsNotifications) {
    std::vector<std::string> posted;
    auto* center = ns::NotificationCenter::defaultCenter();
    // A bare object that serves as the key under which both blocks are registered, so one
    // removeObserver call takes both away.
    auto observer = ns::make<ns::Object>();
    center->addObserver(observer.get(), ns::NSSplitViewWillResizeSubviewsNotification, split.get(),
                        [&](ns::Notification*) { posted.push_back("will"); });
    center->addObserver(observer.get(), ns::NSSplitViewDidResizeSubviewsNotification, split.get(),
                        [&](ns::Notification*) { posted.push_back("did"); });

    // Outer edges of the two panes beside the divider, noted before the drag to show that only the
    // boundary between them moves.
    float start0 = x(0), end1 = x(1) + width(1);
    ns::Point from = dividerPoint(0);
    harness.drag(window.get(), from, {from.x + 40, from.y});
    EXPECT_NEAR(width(0), 380.0f / 3 + 40, 0.01);
    EXPECT_NEAR(x(1) + width(1), end1, 0.01); // the far edge of the neighbour stays
    EXPECT_FALSE(posted.empty());
    // Just the first and last entries are compared, which leaves open how many times a single drag
    // resizes the panes.
    EXPECT_EQ(posted.front(), "will");
    EXPECT_EQ(posted.back(), "did");

    // Far left: the first pane keeps 70 points; far right: the second does.
    harness.drag(window.get(), dividerPoint(0), {1, from.y});
    EXPECT_NEAR(width(0), 70, 0.01);
    EXPECT_NEAR(x(0), start0, 0.01);
    harness.drag(window.get(), dividerPoint(0), {399, from.y});
    // The pair ends at about 263.33, so the second pane starts at 193.33 and the first is left
    // with 183.33.
    EXPECT_NEAR(width(1), 70, 0.01);
    // The blocks hold a reference to the local vector, so they must be gone before it is, and
    // before the fixture takes the views down.
    center->removeObserver(observer.get());
}

TEST_F(SplitFixture, APaneTheDelegateLetsCollapseShutsPastHalfItsMinimum) {
    ns::Point from = dividerPoint(1);
    harness.drag(window.get(), from, {398, from.y});
    EXPECT_NEAR(width(2), 70, 0.01); // may not collapse yet
    delegate->collapses = true;
    harness.drag(window.get(), dividerPoint(1), {350, from.y});
    // With the pointer at 350 the divider's right edge would be near 355, leaving about 45 points.
    // Half the minimum of 70 is 35, so the pane stays open at 70.
    EXPECT_NEAR(width(2), 70, 0.01); // not past half the minimum
    harness.drag(window.get(), dividerPoint(1), {398, from.y});
    // At 398 no room would be left, well past the 35-point mark, so the pane shuts to exactly 0.
    EXPECT_EQ(width(2), 0);
    EXPECT_TRUE(split->isSubviewCollapsed(panes[2].get()));
    EXPECT_FALSE(split->isSubviewCollapsed(panes[1].get()));
}

} // namespace
