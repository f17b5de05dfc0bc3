#pragma once
// The strip above a table that draws each column's header cell, lined up
// with the table's columns (a scroll view keeps it over the visible part).
#include "appkit/View.h"
#include "foundation/runtime/Weak.h"

namespace ns {

class TableView;

class NS_EXPORT TableHeaderView : public View {
    NS_OBJECT(TableHeaderView, View)
    static void describeClass(ClassBuilder<TableHeaderView>& b);

    TableView* tableView() const;
    void setTableView(TableView* tableView);
    // The header rectangle of a column, and the column under a point (-1: none), in this view's coordinates.
    Rect headerRectOfColumn(int column) const;
    int columnAtPoint(Point point) const;

    bool isFlipped() const override { return true; }
    void drawRect(Rect rect) override;

protected:
    TableHeaderView() : TableHeaderView(Rect{}) {}
    explicit TableHeaderView(Rect frame) : View(frame) {}

private:
    Weak<TableView> tableView_;
};

} // namespace ns
