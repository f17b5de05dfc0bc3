/*
 * Draws a path through the nodes, tracks one selected node or handle, and carries an optional
 * label along the path. Stored handles are offsets from their node, but the outline and handle
 * edits read them through the effectiveHandle methods, which work them out for automatic nodes.
 * Length, nearest-point and label queries measure a flattened copy of the path. storeHandles and
 * setSelection register their own inverse for undo, while setLabel leaves that to its callers. A
 * geometry change ends in placeLabel, so the label follows the path.
 */
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"

#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRNodeControlPoint.h"
#include "QuiveraEngine/graphics/ZNRPolyCurveLabel.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Set.h"

#include <cmath>
#include <limits>

NS_DEFINE_CLASS(ZNRPolyCurve)

void ZNRPolyCurve::describeClass(ns::ClassBuilder<ZNRPolyCurve>& b) {
    NS_METHODS(b, smoothNode, addControlPoint, numberOfControlPoints, setSelectedControlPoint, selectedControlPoint,
               selectedNode, setSelectedNode, selectNextControlPoint, selectPreviousControlPoint, removeSelectedNode,
               proportionAlongPathForPoint, pointAtProportion, hasLabel, label, makeLabel, removeLabel);
}

// The label is copied too, because a label has one containing graphic and cannot be shared. The
// selection is not carried over, so a copy starts with nothing selected.
ZNRPolyCurve::ZNRPolyCurve(const ZNRPolyCurve& other) : ZNRLine(other) {
    if (other.label_) setLabel(ns::dynamicCast<ZNRPolyCurveLabel>(other.label_->copy()));
}

// The cast is unchecked: it relies on acceptsNode letting in poly-curve nodes only. The index must
// be in range.
ZNRPolyCurveNode* ZNRPolyCurve::curveNode(std::size_t index) const {
    return static_cast<ZNRPolyCurveNode*>(nodes_[index].get());
}

// ---- nodes

void ZNRPolyCurve::removeNode(ZNRLineNode* node) {
    // The selection is cleared while the node is still in the curve, so its undo step is
    // registered ahead of anything the base class registers for the removal.
    if (selection_ && selection_->node() == node) setSelection(nullptr);
    ZNRLine::removeNode(node);
}

// Replaces all four values at once and registers a call to itself with the old ones, so undoing
// registers the redo in turn. The reference held by the undo block keeps the node alive even if it
// leaves the curve meanwhile.
void ZNRPolyCurve::storeHandles(ZNRPolyCurveNode* node, int type, bool automatic, ns::Point in, ns::Point out) {
    ns::Ref<ZNRPolyCurveNode> keep(node);
    const int oldType = node->type_;
    const bool oldAutomatic = node->automatic_;
    const ns::Point oldIn = node->handleIn_, oldOut = node->handleOut_;
    registerUndo([this, keep, oldType, oldAutomatic, oldIn, oldOut] {
        storeHandles(keep.get(), oldType, oldAutomatic, oldIn, oldOut);
    });
    node->type_ = type, node->automatic_ = automatic, node->handleIn_ = in, node->handleOut_ = out;
    nodesDidChange();
}

void ZNRPolyCurve::smoothNode(ZNRPolyCurveNode* node) {
    if (indexOfNode(node) == ns::NotFound) ns::raise(ns::NSInvalidArgumentException, "smoothNode: not a node of this curve");
    // The stored offsets are zeroed because an automatic node's handles are computed on each read
    // and the stored ones ignored.
    storeHandles(node, ZNRPolyCurveNodeCurve, true, {}, {});
}

ns::Point ZNRPolyCurve::effectiveHandleOut(std::size_t index) const {
    ZNRPolyCurveNode* node = curveNode(index);
    if (node->type() == ZNRPolyCurveNodeCorner) return {};
    if (!node->isAutomatic()) return node->handleOut();
    // A Catmull-Rom tangent: a sixth of the way between the neighbours.
    const ns::Point prev = nodes_[index > 0 ? index - 1 : index]->location();
    // An end node stands in for its own missing neighbour, so a first node at (0, 0) followed by
    // one at (60, 0) gets (10, 0). A lone node gets a zero handle.
    const ns::Point next = nodes_[index + 1 < nodes_.size() ? index + 1 : index]->location();
    // Neighbours at (0, 0) and (60, 30) give (10, 5), wherever the node itself lies.
    return {(next.x - prev.x) / 6, (next.y - prev.y) / 6};
}

ns::Point ZNRPolyCurve::effectiveHandleIn(std::size_t index) const {
    ZNRPolyCurveNode* node = curveNode(index);
    if (node->type() == ZNRPolyCurveNodeCorner) return {};
    if (!node->isAutomatic()) return node->handleIn();
    // An automatic node's two handles are exact opposites, which keeps the tangent continuous
    // through it. Stored handles need not be.
    ns::Point out = effectiveHandleOut(index);
    return {-out.x, -out.y};
}

