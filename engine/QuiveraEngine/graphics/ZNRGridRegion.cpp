/*
 * Holds one region's origin, cell size and cell counts, and derives its bounds from them. The
 * setters work out a full set of these values and pass it to store, which checks it, registers the
 * undo step, writes the fields and then tells the graphic and the page. Decoding writes the fields
 * directly and runs the same check, without undo. The links to the graphic and the manager are
 * weak and are used for redrawing and for finding an undo manager.
 */
#include "QuiveraEngine/graphics/ZNRGridRegion.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "foundation/archives/Coder.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRGridRegion)

void ZNRGridRegion::describeClass(ns::ClassBuilder<ZNRGridRegion>& b) {
    NS_METHODS(b, frameOrigin, bounds, cellSize, cellCountHorizontal, cellCountVertical, setFrameOriginX,
               setFrameOriginY, setBoundsWidth, setBoundsHeight, setCellWidthPreservingRegionSize,
               setCellHeightPreservingRegionSize, setCellCountHorizontal, setCellCountVertical, setFrameOrigin,
               setFrame, gridRegionGraphic, gridManager, undoManager, localizedNameForUndo);
}

ZNRGridRegion::ZNRGridRegion(ns::Point origin, ns::Size cellSize, unsigned horizontal, unsigned vertical)
    : origin_(origin), cellSize_(cellSize), countH_(horizontal), countV_(vertical) {
    // A region with refused values is never finished: the exception leaves the constructor.
    check(origin, cellSize, horizontal, vertical);
}

void ZNRGridRegion::check(ns::Point origin, ns::Size cellSize, unsigned horizontal, unsigned vertical) {
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes; infinity
    // passes that test and needs isfinite.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !(cellSize.width > 0) || !(cellSize.height > 0) ||
        !std::isfinite(cellSize.width) || !std::isfinite(cellSize.height) || horizontal < 1 || vertical < 1 ||
        horizontal > maxCellCount || vertical > maxCellCount)
        ns::raise(ns::NSInvalidArgumentException, "grid region: cells of %@ x %@, %@ x %@ of them, are no grid",
                  cellSize.width, cellSize.height, horizontal, vertical);
}

ns::Rect ZNRGridRegion::bounds() const {
    return {origin_, {cellSize_.width * countH_, cellSize_.height * countV_}};
}

void ZNRGridRegion::store(ns::Point origin, ns::Size cellSize, unsigned horizontal, unsigned vertical) {
    // Checked before anything else, so a refused change leaves the region as it was and registers
    // no undo step.
    check(origin, cellSize, horizontal, vertical);
    // Unchanged values end here, which avoids an undo step that would do nothing.
    if (origin == origin_ && cellSize == cellSize_ && horizontal == countH_ && vertical == countV_) return;
    // The old values are copied before the fields are overwritten. Undoing goes through store as
    // well, so it registers the redo and redraws. Without an undo manager the change still
    // happens, unrecorded.
    if (ns::UndoManager* manager = undoManager()) {
        const ns::Point o = origin_;
        const ns::Size c = cellSize_;
        const unsigned h = countH_, v = countV_;
        manager->registerUndoWithTarget(this, [this, o, c, h, v] { store(o, c, h, v); });
    }
    origin_ = origin, cellSize_ = cellSize, countH_ = horizontal, countV_ = vertical;
    // A region without a graphic just keeps its new values.
    if (auto* graphic = graphic_.get()) {
        graphic->regionDidChange();
        // The cells drawn over the page change where the region was as well as where it is.
        if (ZNRLayer* layer = graphic->layer(); layer && layer->page()) layer->page()->setNeedsDisplay();
    }
}

void ZNRGridRegion::setFrameOrigin(ns::Point origin) { store(origin, cellSize_, countH_, countV_); }

void ZNRGridRegion::setBoundsWidth(float width) {
    // The count stays and the cells stretch: a width of 300 over 25 cells makes each 12 wide. A
    // zero, negative or infinite width gives a cell size that store refuses.
    store(origin_, {width / countH_, cellSize_.height}, countH_, countV_);
}

void ZNRGridRegion::setBoundsHeight(float height) {
    store(origin_, {cellSize_.width, height / countV_}, countH_, countV_);
}

namespace {
unsigned cellsFitting(float length, float cell) {
    // Rounds to the nearest count: 100 over cells of 30 is 3.3, so 3. The result is held between 1
    // and maxCellCount before the cast, because a double too large for unsigned has no defined
    // conversion.
    const double count = std::round(double(length) / cell);
    return count < 1 ? 1u : count > ZNRGridRegion::maxCellCount ? ZNRGridRegion::maxCellCount : static_cast<unsigned>(count);
}
} // namespace

