#pragma once
// The stroke-width slider: a picture bar with a narrow knob and the value
// printed at its right end, which a double-click edits in place. It knows no
// units; its cell's delegate prints and parses the value.
#include "QuiveraUI/styles/controls/KLTLineWidthSliderCell.h"

#include "appkit/Slider.h"

class NS_EXPORT KLTLineWidthSlider : public ns::Slider {
    NS_OBJECT(KLTLineWidthSlider, ns::Slider)
    struct Meta : ns::Slider::Meta {
        ns::Class* defaultCellClass() const override { return KLTLineWidthSliderCell::classObject(); }
    };
    static void describeClass(ns::ClassBuilder<KLTLineWidthSlider>& b);

    // A slider with a new cell of the class's cell class, sized to fit the bar picture.
    static ns::Ref<KLTLineWidthSlider> withFrame(ns::Rect frame);

    KLTLineWidthSliderCell* lineWidthCell() const { return ns::dynamicCast<KLTLineWidthSliderCell>(cell()); }
    ns::Object* delegate() const;
    void setDelegate(ns::Object* delegate);

    // A slider whose cell is exactly a plain platform slider cell (made by an
    // interface file) gets a line-width cell with the same range, value and
    // continuity, and an alternate increment of a hundredth of the range.
    ns::Ref<Object> awakeAfterUsingCoder(ns::Coder* coder) override;
    // A double-click makes a panel key; the click that does so goes on to edit the value.
    bool needsPanelToBecomeKey() override;
    bool acceptsFirstMouse(ns::Event* event) override;
    // The cell tracks the press alone: a press that only waited on the value
    // or opened it for editing sends no action.
    void mouseDown(ns::Event* event) override;

protected:
    KLTLineWidthSlider() = default;
    explicit KLTLineWidthSlider(ns::Rect frame) : Slider(frame) {}
};
