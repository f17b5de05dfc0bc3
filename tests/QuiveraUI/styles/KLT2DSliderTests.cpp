// The two-axis slider: values and ranges, ticks and snapping, dragging with
// the value tip, the wheel, key bindings, the context menu, the expanded copy
// in a pop-up window, and cell classes per slider class.
#include "PopUpFixture.h"
#include "support/ArchiveForgery.h"

#include "QVKApplication/windows/KLTTipWindow.h"
#include "QuiveraUI/styles/controls/KLT2DSlider.h"

#include "appkit/Application.h"
#include "appkit/BezierPath.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <cmath>
#include <limits>
#include <optional>

using namespace ns;

namespace {

// The slider's target: takes its action, hears of expansion, and notes what the tip showed at each action.
class SliderOwner : public Object {
    NS_OBJECT(SliderOwner, Object)
    static void describeClass(ClassBuilder<SliderOwner>& b) {
        b.method("take:", &SliderOwner::take)
            .method("sliderWillExpand:asSlider:", &SliderOwner::sliderWillExpand);
    }
    // Runs inside the slider's tracking, so it captures the tip as it stood at that moment. A
    // hidden tip is noted as an empty string, which keeps the three lists in step, one entry for
    // each action.
    void take(Object* sender) {
        senders.emplace_back(sender);
        KLTTipWindow* tip = KLT2DSliderCell::trackingWindow();
        tips.push_back(tip->isVisible() ? tip->tipString() : std::string());
        tipFrames.push_back(tip->frame());
    }
    // Called with the original slider and its new copy. The copies are held by reference so that a
    // test can go on examining one after expansion.
    void sliderWillExpand(KLT2DSlider* slider, KLT2DSlider* copy) {
        expanded = slider;
        copies.emplace_back(copy);
    }
    std::vector<Ref<Object>> senders;
    std::vector<std::string> tips;
    std::vector<Rect> tipFrames;
    KLT2DSlider* expanded = nullptr;
    std::vector<Ref<KLT2DSlider>> copies;

protected:
    SliderOwner() = default;
};

// A target that words the value tip itself.
class TipWording : public Object {
    // This class has no "take:" method; it answers nothing but the tip's wording.
    NS_OBJECT(TipWording, Object)
    static void describeClass(ClassBuilder<TipWording>& b) {
        b.method("sliderFloatingValueString:", &TipWording::floatingValueString);
    }
    std::string floatingValueString(KLT2DSliderCell* cell) { return format("at %.1f", cell->xValue()); }

protected:
    TipWording() = default;
};

// Adds nothing to its base, since the tests only ask which class a cell has.
class ForeignSliderCell : public KLT2DSliderCell {
    NS_OBJECT(ForeignSliderCell, KLT2DSliderCell)
    static void describeClass(ClassBuilder<ForeignSliderCell>&) {}

protected:
    ForeignSliderCell() = default;
};

class ForeignSlider : public KLT2DSlider {
    NS_OBJECT(ForeignSlider, KLT2DSlider)
    static void describeClass(ClassBuilder<ForeignSlider>&) {}

protected:
    ForeignSlider() = default;
    // Needed for making the slider with a frame, which the test of cell classes does.
    explicit ForeignSlider(Rect frame) : KLT2DSlider(frame) {}
};

class SliderTest : public PopUpTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before a window is asked for.
        PopUpTest::SetUp();
        window_ = harness_.showWindow(MakeRect(200, 200, 200, 200));
        // The origin (20, 20) is repeated in at(), so the two must change together. On the screen
        // the slider covers 220 to 280 on both axes, with its centre at (250, 250).
        slider_ = KLT2DSlider::withFrame(MakeRect(20, 20, 60, 60));
        owner_ = make<SliderOwner>();
        slider_->setTarget(owner_.get());
        slider_->setAction(SEL("take:"));
        window_->contentView()->addSubview(slider_.get());
        window_->display();
    }
    // A point of the slider in its window.
    static Point at(float x, float y) { return {20 + x, 20 + y}; }

    Ref<Window> window_;
    Ref<KLT2DSlider> slider_;
    Ref<SliderOwner> owner_;
};

