/*
 * Holds an ordered list of graphics that is drawn, hit, moved, scaled and archived as one. Members
 * live in the group's own space, so their frames compare directly with its bounds. Changes of
 * membership go through inserting, removing or replacing, which record undo, set the back links,
 * refit the bounds and drop the cached outline. While `arranging_` is set the bounds are not
 * refitted, so changes to many members end in one fit or one explicit setting of the bounds. List
 * order is drawing order, and hit-testing runs through it backwards.
 */
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRGraphicGroup)

void ZNRGraphicGroup::describeClass(ns::ClassBuilder<ZNRGraphicGroup>& b) {
    NS_METHODS(b, numberOfGraphics, graphicAtIndex, indexOfGraphic, addGraphic, removeGraphic, removeGraphicAtIndex)
        .property("graphics", &ZNRGraphicGroup::graphicsArray)
        .method("insertGraphic:atIndex:", &ZNRGraphicGroup::insertGraphic)
        .method("moveGraphicAtIndex:toIndex:", &ZNRGraphicGroup::moveGraphicAtIndex)
        .method("replaceGraphicAtIndex:withGraphic:", &ZNRGraphicGroup::replaceGraphicAtIndex)
        .method("isGraphicOutOfView:", &ZNRGraphicGroup::isGraphicOutOfView)
        .method("graphicAtLocation:viewScale:", &ZNRGraphicGroup::graphicAtLocation);
}

std::string ZNRGraphicGroup::Meta::graphicName() const { return QuiveraEngineLocalizedString("Group", "Group"); }

ZNRGraphicGroup::ZNRGraphicGroup(const ZNRGraphicGroup& other) : ZNRContainer(other) {
    // The copy is deep: each member is copied too and linked to the new group, so editing one
    // group leaves the other's members alone. The members are pushed directly, without undo steps
    // or refitting, since the bounds were copied with the base.
    for (const auto& graphic : other.graphics_) {
        auto child = ns::dynamicCast<ZNRGraphic>(graphic->copy());
        child->setContainingGraphic(this);
        graphics_.push_back(child);
    }
}

ns::Ref<ZNRGraphicGroup> ZNRGraphicGroup::groupWithGraphics(const std::vector<ns::Ref<ZNRGraphic>>& graphics) {
    auto group = ns::make<ZNRGraphicGroup>();
    // The graphics are taken out of whatever layer or container held them, as `insertGraphic` does
    // for each.
    group->addGraphics(graphics);
    return group;
}

ns::Ref<ns::Array> ZNRGraphicGroup::graphicsArray() const { return ns::Array::with(graphics_); }

ZNRGraphic* ZNRGraphicGroup::graphicAtIndex(std::size_t index) const {
    if (index >= graphics_.size())
        ns::raise(ns::NSRangeException, "graphicAtIndex: %@ beyond %@", index, graphics_.size());
    return graphics_[index].get();
}

std::size_t ZNRGraphicGroup::indexOfGraphic(const ZNRGraphic* graphic) const {
    // Compares identity, not equality, so an equal copy of a member is not found. The answer for a
    // graphic that is no member is `ns::NotFound`, which callers must test before using it as an
    // index.
    for (std::size_t i = 0; i < graphics_.size(); ++i)
        if (graphics_[i].get() == graphic) return i;
    return ns::NotFound;
}

void ZNRGraphicGroup::addGraphic(ZNRGraphic* graphic) { insertGraphic(graphic, graphics_.size()); }

void ZNRGraphicGroup::addGraphics(const std::vector<ns::Ref<ZNRGraphic>>& graphics) {
    // Returns before the bracket opens, so an empty list records no undo steps.
    if (graphics.empty()) return;
    beginArrangingGraphics();
    try {
        for (const auto& graphic : graphics) insertGraphic(graphic.get(), graphics_.size());
    } catch (...) {
        // The bracket must close on failure too: with `arranging_` left set, the group would no
        // longer fit its bounds. Graphics inserted before the failure stay members, with their
        // undo steps recorded.
        endArrangingGraphics();
        throw;
    }
    endArrangingGraphics();
}

