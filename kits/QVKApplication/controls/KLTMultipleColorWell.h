#pragma once
// A colour well that shares the colour panel with other active wells: a
// click switches it on or off without switching the others off, so the
// panel's colour goes to all of them. While any of them is active, the text
// and document views leave changeColor: to the wells.
#include "appkit/ColorWell.h"
#include "appkit/Color.h"

#include <vector>

class NS_EXPORT KLTMultipleColorWell : public ns::ColorWell {
    NS_OBJECT(KLTMultipleColorWell, ns::ColorWell)
    static void describeClass(ns::ClassBuilder<KLTMultipleColorWell>& b);

    static int numberOfActiveColorWells();
    static void deactivateAllColorWells();

    void mouseDown(ns::Event* event) override;
    // A click (or Space or Return) switches this well alone on or off.
    void performClick(ns::Object* sender) override;

    // Several colours at once (a selection's): the well's colour is the
    // first, and the swatch shows each in a stripe. An empty list keeps the
    // colour and shows it alone.
    void setColors(const std::vector<ns::Ref<ns::Color>>& colors);
    const std::vector<ns::Ref<ns::Color>>& colors() const { return colors_; }
    void drawRect(ns::Rect rect) override;

protected:
    KLTMultipleColorWell() : KLTMultipleColorWell(ns::Rect{}) {}
    explicit KLTMultipleColorWell(ns::Rect frame) : ColorWell(frame) {}

private:
    std::vector<ns::Ref<ns::Color>> colors_;
};
