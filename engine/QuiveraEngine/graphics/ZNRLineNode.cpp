/*
 * Stores one point of a line and decides who carries out its moves. A public move goes to the
 * owning line when there is one and comes back through storeLocation; a free node stores the point
 * directly. Both ways end in limitedLocation, so the stored coordinates keep their limits.
 * Archiving reads and writes the two coordinates as plain floats.
 */
#include "QuiveraEngine/graphics/ZNRLineNode.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRLine.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRLineNode)

void ZNRLineNode::describeClass(ns::ClassBuilder<ZNRLineNode>& b) {
    NS_METHODS(b, line, isEqualToNode, localizedNameForUndo, nodeWithLocation)
        .property("location", &ZNRLineNode::location, &ZNRLineNode::setLocation)
        .method("setDistance:fromNode:", &ZNRLineNode::setDistance);
}

ns::Point ZNRLineNode::limitedLocation(ns::Point location, ns::Point otherwise) {
    return {znrLimitedCoordinate(location.x, otherwise.x), znrLimitedCoordinate(location.y, otherwise.y)};
}

// The line gets the move first because its undo step and its bounds depend on it; calling
// storeLocation from outside would skip both.
void ZNRLineNode::setLocation(ns::Point location) {
    if (ZNRLine* owner = line_.get()) return owner->moveNode(this, location);
    storeLocation(location);
}

// Scales the unit vector from the other node: with that node at (0, 0), this one at (3, 4) and a
// distance of 10, the length is 5 and the result (6, 8). Coincident nodes have no direction, so
// (1, 0) stands in and avoids a division by zero. The move goes through setLocation, so an owning
// line hears of it.
void ZNRLineNode::setDistance(double distance, ZNRLineNode* node) {
    if (!node || node == this) ns::raise(ns::NSInvalidArgumentException, "setDistance:fromNode: needs another node");
    const ns::Point from = node->location();
    double dx = double(location_.x) - from.x, dy = double(location_.y) - from.y;
    double length = std::hypot(dx, dy);
    if (length == 0) dx = 1, dy = 0, length = 1;
    setLocation({static_cast<float>(from.x + dx / length * distance), static_cast<float>(from.y + dy / length * distance)});
}

// Keeps the node's relative place in the resized box: x 14 with old origin 10, sx 2 and new origin
// 20 gives 28.
void ZNRLineNode::scaleBy(float sx, float sy, ns::Point oldOrigin, ns::Point newOrigin) {
    storeLocation({newOrigin.x + (location_.x - oldOrigin.x) * sx, newOrigin.y + (location_.y - oldOrigin.y) * sy});
}

bool ZNRLineNode::isEqualToNode(const ZNRLineNode* other) const {
    return other && other->isa() == isa() && other->location_ == location_;
}

std::string ZNRLineNode::localizedNameForUndo() const { return QuiveraEngineLocalizedString("node", "node"); }

std::string ZNRLineNode::description() const { return "<" + isa()->name() + " " + ns::StringFromPoint(location_) + ">"; }

void ZNRLineNode::encodeWithCoder(ns::Coder* coder) const {
    coder->encodeFloat(location_.x, "ZNRX");
    coder->encodeFloat(location_.y, "ZNRY");
}

ns::Ref<ns::Object> ZNRLineNode::initWithCoder(ns::Coder* coder) {
    location_ = {coder->decodeFloatForKey("ZNRX"), coder->decodeFloatForKey("ZNRY")};
    // The decoded values bypass limitedLocation, so NaN and infinity have to be refused here.
    if (!std::isfinite(location_.x) || !std::isfinite(location_.y))
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived location is not a point", isa()->name());
    return ns::Ref<ns::Object>(this);
}
