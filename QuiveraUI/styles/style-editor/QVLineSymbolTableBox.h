#pragma once
// The box that holds a line's head and tail symbol tables, each set up for
// its end when the nib wakes.
#include "QuiveraUI/styles/style-editor/QVLineSymbolTableView.h"

#include "appkit/Box.h"

class NS_EXPORT QVLineSymbolTableBox : public ns::Box {
    NS_OBJECT(QVLineSymbolTableBox, ns::Box)
    static void describeClass(ns::ClassBuilder<QVLineSymbolTableBox>& b);

    void awakeFromNib();
    QVLineSymbolTableView* headTableView() const { return headTableView_.get(); }
    void setHeadTableView(QVLineSymbolTableView* table) { headTableView_ = ns::Ref<QVLineSymbolTableView>(table); }
    QVLineSymbolTableView* tailTableView() const { return tailTableView_.get(); }
    void setTailTableView(QVLineSymbolTableView* table) { tailTableView_ = ns::Ref<QVLineSymbolTableView>(table); }

protected:
    QVLineSymbolTableBox() = default;
    explicit QVLineSymbolTableBox(ns::Rect frame) : Box(frame) {}

private:
    ns::Ref<QVLineSymbolTableView> headTableView_;
    ns::Ref<QVLineSymbolTableView> tailTableView_;
};
