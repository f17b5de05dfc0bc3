#pragma once
// Takes a report group dragged from the model inspector's group list (its
// name under QuiveraEngineReportGroupNamePasteboardType) onto one 2D graph
// or pie chart: the chart lights up while the pointer is over it, and 0.1 s
// after the drop the user picks the two tokens the chart plots and the chart
// is bound to the group (ZNRChartReportConfiguration). Anywhere else the drag
// is declined, so the report design interface's handler, asked after this
// one, makes a table or matrix there instead.
//
// The engine's chart classes are found by name, once, when this class is
// first used; the handler holds the chart under the pointer without keeping
// it alive, and the deferred binding leaves a chart alone that was freed,
// moved out of its document or lost its group in the meantime.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class ZNRChart;

class QVDragHandlerChartsDatabaseEntity : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerChartsDatabaseEntity, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerChartsDatabaseEntity>& b);

    // The engine's classes of those names; a slot stays empty when the engine has none.
    struct EngineClasses {
        ns::Class* chart = nullptr;           // "ZNRChart"
        ns::Class* graph2D = nullptr;         // "ZNR2DGraph"
        ns::Class* chartDataSource = nullptr; // "ZNR2DChartDataSource"
        ns::Class* pieChart = nullptr;        // "ZNRPieChart"
    };
    // Looked up on the class's first use (of this class, not of its subclasses).
    static const EngineClasses& engineClasses();

    QV_PAGE_DROP_OPERATIONS
    void draggingExited(ns::DraggingInfo* info, ZNRPageEditorView* pageView) override;
    void concludeDragOperation(ns::DraggingInfo* info) override;

    // The chart found under the pointer by the last update of this drag.
    ZNRChart* chart() const { return chart_.get(); }
    // The one 2D graph or pie chart a drop at `location` would bind, or nil.
    ZNRChart* chartAtLocation(ns::Point location, ZNRPageView* pageView) const;

protected:
    QVDragHandlerChartsDatabaseEntity();

private:
    static void initializeClass();

    ns::Weak<ZNRChart> chart_;
};
