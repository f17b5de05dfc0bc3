#pragma once
// A slider: a control over a slider cell, whose track is the control's bounds.
#include "appkit/Control.h"
#include "appkit/SliderCell.h"

namespace ns {

class NS_EXPORT Slider : public Control {
    NS_OBJECT(Slider, Control)
    struct Meta : Control::Meta {
        Class* defaultCellClass() const override { return SliderCell::classObject(); }
    };
    static void describeClass(ClassBuilder<Slider>& b);

    SliderCell* sliderCell() const { return dynamicCast<SliderCell>(cell()); }

    double minValue() const;
    void setMinValue(double value);
    double maxValue() const;
    void setMaxValue(double value);
    double altIncrementValue() const;
    void setAltIncrementValue(double value);
    long numberOfTickMarks() const;
    void setNumberOfTickMarks(long count);
    bool allowsTickMarkValuesOnly() const;
    void setAllowsTickMarkValuesOnly(bool flag);
    double closestTickMarkValueToValue(double value) const;
    int isVertical() const;
    float knobThickness() const;

    // A click on the track moves the knob there; a drag follows the mouse.
    void mouseDown(Event* event) override;
    void drawRect(Rect rect) override;

protected:
    Slider() = default;
    explicit Slider(Rect frame) : Control(frame) {}
};

} // namespace ns
