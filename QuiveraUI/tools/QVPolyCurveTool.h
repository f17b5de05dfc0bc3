#pragma once
// The tool "PolyCurve": a curve is made node by node (the press places the
// start, the next node follows the pointer, each click fixes one and the next
// movement starts another, a double-click, Escape, Return or a click away
// from the page ends it); Option-dragging a node inserts one beside it, Option-clicking the
// curve adds one, and, when the user default allows, a double-click gives the
// curve a label. Tab and Escape step through and leave its control points,
// and a node has its own context menu.
#include "QuiveraUI/tools/QVGraphicTool.h"

class ZNRPolyCurve;

class NS_EXPORT QVPolyCurveTool : public QVGraphicTool {
    NS_OBJECT(QVPolyCurveTool, QVGraphicTool)
public:
    struct NS_EXPORT Meta : QVGraphicTool::Meta {
        std::string toolName() const override { return "PolyCurve"; }
        // The user default "QVPolyCurveToolAllowLabels", read once.
        bool allowsLabels() const;
    };
    static void describeClass(ns::ClassBuilder<QVPolyCurveTool>& b);

    // The graphic tool's curve with one more node, at the zero point.
    ns::Ref<ZNRGraphic> createGraphic(ns::Event* event, ZNRPageView* view) override;
    // Node-by-node creation; the answer of its last creating drag.
    bool createControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;
    // The control point follows the pointer through releases and moves until
    // the next press, which it takes; names no undo step.
    bool moveCreatingControlPoint(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view);
    unsigned moveCreatingEventMaskForControlPoint(ZNRControlPoint* point) const;
    bool continueCreatingEventLoop() const;

    // Option on a node inserts a node before it (after it with Shift too) and drags that one.
    bool moveControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;
    void mouseDownGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view) override;
    bool selectControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;
    // Node and handle drags are not held inside the curve's container.
    void setEventLoopGraphicControlPoint(ZNRGraphic* graphic, ZNRControlPoint* point) override;
    void insertTabInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void insertBacktabInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void cancelOperationOnCurveInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    ns::Ref<ns::Menu> menuForEventControlPointInPageView(ns::Event* event, ZNRControlPoint* point,
                                                         ZNRPageView* view) override;

protected:
    QVPolyCurveTool() = default;

private:
    static void initializeClass();
    // Whether the press that ended a creating drag ends the curve: a click
    // in another window or, after the node moved, outside the page (either
    // is handed back to the queue for what it was on), or a double-click.
    bool creationEndsAtPress(ns::Event* press, ZNRPageView* view, bool moved) const;
    // The curve's selection stepped by `step`, named with `key` (default `format`).
    void stepControlPoint(ZNRPolyCurve* curve, bool (ZNRPolyCurve::*step)(), const char* key, const char* format);
};

namespace ns {
class Event;
}
class ZNRPage;
class ZNRPageView;

// The click count an event carries, for mouse moves and drags as well.
NS_EXPORT int QVEventIReallyWantTheClickCount(ns::Event* event);
// The graphics a polygon of page points touches: inside the group being
// edited, else on the page's selectable layers.
NS_EXPORT ns::Ref<ns::Array> ZNRPageGraphicsHitByPolygon(ZNRPage* page, const std::vector<ns::Point>& polygon);
NS_EXPORT ns::Ref<ns::Array> ZNRPageViewGraphicsHitByPolygon(ZNRPageView* view,
                                                             const std::vector<ns::Point>& polygon);
