/*
 * Decides where a point snaps to and keeps the list of grid regions behind that decision. Lookups
 * read the regions through gridRegionGraphics, which takes them from the grid layer when there is
 * one and from graphics_ otherwise; where several hold a point, the last in order wins. Points
 * outside the regions use the default cells. While the manager holds the list itself, insertion
 * and removal register each other as undo steps. The undo manager, the layer and the provider of
 * graphics to update are not archived, so a decoded manager needs them set again.
 */
#include "QuiveraEngine/graphics/ZNRGridManager.h"

#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Color.h"
#include "foundation/archives/Coder.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRGridManager)

void ZNRGridManager::describeClass(ns::ClassBuilder<ZNRGridManager>& b) {
    // gridPoint is overloaded, so each version needs a cast to pick it and a selector of its own.
    NS_METHODS(b, gridRegions, gridRegionForPoint, cellSizeAtPoint, validNewGridOrigin, removeGridRegion,
               hasDefaultGridRegion, makeDefaultGridRegion, undoManager, Meta::defaultGridCellSize,
               Meta::defaultGridColour)
        .property("enabled", &ZNRGridManager::isEnabled, &ZNRGridManager::setEnabled)
        .property("gridColour", &ZNRGridManager::gridColour, &ZNRGridManager::setGridColour)
        .method("gridPoint:", static_cast<ns::Point (ZNRGridManager::*)(ns::Point) const>(&ZNRGridManager::gridPoint))
        .method("gridPoint:relativeToPoint:invertEnabled:",
                static_cast<ns::Point (ZNRGridManager::*)(ns::Point, ns::Point, bool) const>(&ZNRGridManager::gridPoint))
        .method("allowNewFrame:forGraphicWithinGraphics:", &ZNRGridManager::allowNewFrame)
        .method("addGridRegion:andUpdateGraphics:", &ZNRGridManager::addGridRegion);
}

ns::Ref<ns::Color> ZNRGridManager::Meta::defaultGridColour() const {
    return ns::Color::colorWithCalibratedRed(0.6, 0.75, 1.0, 1.0);
}

// The link is weak and switches the source of the regions: while the layer lives its graphics are
// read, and once it is gone graphics_ is read again.
void ZNRGridManager::setGridLayer(ZNRLayer* layer) { gridLayer_ = layer; }

// Keeps the layer's order, back to front, and skips graphics on it that are not regions.
std::vector<ns::Ref<ZNRGridRegionGraphic>> ZNRGridManager::gridRegionGraphics() const {
    ZNRLayer* layer = gridLayer_.get();
    if (!layer) return graphics_;
    std::vector<ns::Ref<ZNRGridRegionGraphic>> graphics;
    for (const auto& graphic : layer->graphics())
        if (auto region = ns::dynamicCast<ZNRGridRegionGraphic>(graphic)) {
            // A region can reach the layer without passing through insertGraphic, so the link to
            // the manager is renewed on each read. Without it the region could not fall back on
            // this manager's undo manager.
            region->gridRegion()->manager_ = const_cast<ZNRGridManager*>(this);
            graphics.push_back(region);
        }
    return graphics;
}

ns::Ref<ns::Array> ZNRGridManager::gridRegions() const {
    std::vector<ns::Ref<ZNRGridRegion>> regions;
    for (const auto& graphic : gridRegionGraphics()) regions.emplace_back(graphic->gridRegion());
    return ns::Array::with(regions);
}

ZNRGridRegion* ZNRGridManager::gridRegionForPoint(ns::Point p) const {
    // Searched from the end because later graphics lie on top. This is why the default region goes
    // in at index 0: regions added above it are found first.
    const auto graphics = gridRegionGraphics();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (ns::PointInRect(p, (*it)->gridRegion()->bounds())) return (*it)->gridRegion();
    return nullptr;
}

ns::Size ZNRGridManager::cellSizeAtPoint(ns::Point p) const {
    if (ZNRGridRegion* region = gridRegionForPoint(p)) return region->cellSize();
    // Asked of the object's own metaclass, so a subclass can supply other default cells.
    return ns::metaclassCast<ZNRGridManager>(isa())->defaultGridCellSize();
}

ns::Point ZNRGridManager::gridPoint(ns::Point p) const {
    if (!enabled_) return p;
    // A region counts its cells from its own origin, which need not be a multiple of the default
    // cell.
    if (ZNRGridRegion* region = gridRegionForPoint(p)) return region->snapPoint(p);
    // No region holds the point here, so these are the default cells, counted from (0, 0). With 12
    // x 12 cells, (17, 31) becomes (12, 36).
    const ns::Size cell = cellSizeAtPoint(p);
    return {std::round(p.x / cell.width) * cell.width, std::round(p.y / cell.height) * cell.height};
}

ns::Point ZNRGridManager::gridPoint(ns::Point p, ns::Point origin, bool invertEnabled) const {
    // Equal flags mean no snapping: a disabled grid without inversion, or an enabled one with it.
    if (enabled_ == invertEnabled) return p;
    // The cells are those at `p`, not at `origin`. With cells 12 wide and origin.x 5, a p.x of 30
    // is 25 away, which rounds to 2 cells and gives 29.
    const ns::Size cell = cellSizeAtPoint(p);
    return {origin.x + std::round((p.x - origin.x) / cell.width) * cell.width,
            origin.y + std::round((p.y - origin.y) / cell.height) * cell.height};
}

