/*
 * Publishes the shape tool's text command under its selector and passes it to the inherited
 * in-place text editing, ignoring a null graphic or view.
 */
#include "QuiveraUI/tools/QVShapeTool.h"

#include "QuiveraEngine/views/ZNRPageView.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVShapeTool)

void QVShapeTool::describeClass(ns::ClassBuilder<QVShapeTool>& b) {
    b.method("editTextAction:inPageView:", &QVShapeTool::editTextActionInPageView);
}

void QVShapeTool::editTextActionInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (graphic && view) editTextInGraphicInPageView(graphic, view);
}