// Writes a separator as "-", so one comparison covers the items, their order and where the menu is
// divided.
std::vector<std::string> titlesOf(Menu* menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu->items())
        titles.push_back(item->isSeparatorItem() ? "-" : item->title());
    return titles;
}

NS_DEFINE_CLASS(SliderOwner)
NS_DEFINE_CLASS(TipWording)
NS_DEFINE_CLASS(ForeignSliderCell)
NS_DEFINE_CLASS(ForeignSlider)

TEST_F(SliderTest, ANewSliderIsCentredInMinusOneToOneWithFiveSmallTicks) {
    KLT2DSliderCell* cell = slider_->sliderCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(slider_->xValue(), 0);
    EXPECT_EQ(slider_->yValue(), 0);
    EXPECT_EQ(slider_->minXValue(), -1);
    EXPECT_EQ(slider_->minYValue(), -1);
    EXPECT_EQ(slider_->maxXValue(), 1);
    EXPECT_EQ(slider_->maxYValue(), 1);
    EXPECT_EQ(slider_->numberOfTickMarks(), 5u);
    EXPECT_EQ(cell->controlSize(), ControlSize::Small);
    EXPECT_EQ(cell->tickLength(), 6);
    EXPECT_EQ(cell->knobSize(), (Size{15, 15}));
    EXPECT_TRUE(cell->showsFloatingValue());
    // The mask has one bit for each event type: 2 for the press, 4 for the release and 64 for the
    // drag, 70 together. Without continuous sending only the release's 4 remains.
    EXPECT_EQ(cell->actionMask(), 70u);
    cell->setContinuous(false);
    EXPECT_EQ(cell->actionMask(), 4u);
    // The rectangles of its 60 x 60 frame: margins of 4, the bezel's edge of 2, half the knob.
    EXPECT_EQ(cell->trackRectForFrame(slider_->bounds()), MakeRect(4, 4, 52, 52));
    EXPECT_EQ(cell->trackInsideRectForFrame(slider_->bounds()), MakeRect(6, 6, 48, 48));
    // The active rectangle is where the knob's middle can go: the inside rectangle drawn in by
    // half the 15 point knob, so 6 + 7.5 = 13.5 and 48 - 15 = 33.
    EXPECT_EQ(cell->trackActiveRectForFrame(slider_->bounds()), MakeRect(13.5f, 13.5f, 33, 33));
    // With both values at the middle of their ranges the knob sits about (30, 30). The result is
    // (37.5, 37.5), half a knob further on each axis, so it gives the knob's upper right corner;
    // the tip is placed from that point.
    EXPECT_EQ(cell->knobCenter(), (Point{6 + 16.5f + 15, 6 + 16.5f + 15}));
}

TEST_F(SliderTest, EndingEditingLogsTheEditorAndLeavesTheCellEditingNothing) {
    Ref<View> editor = make<View>(Rect{{0, 0}, {10, 10}});
    // The capture has to exist before the message is sent, or the log line would be missed.
    LogCapture log;
    slider_->sliderCell()->performSelector("endEditing:", editor.get());
    EXPECT_EQ(log.messages(), (std::vector<std::string>{format("%@ %p", "endEditing:", static_cast<const void*>(editor.get()))}));
    EXPECT_EQ(slider_->currentEditor(), nullptr);
}

