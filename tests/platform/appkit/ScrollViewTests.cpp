// Scrollers, clip views, scroll views and rulers, alone and through the harness.
#include "appkit/ScrollView.h"
#include "foundation/runtime/Exception.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Counts y downwards from the top, so that a scroll offset of 0 shows the start of the document.
class FlippedView : public ns::View {
    NS_OBJECT(FlippedView, ns::View)
    static void describeClass(ns::ClassBuilder<FlippedView>&) {}
    using ns::View::View;
    bool isFlipped() const override { return true; }
};
NS_DEFINE_CLASS_NAMED(FlippedView, "ScrollFlippedView") // ViewWindowTests has a FlippedView of its own

class PlainView : public ns::View {
    // Does not override isFlipped, so its origin is at the bottom.
    // UnflippedDocumentCountsFromItsTop depends on this.
    NS_OBJECT(PlainView, ns::View)
    static void describeClass(ns::ClassBuilder<PlainView>&) {}
    using ns::View::View;
};
NS_DEFINE_CLASS(PlainView)

class WideRuler : public ns::RulerView {
    // Adds no behaviour. It exists to have a class object of its own that the ruler test can
    // recognise.
    NS_OBJECT(WideRuler, ns::RulerView)
    static void describeClass(ns::ClassBuilder<WideRuler>&) {}
    using ns::RulerView::RulerView;
};
NS_DEFINE_CLASS(WideRuler)

class RulerScrollView : public ns::ScrollView {
    // A separate scroll view class, so that a ruler class can be set for it without touching
    // ns::ScrollView.
    NS_OBJECT(RulerScrollView, ns::ScrollView)
    static void describeClass(ns::ClassBuilder<RulerScrollView>&) {}
    using ns::ScrollView::ScrollView;
};
NS_DEFINE_CLASS(RulerScrollView)

// A 200×100 scroll view with both scrollers over a flipped 400×1000 document.
struct Scrolled {
    ns::Ref<ns::ScrollView> scrollView = ns::make<ns::ScrollView>(ns::MakeRect(0, 0, 200, 100));
    ns::Ref<FlippedView> document = ns::make<FlippedView>(ns::MakeRect(0, 0, 400, 1000));
    Scrolled() {
        scrollView->setHasVerticalScroller(true);
        scrollView->setHasHorizontalScroller(true);
        scrollView->setDocumentView(document.get());
    }
};

} // namespace