// Redrawing and fitting after each member that comes or goes would measure
// every member again for each one: grouping a thousand graphics took a
// tenth of a second. Undoing and redoing the change bracket it the same way,
// each bracket recording its counterpart.
void ZNRGraphicGroup::beginArrangingGraphics() {
    // Undo steps run last first. Undoing an `addGraphics` therefore runs the step recorded by
    // `endArrangingGraphics` first, which opens the bracket, then the removals, and last this one,
    // which closes it and fits once.
    recordUndo([this] { endArrangingGraphics(); });
    willChangeDrawing();
    arranging_ = true;
}

void ZNRGraphicGroup::endArrangingGraphics() {
    // The flag has to drop before the fit, because `fitToGraphics` returns at once while it is
    // set. The redraw is announced after the fit so that it covers the new bounds.
    arranging_ = false;
    fitToGraphics();
    didChangeDrawing();
    recordUndo([this] { beginArrangingGraphics(); });
}

void ZNRGraphicGroup::registerMembershipUndo(std::function<void()> undo) {
    // Inside a bracket the step is recorded without announcing a redraw, as the bracket announces
    // the whole area before and after.
    if (arranging_) recordUndo(std::move(undo));
    else registerUndo(std::move(undo));
}

void ZNRGraphicGroup::insertGraphic(ZNRGraphic* graphic, std::size_t index) {
    // `isContainedIn(graphic)` refuses a graphic that already holds this group at some depth,
    // which would close a loop of containers. All these checks come before the first change, so a
    // refused graphic stays where it was.
    if (!graphic || graphic == this || isContainedIn(graphic) || indexOfGraphic(graphic) != ns::NotFound)
        ns::raise(ns::NSInvalidArgumentException, "insertGraphic:atIndex: cannot put %@ into %@",
                  graphic ? graphic->summaryDescription() : std::string("nil"), summaryDescription());
    if (index > graphics_.size())
        ns::raise(ns::NSRangeException, "insertGraphic:atIndex: %@ beyond %@", index, graphics_.size());
    // The old holder may own the last reference, so this one keeps the graphic alive while it
    // changes hands.
    ns::Ref<ZNRGraphic> keep(graphic);
    // A graphic leaves the container or layer it was in.
    if (ZNRGraphic* holder = graphic->containingGraphic()) {
        auto* container = ns::dynamicCast<ZNRContainer>(holder);
        // A holder that is no container, or that does not list the graphic as a member, cannot
        // give it up, and the insertion is refused.
        if (!container || !container->releaseGraphic(graphic))
            ns::raise(ns::NSInvalidArgumentException, "insertGraphic:atIndex: %@ is a part of %@",
                      graphic->summaryDescription(), holder->summaryDescription());
    } else if (ZNRLayer* layer = graphic->layer()) {
        layer->removeGraphic(graphic);
    }
    // Recorded after the old holder let go, so undo first takes the graphic out of this group and
    // only then lets the holder's own step put it back.
    registerMembershipUndo([this, keep] { removeGraphic(keep.get()); });
    graphics_.insert(graphics_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    adopt(graphic);
    fitToGraphics();
    setPathIsInvalid(true);
}

void ZNRGraphicGroup::adopt(ZNRGraphic* graphic) {
    graphic->setContainingGraphic(this);
    // A member finds its layer through its containing graphic; a layer of its own is kept for
    // graphics at the top.
    graphic->setLayer(nullptr);
}

void ZNRGraphicGroup::removeGraphic(ZNRGraphic* graphic) {
    std::size_t index = indexOfGraphic(graphic);
    // A graphic that is no member is ignored without an undo step.
    if (index != ns::NotFound) removeGraphicAtIndex(index);
}

bool ZNRGraphicGroup::releaseGraphic(ZNRGraphic* graphic) {
    const std::size_t index = indexOfGraphic(graphic);
    // Answering false, rather than raising, lets the caller in `insertGraphic` report the refusal
    // with both graphics named.
    if (index == ns::NotFound) return false;
    removeGraphicAtIndex(index);
    return true;
}

void ZNRGraphicGroup::removeGraphicAtIndex(std::size_t index) {
    // This reference outlives the erase below, and the one captured by the undo step keeps the
    // removed graphic for putting back. `graphicAtIndex` raises for an index out of range before
    // anything changes.
    ns::Ref<ZNRGraphic> graphic(graphicAtIndex(index));
    registerMembershipUndo([this, graphic, index] { insertGraphic(graphic.get(), index); });
    graphics_.erase(graphics_.begin() + static_cast<std::ptrdiff_t>(index));
    if (selected_.get() == graphic.get()) selected_ = nullptr;
    // The back link must be cleared: on undo, `insertGraphic` would otherwise find this group as
    // the holder, fail to release a graphic no longer listed, and raise.
    graphic->setContainingGraphic(nullptr);
    fitToGraphics();
    setPathIsInvalid(true);
}

void ZNRGraphicGroup::moveGraphicAtIndex(std::size_t from, std::size_t to) {
    if (from >= graphics_.size() || to >= graphics_.size())
        ns::raise(ns::NSRangeException, "moveGraphicAtIndex:toIndex: %@ or %@ beyond %@", from, to, graphics_.size());
    if (from == to) return;
    // `to` is the place in the finished list, so swapping the two indexes reverses the move. With
    // A B C D, moving 0 to 2 erases A and inserts it at 2, giving B C A D; moving 2 to 0 restores
    // the order.
    registerUndo([this, from, to] { moveGraphicAtIndex(to, from); });
    ns::Ref<ZNRGraphic> graphic = graphics_[from];
    graphics_.erase(graphics_.begin() + static_cast<std::ptrdiff_t>(from));
    graphics_.insert(graphics_.begin() + static_cast<std::ptrdiff_t>(to), graphic);
    setPathIsInvalid(true);
}

void ZNRGraphicGroup::replaceGraphicAtIndex(std::size_t index, ZNRGraphic* graphic) {
    ns::Ref<ZNRGraphic> old(graphicAtIndex(index));
    // Must precede the checks below, which would refuse the same graphic as a duplicate.
    if (graphic == old.get()) return;
    // Unlike `insertGraphic`, this does not take the graphic from another holder: one that still
    // has a container or layer is refused. The undo step passes the same check because the old
    // graphic's back link is cleared below.
    if (!graphic || graphic == this || isContainedIn(graphic) || indexOfGraphic(graphic) != ns::NotFound ||
        graphic->containingGraphic() || graphic->layer())
        ns::raise(ns::NSInvalidArgumentException, "replaceGraphicAtIndex:withGraphic: cannot put %@ into %@",
                  graphic ? graphic->summaryDescription() : std::string("nil"), summaryDescription());
    ns::Ref<ZNRGraphic> keep(graphic);
    registerUndo([this, index, old] { replaceGraphicAtIndex(index, old.get()); });
    graphics_[index] = keep;
    if (selected_.get() == old.get()) selected_ = nullptr;
    old->setContainingGraphic(nullptr);
    adopt(graphic);
    fitToGraphics();
    setPathIsInvalid(true);
}

bool ZNRGraphicGroup::isGraphicOutOfView(const ZNRGraphic* graphic) const {
    // Both rectangles are in page coordinates. The framing box includes ink and shadow, so a
    // graphic whose shadow alone reaches into the group's area still counts as in view.
    return graphic && !ns::IntersectsRect(graphic->framingBox(), convertRectToBase(bounds()));
}

void ZNRGraphicGroup::moveGraphicsToVisible(const std::vector<ns::Ref<ZNRGraphic>>& graphics) {
    // Taken once before the loop, since moving a member can refit the group's bounds.
    const ns::Rect visible = bounds();
    for (const auto& graphic : graphics) {
        if (indexOfGraphic(graphic.get()) == ns::NotFound || !isGraphicOutOfView(graphic.get())) continue;
        const ns::Rect frame = graphic->frame();
        ns::Point delta{0, 0};
        // Each axis is corrected on its own, by just enough to bring the frame against the nearer
        // edge. With a visible span of 0 to 100, a frame at 120 to 150 moves by 100 - 150 = -50 to
        // 70 to 100, and one at -40 to -10 moves by 40 to 0 to 30.
        if (ns::MaxX(frame) <= ns::MinX(visible)) delta.x = ns::MinX(visible) - ns::MinX(frame);
        else if (ns::MinX(frame) >= ns::MaxX(visible)) delta.x = ns::MaxX(visible) - ns::MaxX(frame);
        if (ns::MaxY(frame) <= ns::MinY(visible)) delta.y = ns::MinY(visible) - ns::MinY(frame);
        else if (ns::MinY(frame) >= ns::MaxY(visible)) delta.y = ns::MaxY(visible) - ns::MaxY(frame);
        graphic->moveBy(delta);
    }
}

ZNRGraphic* ZNRGraphicGroup::graphicAtLocation(ns::Point location, float viewScale) const {
    // Last to first, so where members overlap the one drawn on top is found. The location is in
    // the group's space and is turned into each member's own before the test.
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it)
        if ((*it)->pathIsHitByPoint((*it)->convertPointFromContainingGraphic(location), viewScale)) return it->get();
    return nullptr;
}