void ZNRPolyCurve::setHandleLocation(ZNRPolyCurveNode* node, unsigned flags, ns::Point location, bool independent) {
    const std::size_t index = indexOfNode(node);
    if (index == ns::NotFound) ns::raise(ns::NSInvalidArgumentException, "setHandleLocation: not a node of this curve");
    const ns::Point at = node->location();
    const ns::Point offset{location.x - at.x, location.y - at.y};
    // Starting from the effective handles turns an automatic node's computed handle into a stored
    // one, so the handle that was not moved does not jump when the node stops being automatic.
    ns::Point in = effectiveHandleIn(index), out = effectiveHandleOut(index);
    const bool isIn = flags == ZNRControlPointNodeHandleInFlag;
    (isIn ? in : out) = offset;
    if (!independent) {
        // The other handle keeps its length and turns to stay opposite.
        ns::Point& other = isIn ? out : in;
        // With the moved handle at (3, 4), length 5, and the other of length 10, the other becomes
        // (-6, -8). A handle dropped right on its node gives no direction, so the other then stays
        // as it was. A former corner's other handle has length zero and remains zero.
        const double length = std::hypot(other.x, other.y), moved = std::hypot(offset.x, offset.y);
        if (moved > 0) other = {float(-offset.x / moved * length), float(-offset.y / moved * length)};
    }
    // The type is set to curve as well, since a corner's handles are read as zero and the placed
    // one would have no effect.
    storeHandles(node, ZNRPolyCurveNodeCurve, false, in, out);
}

// ---- outline

ns::Ref<ns::BezierPath> ZNRPolyCurve::constructPath() const {
    auto path = ns::BezierPath::bezierPath();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const ns::Point at = nodes_[i]->location();
        if (i == 0) {
            path->moveToPoint(at);
            continue;
        }
        const ns::Point from = nodes_[i - 1]->location();
        const ns::Point out = effectiveHandleOut(i - 1), in = effectiveHandleIn(i);
        // Handles are offsets, so they are added to their own node to give control points. Only
        // when both are zero is the segment a straight line; a corner next to a curve node still
        // gets a curve, with one control point lying on the corner.
        if (out == ns::Point{} && in == ns::Point{})
            path->lineToPoint(at);
        else
            path->curveToPoint(at, {from.x + out.x, from.y + out.y}, {at.x + in.x, at.y + in.y});
    }
    return path;
}

namespace {
// The flattened outline as polyline vertices with their running lengths.
struct Polyline {
    // Both vectors grow together: lengths[i] is the distance along the line from the first vertex
    // to points[i]. Vertices (0, 0), (3, 4), (3, 10) give 0, 5, 11.
    std::vector<ns::Point> points;
    std::vector<double> lengths;
};

Polyline polylineOf(const ns::BezierPath* path) {
    Polyline line;
    auto flat = path->bezierPathByFlatteningPath();
    for (int i = 0; i < flat->elementCount(); ++i) {
        ns::Point p[3];
        // A flattened path has no curve elements, so p[0] is the vertex of each move or line. A
        // close element brings no point of its own.
        if (flat->elementAtIndex(i, p) == ns::ClosePathBezierPathElement) continue;
        line.lengths.push_back(line.points.empty() ? 0 : line.lengths.back() + znrDistance(line.points.back(), p[0]));
        line.points.push_back(p[0]);
    }
    return line;
}
} // namespace

double ZNRPolyCurve::lineLength() const {
    Polyline line = polylineOf(bezierPath());
    return line.lengths.empty() ? 0 : line.lengths.back();
}

double ZNRPolyCurve::proportionAlongPathForPoint(ns::Point point) const {
    Polyline line = polylineOf(bezierPath());
    // Returning here also keeps the division at the end from dividing by zero.
    if (line.points.size() < 2 || line.lengths.back() <= 0) return -1.0;
    double best = std::numeric_limits<double>::infinity(), along = 0;
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        const ns::Point a = line.points[i - 1], b = line.points[i];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, span = dx * dx + dy * dy;
        // Projects the point onto the segment, then clamps so that the nearest spot stays between
        // its ends. For a segment from (0, 0) to (10, 0) and the point (4, 3), t is 40 / 100 =
        // 0.4, the distance is 3 and the running length is 4. A segment without length counts as
        // its start.
        double t = span > 0 ? ((double(point.x) - a.x) * dx + (double(point.y) - a.y) * dy) / span : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double distance = std::hypot(a.x + t * dx - point.x, a.y + t * dy - point.y);
        // The strict comparison keeps the earlier spot when two are equally near, as where the
        // curve crosses itself.
        if (distance < best) best = distance, along = line.lengths[i - 1] + t * std::sqrt(span);
    }
    return along / line.lengths.back();
}

