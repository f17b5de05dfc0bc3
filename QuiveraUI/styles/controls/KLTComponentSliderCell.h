#pragma once
// A slider cell used only to draw a knob for another cell (the two-axis
// slider's): while it draws for a client it draws into the client's view.
#include "appkit/SliderCell.h"

class NS_EXPORT KLTComponentSliderCell : public ns::SliderCell {
    NS_OBJECT(KLTComponentSliderCell, ns::SliderCell)
    static void describeClass(ns::ClassBuilder<KLTComponentSliderCell>& b);

    ns::Cell* client() const { return client_.get(); }
    // The knob is drawn in the client's control view (none without a client).
    void setClient(ns::Cell* client);

protected:
    KLTComponentSliderCell() = default;

private:
    ns::Weak<ns::Cell> client_;
};
