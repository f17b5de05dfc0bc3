#pragma once
// A colour well that shares the colour panel with other active wells: a
// click switches it on or off without switching the others off, so the
// panel's colour goes to all of them. While any of them is active, the text
// and document views leave changeColor: to the wells.
#include "appkit/ColorWell.h"

class NS_EXPORT KLTMultipleColorWell : public ns::ColorWell {
    NS_OBJECT(KLTMultipleColorWell, ns::ColorWell)
    static void describeClass(ns::ClassBuilder<KLTMultipleColorWell>& b);

    static int numberOfActiveColorWells();
    static void deactivateAllColorWells();

    void mouseDown(ns::Event* event) override;

protected:
    KLTMultipleColorWell() : KLTMultipleColorWell(ns::Rect{}) {}
    explicit KLTMultipleColorWell(ns::Rect frame) : ColorWell(frame) {}
};
