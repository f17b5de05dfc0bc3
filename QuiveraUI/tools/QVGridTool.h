#pragma once
// The tool "Grid": grid regions are made, moved and deleted as graphics, but
// every change goes through the page's grid manager, which may refuse it.
// Regions move freely, not in grid steps.
#include "QuiveraUI/tools/QVGraphicTool.h"

class NS_EXPORT QVGridTool : public QVGraphicTool {
    NS_OBJECT(QVGridTool, QVGraphicTool)
public:
    struct NS_EXPORT Meta : QVGraphicTool::Meta {
        std::string toolName() const override { return "Grid"; }
    };
    static void describeClass(ns::ClassBuilder<QVGridTool>& b);

    // Nil where the grid manager takes no new region: the creation beeps.
    ns::Ref<ZNRGraphic> createGraphicAtLocation(ns::Event* event, ZNRPageView* view, ns::Point location,
                                                ZNRGraphic* keyGraphic) override;
    // Zero where the grid manager refuses the moved region's frame.
    ns::Size modifyMovementForGraphic(ns::Size movement, ZNRGraphic* graphic) override;
    // Whatever the grid and Option say.
    ns::Size pageViewMovementFromInvertGridManagerEnabled(ns::Point from, bool) override {
        return pageViewMovementIgnoringGridFrom(from);
    }
    void deleteBackwardInPageView(ZNRGraphic* graphic, ZNRPageView* view) override;
    void setUndoActionNameForControlPoint(ZNRControlPoint* point, bool alternative) override;

protected:
    QVGridTool() = default;
};
