/*
 * Holds a node's type, automatic flag and two handle offsets, and carries them through comparison,
 * scaling and archiving. The constructor and the decoder both refuse a type that is neither corner
 * nor curve, so the curve's code has just two cases to handle.
 */
#include "QuiveraEngine/graphics/ZNRPolyCurveNode.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRPolyCurveNode)

void ZNRPolyCurveNode::describeClass(ns::ClassBuilder<ZNRPolyCurveNode>& b) {
    NS_METHODS(b, type, isAutomatic, handleIn, handleOut, isEqualToPolyCurveNode)
        .classMethod("nodeWithLocation:type:automatic:", &ZNRPolyCurveNode::nodeWithLocation);
}

ZNRPolyCurveNode::ZNRPolyCurveNode(ns::Point location, int type, bool automatic)
    : ZNRLineNode(location), type_(type), automatic_(automatic) {
    if (type != ZNRPolyCurveNodeCorner && type != ZNRPolyCurveNodeCurve)
        ns::raise(ns::NSInvalidArgumentException, "initWithLocation:type:automatic: %@ is no node type", type);
}

bool ZNRPolyCurveNode::isEqualToPolyCurveNode(const ZNRPolyCurveNode* other) const {
    // Stored handles count even for an automatic node, whose outline does not use them. The floats
    // must match exactly.
    return isEqualToNode(other) && other->type_ == type_ && other->automatic_ == automatic_ &&
           other->handleIn_ == handleIn_ && other->handleOut_ == handleOut_;
}

void ZNRPolyCurveNode::scaleBy(float sx, float sy, ns::Point oldOrigin, ns::Point newOrigin) {
    ZNRLineNode::scaleBy(sx, sy, oldOrigin, newOrigin);
    // Handles are offsets, so they take the factors but not the change of origin: (10, 4) scaled
    // by 2 and 0.5 becomes (20, 2).
    handleIn_ = {handleIn_.x * sx, handleIn_.y * sy};
    handleOut_ = {handleOut_.x * sx, handleOut_.y * sy};
}

void ZNRPolyCurveNode::encodeWithCoder(ns::Coder* coder) const {
    ZNRLineNode::encodeWithCoder(coder);
    coder->encodeInt(type_, "ZNRType");
    coder->encodeBool(automatic_, "ZNRAutomatic");
    coder->encodeFloat(handleIn_.x, "ZNRInX");
    coder->encodeFloat(handleIn_.y, "ZNRInY");
    coder->encodeFloat(handleOut_.x, "ZNROutX");
    coder->encodeFloat(handleOut_.y, "ZNROutY");
}

ns::Ref<ns::Object> ZNRPolyCurveNode::initWithCoder(ns::Coder* coder) {
    ZNRLineNode::initWithCoder(coder);
    type_ = coder->decodeIntForKey("ZNRType");
    if (type_ != ZNRPolyCurveNodeCorner && type_ != ZNRPolyCurveNodeCurve)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no node type", isa()->name(), type_);
    automatic_ = coder->decodeBoolForKey("ZNRAutomatic");
    handleIn_ = {coder->decodeFloatForKey("ZNRInX"), coder->decodeFloatForKey("ZNRInY")};
    handleOut_ = {coder->decodeFloatForKey("ZNROutX"), coder->decodeFloatForKey("ZNROutY")};
    // A NaN or infinite offset would spread into the control points of both segments that meet at
    // the node.
    for (float v : {handleIn_.x, handleIn_.y, handleOut_.x, handleOut_.y})
        if (!std::isfinite(v)) ns::raise(ns::NSInvalidArgumentException, "%@: a handle is not a point", isa()->name());
    return ns::Ref<ns::Object>(this);
}
