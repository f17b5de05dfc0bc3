#pragma once
// A scroll bar: a slot with a knob whose length shows how much of the
// document is visible (the knob proportion) and whose place shows where
// (the value, 0 at the start to 1 at the end), with line arrows at one end.
// Its long axis runs top to bottom or left to right (it is flipped), so value
// 0 is at the top of a vertical scroller. A click finds the part under the
// mouse (hitPart), and the scroller sends its action, repeatedly while the
// knob is dragged; the target reads hitPart and the value to scroll.
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/View.h"
#include "foundation/runtime/Selector.h"

namespace ns {

enum ScrollerPart : int {
    ScrollerNoPart = 0,
    ScrollerDecrementPage = 1,
    ScrollerKnob = 2,
    ScrollerIncrementPage = 3,
    ScrollerDecrementLine = 4,
    ScrollerIncrementLine = 5,
    ScrollerKnobSlot = 6,
};

enum ScrollArrowPosition : int { ScrollerArrowsMaxEnd = 0, ScrollerArrowsMinEnd = 1, ScrollerArrowsNone = 2 };

class NS_EXPORT Scroller : public View {
    NS_OBJECT(Scroller, View)
    static void describeClass(ClassBuilder<Scroller>& b);

    // The thickness of a scroller of each control size.
    static float scrollerWidthForControlSize(ControlSize controlSize);
    static float scrollerWidth() { return scrollerWidthForControlSize(ControlSize::Regular); }

    bool isVertical() const { return frame().size.height >= frame().size.width; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag);
    ControlSize controlSize() const { return controlSize_; }
    void setControlSize(ControlSize size);
    ControlTint controlTint() const { return controlTint_; }
    void setControlTint(ControlTint tint);
    int arrowsPosition() const { return arrowsPosition_; }
    void setArrowsPosition(int position);

    // Both are held between 0 and 1.
    double floatValue() const { return value_; }
    void setFloatValue(double value);
    double knobProportion() const { return proportion_; }
    void setFloatValueKnobProportion(double value, double proportion);

    // The rectangle of a part in the scroller's coordinates; empty for a part
    // not shown (no knob or pages while disabled or when everything is visible,
    // no arrows when they are off or the scroller is too short for them).
    Rect rectForPart(int part) const;
    // The part under a point in the window's coordinates.
    int testPart(Point windowPoint) const;
    int hitPart() const { return hitPart_; }
    void setHitPart(int part) { hitPart_ = part; }

    Object* target() const { return target_.get(); }
    void setTarget(Object* target) { target_ = target; }
    SEL action() const { return action_; }
    void setAction(SEL action) { action_ = action; }

    void drawKnob();
    void drawKnobSlot();
    void drawArrow(int part);
    void drawRect(Rect rect) override;
    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    void mouseDown(Event* event) override;
    // Drags the knob until the mouse goes up, sending the action at each move.
    void trackKnob(Event* event);

protected:
    Scroller() : Scroller(Rect{}) {}
    explicit Scroller(Rect frame) : View(frame) {}

private:
    struct Axis {
        float length, thickness;
    };
    Axis axis() const;
    // A rectangle across the scroller from `start` along the long axis for `length`.
    Rect along(float start, float length) const;
    // Where the slot starts and how long it is, and where the arrows start (-1: none).
    void slotExtent(float& start, float& length, float& arrowsStart) const;
    void sendAction();

    bool enabled_ = true;
    ControlSize controlSize_ = ControlSize::Regular;
    ControlTint controlTint_ = DefaultControlTint;
    int arrowsPosition_ = ScrollerArrowsMaxEnd;
    double value_ = 0;
    double proportion_ = 0;
    int hitPart_ = ScrollerNoPart;
    Weak<Object> target_;
    SEL action_;
};

} // namespace ns