TEST(ScrollerTest, PartsFollowValueProportionAndArrows) {
    auto scroller = ns::make<ns::Scroller>(ns::MakeRect(0, 0, 15, 200));
    scroller->setFloatValueKnobProportion(0.5, 0.25);
    struct Case {
        int arrows;
        int part;
        ns::Rect expected;
    };
    // Two arrows of 15 leave 170 of the 200 for the slot. The knob is 0.25 × 170 = 42.5 long and
    // starts at half the free 127.5, which is 63.75; the page parts are the slot on either side of
    // it. Without arrows the slot is 200, the knob 50 and its start 150 / 2 = 75.
    const Case cases[] = {
        {ns::ScrollerArrowsMaxEnd, ns::ScrollerKnobSlot, ns::MakeRect(0, 0, 15, 170)},
        {ns::ScrollerArrowsMaxEnd, ns::ScrollerKnob, ns::MakeRect(0, 63.75f, 15, 42.5f)},
        {ns::ScrollerArrowsMaxEnd, ns::ScrollerDecrementPage, ns::MakeRect(0, 0, 15, 63.75f)},
        {ns::ScrollerArrowsMaxEnd, ns::ScrollerIncrementPage, ns::MakeRect(0, 106.25f, 15, 63.75f)},
        {ns::ScrollerArrowsMaxEnd, ns::ScrollerDecrementLine, ns::MakeRect(0, 170, 15, 15)},
        {ns::ScrollerArrowsMaxEnd, ns::ScrollerIncrementLine, ns::MakeRect(0, 185, 15, 15)},
        {ns::ScrollerArrowsMinEnd, ns::ScrollerDecrementLine, ns::MakeRect(0, 0, 15, 15)},
        {ns::ScrollerArrowsMinEnd, ns::ScrollerKnobSlot, ns::MakeRect(0, 30, 15, 170)},
        {ns::ScrollerArrowsNone, ns::ScrollerKnob, ns::MakeRect(0, 75, 15, 50)},
        {ns::ScrollerArrowsNone, ns::ScrollerIncrementLine, ns::Rect{}},
        {ns::ScrollerArrowsMaxEnd, ns::ScrollerNoPart, ns::Rect{}},
    };
    for (const Case& c : cases) {
        scroller->setArrowsPosition(c.arrows);
        EXPECT_EQ(scroller->rectForPart(c.part), c.expected) << "arrows " << c.arrows << " part " << c.part;
    }
    // Too short for arrows, the slot takes the length; disabled, there is no knob.
    auto shortOne = ns::make<ns::Scroller>(ns::MakeRect(0, 0, 40, 15));
    EXPECT_EQ(shortOne->rectForPart(ns::ScrollerDecrementLine), ns::Rect{});
    EXPECT_EQ(shortOne->rectForPart(ns::ScrollerKnobSlot), ns::MakeRect(0, 0, 40, 15));
    scroller->setEnabled(false);
    EXPECT_EQ(scroller->rectForPart(ns::ScrollerKnob), ns::Rect{});
    // Values are held between 0 and 1.
    scroller->setFloatValueKnobProportion(3, -1);
    EXPECT_EQ(scroller->floatValue(), 1);
    EXPECT_EQ(scroller->knobProportion(), 0);
}

TEST(ScrollViewTest, TilesContentAndReflectsTheClipView) {
    Scrolled s;
    // Each scroller takes 15 points: 200 - 15 = 185 and 100 - 15 = 85.
    EXPECT_EQ(s.scrollView->contentSize(), (ns::Size{185, 85}));
    EXPECT_EQ(s.scrollView->verticalScroller()->frame(), ns::MakeRect(185, 0, 15, 85));
    EXPECT_EQ(s.scrollView->horizontalScroller()->frame(), ns::MakeRect(0, 85, 185, 15));
    EXPECT_EQ(ns::ScrollView::frameSizeForContentSize({185, 85}, true, true, ns::NoBorder), (ns::Size{200, 100}));
    // The first flag is the horizontal scroller, which costs height. The bezel takes 2 points on
    // each side, so the size is 200 - 4 = 196 by 100 - 4 - 15 = 81.
    EXPECT_EQ(ns::ScrollView::contentSizeForFrameSize({200, 100}, true, false, ns::BezelBorder), (ns::Size{196, 81}));
    s.scrollView->setBorderType(ns::LineBorder);
    // The line border takes 1 point on each side: 200 - 2 - 15 = 183 and 100 - 2 - 15 = 83. The
    // figures below start from this size.
    EXPECT_EQ(s.scrollView->contentView()->frame(), ns::MakeRect(1, 1, 183, 83));

    ns::Scroller* vertical = s.scrollView->verticalScroller();
    EXPECT_FLOAT_EQ(vertical->knobProportion(), 83.0f / 1000);
    EXPECT_EQ(vertical->floatValue(), 0);
    // The origin can move over 1000 - 83 = 917 points, and 458.5 is half of that.
    s.scrollView->contentView()->scrollToPoint({0, 458.5f});
    EXPECT_FLOAT_EQ(vertical->floatValue(), 0.5);
    // The scroll point stays inside the document.
    s.scrollView->contentView()->scrollToPoint({-50, 5000});
    EXPECT_EQ(s.scrollView->documentVisibleRect(), ns::MakeRect(0, 917, 183, 83));
    EXPECT_EQ(vertical->floatValue(), 1);
    // The document asks to show a rectangle of its own: the least move does it.
    EXPECT_TRUE(s.document->scrollRectToVisible(ns::MakeRect(300, 10, 20, 20)));
    EXPECT_EQ(s.scrollView->documentVisibleRect(), ns::MakeRect(137, 10, 183, 83));
    // The rectangle already lies within 137 to 320 and 10 to 93, so nothing moves and the result
    // is false.
    EXPECT_FALSE(s.document->scrollRectToVisible(ns::MakeRect(150, 20, 10, 10)));
    EXPECT_EQ(s.document->enclosingScrollView(), s.scrollView.get());
    // A document that grows keeps the view where it was and shrinks the knob.
    s.document->setFrameSize({400, 2000});
    // The knob shows the visible share of the document, here 83 of 2000.
    EXPECT_FLOAT_EQ(vertical->knobProportion(), 83.0f / 2000);
}