ZNRGraphic* ZNRGraphicGroup::componentAtLocation(ns::Point location) const { return graphicAtLocation(location, 1); }

bool ZNRGraphicGroup::pathIsHitByPoint(ns::Point p, float viewScale) const {
    // The gaps between members are not part of the group for a hit, and an empty group is never
    // hit.
    return graphicAtLocation(p, viewScale) != nullptr;
}

ns::Ref<ns::Array> ZNRGraphicGroup::graphicsHitByPolygon(const std::vector<ns::Point>& polygon) const {
    std::vector<ns::Ref<ZNRGraphic>> hit;
    for (const auto& graphic : graphics_) {
        std::vector<ns::Point> outline = znrRectCorners(graphic->bounds());
        // Converting the corners tests a rotated member by its turned rectangle, not by the larger
        // upright frame around it.
        for (auto& p : outline) p = graphic->convertPointToContainingGraphic(p);
        if (znrPolygonsIntersect(polygon, outline)) hit.push_back(graphic);
    }
    return ns::Array::with(hit);
}

// ---- selection of components

void ZNRGraphicGroup::setSelectedComponent(ZNRGraphic* component) {
    // A graphic from elsewhere leaves the selection as it was, while nil clears it.
    if (component && component->containingGraphic() != this) return;
    selected_ = component;
}

