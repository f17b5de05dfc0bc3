#pragma once
// The box that holds a line's head and tail symbol tables, each set up for
// its end when the nib wakes.
#include "QuiveraUI/styles/style-editor/QVLineSymbolTableView.h"

#include "appkit/Box.h"
#include "foundation/runtime/Outlet.h"

class NS_EXPORT QVLineSymbolTableBox : public ns::Box {
    NS_OBJECT(QVLineSymbolTableBox, ns::Box)
    static void describeClass(ns::ClassBuilder<QVLineSymbolTableBox>& b);

    void awakeFromNib();
    NS_OUTLET(QVLineSymbolTableView, headTableView, setHeadTableView)
    NS_OUTLET(QVLineSymbolTableView, tailTableView, setTailTableView)

protected:
    QVLineSymbolTableBox() = default;
    explicit QVLineSymbolTableBox(ns::Rect frame) : Box(frame) {}

private:
    ns::Ref<QVLineSymbolTableView> headTableView_;
    ns::Ref<QVLineSymbolTableView> tailTableView_;
};