TEST(ScrollViewTest, UnflippedDocumentCountsFromItsTop) {
    auto scrollView = ns::make<ns::ScrollView>(ns::MakeRect(0, 0, 100, 100));
    scrollView->setHasVerticalScroller(true);
    auto document = ns::make<PlainView>(ns::MakeRect(0, 0, 85, 500));
    scrollView->setDocumentView(document.get());
    // Shown from its origin, the bottom, which is the scroller's end.
    EXPECT_EQ(scrollView->documentVisibleRect(), ns::MakeRect(0, 0, 85, 100));
    EXPECT_EQ(scrollView->verticalScroller()->floatValue(), 1);
    // The value and the hit part are set before the action is sent, so the scroll view finds a
    // knob that was dragged to the top. For this document the top is the largest y, 500 - 100 =
    // 400.
    scrollView->verticalScroller()->setFloatValue(0);
    scrollView->verticalScroller()->setHitPart(ns::ScrollerKnob);
    scrollView->scrollerAction(scrollView->verticalScroller());
    EXPECT_EQ(scrollView->documentVisibleRect(), ns::MakeRect(0, 400, 85, 100));
}

TEST(ScrollViewTest, AutohiddenScrollersGiveTheirRoomBack) {
    Scrolled s;
    s.scrollView->setAutohidesScrollers(true);
    // 180 fits in the 185 points left beside the vertical scroller, so hiding the horizontal one
    // gives the content its full height of 100 again.
    s.document->setFrameSize({180, 1000});
    // Only the vertical scroller is needed, so the document fits across.
    EXPECT_TRUE(s.scrollView->horizontalScroller()->isHidden());
    EXPECT_FALSE(s.scrollView->verticalScroller()->isHidden());
    EXPECT_EQ(s.scrollView->contentSize(), (ns::Size{185, 100}));
    // 500 no longer fits across, so the scroller returns and takes its 15 points back.
    s.document->setFrameSize({500, 1000});
    EXPECT_FALSE(s.scrollView->horizontalScroller()->isHidden());
    EXPECT_EQ(s.scrollView->contentSize(), (ns::Size{185, 85}));
}