ns::Point ZNRPolyCurve::pointAtProportion(double proportion) const {
    Polyline line = polylineOf(bezierPath());
    if (line.points.empty()) return bounds().origin;
    // Proportions outside 0 to 1 give an end of the curve. With running lengths 0, 4, 10, a
    // proportion of 0.7 makes the target 7, which falls in the second segment at t = (7 - 4) / 6 =
    // 0.5.
    const double target = std::clamp(proportion, 0.0, 1.0) * line.lengths.back();
    for (std::size_t i = 1; i < line.points.size(); ++i)
        if (line.lengths[i] >= target) {
            const double span = line.lengths[i] - line.lengths[i - 1];
            const double t = span > 0 ? (target - line.lengths[i - 1]) / span : 0;
            const ns::Point a = line.points[i - 1], b = line.points[i];
            return {float(a.x + t * (b.x - a.x)), float(a.y + t * (b.y - a.y))};
        }
    // A path with a single vertex skips the loop and gives that vertex.
    return line.points.back();
}

bool ZNRPolyCurve::isValid() const { return nodes_.size() >= 2 && ZNRLine::isValid(); }

// ---- creation and control points

ns::Ref<ZNRControlPoint> ZNRPolyCurve::addControlPoint() {
    ns::Point at = nodes_.empty() ? bounds().origin : lastNode()->location();
    auto node = ZNRPolyCurveNode::nodeWithLocation(at, ZNRPolyCurveNodeCurve, true);
    addNode(node.get());
    return controlPointForNode(node.get());
}

ns::Ref<ZNRControlPoint> ZNRPolyCurve::controlPointForCreation() {
    // A new curve needs a start as well as the node being placed, so an empty one gets two nodes
    // at the bounds' origin, and the control point of the second is returned.
    if (nodes_.empty()) addNode(ZNRPolyCurveNode::nodeWithLocation(bounds().origin, ZNRPolyCurveNodeCurve, true).get());
    return addControlPoint();
}

bool ZNRPolyCurve::isPolyCurveNodeControlPoint(const ZNRControlPoint* controlPoint, unsigned* flags) const {
    auto* point = ns::dynamicCast<const ZNRNodeControlPoint>(controlPoint);
    // A control point can outlive its node's place in the curve, so membership is checked as well
    // as the graphic. `flags` is left untouched when the answer is false.
    if (!point || point->graphic() != this || indexOfNode(point->node()) == ns::NotFound) return false;
    if (flags) *flags = point->flags();
    return true;
}

std::vector<ns::Ref<ZNRControlPoint>> ZNRPolyCurve::controlPoints() {
    std::vector<ns::Ref<ZNRControlPoint>> points = ZNRLine::controlPoints();
    // Corners offer no handle points, as their handles have no effect on the outline.
    if (ZNRPolyCurveNode* node = selectedNode(); node && node->type() == ZNRPolyCurveNodeCurve)
        for (unsigned flags : {ZNRControlPointNodeHandleInFlag, ZNRControlPointNodeHandleOutFlag})
            points.push_back(ns::make<ZNRNodeControlPoint>(this, node, flags));
    return points;
}

// ---- selection

void ZNRPolyCurve::setSelection(ns::Ref<ZNRControlPointIdentifier> selection) {
    // Identifiers are compared by value too, so selecting the same part again through a newly made
    // identifier adds no undo step.
    if (selection == selection_ || (selection && selection_ && selection->isEqual(selection_.get()))) return;
    ns::Ref<ZNRControlPointIdentifier> old = selection_;
    registerUndo([this, old] { setSelection(old); });
    selection_ = std::move(selection);
}

bool ZNRPolyCurve::setSelectedControlPoint(ZNRControlPoint* controlPoint) {
    if (!controlPoint) {
        setSelection(nullptr);
        return true;
    }
    if (!isPolyCurveNodeControlPoint(controlPoint, nullptr)) return false;
    // The identifier is kept rather than the control point, which selectedControlPoint makes anew
    // on each call.
    setSelection(controlPoint->objectIdentifier());
    return true;
}

ns::Ref<ZNRControlPoint> ZNRPolyCurve::selectedControlPoint() {
    if (!selection_) return nullptr;
    auto* node = static_cast<ZNRLineNode*>(selection_->node());
    // The selection may name a node that is no longer in the curve; that counts as no selection.
    if (indexOfNode(node) == ns::NotFound) return nullptr;
    return ns::make<ZNRNodeControlPoint>(this, node, selection_->flags());
}

