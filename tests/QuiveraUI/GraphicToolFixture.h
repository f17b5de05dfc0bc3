#pragma once
// The page-editor fixture with the graphic tools of the library registered
// under their names, and drags posted in page coordinates of the first page.
#include "PageEditorFixture.h"

#include "QuiveraUI/tools/QVConditionalGroupTool.h"
#include "QuiveraUI/tools/QVGraphicTool.h"
#include "QuiveraUI/tools/QVGridTool.h"
#include "QuiveraUI/tools/QVGroupTool.h"
#include "QuiveraUI/tools/QVLineTool.h"
#include "QuiveraUI/tools/QVPolyCurveTool.h"
#include "QuiveraUI/tools/QVShapeTool.h"

#include <gtest/gtest.h>

inline void expectPoint(ns::Point actual, ns::Point expected, double tolerance = 0.01) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct GraphicToolFixture : PageEditorFixture {
    QVToolBox* box = QVToolBox::toolBox();
    // Other tests put stand-ins under these names: each test has its own.
    ns::Ref<QVGraphicTool> graphicTool = use<QVGraphicTool>("Graphic");
    ns::Ref<QVShapeTool> shapeTool = use<QVShapeTool>("Shape");
    ns::Ref<QVLineTool> lineTool = use<QVLineTool>("Line");
    ns::Ref<QVGridTool> gridTool = use<QVGridTool>("Grid");
    ns::Ref<QVGroupTool> groupTool = use<QVGroupTool>("Group");
    ns::Ref<QVConditionalGroupTool> conditionalGroupTool = use<QVConditionalGroupTool>("ConditionalGroup");
    ns::Ref<QVPolyCurveTool> polyCurveTool = use<QVPolyCurveTool>("PolyCurve");

    template <class T> ns::Ref<T> use(const char* name) {
        ns::Ref<T> tool = ns::make<T>();
        box->registerTool(name, tool.get());
        return tool;
    }

    ns::Point at(ns::Point pagePoint) const { return windowPoint(0, pagePoint); }
    ns::Ref<ns::Event> mouse(ns::EventType type, ns::Point pagePoint, unsigned flags = 0, int clicks = 1) const;
    // A press at `from`, drags in `steps` to `to`, a release there, all with
    // `flags`; queued only (a tool's loop called directly takes them).
    void postDrag(ns::Point from, ns::Point to, unsigned flags = 0, int steps = 4, int clicks = 1);
    // The same without the press: what follows a press handed to a tool.
    void postDragAfterPress(ns::Point from, ns::Point to, unsigned flags = 0, int steps = 4);
    // An undo step of its own: the steps the set-up opened outside an event are closed first.
    void beginStep() {
        harness.runUntilIdle();
        openStep();
    }
    // Closes the step and names it; later set-up records as events do.
    std::string endStep() {
        std::string name = closeStep();
        undo()->setGroupsByEvent(true);
        return name;
    }
};