bool ZNRGridManager::validNewGridOrigin(ns::Point p) const { return gridRegionForPoint(p) == nullptr; }

bool ZNRGridManager::allowNewFrame(ns::Rect frame, ns::Array* graphics) const {
    for (const auto& graphic : gridRegionGraphics()) {
        // Compared by identity. A null list exempts nothing, so the frame is then tested against
        // every region.
        if (graphics && graphics->indexOfObjectIdenticalTo(graphic.get()) != ns::NotFound) continue;
        const ns::Rect other = graphic->gridRegion()->bounds();
        // Regions may touch but not overlap.
        const ns::Rect overlap = ns::IntersectionRect(frame, other);
        // Both sides must be positive: a frame from x 0 to 24 beside a region from 24 to 48 shares
        // an edge of no width and is allowed.
        if (overlap.size.width > 0 && overlap.size.height > 0) return false;
    }
    return true;
}

void ZNRGridManager::addGridRegion(ZNRGridRegion* region, bool updateGraphics) {
    // A region that already has a manager is refused, which also stops the same region from being
    // added twice.
    if (!region || !region->gridRegionGraphic() || region->gridManager())
        ns::raise(ns::NSInvalidArgumentException, "addGridRegion:andUpdateGraphics: the region has no graphic or a manager");
    insertGraphic(ns::Ref<ZNRGridRegionGraphic>(region->gridRegionGraphic()), graphics_.size(), updateGraphics);
}



void ZNRGridManager::insertGraphic(ns::Ref<ZNRGridRegionGraphic> graphic, std::size_t index, bool updateGraphics) {
    ZNRGridRegion* region = graphic->gridRegion();
    // Set in both cases, with or without a layer, so the region can reach an undo manager through
    // this one.
    region->manager_ = this;
    // With a grid layer, the graphic joins the layer as a page adds it, and
    // the layer records that step.
    if (!gridLayer_.get()) {
        // The index is clamped to the end, since the list may be shorter now than when an undo
        // step noted the index.
        graphics_.insert(graphics_.begin() + static_cast<std::ptrdiff_t>(std::min(index, graphics_.size())), graphic);
        if (ns::UndoManager* manager = undoManager())
            manager->registerUndoWithTarget(this, [this, keep = ns::Ref<ZNRGridRegion>(region)] { removeGridRegion(keep.get()); });
    }
    // Without a provider there is nothing to move, even when updating was asked for.
    if (!updateGraphics || !graphicsToUpdate_) return;
    const ns::Rect frame = region->bounds();
    for (const auto& g : graphicsToUpdate_()) {
        // The origin is compared in base coordinates, because the region's bounds are not in the
        // graphic's own space. A graphic whose origin lies outside the region stays put, even if
        // part of it reaches in. With cells 20 wide from x 0, an origin at 33 snaps to 40 and the
        // graphic moves by 7.
        const ns::Point origin = g->convertRectToBase(g->bounds()).origin;
        if (!ns::PointInRect(origin, frame)) continue;
        const ns::Point snapped = region->snapPoint(origin);
        g->moveBy({snapped.x - origin.x, snapped.y - origin.y});
    }
}

void ZNRGridManager::removeGridRegion(ZNRGridRegion* region) {
    // With a layer, the graphic is taken off it and no step is registered here. A null region, or
    // one without a graphic, is ignored.
    if (ZNRLayer* layer = gridLayer_.get()) {
        if (!region || !region->gridRegionGraphic()) return;
        layer->removeGraphic(region->gridRegionGraphic());
        region->manager_ = nullptr;
        return;
    }
    for (std::size_t i = 0; i < graphics_.size(); ++i)
        if (graphics_[i]->gridRegion() == region) {
            // Holds the graphic across the erase: the list may have the last reference, and the
            // graphic owns the region that is written to next. The undo step then keeps it for
            // reinsertion at the same index, without moving other graphics again.
            ns::Ref<ZNRGridRegionGraphic> graphic = graphics_[i];
            graphics_.erase(graphics_.begin() + static_cast<std::ptrdiff_t>(i));
            region->manager_ = nullptr;
            if (ns::UndoManager* manager = undoManager())
                manager->registerUndoWithTarget(this, [this, graphic, i] { insertGraphic(graphic, i, false); });
            return;
        }
}

bool ZNRGridManager::hasDefaultGridRegion() const {
    // One region has to contain the whole default frame; several that cover it together do not
    // count.
    for (const auto& graphic : gridRegionGraphics())
        if (ns::ContainsRect(graphic->gridRegion()->bounds(), defaultFrame_))
            return true;
    return false;
}