void ZNRGridRegion::setCellWidthPreservingRegionSize(float width) {
    // Tested here because store would not notice: a width of 0 gives an infinite count, which
    // cellsFitting caps, and a negative one gives a count of 1, so the cell size computed from it
    // would look valid.
    if (!(width > 0) || !std::isfinite(width)) ns::raise(ns::NSInvalidArgumentException, "grid region: a cell width of %@", width);
    const float total = bounds().size.width;
    const unsigned count = cellsFitting(total, width);
    // The cell size is recomputed from the total, so it may differ from the one asked for: a
    // region 100 wide asked for cells of 30 gets 3 of about 33.3. A width larger than the region
    // gives one cell as wide as the region.
    store(origin_, {total / count, cellSize_.height}, count, countV_);
}

void ZNRGridRegion::setCellHeightPreservingRegionSize(float height) {
    if (!(height > 0) || !std::isfinite(height)) ns::raise(ns::NSInvalidArgumentException, "grid region: a cell height of %@", height);
    // Read before store runs, as bounds follows the fields that store changes.
    const float total = bounds().size.height;
    const unsigned count = cellsFitting(total, height);
    store(origin_, {cellSize_.width, total / count}, countH_, count);
}

void ZNRGridRegion::setCellCountHorizontal(int count) {
    // Tested while still signed, so the message shows the count as given rather than a negative
    // number turned into a huge unsigned one. The upper limit is left to store. The cells keep
    // their size, so the region grows or shrinks.
    if (count < 1) ns::raise(ns::NSInvalidArgumentException, "grid region: %@ columns", count);
    store(origin_, cellSize_, static_cast<unsigned>(count), countV_);
}

void ZNRGridRegion::setCellCountVertical(int count) {
    if (count < 1) ns::raise(ns::NSInvalidArgumentException, "grid region: %@ rows", count);
    store(origin_, cellSize_, countH_, static_cast<unsigned>(count));
}

void ZNRGridRegion::setFrame(ns::Rect frame) {
    // The region takes whole cells, so its size can differ from the frame's: a width of 100 with
    // cells of 12 gives 8 cells, 96 wide. Origin and both counts go in one call and make one undo
    // step.
    store(frame.origin, cellSize_, cellsFitting(frame.size.width, cellSize_.width),
          cellsFitting(frame.size.height, cellSize_.height));
}

ns::Point ZNRGridRegion::snapPoint(ns::Point p) const {
    // The result is not held inside the region: a point near the far edge can land on that edge,
    // and one outside follows the same cells continued. With origin 5 and cells of 12, 30 becomes
    // 29.
    return {origin_.x + std::round((p.x - origin_.x) / cellSize_.width) * cellSize_.width,
            origin_.y + std::round((p.y - origin_.y) / cellSize_.height) * cellSize_.height};
}

ns::UndoManager* ZNRGridRegion::undoManager() const {
    // The graphic's undo manager comes first and the grid manager's is the fallback. The qualified
    // call runs ZNRGraphic's own version, whatever a derived class overrides.
    if (auto* graphic = graphic_.get())
        if (ns::UndoManager* manager = graphic->ZNRGraphic::undoManager()) return manager;
    if (auto* manager = manager_.get()) return manager->undoManager();
    return nullptr;
}

std::string ZNRGridRegion::localizedNameForUndo() const { return QuiveraEngineLocalizedString("grid region", "grid region"); }

std::string ZNRGridRegion::description() const {
    return "<ZNRGridRegion " + ns::StringFromRect(bounds()) + " cells " + ns::StringFromSize(cellSize_) + ">";
}

void ZNRGridRegion::encodeWithCoder(ns::Coder* coder) const {
    coder->encodeFloat(origin_.x, "ZNRX");
    coder->encodeFloat(origin_.y, "ZNRY");
    coder->encodeFloat(cellSize_.width, "ZNRCellWidth");
    coder->encodeFloat(cellSize_.height, "ZNRCellHeight");
    // The links to the graphic and the manager are not written; a manager that decodes its list of
    // regions sets its own link again.
    coder->encodeInt64(countH_, "ZNRColumns");
    coder->encodeInt64(countV_, "ZNRRows");
}

ns::Ref<ns::Object> ZNRGridRegion::initWithCoder(ns::Coder* coder) {
    const std::int64_t h = coder->decodeInt64ForKey("ZNRColumns"), v = coder->decodeInt64ForKey("ZNRRows");
    // The range is tested on the 64-bit values, because narrowing first could turn a count such as
    // 4294967297 into 1 and let it through.
    if (h < 1 || v < 1 || h > maxCellCount || v > maxCellCount)
        ns::raise(ns::NSInvalidArgumentException, "ZNRGridRegion: %@ x %@ cells", h, v);
    origin_ = {coder->decodeFloatForKey("ZNRX"), coder->decodeFloatForKey("ZNRY")};
    cellSize_ = {coder->decodeFloatForKey("ZNRCellWidth"), coder->decodeFloatForKey("ZNRCellHeight")};
    countH_ = static_cast<unsigned>(h), countV_ = static_cast<unsigned>(v);
    // Covers the origin and cell size, which the test on the counts above does not look at.
    check(origin_, cellSize_, countH_, countV_);
    return ns::Ref<ns::Object>(this);
}