bool ZNRGraphicGroup::selectNextComponent() {
    if (graphics_.empty()) return false;
    std::size_t index = indexOfGraphic(selected_.get());
    // Wraps round: with three members, 2 is followed by 0. With nothing selected it starts at the
    // first member, and the previous one below starts at the last.
    selected_ = graphics_[index == ns::NotFound ? 0 : (index + 1) % graphics_.size()].get();
    return true;
}

bool ZNRGraphicGroup::selectPreviousComponent() {
    if (graphics_.empty()) return false;
    std::size_t index = indexOfGraphic(selected_.get());
    selected_ = graphics_[index == ns::NotFound || index == 0 ? graphics_.size() - 1 : index - 1].get();
    return true;
}

// ---- geometry

void ZNRGraphicGroup::fitToGraphics() {
    // A rotated group keeps its bounds because its space turns about their centre: a new centre
    // would shift the members on the page. An empty group keeps its last bounds, having no frames
    // to unite. No undo is recorded here.
    if (graphics_.empty() || rotation() != 0 || arranging_) return;
    ns::Rect box = graphics_[0]->frame();
    for (const auto& graphic : graphics_) box = ns::UnionRect(box, graphic->frame());
    storeBounds(box);
}

void ZNRGraphicGroup::containedGraphicDidChange(ZNRGraphic* graphic) {
    fitToGraphics();
    ZNRGraphic::containedGraphicDidChange(graphic);
}

void ZNRGraphicGroup::restoreBounds(ns::Rect bounds) {
    ns::Rect old = this->bounds();
    // The step calls this same method, so undoing records the redo in turn.
    registerUndo([this, old] { restoreBounds(old); });
    storeBounds(bounds);
}

void ZNRGraphicGroup::setBounds(ns::Rect bounds) {
    const ns::Rect old = this->bounds();
    if (bounds == old) return;
    // Each graphic keeps its place within the group, scaled with it; the
    // graphics record their own undo steps, the group's bounds follow them.
    const float sx = old.size.width > 0 ? bounds.size.width / old.size.width : 1;
    const float sy = old.size.height > 0 ? bounds.size.height / old.size.height : 1;
    // Holds off the refit each member's change would cause, so `restoreBounds` below still finds
    // the old bounds to record for undo.
    arranging_ = true;
    for (const auto& graphic : graphics_) {
        ns::Rect b = graphic->bounds();
        ns::Point c = graphic->center();
        // Centres are scaled from the old origin to the new one and sizes about them. If the group
        // goes from x 0 to 100 to x 50 to 250, `sx` is 2, and a member centred at 25 with width 20
        // gets centre 50 + 25 * 2 = 100 and width 40, so it spans 80 to 120.
        ns::Point moved{bounds.origin.x + (c.x - old.origin.x) * sx, bounds.origin.y + (c.y - old.origin.y) * sy};
        ns::Size size{b.size.width * sx, b.size.height * sy};
        graphic->setBounds({{moved.x - size.width / 2, moved.y - size.height / 2}, size});
    }
    arranging_ = false;
    restoreBounds(bounds);
    setPathIsInvalid(true);
}