// Gives the node for a selected handle too, so controlPoints goes on offering both handles while
// one of them is selected.
ZNRPolyCurveNode* ZNRPolyCurve::selectedNode() const {
    if (!selection_) return nullptr;
    auto* node = ns::dynamicCast<ZNRPolyCurveNode>(selection_->node());
    return indexOfNode(node) == ns::NotFound ? nullptr : node;
}

void ZNRPolyCurve::setSelectedNode(ZNRPolyCurveNode* node) {
    if (node && indexOfNode(node) == ns::NotFound) return;
    setSelection(node ? ns::make<ZNRControlPointIdentifier>(ZNRControlPointNodeFlag, node) : nullptr);
}

bool ZNRPolyCurve::selectNextControlPoint() {
    if (nodes_.empty()) return false;
    std::size_t index = indexOfNode(selectedNode());
    // Wraps round: with three nodes, index 2 leads to (2 + 1) % 3 = 0. NotFound is tested before
    // any arithmetic is done on it.
    setSelectedNode(curveNode(index == ns::NotFound ? 0 : (index + 1) % nodes_.size()));
    return true;
}

bool ZNRPolyCurve::selectPreviousControlPoint() {
    if (nodes_.empty()) return false;
    std::size_t index = indexOfNode(selectedNode());
    // Index 0 is handled apart because subtracting from an unsigned zero would wrap to a huge
    // index.
    setSelectedNode(curveNode(index == ns::NotFound || index == 0 ? nodes_.size() - 1 : index - 1));
    return true;
}

void ZNRPolyCurve::removeSelectedNode() {
    if (ZNRPolyCurveNode* node = selectedNode()) removeNode(node);
}

// ---- label

void ZNRPolyCurve::setLabel(ns::Ref<ZNRPolyCurveLabel> label) {
    // The old label is detached before the new one is attached, so a label that was replaced does
    // not go on naming this curve as its graphic. Callers that need undo register it before
    // calling.
    if (label_) label_->setContainingGraphic(nullptr);
    label_ = std::move(label);
    if (label_) label_->setContainingGraphic(this);
    placeLabel();
}

ZNRPolyCurveLabel* ZNRPolyCurve::makeLabel() {
    if (!label_) {
        registerUndo([this] { removeLabel(); });
        setLabel(ns::make<ZNRPolyCurveLabel>());
    }
    return label_.get();
}

void ZNRPolyCurve::removeLabel() {
    if (!label_) return;
    // This reference keeps the label alive for the undo step, which puts back the same object with
    // its text and offset.
    ns::Ref<ZNRPolyCurveLabel> old = label_;
    registerUndo([this, old] { setLabel(old); });
    setLabel(nullptr);
}

void ZNRPolyCurve::placeLabel() {
    if (!label_) return;
    // This size serves while the label has no text to measure.
    ns::Size size{80, 16};
    if (ns::AttributedString* text = label_->attributedString()) size = text->size();
    const ns::Point at = pointAtProportion(label_->labelXOffset());
    label_->place({at, size});
}

void ZNRPolyCurve::geometryDidChange() {
    ZNRLine::geometryDidChange();
    placeLabel();
}

void ZNRPolyCurve::drawContents() const {
    if (label_) label_->draw();
}

ns::Rect ZNRPolyCurve::marksBoxAtScale(float pixelsPerPoint) const {
    const ns::Rect own = ZNRLine::marksBoxAtScale(pixelsPerPoint);
    return label_ ? ns::UnionRect(own, label_->framingBoxAtScale(pixelsPerPoint)) : own;
}

void ZNRPolyCurve::gatherFontsInto(ns::MutableSet* set) const {
    if (label_) label_->gatherFontsInto(set);
}

void ZNRPolyCurve::gatherTextColorsInto(ns::MutableSet* set) const {
    if (label_) label_->gatherTextColorsInto(set);
}

// ---- archives

void ZNRPolyCurve::encodeWithCoder(ns::Coder* coder) const {
    ZNRLine::encodeWithCoder(coder);
    if (label_) coder->encodeObject(label_.get(), "ZNRLabel");
}

ns::Ref<ns::Object> ZNRPolyCurve::initWithCoder(ns::Coder* coder) {
    ZNRLine::initWithCoder(coder);
    if (coder->containsValueForKey("ZNRLabel")) {
        auto label = ns::dynamicCast<ZNRPolyCurveLabel>(coder->decodeObjectForKey("ZNRLabel"));
        // A label that already has a containing graphic would end up shared between two owners, so
        // it is refused.
        if (!label || label->containingGraphic())
            ns::raise(ns::NSInvalidArgumentException, "%@: the archived label is not a label of its own", isa()->name());
        setLabel(label);
    }
    return ns::Ref<ns::Object>(this);
}
