#pragma once
// A graphic made of graphics. Pages open a container for editing (it can be
// the key graphic) and hit-test its parts inside it; some kinds also take in
// graphics the user adds (`canAddGraphics`).
#include "QuiveraEngine/graphics/ZNRGraphic.h"

class NS_EXPORT ZNRContainer : public ZNRGraphic {
    NS_OBJECT(ZNRContainer, ZNRGraphic)
public:
    static void describeClass(ns::ClassBuilder<ZNRContainer>& b);

    bool isContainer() const override { return true; }
    // The graphics it is made of, back to front.
    virtual std::vector<ns::Ref<ZNRGraphic>> containedGraphics() const = 0;
    ns::Ref<ns::Array> containedGraphicsArray() const;
    // Lets a part go so that another container can take it in (one undo
    // step); false when parts cannot leave this kind (a table's columns).
    virtual bool releaseGraphic(ZNRGraphic*) { return false; }
protected:
    // Its own marks with its parts' framing boxes.
    ns::Rect marksBoxAtScale(float pixelsPerPoint) const override;

    ZNRContainer() = default;
    using ZNRGraphic::ZNRGraphic;
    ZNRContainer(const ZNRContainer& other) : ZNRGraphic(other) {}
};