TEST_F(SliderTest, ACellReadBackFromEitherArchiveKeepsWhatWasSetAndDamageIsRefused) {
    KLT2DSliderCell* cell = slider_->sliderCell();
    // Ranges are set before values because the value setters clamp: 12.5 would become 1 in the
    // default range. Each setting made here differs from a new cell's default, so one lost in the
    // archive shows up as that default.
    cell->setMinXValue(10);
    cell->setMaxXValue(20);
    cell->setMinYValue(-5);
    cell->setMaxYValue(0);
    cell->setXValue(12.5);
    cell->setYValue(-4);
    cell->setNumberOfTickMarks(0);
    cell->setConstrainToY(true);
    cell->setShowsFloatingValue(false);
    // The two archive formats are written and read by different classes, so both are tried and
    // must give the same cell.
    Ref<Object> keyed = KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(cell).get());
    Ref<Object> sequential = Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(cell).get());
    for (Object* read : {keyed.get(), sequential.get()}) {
        auto* back = dynamicCast<KLT2DSliderCell>(read);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->minXValue(), 10);
        EXPECT_EQ(back->maxXValue(), 20);
        EXPECT_EQ(back->minYValue(), -5);
        EXPECT_EQ(back->maxYValue(), 0);
        EXPECT_EQ(back->xValue(), 12.5);
        EXPECT_EQ(back->yValue(), -4);
        EXPECT_EQ(back->numberOfTickMarks(), 0u);
        EXPECT_TRUE(back->constrainToY());
        EXPECT_FALSE(back->constrainToX());
        EXPECT_FALSE(back->showsFloatingValue());
    }
    // A single tick is refused as the setter refuses it.
    auto forgery = make<ArchiveForgery>();
    // The forged archive claims the cell's class but holds a tick count of 1, a state no cell can
    // be brought to through its setter. Reading it must throw, not build such a cell.
    forgery->as = KLT2DSliderCell::classObject();
    forgery->write = [](Coder* coder) { coder->encodeInt(1, "KLT2DSNumberOfTickMarks"); };
    EXPECT_THROW(KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(forgery.get()).get()),
                 Exception);
}

TEST_F(SliderTest, ValuesAreClampedAndAlwaysFiniteAndRangesDoNotMoveThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double given, expected;
    };
    // Infinities go to the nearer bound. NaN compares false with both bounds and would slip
    // through a plain comparison, so it is sent to the minimum.
    for (Case c : {Case{0.25, 0.25}, Case{5, 1}, Case{-5, -1}, Case{inf, 1}, Case{-inf, -1}, Case{nan, -1}}) {
        SCOPED_TRACE(c.given);
        slider_->setXValue(c.given);
        slider_->setYValue(c.given);
        EXPECT_EQ(slider_->xValue(), c.expected);
        EXPECT_EQ(slider_->yValue(), c.expected);
    }
    slider_->setXValue(0);
    // Moving a bound does not touch the value: 0 stays although the range now starts at 0.5. The
    // clamp applies at the next set, which turns 0.1 into 0.5.
    slider_->setMinXValue(0.5);
    EXPECT_EQ(slider_->xValue(), 0);
    slider_->setXValue(0.1);
    EXPECT_EQ(slider_->xValue(), 0.5);
    // A bound that is no number is refused.
    slider_->setMaxXValue(nan);
    EXPECT_EQ(slider_->maxXValue(), 1);
}

TEST_F(SliderTest, ARangeWithoutExtentCentresTheKnobAndMapsToItsMinimum) {
    // With both bounds at 0.3 the range's extent is zero, so working out the knob's fraction as
    // usual would divide zero by zero. The cell answers one half instead.
    slider_->setMinXValue(0.3);
    slider_->setMaxXValue(0.3);
    KLT2DSliderCell* cell = slider_->sliderCell();
    EXPECT_EQ(cell->knobXFraction(), 0.5);
    // The click is well inside the track, yet x can only become 0.3, the one value in its range.
    // The y axis keeps its normal range.
    harness_.click(window_.get(), at(40, 30));
    EXPECT_EQ(slider_->xValue(), 0.3);
    EXPECT_TRUE(std::isfinite(slider_->yValue()));
    EXPECT_TRUE(std::isfinite(cell->knobCenter().x));
}

TEST_F(SliderTest, TickCountsOtherThanOneAreTaken) {
    for (unsigned count : {0u, 2u, 7u}) {
        slider_->setNumberOfTickMarks(count);
        EXPECT_EQ(slider_->numberOfTickMarks(), count);
    }
    try {
        // One tick has no spacing, as the step is the length divided by the count less one. Hence
        // a count is either 0 or at least 2.
        slider_->setNumberOfTickMarks(1);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInvalidArgumentException);
        EXPECT_EQ(e.reason(), "KLT2DSliderCell setNumberOfTickMarks: must be 0 or >= 2");
    }
    // The 7 from the loop is still there, so the setter refuses a bad count without changing the
    // old one.
    EXPECT_EQ(slider_->numberOfTickMarks(), 7u);
}

