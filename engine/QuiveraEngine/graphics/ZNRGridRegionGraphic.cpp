/*
 * Shows a grid region as a graphic whose bounds mirror the region's own. The region holds the
 * geometry: setBounds hands changes to it, and regionDidChange copies its bounds back into the
 * graphic. Both constructors go through attach, so the other methods use region_ without a null
 * check.
 */
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(ZNRGridRegionGraphic)

void ZNRGridRegionGraphic::describeClass(ns::ClassBuilder<ZNRGridRegionGraphic>& b) {
    b.classMethod("graphicWithRegion:cellSize:horizontal:vertical:", &ZNRGridRegionGraphic::graphicWithRegion);
}

std::string ZNRGridRegionGraphic::Meta::graphicType() const { return ZNRGraphicTypeGrid; }

std::string ZNRGridRegionGraphic::Meta::graphicName() const {
    return QuiveraEngineLocalizedString("Grid Region", "Grid Region");
}

ns::Ref<ZNRGridRegionGraphic> ZNRGridRegionGraphic::graphicWithRegion(ns::Point origin, ns::Size cellSize,
                                                                     unsigned horizontal, unsigned vertical) {
    auto graphic = ns::make<ZNRGridRegionGraphic>();
    graphic->attach(ns::make<ZNRGridRegion>(origin, cellSize, horizontal, vertical));
    return graphic;
}

// A new region graphic starts with a region of one default cell at the origin.
ZNRGridRegionGraphic::ZNRGridRegionGraphic() { attach(ns::make<ZNRGridRegion>()); }

// The copy takes a region of its own, because a region has a single back pointer and could report
// to just one of two graphics sharing it.
ZNRGridRegionGraphic::ZNRGridRegionGraphic(const ZNRGridRegionGraphic& other) : ZNRGraphic(other) {
    attach(ns::dynamicCast<ZNRGridRegion>(other.region_->copy()));
}

// Unhooks the old region before letting it go, so one held elsewhere stops pointing here. The
// bounds are read last, once the new region is linked.
void ZNRGridRegionGraphic::attach(ns::Ref<ZNRGridRegion> region) {
    if (region_) region_->graphic_ = nullptr;
    region_ = std::move(region);
    region_->graphic_ = this;
    regionDidChange();
}

void ZNRGridRegionGraphic::regionDidChange() { storeBounds(region_->bounds()); }

// The region records the undo step; the bounds follow it.
void ZNRGridRegionGraphic::setBounds(ns::Rect bounds) {
    if (bounds.size == this->bounds().size)
        region_->setFrameOrigin(bounds.origin);
    else
        region_->setFrame(bounds);
}

ns::UndoManager* ZNRGridRegionGraphic::undoManager() const { return region_->undoManager(); }

std::string ZNRGridRegionGraphic::localizedNameForUndo() const { return region_->localizedNameForUndo(); }

ns::Ref<ns::BezierPath> ZNRGridRegionGraphic::constructPath() const {
    auto path = ns::BezierPath::bezierPathWithRect(bounds());
    const ns::Rect box = bounds();
    const ns::Size cell = region_->cellSize();
    // Starts at 1 because the rectangle already draws the outer edges: three cells 10 wide from x
    // = 5 add lines at 15 and 25, and a single cell adds none.
    for (unsigned i = 1; i < region_->cellCountHorizontal(); ++i) {
        path->moveToPoint({box.origin.x + i * cell.width, box.origin.y});
        path->lineToPoint({box.origin.x + i * cell.width, box.origin.y + box.size.height});
    }
    for (unsigned i = 1; i < region_->cellCountVertical(); ++i) {
        path->moveToPoint({box.origin.x, box.origin.y + i * cell.height});
        path->lineToPoint({box.origin.x + box.size.width, box.origin.y + i * cell.height});
    }
    return path;
}

void ZNRGridRegionGraphic::encodeWithCoder(ns::Coder* coder) const {
    ZNRGraphic::encodeWithCoder(coder);
    coder->encodeObject(region_.get(), "ZNRGridRegion");
}

ns::Ref<ns::Object> ZNRGridRegionGraphic::initWithCoder(ns::Coder* coder) {
    ZNRGraphic::initWithCoder(coder);
    auto region = ns::dynamicCast<ZNRGridRegion>(coder->decodeObjectForKey("ZNRGridRegion"));
    // Refuses a region already linked to another graphic, since attach would overwrite that link.
    // One that names this graphic is accepted.
    if (!region || (region->gridRegionGraphic() && region->gridRegionGraphic() != this))
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived region is not a region of its own", isa()->name());
    attach(region);
    return ns::Ref<ns::Object>(this);
}