void ZNRGraphicGroup::moveBy(ns::Point delta) {
    if (delta.x == 0 && delta.y == 0) return;
    arranging_ = true;
    // Members and bounds shift by the same amount, so members keep their place relative to the
    // centre. That makes the move right for a rotated group too: the whole group travels by
    // `delta` in the containing space.
    for (const auto& graphic : graphics_) graphic->moveBy(delta);
    arranging_ = false;
    restoreBounds(ns::OffsetRect(bounds(), delta.x, delta.y));
    setPathIsInvalid(true);
}

// ---- outline and drawing

ns::Ref<ns::BezierPath> ZNRGraphicGroup::constructPath() const {
    auto path = ns::BezierPath::bezierPath();
    for (const auto& graphic : graphics_) {
        // Copied because `bezierPath` hands out the member's cached outline, which the turn below
        // would otherwise alter in place.
        auto part = ns::dynamicCast<ns::BezierPath>(graphic->bezierPath()->copy());
        // A member's outline is in its own turned space; rotating it about the member's centre
        // brings it into the group's.
        if (graphic->rotation() != 0)
            part->transformUsingAffineTransform(
                ns::make<ns::AffineTransform>(znrRotationAbout(graphic->center(), graphic->rotation())).get());
        path->appendBezierPath(part.get());
    }
    return path;
}

void ZNRGraphicGroup::drawContents() const {
    // The first member is drawn first and so lies at the back.
    for (const auto& graphic : graphics_) graphic->draw();
}

// ---- gatherers

void ZNRGraphicGroup::gatherColorsInto(ns::MutableSet* set) const {
    ZNRGraphic::gatherColorsInto(set);
    for (const auto& graphic : graphics_) graphic->gatherColorsInto(set);
}

void ZNRGraphicGroup::gatherFontsInto(ns::MutableSet* set) const {
    for (const auto& graphic : graphics_) graphic->gatherFontsInto(set);
}

void ZNRGraphicGroup::gatherTextAttributesInto(ns::MutableSet* set) const {
    for (const auto& graphic : graphics_) graphic->gatherTextAttributesInto(set);
}

void ZNRGraphicGroup::gatherParagraphStylesInto(ns::MutableSet* set) const {
    for (const auto& graphic : graphics_) graphic->gatherParagraphStylesInto(set);
}

std::string ZNRGraphicGroup::summaryDescription() const {
    return ZNRGraphic::summaryDescription() + " of " + std::to_string(graphics_.size());
}

// ---- archives

void ZNRGraphicGroup::encodeWithCoder(ns::Coder* coder) const {
    ZNRContainer::encodeWithCoder(coder);
    coder->encodeObject(graphicsArray().get(), "ZNRGraphics");
}

ns::Ref<ns::Object> ZNRGraphicGroup::initWithCoder(ns::Coder* coder) {
    ZNRContainer::initWithCoder(coder);
    auto list = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRGraphics"));
    // Raising here keeps a damaged archive from opening as an empty group.
    if (!list) ns::raise(ns::NSInvalidArgumentException, "%@: the archived graphics are not a list", isa()->name());
    for (const auto& item : *list) {
        auto graphic = ns::dynamicCast<ZNRGraphic>(item);
        // A group inside itself would never be freed and never finish drawing.
        if (!graphic || graphic.get() == this || indexOfGraphic(graphic.get()) != ns::NotFound ||
            graphic->containingGraphic() || isContainedIn(graphic.get()))
            ns::raise(ns::NSInvalidArgumentException, "%@: an archived member is not a graphic of its own",
                      isa()->name());
        graphics_.push_back(graphic);
        // Adopted at once, so the checks on later items, and on groups nested in this one, see the
        // link. The bounds are not refitted, as the archive holds them.
        adopt(graphic.get());
    }
    return ns::Ref<ns::Object>(this);
}