TEST_F(SliderTest, TickLinesLineEveryEdgeOnPixelCentresWithACrossForOddCounts) {
    KLT2DSliderCell* cell = slider_->sliderCell();
    Rect frame = slider_->bounds();
    // Moves a coordinate to the middle of a pixel so that a thin line is drawn sharp: 21.75 gives
    // rint(21.3) + 0.5 = 21.5, and 30 gives rint(29.55) + 0.5 = 30.5.
    auto snap = [](float v) { return std::rint(v - 0.45f) + 0.5f; };
    struct Case {
        unsigned ticks;
        int elements;
    };
    // Each tick is a move and a line on each of four edges, so 5 ticks give 40 elements and 4 give
    // 32. The odd count adds 4 more for the two lines of its cross.
    for (Case c : {Case{5, 4 * 5 * 2 + 4}, Case{4, 4 * 4 * 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.ticks);
        slider_->setNumberOfTickMarks(c.ticks);
        Ref<BezierPath> marks = cell->marksPathForFrame(frame);
        ASSERT_EQ(marks->elementCount(), c.elements);
        // Has to come before the step is computed: the count is unsigned, so 0 - 1 would wrap to a
        // huge number.
        if (c.ticks == 0) continue;
        Rect active = cell->trackActiveRectForFrame(frame);
        float step = active.size.height / static_cast<float>(c.ticks - 1);
        // A path element can carry up to three points, as a curve does, so the buffer has room for
        // three although lines fill just the first.
        Point p[3];
        for (unsigned k = 0; k < c.ticks; ++k) {
            float y = snap(active.origin.y + static_cast<float>(k) * step);
            // The left edge's ticks come first in the path, from the bottom up: element 2k starts
            // tick k at x 0 and the next one ends it at x 6, the tick length.
            marks->elementAtIndex(static_cast<int>(2 * k), p);
            EXPECT_EQ(p[0], (Point{0, y}));
            marks->elementAtIndex(static_cast<int>(2 * k + 1), p);
            EXPECT_EQ(p[0], (Point{6, y}));
        }
        // The top edge's last tick runs down from the top.
        marks->elementAtIndex(static_cast<int>(8 * c.ticks - 1), p);
        // For 5 ticks this is element 39, the end of the last edge tick. It stops at 54, the 60
        // point height less the 6 point tick.
        EXPECT_EQ(p[0], (Point{snap(MaxX(active)), 54}));
    }
    // The cross of five ticks: 3 points each side of the centre (30, 30).
    slider_->setNumberOfTickMarks(5);
    Ref<BezierPath> marks = cell->marksPathForFrame(frame);
    Point p[3];
    // The 40 tick elements take indices 0 to 39, so the cross starts at 40 with the left end of
    // its horizontal line and finishes at 43 with the top of its vertical one.
    marks->elementAtIndex(40, p);
    EXPECT_EQ(p[0], (Point{snap(27), snap(30)}));
    marks->elementAtIndex(43, p);
    EXPECT_EQ(p[0], (Point{snap(30), snap(33)}));
}

TEST_F(SliderTest, APressBesideATickLandsExactlyOnItAndKeepsTheOtherAxis) {
    slider_->setNumberOfTickMarks(4);
    // An uneven range makes the result awkward to reach by chance: the third of four ticks is at
    // -0.7 + 2/3 of 2.6, about 1.033.
    slider_->setMinXValue(-0.7);
    slider_->setMaxXValue(1.9);
    slider_->setYValue(0.4);
    KLT2DSliderCell* cell = slider_->sliderCell();
    Rect active = cell->trackActiveRectForFrame(slider_->bounds());
    float third = active.origin.x + 2 * active.size.width / 3;
    // The bottom margin, 1 point beside the third tick.
    harness_.click(window_.get(), at(third + 1, 3));
    EXPECT_EQ(slider_->xValue(), -0.7 + 2.0 / 3.0 * (1.9 - -0.7));
    EXPECT_EQ(slider_->yValue(), 0.4);
    // The right margin, beside the second tick up: y lands on it, x stays.
    float second = active.origin.y + active.size.height / 3;
    // The second tick up is at 13.5 + 11 = 24.5 and the press at 23.5. The value becomes -1 + 2/3,
    // about -0.333, and x keeps the tick it was given before.
    harness_.click(window_.get(), at(57, second - 1));
    EXPECT_EQ(slider_->yValue(), -1 + 1.0 / 3.0 * 2);
    EXPECT_EQ(slider_->xValue(), -0.7 + 2.0 / 3.0 * (1.9 - -0.7));
}

// The one routine finds the ticks of both axes on both edges: each tick's
// exact position for a point beside it, nothing between ticks, and a single
// tick (which the setter refuses, but the routine must survive) at the start.
TEST(SliderTicks, ThePositionBesideATickIsTheTicksOnEitherAxisAndEdge) {
    using Axis = KLT2DSliderCell::Axis;
    // These are the rectangles of a 60 x 60 slider. Four ticks divide the 33 points into steps of
    // 11, so they stand at 13.5, 24.5, 35.5 and 46.5.
    const Rect frame = MakeRect(0, 0, 60, 60), active = MakeRect(13.5f, 13.5f, 33, 33);
    const float t = 6;
    struct Case {
        Axis axis;
        Point at;
        unsigned ticks;
        std::optional<float> position;
    };
    const Case cases[] = {
        {Axis::X, {13.5f + 22 + 1, 3}, 4, 13.5f + 22},   // bottom edge, third tick
        {Axis::X, {13.5f + 11, 57}, 4, 13.5f + 11},      // top edge, second tick
        {Axis::X, {13.5f + 5, 3}, 4, std::nullopt},      // between ticks
        {Axis::X, {13.5f + 11, 30}, 4, std::nullopt},    // inside, not in a margin
        {Axis::Y, {3, 13.5f + 33}, 4, 13.5f + 33},       // left edge, last tick
        {Axis::Y, {57, 13.5f + 11 - 1}, 4, 13.5f + 11},  // right edge, second tick
        {Axis::Y, {3, 13.5f + 33}, 0, std::nullopt},     // no ticks
        {Axis::X, {13.5f, 3}, 1, 13.5f},                 // a single tick
        {Axis::Y, {57, 13.5f + 1}, 1, 13.5f},
        {Axis::X, {13.5f + 33, 3}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> position = KLT2DSliderCell::tickPositionInMark(c.axis, c.at, frame, active, c.ticks, t);
        // Checked before the values are compared, because reading an empty optional would be
        // undefined. The message names the case, as the loop has no trace of its own.
        ASSERT_EQ(position.has_value(), c.position.has_value())
            << (c.axis == Axis::X ? "x " : "y ") << c.at.x << "," << c.at.y << " of " << c.ticks;
        if (position) {
            EXPECT_FLOAT_EQ(*position, *c.position);
        }
    }
}

TEST_F(SliderTest, ConstraintsKeepAnAxisAndAContradictingMarginBeeps) {
    slider_->setConstrainToX(true);
    // The point lies at three quarters across and one quarter up, which would give 0.5 and -0.5.
    // With x as the free axis, y has to stay at 0.
    harness_.click(window_.get(), at(13.5f + 33 * 0.75f, 13.5f + 33 * 0.25f));
    EXPECT_EQ(slider_->xValue(), 0.5);
    EXPECT_EQ(slider_->yValue(), 0);
    int beeps = BeepCount();
    // The first click already sent actions. Clearing them lets the empty list below prove that the
    // refused press sent none.
    owner_->senders.clear();
    harness_.click(window_.get(), at(2, 30)); // the left margin moves y only
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(slider_->xValue(), 0.5);
    EXPECT_TRUE(owner_->senders.empty());

    // The two constraints exclude each other: setting one clears the other, so at most one axis is
    // held.
    slider_->setConstrainToY(true);
    EXPECT_FALSE(slider_->constrainToX());
    slider_->setUnconstrained();
    EXPECT_FALSE(slider_->constrainToY());
}

TEST_F(SliderTest, DraggingSetsBothValuesSendsTheActionAndTheTipFollowsTheKnob) {
    harness_.drag(window_.get(), at(30, 30), at(13.5f + 33 * 0.75f, 13.5f + 33 * 0.25f), 2);
    EXPECT_EQ(slider_->xValue(), 0.5);
    EXPECT_EQ(slider_->yValue(), -0.5);
    // Sent on the press, each drag and the release.
    ASSERT_EQ(owner_->senders.size(), 4u);
    EXPECT_EQ(owner_->senders[0].get(), slider_.get());
    // Entry 2 is the second drag, when the knob has reached its end point but the button is still
    // down. The tip shows x and then y with two decimals and a space at each end.
    EXPECT_EQ(owner_->tips[2], " 0.50 -0.50 ");
    // Just above and right of the knob's far corner, in screen coordinates.
    Point corner = slider_->sliderCell()->knobCenter();
    Point origin = window_->frame().origin;
    // The sum goes from the slider to its window and then to the screen: for x, 20 + 45.75 + 200 +
    // 2 = 267.75. The tip's left edge lies pointerOffset to the right of this point and its top
    // edge the same distance below.
    Point tipPoint{20 + corner.x + origin.x + 2, 20 + corner.y + origin.y + 2};
    EXPECT_EQ(owner_->tipFrames[2].origin.x, tipPoint.x + KLTTipWindow::pointerOffset);
    EXPECT_EQ(MaxY(owner_->tipFrames[2]), tipPoint.y - KLTTipWindow::pointerOffset);
    // The tip has to be on a higher level than the slider's window, or it could be hidden behind
    // it.
    EXPECT_GT(KLT2DSliderCell::trackingWindow()->level(), window_->level());
    // Emptied, and so hidden, at the release.
    EXPECT_EQ(owner_->tips[3], "");
    EXPECT_FALSE(KLT2DSliderCell::trackingWindow()->isVisible());
}

TEST_F(SliderTest, TheTargetMayWordTheTip) {
    auto wording = make<TipWording>();
    slider_->setTarget(wording.get());
    // 0.25 lies exactly between two tenths, and formatting rounds such a tie to the even digit,
    // hence "at 0.2" and not "at 0.3".
    slider_->setXValue(0.25);
    EXPECT_EQ(slider_->sliderCell()->floatingValueString(), "at 0.2");
    // Asks for the tip without any tracking, so the target's text is seen to reach the window. The
    // spaces at the ends are added there and are not part of the wording.
    slider_->sliderCell()->updateTrackingValueWindowInView(slider_.get());
    EXPECT_EQ(KLT2DSliderCell::trackingWindow()->tipString(), " at 0.2 ");
}

TEST_F(SliderTest, WithoutTicksTheBezelsEdgeStillMovesOneAxisOnly) {
    slider_->setNumberOfTickMarks(0);
    KLT2DSliderCell* cell = slider_->sliderCell();
    // The margins exist for the ticks, so without ticks the track fills the whole frame.
    EXPECT_EQ(cell->trackRectForFrame(slider_->bounds()), slider_->bounds());
    EXPECT_TRUE(cell->marksPathForFrame(slider_->bounds())->isEmpty());
    // Within 2 points of the left edge: y only.
    harness_.click(window_.get(), at(1, 45));
    EXPECT_EQ(slider_->xValue(), 0);
    EXPECT_GT(slider_->yValue(), 0);
}

TEST_F(SliderTest, TheWheelNudgesByAHundredthOfTheRange) {
    struct Case {
        const char* name;
        float dx, dy;
        unsigned modifiers;
        double x, y;
    };
    // The range is 2 wide, so one wheel step is 0.02, and Option makes it a tenth of that. A
    // positive horizontal delta lowers x, while a positive vertical one raises y.
    const Case cases[] = {{"up", 0, 1, 0, 0, 0.02},
                          {"up with Option", 0, 1, AlternateKeyMask, 0, 0.002},
                          {"right", 1, 0, 0, -0.02, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider_->setXValue(0);
        slider_->setYValue(0);
        // Set before the event so that the test notices if the nudge replaces the slider's own
        // tool tip.
        slider_->setToolTip("Centre");
        owner_->senders.clear();
        slider_->scrollWheel(
            Event::scrollWheelEvent(at(30, 30), c.dx, c.dy, c.modifiers, window_.get()).get());
        EXPECT_DOUBLE_EQ(slider_->xValue(), c.x);
        EXPECT_DOUBLE_EQ(slider_->yValue(), c.y);
        EXPECT_EQ(slider_->toolTip(), "Centre");
        EXPECT_EQ(owner_->senders.size(), 1u);
    }
}

TEST_F(SliderTest, KeyBindingsSendTheKnobToAnEdgeOrTheCentre) {
    // The methods are called directly, since the slider declines to be first responder, as the
    // last line checks.
    slider_->moveRight(nullptr);
    slider_->moveUp(nullptr);
    EXPECT_EQ(slider_->xValue(), 1);
    EXPECT_EQ(slider_->yValue(), 1);
    slider_->moveLeft(nullptr);
    slider_->moveDown(nullptr);
    EXPECT_EQ(slider_->xValue(), -1);
    EXPECT_EQ(slider_->yValue(), -1);
    slider_->centerSelectionInVisibleArea(nullptr);
    EXPECT_EQ(slider_->xValue(), 0);
    EXPECT_EQ(slider_->yValue(), 0);
    // Five commands, five actions: each one sends the action, though it moves one axis or goes
    // straight to the centre.
    EXPECT_EQ(owner_->senders.size(), 5u);
    EXPECT_FALSE(slider_->acceptsFirstResponder());
}

TEST_F(SliderTest, TheContextMenuCentresAndIsValidatedByTheSlider) {
    auto* menu = dynamicCast<Menu>(slider_->menuForEvent(nullptr));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "2DSlider");
    EXPECT_EQ(titlesOf(menu), (std::vector<std::string>{"Center", "-", "Expand"}));
    MenuItem* center = menu->itemAtIndex(0);
    MenuItem* expand = menu->itemAtIndex(2);
    // Validating an item also sets its mark: on while the knob is in the centre, off once x has
    // moved to 0.5.
    EXPECT_TRUE(slider_->validateMenuItem(center));
    EXPECT_EQ(center->state(), OnState);
    slider_->setXValue(0.5);
    EXPECT_TRUE(slider_->validateMenuItem(center));
    EXPECT_EQ(center->state(), OffState);

    menu->performActionForItemAtIndex(0);
    EXPECT_EQ(slider_->xValue(), 0);
    EXPECT_EQ(owner_->senders.size(), 1u);

    slider_->setEnabled(false);
    EXPECT_FALSE(slider_->validateMenuItem(center));
    // The knob is back in the centre here, yet the mark is off, because a disabled slider neither
    // enables nor marks the item.
    EXPECT_EQ(center->state(), OffState);
    EXPECT_FALSE(slider_->validateMenuItem(expand));
}

TEST_F(SliderTest, ExpandingOpensACopyFourTimesLargerThatContractsAway) {
    // The range, values, constraint and tick count are all moved off their defaults, so that the
    // copy shows which of them it takes over.
    slider_->setMinXValue(-2);
    slider_->setXValue(0.5);
    slider_->setYValue(-0.25);
    slider_->setConstrainToY(true);
    slider_->setNumberOfTickMarks(3);
    slider_->expandControl(nullptr);

    auto* popUp = dynamicCast<KLTPopUpWindow>(app_->popUpWindow());
    ASSERT_NE(popUp, nullptr);
    // 76 x 76 about the slider's centre (250, 250 on the screen), grown to 256 x 256 about the same centre.
    EXPECT_EQ(popUp->originalFrame(), MakeRect(212, 212, 76, 76));
    EXPECT_EQ(popUp->frame(), MakeRect(122, 122, 256, 256));
    EXPECT_TRUE(popUp->isKeyWindow());
    // Asserted before the copy is used, as copies[0] on an empty list would be undefined.
    ASSERT_EQ(owner_->copies.size(), 1u);
    EXPECT_EQ(owner_->expanded, slider_.get());
    KLT2DSlider* copy = owner_->copies[0].get();
    EXPECT_EQ(copy->window(), popUp);
    // The copy is 4 x 60 = 240 points wide with an 8 point margin round it, which makes the 256 of
    // the window. The same margin round the original gives the starting 60 + 16 = 76.
    EXPECT_EQ(copy->frame(), MakeRect(8, 8, 240, 240));
    EXPECT_EQ(copy->minXValue(), -2);
    EXPECT_EQ(copy->xValue(), 0.5);
    EXPECT_EQ(copy->yValue(), -0.25);
    EXPECT_EQ(copy->target(), owner_.get());
    EXPECT_EQ(copy->action(), SEL("take:"));
    EXPECT_TRUE(copy->constrainToY());
    EXPECT_EQ(copy->numberOfTickMarks(), 5u); // the new slider's own default
    auto* menu = dynamicCast<Menu>(copy->menuForEvent(nullptr));
    EXPECT_EQ(titlesOf(menu), (std::vector<std::string>{"Center", "-", "Contract"}));

    // Dragging in the copy acts for the expanded slider's target.
    owner_->senders.clear();
    // The window point (128, 208) is (120, 200) in the copy: midway across and well above the
    // middle. The carried-over constraint lets y follow and leaves x at 0.5.
    harness_.click(popUp, {8 + 120, 8 + 200});
    ASSERT_FALSE(owner_->senders.empty());
    // The sender is the copy and not the original, so a target has to read the new value from the
    // sender.
    EXPECT_EQ(owner_->senders[0].get(), copy);
    EXPECT_EQ(copy->xValue(), 0.5); // only y may change
    EXPECT_NE(copy->yValue(), -0.25);

    // Holds the window through the contraction, as the application may let go of it on closing and
    // the checks below still read it.
    Ref<KLTPopUpWindow> keep(popUp);
    copy->contractControl(nullptr);
    EXPECT_FALSE(popUp->isVisible());
    // The window shrinks back to the frame it grew from before it goes away.
    EXPECT_EQ(popUp->frame(), MakeRect(212, 212, 76, 76));
    EXPECT_EQ(app_->popUpWindow(), nullptr);
}

TEST_F(SliderTest, TheExpandedCopyClosesAtEscapeOrAClickElsewhere) {
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "a click elsewhere");
        // The second round opens a pop-up again from the same slider, so the first must have
        // closed completely.
        slider_->expandControl(nullptr);
        Ref<Window> popUp(app_->popUpWindow());
        ASSERT_NE(popUp, nullptr);
        // The click is sent to the slider's own window, at a point clear of the slider, so it
        // reaches neither the pop-up nor the control that opened it.
        if (escape)
            harness_.typeKey(popUp.get(), EscapeCharacter);
        else
            harness_.click(window_.get(), {150, 150});
        EXPECT_FALSE(popUp->isVisible());
        EXPECT_EQ(app_->popUpWindow(), nullptr);
    }
}

