#include "QVDragHandlerChartsDatabaseEntity.h"

#include "ZNRChartReportConfiguration.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraEngineReporting/charts/ZNRChart.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVDragHandlerChartsDatabaseEntity)

using namespace ns;

namespace {

QVDragHandlerChartsDatabaseEntity::EngineClasses chartsEntityEngineClasses;

} // namespace

void QVDragHandlerChartsDatabaseEntity::describeClass(ClassBuilder<QVDragHandlerChartsDatabaseEntity>& b) {
    b.initialize(&QVDragHandlerChartsDatabaseEntity::initializeClass);
    b.method("chartAtLocation:inPageView:", &QVDragHandlerChartsDatabaseEntity::chartAtLocation);
}

void QVDragHandlerChartsDatabaseEntity::initializeClass() {
    chartsEntityEngineClasses = {Class::named("ZNRChart"), Class::named("ZNR2DGraph"),
                                 Class::named("ZNR2DChartDataSource"), Class::named("ZNRPieChart")};
}

const QVDragHandlerChartsDatabaseEntity::EngineClasses& QVDragHandlerChartsDatabaseEntity::engineClasses() {
    classObject()->ensureInitialized();
    return chartsEntityEngineClasses;
}

// Below every other handler's priority: asked before the table-making handler of the same type.
QVDragHandlerChartsDatabaseEntity::QVDragHandlerChartsDatabaseEntity()
    : QVDragOperationHandler({.name = "Entity handler", .priority = 90}) {
    addPasteboardType(QuiveraEngineReportGroupNamePasteboardType);
}

ZNRChart* QVDragHandlerChartsDatabaseEntity::chartAtLocation(Point location, ZNRPageView* pageView) const {
    // Outside the page nothing is bound; the page stands for the key graphic
    // while nothing is edited inside.
    if (!pageView || !pageView->page()) return nullptr;
    ZNRGraphic* key = pageView->keyGraphic();
    if (!PointInRect(location, key ? key->convertRectToBase(key->bounds()) : pageView->bounds())) return nullptr;
    // Over a selected chart the targets are the whole selection: one chart alone is bound.
    ZNRGraphicList targets = targetGraphicsAtLocation(location, pageView);
    if (targets.size() != 1) return nullptr;
    ZNRGraphic* candidate = targets.back();
    const EngineClasses& classes = engineClasses();
    const bool boundKind = (classes.graph2D && candidate->isKindOfClass(classes.graph2D)) ||
                           (classes.pieChart && candidate->isKindOfClass(classes.pieChart));
    if (!boundKind || !classes.chart || !candidate->isKindOfClass(classes.chart)) return nullptr;
    return static_cast<ZNRChart*>(candidate);
}

DragOperation QVDragHandlerChartsDatabaseEntity::draggingUpdated(DraggingInfo* info, ZNRDocument*,
                                                                 ZNRPageEditorView* pageView, Point location) {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    const bool offersName =
        pasteboard && !pasteboard->availableTypeFromArray({QuiveraEngineReportGroupNamePasteboardType}).empty();
    ZNRChart* found = offersName ? chartAtLocation(location, pageView) : nullptr;
    chart_ = found;
    if (!found) {
        // Declined: nothing stays lit from an earlier update of the drag.
        if (pageView && !highlightedGraphics().empty()) updateHighlightWithGraphics({}, pageView);
        return DragOperationNone;
    }
    updateHighlightWithGraphics({found}, pageView);
    return DragOperationCopy;
}

void QVDragHandlerChartsDatabaseEntity::draggingExited(DraggingInfo*, ZNRPageEditorView*) {
    chart_ = nullptr;
}

void QVDragHandlerChartsDatabaseEntity::concludeDragOperation(DraggingInfo*) {
    chart_ = nullptr;
}

bool QVDragHandlerChartsDatabaseEntity::performDragOperation(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView*) {
    if (offeredType(info) != QuiveraEngineReportGroupNamePasteboardType) return false;
    Ref<String> name = info->draggingPasteboard()->stringForType(QuiveraEngineReportGroupNamePasteboardType);
    // A drop the last update found no chart for binds nothing, so it is not taken.
    if (!name || !chart_) return false;
    // Weak: a chart freed before the binding runs is not touched.
    Timer::scheduledTimer(0.1, false, [groupName = name->string(), chart = chart_](Timer*) {
        if (ZNRChart* target = chart.get())
            ZNRChartReportConfiguration::configureReportingForReportGroup(groupName, target);
    });
    return true;
}
