#pragma once
// The grid of a page: its regions, each with its own cells, and the default
// cells used where no region lies. Snapping happens only while the grid is
// enabled (a caller may ask for the opposite for one movement). A page's
// manager keeps its regions' graphics on the page's grid layer, so they are
// saved, copied and undone with the layer; a manager without a layer keeps
// them itself.
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"

#include "appkit/Color.h"

class NS_EXPORT ZNRGridManager : public ns::Object {
    NS_OBJECT(ZNRGridManager, ns::Object)
public:
    struct NS_EXPORT Meta : ns::Object::Meta {
        virtual ns::Size defaultGridCellSize() const { return {12, 12}; }
        virtual ns::Ref<ns::Color> defaultGridColour() const;
    };
    static void describeClass(ns::ClassBuilder<ZNRGridManager>& b);
    static ns::Ref<ZNRGridManager> gridManager() { return ns::make<ZNRGridManager>(); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    ns::Ref<ns::Array> gridRegions() const;
    std::vector<ns::Ref<ZNRGridRegionGraphic>> gridRegionGraphics() const;
    ZNRLayer* gridLayer() const { return gridLayer_.get(); }
    void setGridLayer(ZNRLayer* layer);
    // The topmost region whose frame holds the point (nil: none).
    ZNRGridRegion* gridRegionForPoint(ns::Point p) const;
    // The cells at a point: its region's, else the default.
    ns::Size cellSizeAtPoint(ns::Point p) const;

    // `p` moved to the nearest grid point of its region (or of the default
    // grid from the page's origin), when snapping is on.
    ns::Point gridPoint(ns::Point p) const;
    // `p` moved so that its offset from `origin` is whole cells, when
    // snapping is on: the grid enabled, or off when `invertEnabled`.
    ns::Point gridPoint(ns::Point p, ns::Point origin, bool invertEnabled) const;

    // A new region may start at a point no region covers.
    bool validNewGridOrigin(ns::Point p) const;
    // A region graphic may take a frame that overlaps no region other than
    // those of `graphics` (the ones moving with it).
    bool allowNewFrame(ns::Rect frame, ns::Array* graphics) const;
    // Raises NSInvalidArgumentException for a region without a graphic or
    // one already kept. A page's manager leaves putting the graphic on the
    // grid layer to the page; removing takes it off the layer. With `updateGraphics`, the graphics of `graphicsToUpdate`
    // inside the region move onto its grid.
    void addGridRegion(ZNRGridRegion* region, bool updateGraphics);
    void removeGridRegion(ZNRGridRegion* region);
    // The graphics whose origins the region's grid takes, when added with updating.
    void setGraphicsToUpdate(std::function<std::vector<ns::Ref<ZNRGraphic>>()> provider) {
        graphicsToUpdate_ = std::move(provider);
    }

    // The default region covers the page's drawable rectangle.
    bool hasDefaultGridRegion() const;
    void setDefaultRegionFrame(ns::Rect frame) { defaultFrame_ = frame; }
    void makeDefaultGridRegion();

    ns::Color* gridColour() const;
    void setGridColour(ns::Color* colour);

    ns::UndoManager* undoManager() const;
    // The page hands in its document's undo manager.
    void setUndoManager(ns::UndoManager* manager);

    NS_CODING_SUPPORTED

protected:
    ZNRGridManager() = default;

private:
    void insertGraphic(ns::Ref<ZNRGridRegionGraphic> graphic, std::size_t index, bool updateGraphics);

    bool enabled_ = false;
    std::vector<ns::Ref<ZNRGridRegionGraphic>> graphics_;
    ns::Ref<ns::Color> colour_;
    ns::Rect defaultFrame_{};
    ns::Weak<ns::UndoManager> undoManager_;
    ns::Weak<ZNRLayer> gridLayer_;
    std::function<std::vector<ns::Ref<ZNRGraphic>>()> graphicsToUpdate_;
};
