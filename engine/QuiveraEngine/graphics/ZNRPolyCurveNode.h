#pragma once
// A node of a poly-curve: a corner (straight segments meet) or a curve node
// with two handles, kept as offsets from the node so they move with it. An
// automatic node takes its handles from its neighbours whenever the curve is
// drawn, so the curve stays smooth as nodes move.
#include "QuiveraEngine/graphics/ZNRLineNode.h"

enum ZNRPolyCurveNodeType : int { ZNRPolyCurveNodeCorner = 0, ZNRPolyCurveNodeCurve = 1 };

class NS_EXPORT ZNRPolyCurveNode : public ZNRLineNode {
    NS_OBJECT(ZNRPolyCurveNode, ZNRLineNode)
public:
    static void describeClass(ns::ClassBuilder<ZNRPolyCurveNode>& b);
    static ns::Ref<ZNRPolyCurveNode> nodeWithLocation(ns::Point location, int type, bool automatic) {
        return ns::make<ZNRPolyCurveNode>(location, type, automatic);
    }

    int type() const { return type_; }
    bool isAutomatic() const { return automatic_; }
    // Offsets of the handles from the node (zero for corners).
    ns::Point handleIn() const { return handleIn_; }
    ns::Point handleOut() const { return handleOut_; }
    bool isEqualToPolyCurveNode(const ZNRPolyCurveNode* other) const;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRPolyCurveNode>(*this); }

protected:
    friend class ZNRPolyCurve;
    ZNRPolyCurveNode() = default;
    // Raises NSInvalidArgumentException for an unknown type.
    ZNRPolyCurveNode(ns::Point location, int type, bool automatic);
    ZNRPolyCurveNode(const ZNRPolyCurveNode& other) = default;
    void scaleBy(float sx, float sy, ns::Point oldOrigin, ns::Point newOrigin) override;

private:
    int type_ = ZNRPolyCurveNodeCurve;
    bool automatic_ = true;
    ns::Point handleIn_{}, handleOut_{};
};
