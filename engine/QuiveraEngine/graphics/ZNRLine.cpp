/*
 * Keeps an ordered list of nodes and draws straight segments from each to the next. A node belongs
 * to one line at a time, recorded in its line_ pointer, which has to change together with nodes_.
 * Edits register their reverse first, then change the nodes, then call nodesDidChange, which
 * rebuilds the path and takes the bounds from it. Resizing through setBounds or setLength
 * therefore moves the nodes, and the bounds follow.
 */
#include "QuiveraEngine/graphics/ZNRLine.h"

#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRNodeControlPoint.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRLine)

void ZNRLine::describeClass(ns::ClassBuilder<ZNRLine>& b) {
    NS_METHODS(b, numberOfNodes, nodeAtIndex, lastNode, indexOfNode, addNode, removeNode, lineLength,
               controlPointForNode)
        .property("nodes", &ZNRLine::nodesArray)
        .method("insertNode:atIndex:", &ZNRLine::insertNode)
        .classMethod("lineFrom:to:", &ZNRLine::lineFrom);
}

// Each node is copied as well, since a node can point back to just one line. The copies are linked
// directly, without undo steps.
ZNRLine::ZNRLine(const ZNRLine& other) : ZNRGraphic(other) {
    for (const auto& node : other.nodes_) {
        auto copy = ns::dynamicCast<ZNRLineNode>(node->copy());
        nodes_.push_back(copy);
        copy->line_ = this;
    }
}

ns::Ref<ZNRLine> ZNRLine::lineFrom(ns::Point start, ns::Point end) {
    auto line = ns::make<ZNRLine>();
    line->addNode(ZNRLineNode::nodeWithLocation(start).get());
    line->addNode(ZNRLineNode::nodeWithLocation(end).get());
    return line;
}

ns::Ref<ns::Array> ZNRLine::nodesArray() const { return ns::Array::with(nodes_); }

ZNRLineNode* ZNRLine::nodeAtIndex(std::size_t index) const {
    if (index >= nodes_.size()) ns::raise(ns::NSRangeException, "nodeAtIndex: %@ beyond %@", index, nodes_.size());
    return nodes_[index].get();
}

// Looks for the same object, so two nodes at one location are still told apart.
std::size_t ZNRLine::indexOfNode(const ZNRLineNode* node) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].get() == node) return i;
    return ns::NotFound;
}

void ZNRLine::addNode(ZNRLineNode* node) { insertNode(node, nodes_.size()); }

void ZNRLine::adoptNode(ZNRLineNode* node) { node->line_ = this; }

void ZNRLine::insertNode(ZNRLineNode* node, std::size_t index) {
    // All the checks come before the first change, so a refused node leaves the line and its undo
    // steps as they were. An index equal to the node count is allowed and appends.
    if (!acceptsNode(node)) ns::raise(ns::NSInvalidArgumentException, "insertNode:atIndex: %@ takes no such node", isa()->name());
    if (node->line() || indexOfNode(node) != ns::NotFound)
        ns::raise(ns::NSInvalidArgumentException, "insertNode:atIndex: the node belongs to a graphic already");
    if (index > nodes_.size()) ns::raise(ns::NSRangeException, "insertNode:atIndex: %@ beyond %@", index, nodes_.size());
    ns::Ref<ZNRLineNode> keep(node);
    registerUndo([this, keep] { removeNode(keep.get()); });
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    adoptNode(node);
    nodesDidChange();
}

void ZNRLine::removeNode(ZNRLineNode* node) {
    std::size_t index = indexOfNode(node);
    if (index == ns::NotFound) return;
    // Besides serving the undo step, this reference keeps the node alive past the erase, which may
    // drop the last other one before line_ is cleared.
    ns::Ref<ZNRLineNode> keep(node);
    // The index is noted before the erase, so undo puts the node back in its old place and not at
    // the end.
    registerUndo([this, keep, index] { insertNode(keep.get(), index); });
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(index));
    node->line_ = nullptr;
    nodesDidChange();
}

// Undo calls this method again, which registers the way forward as redo.
void ZNRLine::moveNode(ZNRLineNode* node, ns::Point location) {
    if (node->location() == location) return;
    ns::Ref<ZNRLineNode> keep(node);
    ns::Point old = node->location();
    registerUndo([this, keep, old] { moveNode(keep.get(), old); });
    node->storeLocation(location);
    nodesDidChange();
}

// Adds up the segments: nodes at (0, 0), (3, 4) and (3, 10) give 5 + 6 = 11. Fewer than two nodes
// give 0.
double ZNRLine::lineLength() const {
    double length = 0;
    for (std::size_t i = 1; i < nodes_.size(); ++i) length += znrDistance(nodes_[i - 1]->location(), nodes_[i]->location());
    return length;
}

