#pragma once
// A style well: a one-cell matrix whose QVStyleCell drags a new style out
// (its target, the appearance inspector, adds it on a double click). Its
// context menu offers to add or insert the well's style, and only when the
// well has one. Whenever it draws, its `tool` view is redrawn too.
#include "QVKApplication/dragging/KLTCustomMatrix.h"

#include "appkit/Menu.h"
#include "appkit/View.h"
#include "foundation/runtime/Outlet.h"

class ZNRGraphicStyle;

class QVStyleDragMatrix : public KLTCustomMatrix {
    NS_OBJECT(QVStyleDragMatrix, KLTCustomMatrix)
    static void describeClass(ns::ClassBuilder<QVStyleDragMatrix>& b);

    static ns::Ref<QVStyleDragMatrix> withFrame(ns::Rect frame) { return ns::make<QVStyleDragMatrix>(frame); }

    NS_OUTLET(ns::View, tool, setTool)
    // The style of the cell at row 0, column 0, or nil.
    ZNRGraphicStyle* wellStyle() const;

    void drawRect(ns::Rect rect) override;
    void mouseDown(ns::Event* event) override;
    // "Add %@ Style" and "Insert %@ Style" for the well's style; nil without one.
    ns::Object* menuForEvent(ns::Event* event) override;

protected:
    QVStyleDragMatrix() = default;
    explicit QVStyleDragMatrix(ns::Rect frame) : KLTCustomMatrix(frame) {}

private:
    ns::Ref<ns::View> tool_;
    ns::Ref<ns::Menu> menu_;
};