TEST_F(SliderTest, EachSliderClassHasItsOwnCellClass) {
    auto* meta = metaclassCast<Control>(ForeignSlider::classObject());
    // The cell class is stored for the slider's class and read when a slider is made, so it has to
    // be set before the slider is created. The check after it shows that the base class keeps its
    // own.
    meta->setCellClass(ForeignSliderCell::classObject());
    EXPECT_EQ(metaclassCast<Control>(KLT2DSlider::classObject())->cellClass(),
              KLT2DSliderCell::classObject());
    auto foreign = make<ForeignSlider>(MakeRect(100, 20, 60, 60));
    ASSERT_TRUE(isa<ForeignSliderCell>(foreign->cell()));
    EXPECT_EQ(foreign->numberOfTickMarks(), 5u);
    foreign->setTarget(owner_.get());
    window_->contentView()->addSubview(foreign.get());
    foreign->expandControl(nullptr);
    ASSERT_EQ(owner_->copies.size(), 1u);
    // The copy is made from the expanded slider's own class, so a subclass keeps both its type and
    // its cell when it expands.
    EXPECT_TRUE(isa<ForeignSlider>(owner_->copies[0].get()));
    EXPECT_TRUE(isa<ForeignSliderCell>(owner_->copies[0]->cell()));
    // This slider is not contracted by the test, so its pop-up is closed by hand.
    app_->popUpWindow()->close();

    // A null class removes the setting and the inherited cell class applies again. It also undoes
    // a change that would otherwise outlive the test, as it is held by the class.
    meta->setCellClass(nullptr);
    EXPECT_EQ(meta->cellClass(), KLT2DSliderCell::classObject());
}

} // namespace