void ZNRLine::setLength(float length) {
    const double old = lineLength();
    // A line without length has no direction to grow in, so it is left alone, as it is for
    // negative or non-finite lengths. The old length is narrowed to float to compare like with
    // like.
    if (!std::isfinite(length) || length < 0 || old <= 0 || nodes_.empty() || length == float(old)) return;
    // Asking a line of length 10 for 25 gives a scale of 2.5. The first node is the anchor, so the
    // line grows or shrinks away from it.
    const float scale = float(length / old);
    const ns::Point anchor = nodes_.front()->location();
    std::vector<ns::Point> before;
    for (const auto& node : nodes_) before.push_back(node->location());
    // Saves the locations rather than an inverse scale, which would not exist for a length of 0
    // and could round differently. Both counts bound the loop in case the line has another number
    // of nodes by then.
    registerUndo([this, before] {
        for (std::size_t i = 0; i < before.size() && i < nodes_.size(); ++i) moveNode(nodes_[i].get(), before[i]);
    });
    setNeedsDisplay();
    for (const auto& node : nodes_) node->scaleBy(scale, scale, anchor, anchor);
    nodesDidChange();
    setNeedsDisplay();
}

void ZNRLine::nodesDidChange() {
    // The path must be marked invalid before bezierPath is asked for it, or the bounds would come
    // from the path of the old nodes.
    setPathIsInvalid(true);
    storeBounds(nodes_.empty() ? ns::Rect{} : bezierPath()->bounds());
}

void ZNRLine::setBounds(ns::Rect bounds) {
    const ns::Rect old = this->bounds();
    if (bounds == old) return;
    // A flat side (a level or upright line) keeps its nodes' spread along it.
    const float sx = old.size.width > 0 ? bounds.size.width / old.size.width : 1;
    // The fallback of 1 also avoids dividing by zero: a level line resized from 100 to 50 wide
    // gets sx = 0.5 and sy = 1.
    const float sy = old.size.height > 0 ? bounds.size.height / old.size.height : 1;
    std::vector<ns::Point> before;
    for (const auto& node : nodes_) before.push_back(node->location());
    registerUndo([this, before] {
        for (std::size_t i = 0; i < before.size() && i < nodes_.size(); ++i) moveNode(nodes_[i].get(), before[i]);
    });
    // Passing both origins lets one pass carry out the move and the resize.
    for (const auto& node : nodes_) node->scaleBy(sx, sy, old.origin, bounds.origin);
    nodesDidChange();
}

ns::Ref<ns::BezierPath> ZNRLine::constructPath() const {
    auto path = ns::BezierPath::bezierPath();
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        i == 0 ? path->moveToPoint(nodes_[i]->location()) : path->lineToPoint(nodes_[i]->location());
    return path;
}

bool ZNRLine::isValid() const {
    // Comparing with the first node is enough: if none differs from it, all share one point and
    // there is nothing to draw. Lines with fewer than two nodes are invalid too.
    for (std::size_t i = 1; i < nodes_.size(); ++i)
        if (nodes_[i]->location() != nodes_[0]->location()) return true;
    return false;
}

bool ZNRLine::pathIsHitByPoint(ns::Point p, float viewScale) const { return strokePathIsHitByPoint(p, viewScale); }

ns::Ref<ZNRControlPoint> ZNRLine::controlPointForNode(ZNRLineNode* node) {
    // A node of another line gets no control point.
    if (indexOfNode(node) == ns::NotFound) return nullptr;
    return ns::make<ZNRNodeControlPoint>(this, node, ZNRControlPointNodeFlag);
}

// A new line starts as one point: the drag places its far end.
ns::Ref<ZNRControlPoint> ZNRLine::controlPointForCreation() {
    while (nodes_.size() < 2) addNode(ZNRLineNode::nodeWithLocation(bounds().origin).get());
    // The last node is the one the drag moves, while the first stays where the line began.
    return controlPointForNode(lastNode());
}

std::vector<ns::Ref<ZNRControlPoint>> ZNRLine::controlPoints() {
    std::vector<ns::Ref<ZNRControlPoint>> points;
    for (const auto& node : nodes_) points.push_back(controlPointForNode(node.get()));
    return points;
}

std::string ZNRLine::summaryDescription() const {
    std::string text = isa()->name();
    for (const auto& node : nodes_) text += " " + ns::StringFromPoint(node->location());
    return text;
}

void ZNRLine::encodeWithCoder(ns::Coder* coder) const {
    ZNRGraphic::encodeWithCoder(coder);
    coder->encodeObject(nodesArray().get(), "ZNRNodes");
}

ns::Ref<ns::Object> ZNRLine::initWithCoder(ns::Coder* coder) {
    ZNRGraphic::initWithCoder(coder);
    auto list = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRNodes"));
    if (!list) ns::raise(ns::NSInvalidArgumentException, "%@: the archived nodes are not a list", isa()->name());
    for (const auto& item : *list) {
        auto node = ns::dynamicCast<ZNRLineNode>(item);
        // Checked before any node is used: a curve reads its nodes as curve nodes.
        if (!acceptsNode(node.get()) || node->line() || indexOfNode(node.get()) != ns::NotFound)
            ns::raise(ns::NSInvalidArgumentException, "%@: an archived node is not a node of its own", isa()->name());
        // Added directly, as loading is no undoable edit. Adopting each node at once lets the
        // check above catch a node listed twice, because its line is already set.
        nodes_.push_back(node);
        adoptNode(node.get());
    }
    // Runs once after the last node, so path and bounds are derived from the complete list.
    nodesDidChange();
    return ns::Ref<ns::Object>(this);
}