void ZNRGridManager::makeDefaultGridRegion() {
    if (hasDefaultGridRegion()) return;
    const ns::Size cell = ns::metaclassCast<ZNRGridManager>(isa())->defaultGridCellSize();
    // Rounded up so that the cells cover the frame: 595 across in cells of 12 is 49.6, so 50 cells
    // and a region 600 wide. An empty frame still gets one cell.
    const auto across = static_cast<unsigned>(std::max(1.0, std::ceil(double(defaultFrame_.size.width) / cell.width)));
    const auto down = static_cast<unsigned>(std::max(1.0, std::ceil(double(defaultFrame_.size.height) / cell.height)));
    auto graphic = ZNRGridRegionGraphic::graphicWithRegion(defaultFrame_.origin, cell, across, down);
    // With a layer this call just links the region to the manager, and the next line puts the
    // graphic at the bottom of the layer. Without one, this call does the whole insertion.
    insertGraphic(graphic, 0, false);
    if (ZNRLayer* layer = gridLayer_.get()) layer->insertGraphic(graphic.get(), 0);
}

ns::Color* ZNRGridManager::gridColour() const {
    // A page's grid keeps its colour on its grid layer, which is saved with the page.
    if (auto* layer = ns::dynamicCast<ZNRGridLayer>(gridLayer()))
        if (ns::Color* kept = layer->gridColour()) return kept;
    // The default is made on first use and kept, so later calls return the same object, which
    // setGridColour's comparison by identity relies on. Once kept, it is also archived.
    if (!colour_) const_cast<ZNRGridManager*>(this)->colour_ = ns::metaclassCast<ZNRGridManager>(isa())->defaultGridColour();
    return colour_.get();
}

void ZNRGridManager::setGridColour(ns::Color* colour) {
    // A null colour is ignored, and the current colour object is not recorded as a change.
    if (!colour || colour == gridColour()) return;
    // The old colour has to be read before the fields change. Undoing runs this method again,
    // which registers the way back.
    if (ns::UndoManager* manager = undoManager())
        manager->registerUndoWithTarget(this, [this, old = ns::Ref<ns::Color>(gridColour())] { setGridColour(old.get()); });
    colour_ = ns::Ref<ns::Color>(colour);
    // gridColour prefers the layer's colour, so the layer must take the new one too or the change
    // would not show.
    if (auto* layer = ns::dynamicCast<ZNRGridLayer>(gridLayer())) layer->setGridColour(colour);
    if (ZNRPage* page = gridLayer() ? gridLayer()->page() : nullptr) page->setNeedsDisplay();
}

ns::UndoManager* ZNRGridManager::undoManager() const { return undoManager_.get(); }

void ZNRGridManager::setUndoManager(ns::UndoManager* manager) { undoManager_ = manager; }

void ZNRGridManager::encodeWithCoder(ns::Coder* coder) const {
    coder->encodeBool(enabled_, "ZNRGridEnabled");
    // insertGraphic adds to graphics_ just when there is no grid layer, so regions added to a
    // layer are not in this list.
    std::vector<ns::Ref<ns::Object>> list(graphics_.begin(), graphics_.end());
    coder->encodeObject(ns::Array::with(list).get(), "ZNRGridRegionGraphics");
    if (colour_) coder->encodeObject(colour_.get(), "ZNRGridColour");
    coder->encodeFloat(defaultFrame_.origin.x, "ZNRDefaultX");
    coder->encodeFloat(defaultFrame_.origin.y, "ZNRDefaultY");
    coder->encodeFloat(defaultFrame_.size.width, "ZNRDefaultWidth");
    coder->encodeFloat(defaultFrame_.size.height, "ZNRDefaultHeight");
}

ns::Ref<ns::Object> ZNRGridManager::initWithCoder(ns::Coder* coder) {
    enabled_ = coder->decodeBoolForKey("ZNRGridEnabled");
    auto list = ns::dynamicCast<ns::Array>(coder->decodeObjectForKey("ZNRGridRegionGraphics"));
    if (!list) ns::raise(ns::NSInvalidArgumentException, "ZNRGridManager: the archived regions are not a list");
    for (const auto& item : *list) {
        auto graphic = ns::dynamicCast<ZNRGridRegionGraphic>(item);
        // Each accepted region is linked to this manager below, so a region that appears a second
        // time in the list is refused here.
        if (!graphic || graphic->gridRegion()->gridManager())
            ns::raise(ns::NSInvalidArgumentException, "ZNRGridManager: an archived region is not a region of its own");
        graphics_.push_back(graphic);
        graphic->gridRegion()->manager_ = this;
    }
    // The colour is optional; without it colour_ stays empty and gridColour falls back on the
    // default.
    if (coder->containsValueForKey("ZNRGridColour")) {
        colour_ = ns::dynamicCast<ns::Color>(coder->decodeObjectForKey("ZNRGridColour"));
        if (!colour_) ns::raise(ns::NSInvalidArgumentException, "ZNRGridManager: the archived colour is not a colour");
    }
    defaultFrame_ = {{coder->decodeFloatForKey("ZNRDefaultX"), coder->decodeFloatForKey("ZNRDefaultY")},
                     {coder->decodeFloatForKey("ZNRDefaultWidth"), coder->decodeFloatForKey("ZNRDefaultHeight")}};
    return ns::Ref<ns::Object>(this);
}
