#pragma once
// The graphic of a grid region on the grid layer: its bounds are the
// region's frame, so moving or resizing it moves or resizes the region.
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRGridRegion.h"

class NS_EXPORT ZNRGridRegionGraphic : public ZNRGraphic {
    NS_OBJECT(ZNRGridRegionGraphic, ZNRGraphic)
public:
    struct NS_EXPORT Meta : ZNRGraphic::Meta {
        std::string graphicType() const override;
        ns::Class* toolBoxClass() const override { return self(); }
        std::string toolName() const override { return "Grid"; }
        std::string graphicName() const override;
        float displayOrder() const override { return 20.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNRGridRegionGraphic>& b);
    // Raises NSInvalidArgumentException for cells without area or counts below 1.
    static ns::Ref<ZNRGridRegionGraphic> graphicWithRegion(ns::Point origin, ns::Size cellSize, unsigned horizontal,
                                                          unsigned vertical);

    ZNRGridRegion* gridRegion() const override { return region_.get(); }
    void setBounds(ns::Rect bounds) override;
    bool canBeRotated() const override { return false; }
    ns::UndoManager* undoManager() const override;
    std::string localizedNameForUndo() const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRGridRegionGraphic>(*this); }

protected:
    friend class ZNRGridRegion;
    ZNRGridRegionGraphic();
    ZNRGridRegionGraphic(const ZNRGridRegionGraphic& other);
    ns::Ref<ns::BezierPath> constructPath() const override;
    // Follows the region after it changed.
    void regionDidChange();

private:
    void attach(ns::Ref<ZNRGridRegion> region);
    ns::Ref<ZNRGridRegion> region_;
};
