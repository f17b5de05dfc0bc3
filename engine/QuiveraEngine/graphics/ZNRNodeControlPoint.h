#pragma once
// The control point of a node of a line or curve, or of one of a curve
// node's two handles (told apart by the identifier's flags).
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRLineNode.h"

class ZNRLine;

class NS_EXPORT ZNRNodeControlPoint : public ZNRControlPoint {
    NS_OBJECT(ZNRNodeControlPoint, ZNRControlPoint)
public:
    static void describeClass(ns::ClassBuilder<ZNRNodeControlPoint>& b);

    ZNRLineNode* node() const { return node_.get(); }
    unsigned flags() const { return flags_; }
    ns::Point location() const override;
    std::string tipString() const override;
    std::string undoActionName() const override;
    ns::Ref<ZNRControlPointIdentifier> objectIdentifier() const override { return identifier(flags_, node_.get()); }

protected:
    ZNRNodeControlPoint(ZNRLine* line, ZNRLineNode* node, unsigned flags);
    bool moveTo(ns::Point location, bool alternative) override;

private:
    ns::Ref<ZNRLineNode> node_;
    unsigned flags_;
};
