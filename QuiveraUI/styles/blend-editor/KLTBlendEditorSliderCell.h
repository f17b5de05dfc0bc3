#pragma once
// The slider cell that draws the knobs of every blend editor: a mini
// horizontal slider cell whose knob marks a colour stop above its chip.
// While it draws or tracks a knob for an editor, that editor is its control
// view (its client).
#include "appkit/SliderCell.h"
#include "appkit/View.h"

class NS_EXPORT KLTBlendEditorSliderCell : public ns::SliderCell {
    NS_OBJECT(KLTBlendEditorSliderCell, ns::SliderCell)
    static void describeClass(ns::ClassBuilder<KLTBlendEditorSliderCell>& b);

    ns::View* client() const { return client_.get(); }
    void setClient(ns::View* client);

    ns::Rect knobRectFlipped(bool flipped) const override;
    int isVertical() const override { return 0; }
    bool startTrackingAt(ns::Point point, ns::View* view) override;
    // A pointer over the knob rectangle, its tip on the stop.
    void drawKnob(ns::Rect knobRect) const override;

protected:
    KLTBlendEditorSliderCell();

private:
    ns::Weak<ns::View> client_;
};
