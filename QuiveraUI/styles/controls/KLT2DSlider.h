#pragma once
// The two-axis slider: one knob over a square sets x (across) and y (up) at
// once. The mouse drags it, the wheel nudges it, the key-binding moves send
// it to an edge, and its context menu centres it or expands it into a copy
// four times larger in a pop-up window (operation group "ExpandAndContract"),
// which sends the same action to the same target. A subclass gives its own
// cell class with setCellClass: sent to itself; an expanded copy is made of
// the subclass.
#include "QuiveraUI/styles/controls/KLT2DSliderCell.h"

#include "appkit/Command.h"
#include "appkit/Control.h"

class NS_EXPORT KLT2DSlider : public ns::Control {
    NS_OBJECT(KLT2DSlider, ns::Control)
    struct Meta : ns::Control::Meta {
        ns::Class* defaultCellClass() const override { return KLT2DSliderCell::classObject(); }
    };
    static void describeClass(ns::ClassBuilder<KLT2DSlider>& b);

    static ns::Ref<KLT2DSlider> withFrame(ns::Rect frame) { return ns::make<KLT2DSlider>(frame); }

    KLT2DSliderCell* sliderCell() const { return ns::dynamicCast<KLT2DSliderCell>(cell()); }

    // Passed to the cell.
    void setCenterXValue() { sliderCell()->setCenterXValue(); }
    void setXValue(double value) { sliderCell()->setXValue(value); }
    double xValue() const { return sliderCell()->xValue(); }
    void takeXValueFrom(ns::Object* sender) { sliderCell()->takeXValueFrom(sender); }
    void setCenterYValue() { sliderCell()->setCenterYValue(); }
    void setYValue(double value) { sliderCell()->setYValue(value); }
    double yValue() const { return sliderCell()->yValue(); }
    void takeYValueFrom(ns::Object* sender) { sliderCell()->takeYValueFrom(sender); }
    void takeXYValuesFrom(ns::Object* sender) { sliderCell()->takeXYValuesFrom(sender); }
    void setMinXValue(double value) { sliderCell()->setMinXValue(value); }
    double minXValue() const { return sliderCell()->minXValue(); }
    void setMaxXValue(double value) { sliderCell()->setMaxXValue(value); }
    double maxXValue() const { return sliderCell()->maxXValue(); }
    double xMagnitude() const { return sliderCell()->xMagnitude(); }
    void setMinYValue(double value) { sliderCell()->setMinYValue(value); }
    double minYValue() const { return sliderCell()->minYValue(); }
    void setMaxYValue(double value) { sliderCell()->setMaxYValue(value); }
    double maxYValue() const { return sliderCell()->maxYValue(); }
    double yMagnitude() const { return sliderCell()->yMagnitude(); }
    double centerXValue() const { return sliderCell()->centerXValue(); }
    double centerYValue() const { return sliderCell()->centerYValue(); }
    void setNumberOfTickMarks(unsigned count) { sliderCell()->setNumberOfTickMarks(count); }
    unsigned numberOfTickMarks() const { return sliderCell()->numberOfTickMarks(); }
    void setConstrainToX(bool flag) { sliderCell()->setConstrainToX(flag); }
    bool constrainToX() const { return sliderCell()->constrainToX(); }
    void setConstrainToY(bool flag) { sliderCell()->setConstrainToY(flag); }
    bool constrainToY() const { return sliderCell()->constrainToY(); }
    void setUnconstrained() { sliderCell()->setUnconstrained(); }

    void drawRect(ns::Rect rect) override;
    bool acceptsFirstMouse(ns::Event*) override { return true; }
    void mouseDown(ns::Event* event) override;
    void scrollWheel(ns::Event* event) override;
    virtual float scrollWheelIncrementPercent() const { return 1.0f; }

    // The context menu: Center, then Expand (Contract inside a pop-up window).
    ns::Object* menuForEvent(ns::Event* event) override;
    bool validateMenuItem(ns::MenuItem* item);

    // Centres both values and sends the action.
    void setCenterValues();
    void setCenterValuesFrom(ns::Object*) { setCenterValues(); }

    // The slider never takes the keyboard itself; a subclass that does shows a focus ring.
    bool acceptsFirstResponder() override { return false; }
    bool needsPanelToBecomeKey() override { return false; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void windowChangedKeyState() { setNeedsDisplay(true); }
    void sendActionAfterKeyBindingMethod();
    void moveRight(ns::Object* sender);
    void moveLeft(ns::Object* sender);
    void moveUp(ns::Object* sender);
    void moveDown(ns::Object* sender);
    void centerSelectionInVisibleArea(ns::Object* sender);

    // Operation group "ExpandAndContract": a copy four times larger grows out
    // of the slider in a pop-up window; Contract shrinks that window away.
    void expandControl(ns::Object* sender);
    void contractControl(ns::Object* sender);

protected:
    KLT2DSlider() = default;
    explicit KLT2DSlider(ns::Rect frame) : Control(frame) {}
};

// The command of its contextual menu: both values back to the centre.
inline constexpr ns::Command kSetCenterValues{"Center", "setCenterValues:"};