TEST(ScrollViewTest, RulersTakeRoomAndCheckTheirUnits) {
    Scrolled s;
    s.scrollView->setHasHorizontalRuler(true);
    s.scrollView->setHasVerticalRuler(true);
    // Having rulers takes no room until they are made visible.
    EXPECT_EQ(s.scrollView->contentSize(), (ns::Size{185, 85}));
    s.scrollView->setRulersVisible(true);
    ns::RulerView* top = s.scrollView->horizontalRulerView();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->requiredThickness(), 31);
    top->setReservedThicknessForMarkers(4);
    top->setReservedThicknessForAccessoryView(10);
    // The required thickness falls from 31 to 30 with the new reserves, and the ruler is laid out
    // again at once. The vertical ruler keeps its 31, so the content is 185 - 31 = 154 wide and 85
    // - 30 = 55 high.
    EXPECT_EQ(top->frame(), ns::MakeRect(31, 0, 154, 30));
    EXPECT_EQ(s.scrollView->contentView()->frame(), ns::MakeRect(31, 30, 154, 55));
    top->setMeasurementUnits("Centimeters");
    // A unit that is not known throws and leaves the earlier one in place.
    EXPECT_THROW(top->setMeasurementUnits("Furlongs"), ns::Exception);
    EXPECT_EQ(top->measurementUnits(), "Centimeters");
    s.scrollView->setRulersVisible(false);
    // A hidden ruler is taken out of the view tree, but the scroll view still holds it, so the
    // pointer can be used here.
    EXPECT_EQ(top->superview(), nullptr);
    EXPECT_EQ(s.scrollView->contentSize(), (ns::Size{185, 85}));

    // A scroll view class makes rulers of its own class; others keep the plain one.
    ns::ScrollView::setRulerViewClass(RulerScrollView::classObject(), WideRuler::classObject());
    auto custom = ns::make<RulerScrollView>(ns::MakeRect(0, 0, 100, 100));
    custom->setHasVerticalRuler(true);
    EXPECT_TRUE(ns::isa<WideRuler>(custom->verticalRulerView()));
    EXPECT_EQ(ns::ScrollView::rulerViewClass(ns::ScrollView::classObject()), ns::RulerView::classObject());
    // The setting belongs to the class, not to one scroll view, so it is taken back before other
    // tests run.
    ns::ScrollView::setRulerViewClass(RulerScrollView::classObject(), nullptr);
}

TEST(ScrollViewTest, ScrollerClicksAndTheWheelScrollThroughTheHarness) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 200, 100));
    Scrolled s;
    window->contentView()->addSubview(s.scrollView.get());
    ns::ClipView* clip = s.scrollView->contentView();
    // Window points: the scroll view is flipped over the whole content area.
    auto at = [](float x, float y) { return ns::Point{x, 100 - y}; };

    // The vertical scroller is 85 long with its arrows at the lower end: the slot is 0 to 55, the
    // decrement arrow 55 to 70 and the increment arrow 70 to 85. One line is 10 points.
    harness.click(window.get(), at(192, 80));  // increment arrow
    EXPECT_EQ(clip->bounds().origin.y, 10);
    // A page is the visible 85 less the 10 kept in view, so the origin goes from 10 to 85.
    harness.click(window.get(), at(192, 40));  // below the knob: a page less the page scroll
    EXPECT_EQ(clip->bounds().origin.y, 85);
    harness.click(window.get(), at(192, 60));  // decrement arrow
    EXPECT_EQ(clip->bounds().origin.y, 75);

    // Dragging the knob by half the free slot scrolls half the document.
    ns::Scroller* vertical = s.scrollView->verticalScroller();
    ns::Rect knob = vertical->rectForPart(ns::ScrollerKnob);
    // The knob can travel the slot less its own length. Only the knob's size is used from here on,
    // as the scroll back to the top moves its place.
    float slot = vertical->rectForPart(ns::ScrollerKnobSlot).size.height - knob.size.height;
    clip->scrollToPoint({0, 0});
    // The rectangle is read again after that scroll, so that the press lands on the knob where it
    // now stands.
    harness.drag(window.get(), at(192, ns::MidY(vertical->rectForPart(ns::ScrollerKnob))),
                 at(192, ns::MidY(vertical->rectForPart(ns::ScrollerKnob)) + slot / 2));
    EXPECT_NEAR(vertical->floatValue(), 0.5, 1e-4);
    EXPECT_NEAR(clip->bounds().origin.y, (1000 - 85) / 2.0, 0.1);

    // The wheel: a positive delta goes towards the top, three lines a notch.
    harness.app()->postEvent(ns::Event::scrollWheelEvent(at(50, 50), 0, 1, 0, window.get()).get(), false);
    harness.runUntilIdle();
    EXPECT_NEAR(clip->bounds().origin.y, (1000 - 85) / 2.0 - 30, 0.1);
}
