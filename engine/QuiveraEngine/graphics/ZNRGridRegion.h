#pragma once
// A rectangle of the page divided into equal cells, which placement snaps
// to. A region is drawn and moved on the grid layer by its graphic; its
// frame is cellCount x cellSize from its origin, in page coordinates. The
// graphic owns its region; the grid manager keeps the graphics of its regions.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
class UndoManager;
} // namespace ns

class ZNRGridManager;
class ZNRGridRegionGraphic;

class NS_EXPORT ZNRGridRegion : public ns::Object {
    NS_OBJECT(ZNRGridRegion, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<ZNRGridRegion>& b);
    // More cells than a page could show are refused (or, when fitting cells
    // to a size, capped).
    static constexpr unsigned maxCellCount = 10000;

    ns::Point frameOrigin() const { return origin_; }
    ns::Rect bounds() const;
    ns::Size cellSize() const { return cellSize_; }
    unsigned cellCountHorizontal() const { return countH_; }
    unsigned cellCountVertical() const { return countV_; }

    void setFrameOrigin(ns::Point origin);
    void setFrameOriginX(float x) { setFrameOrigin({x, origin_.y}); }
    void setFrameOriginY(float y) { setFrameOrigin({origin_.x, y}); }
    // The width or height divided among the same number of cells.
    void setBoundsWidth(float width);
    void setBoundsHeight(float height);
    // A new cell size; the number of cells follows so that the region keeps
    // its size as nearly as whole cells allow, and the cells then divide it exactly.
    void setCellWidthPreservingRegionSize(float width);
    void setCellHeightPreservingRegionSize(float height);
    void setCellCountHorizontal(int count);
    void setCellCountVertical(int count);
    // Takes a whole frame (the graphic's resize): cells keep their size
    // where they can, the counts follow.
    void setFrame(ns::Rect frame);
    // The nearest grid point to `p`.
    ns::Point snapPoint(ns::Point p) const;

    ZNRGridRegionGraphic* gridRegionGraphic() const { return graphic_.get(); }
    ZNRGridManager* gridManager() const { return manager_.get(); }
    ns::UndoManager* undoManager() const;
    std::string localizedNameForUndo() const;
    std::string description() const override;

    NS_CODING_SUPPORTED
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRGridRegion>(*this); }

protected:
    friend class ZNRGridManager;
    friend class ZNRGridRegionGraphic;
    ZNRGridRegion() = default;
    // Raises NSInvalidArgumentException for cells without area or counts below 1.
    ZNRGridRegion(ns::Point origin, ns::Size cellSize, unsigned horizontal, unsigned vertical);
    ZNRGridRegion(const ZNRGridRegion& other)
        : ns::Object(), origin_(other.origin_), cellSize_(other.cellSize_), countH_(other.countH_), countV_(other.countV_) {}

private:
    void store(ns::Point origin, ns::Size cellSize, unsigned horizontal, unsigned vertical);
    static void check(ns::Point origin, ns::Size cellSize, unsigned horizontal, unsigned vertical);

    ns::Point origin_{};
    ns::Size cellSize_{12, 12};
    unsigned countH_ = 1, countV_ = 1;
    ns::Weak<ZNRGridRegionGraphic> graphic_;
    ns::Weak<ZNRGridManager> manager_;
};
