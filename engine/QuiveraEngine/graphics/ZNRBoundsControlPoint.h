#pragma once
// The eight handles on a graphic's bounds: dragging one resizes the graphic
// with the opposite side (or corner) held still. The alternative move keeps
// the graphic's proportions.
#include "QuiveraEngine/graphics/ZNRControlPoint.h"

class NS_EXPORT ZNRBoundsControlPoint : public ZNRControlPoint {
    NS_OBJECT(ZNRBoundsControlPoint, ZNRControlPoint)
public:
    enum Handle : int { BottomLeft, Bottom, BottomRight, Right, TopRight, Top, TopLeft, Left, HandleCount };
    static void describeClass(ns::ClassBuilder<ZNRBoundsControlPoint>& b);

    Handle handle() const { return handle_; }
    ns::Point location() const override;
    std::string tipString() const override;
    ns::Ref<ZNRControlPointIdentifier> objectIdentifier() const override;

protected:
    ZNRBoundsControlPoint(ZNRGraphic* graphic, Handle handle) : ZNRControlPoint(graphic), handle_(handle) {}
    bool moveTo(ns::Point location, bool alternative) override;

private:
    Handle handle_;
};
