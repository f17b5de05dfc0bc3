/*
 * Gives one draggable point over a node of a line, or over a handle of a curve node, with the
 * flags choosing which. The position isn't stored here: location() reads it from the node and
 * curve each time, and moveTo() writes through the line or curve, then reads it back to tell
 * whether anything moved.
 */
#include "QuiveraEngine/graphics/ZNRNodeControlPoint.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRNodeControlPoint)

void ZNRNodeControlPoint::describeClass(ns::ClassBuilder<ZNRNodeControlPoint>& b) { NS_METHODS(b, node, flags); }

ZNRNodeControlPoint::ZNRNodeControlPoint(ZNRLine* line, ZNRLineNode* node, unsigned flags)
    : ZNRControlPoint(line), node_(node), flags_(flags) {}

ns::Point ZNRNodeControlPoint::location() const {
    ns::Point at = node_->location();
    auto* curve = ns::dynamicCast<ZNRPolyCurve>(graphic());
    if (!curve || flags_ == ZNRControlPointNodeFlag) return at;
    std::size_t index = curve->indexOfNode(node_.get());
    if (index == ns::NotFound) return at;
    // Handles are kept as offsets from the node: a node at (10, 20) with an offset of (5, -3) puts
    // this point at (15, 17).
    ns::Point offset = flags_ == ZNRControlPointNodeHandleInFlag ? curve->effectiveHandleIn(index)
                                                                 : curve->effectiveHandleOut(index);
    return {at.x + offset.x, at.y + offset.y};
}

std::string ZNRNodeControlPoint::tipString() const { return ns::StringFromPoint(graphic()->convertPointToBase(location())); }

std::string ZNRNodeControlPoint::undoActionName() const {
    if (flags_ == ZNRControlPointNodeFlag) return QuiveraEngineLocalizedString("move %@ node", "move %@ node");
    return QuiveraEngineLocalizedString("move %@ handle", "move %@ handle");
}

bool ZNRNodeControlPoint::moveTo(ns::Point location, bool alternative) {
    auto* line = ns::dynamicCast<ZNRLine>(graphic());
    // A node that is no longer in the line can't be moved.
    setMovementAllowed(line->indexOfNode(node_.get()) != ns::NotFound);
    if (!movementAllowed()) return false;
    const ns::Point before = this->location();
    if (flags_ == ZNRControlPointNodeFlag) {
        line->moveNode(node_.get(), line->gridPoint(location));
    } else if (auto* curve = ns::dynamicCast<ZNRPolyCurve>(line)) {
        curve->setHandleLocation(ns::dynamicCast<ZNRPolyCurveNode>(node_.get()), flags_, location, alternative);
    }
    // Compares real positions, since snapping a node to the grid can leave it where it was.
    return this->location() != before;
}
