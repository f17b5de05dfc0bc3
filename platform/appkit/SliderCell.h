#pragma once
// The cell of sliders: a value between a minimum and a maximum, chosen along
// a track (linear) or around a dial (circular), with optional tick marks the
// value may be held to. The track is the frame the cell was last drawn or
// tracked in; vertical when it is taller than wide.
#include "appkit/ActionCell.h"

namespace ns {

enum TickMarkPosition : int { TickMarkBelow = 0, TickMarkAbove = 1, TickMarkLeft = 1, TickMarkRight = 0 };
enum SliderType : int { LinearSlider = 0, CircularSlider = 1 };

class NS_EXPORT SliderCell : public ActionCell {
    NS_OBJECT(SliderCell, ActionCell)
    // A slider follows the mouse wherever it goes until it is released.
    struct Meta : ActionCell::Meta {
        bool prefersTrackingUntilMouseUp() const override { return true; }
    };
    static void describeClass(ClassBuilder<SliderCell>& b);

    double minValue() const { return minValue_; }
    void setMinValue(double value);
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value);
    // Kept within the bounds (and on a tick mark when only those are allowed).
    void setDoubleValue(double value) override;
    void setObjectValue(Object* value) override;
    void setStringValue(const std::string& text) override;
    // The step of option-arrow keys and clicks; -1 when unset.
    double altIncrementValue() const { return altIncrementValue_; }
    void setAltIncrementValue(double value) { altIncrementValue_ = value; }
    SliderType sliderType() const { return sliderType_; }
    void setSliderType(SliderType type) { sliderType_ = type; }

    long numberOfTickMarks() const { return numberOfTickMarks_; }
    // Negative counts are taken as none.
    void setNumberOfTickMarks(long count);
    TickMarkPosition tickMarkPosition() const { return tickMarkPosition_; }
    void setTickMarkPosition(TickMarkPosition position) { tickMarkPosition_ = position; }
    bool allowsTickMarkValuesOnly() const { return tickValuesOnly_; }
    void setAllowsTickMarkValuesOnly(bool flag);
    // Raises NSRangeException outside the tick marks.
    double tickMarkValueAtIndex(long index) const;
    Rect rectOfTickMarkAtIndex(long index) const;
    // NotFound when the point is not near a tick mark.
    long indexOfTickMarkAtPoint(Point point) const;
    double closestTickMarkValueToValue(double value) const;

    // 1 vertical, 0 horizontal, -1 while the cell has no track yet.
    virtual int isVertical() const;
    virtual float knobThickness() const;
    Rect trackRect() const { return trackRect_; }
    virtual Rect knobRectFlipped(bool flipped) const;
    // The value the point on the track stands for.
    virtual double valueForPoint(Point point) const;

    virtual void drawBarInside(Rect rect, bool flipped) const;
    virtual void drawKnob(Rect knobRect) const;
    void drawKnob() const { drawKnob(knobRectFlipped(false)); }
    void drawWithFrame(Rect frame, View* view) override;
    void drawInteriorWithFrame(Rect frame, View* view) override;
    Size cellSize() const override;

    // A click or drag on the track sets the value from the point.
    bool startTrackingAt(Point point, View* view) override;
    bool continueTracking(Point last, Point current, View* view) override;
    // Tracking happens in `frame`: the control sets it before tracking starts.
    void setTrackRect(Rect frame) { trackRect_ = frame; }

    Ref<Object> copy() const override { return make<SliderCell>(*this); }

protected:
    SliderCell();
    SliderCell(const SliderCell& other) = default;

private:
    double clamped(double value) const;

    double minValue_ = 0;
    double maxValue_ = 1;
    double altIncrementValue_ = -1;
    SliderType sliderType_ = LinearSlider;
    long numberOfTickMarks_ = 0;
    TickMarkPosition tickMarkPosition_ = TickMarkBelow;
    bool tickValuesOnly_ = false;
    Rect trackRect_{};
};

} // namespace ns
