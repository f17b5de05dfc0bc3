// The segmented control under the scripted user: clicks pick a segment and
// send the action, the arrow keys walk the enabled segments, Space picks the
// focused one, and the tracking mode decides what stays picked.
#include "appkit/SegmentedControl.h"
#include "support/ActionRecorder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

struct SegmentedControlFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 300, 100));
    ns::Ref<ActionRecorder> target = ActionRecorder::answering({"act:"});
    ns::Ref<ns::SegmentedControl> control = ns::make<ns::SegmentedControl>(ns::MakeRect(10, 10, 240, 24));

    SegmentedControlFixture() {
        window->contentView()->addSubview(control.get());
        control->setTarget(target.get());
        control->setAction(ns::SEL("act:"));
        control->setSegmentCount(4);
        const char* labels[] = {"Rows", "Breaks", "End", "All"};
        for (long i = 0; i < 4; ++i) control->setLabelForSegment(labels[i], i);
    }
    // The middle of a segment, in the window.
    ns::Point middleOf(long segment) const {
        ns::Rect frame = control->convertRectToView(control->frameForSegment(segment), nullptr);
        return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }
};

TEST_F(SegmentedControlFixture, AClickPicksAnEnabledSegmentAndSendsTheAction) {
    EXPECT_EQ(control->selectedSegment(), -1);
    harness.click(window.get(), middleOf(2));
    EXPECT_EQ(control->selectedSegment(), 2);
    EXPECT_EQ(target->count("act:"), 1u);
    EXPECT_EQ(target->lastSender(), control.get());

    harness.click(window.get(), middleOf(0));
    EXPECT_EQ(control->selectedSegment(), 0);
    EXPECT_FALSE(control->isSelectedForSegment(2)) << "select-one keeps one segment";

    // A disabled segment, a disabled control, a press released elsewhere: nothing.
    control->setEnabledForSegment(false, 1);
    harness.click(window.get(), middleOf(1));
    harness.drag(window.get(), middleOf(3), {290, 90});
    control->setEnabled(false);
    harness.click(window.get(), middleOf(3));
    EXPECT_EQ(control->selectedSegment(), 0);
    EXPECT_EQ(target->count("act:"), 2u);
}

TEST_F(SegmentedControlFixture, ArrowKeysWalkTheEnabledSegmentsAndSpacePicks) {
    control->setEnabledForSegment(false, 1);
    control->setSelectedSegment(0);
    ASSERT_TRUE(window->makeFirstResponder(control.get()));
    harness.typeKey(window.get(), ns::RightArrowFunctionKey);
    EXPECT_EQ(control->selectedSegment(), 2) << "the disabled segment is passed over";
    harness.typeKey(window.get(), ns::RightArrowFunctionKey);
    harness.typeKey(window.get(), ns::RightArrowFunctionKey);
    EXPECT_EQ(control->selectedSegment(), 3) << "the last segment stops the walk";
    harness.typeKey(window.get(), ns::LeftArrowFunctionKey);
    EXPECT_EQ(control->selectedSegment(), 2);
    EXPECT_EQ(target->count("act:"), 3u);

    // Select-any: the arrows only move the focus; Space toggles the focused segment.
    control->setTrackingMode(ns::SegmentSwitchTrackingSelectAny);
    harness.typeKey(window.get(), ns::RightArrowFunctionKey);
    EXPECT_EQ(control->focusedSegment(), 3);
    harness.typeKey(window.get(), ' ');
    EXPECT_TRUE(control->isSelectedForSegment(2));
    EXPECT_TRUE(control->isSelectedForSegment(3));
    harness.typeKey(window.get(), ' ');
    EXPECT_FALSE(control->isSelectedForSegment(3));
    EXPECT_EQ(target->count("act:"), 5u);
}

TEST_F(SegmentedControlFixture, NoSegmentSelectedAnswersMinusOneAndMomentaryKeepsNone) {
    control->setSelectedSegment(3);
    control->setSelectedSegment(-1);
    EXPECT_EQ(control->selectedSegment(), -1);
    control->setSelectedSegment(9);
    EXPECT_EQ(control->selectedSegment(), -1) << "a segment beyond the count changes nothing";

    // Momentary: the target sees the segment picked during the action only.
    control->setTrackingMode(ns::SegmentSwitchTrackingMomentary);
    long seen = -2;
    target->onAction([&](ns::Object*) { seen = control->selectedSegment(); });
    harness.click(window.get(), middleOf(1));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(control->selectedSegment(), -1);

    control->setSegmentCount(2);
    EXPECT_EQ(control->segmentCount(), 2);
    EXPECT_EQ(control->segmentAtPoint({200, 12}), 1);
    EXPECT_EQ(control->segmentAtPoint({245, 12}), -1);
}

} // namespace
