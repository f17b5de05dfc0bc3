#pragma once
// The strip above a table that draws each column's header cell (and the
// table's indicator image at its right), lined up with the table's columns
// (a scroll view keeps it over the visible part). With the mouse: a press
// near a column's right edge resizes the column as the pointer moves; a
// press elsewhere that moves reorders the column, which follows the pointer
// past its neighbours' middles; a press and release without moving is a
// click. The table's delegate hears tableView:mouseDownInHeaderOfTableColumn:
// at the press, then tableView:didClickTableColumn: or
// tableView:didDragTableColumn:.
#include "appkit/View.h"
#include "foundation/runtime/Weak.h"

namespace ns {

class TableView;

class NS_EXPORT TableHeaderView : public View {
    NS_OBJECT(TableHeaderView, View)
    static void describeClass(ClassBuilder<TableHeaderView>& b);

    // How near a column's right edge (points either side) a press resizes it.
    static constexpr float resizeMargin = 3;

    TableView* tableView() const;
    void setTableView(TableView* tableView);
    // The header rectangle of a column, and the column under a point (-1: none), in this view's coordinates.
    Rect headerRectOfColumn(int column) const;
    int columnAtPoint(Point point) const;
    // The column whose right edge is at a point (within the margin) and which the user may resize; -1 for
    // none.
    int columnToResizeAtPoint(Point point) const;
    // The column being moved or resized by the mouse now, -1 for none.
    int draggedColumn() const { return draggedColumn_; }
    int resizedColumn() const { return resizedColumn_; }

    bool isFlipped() const override { return true; }
    void drawRect(Rect rect) override;
    void mouseDown(Event* event) override;
    // The resizing cursor over the edges of the columns that may be resized.
    void resetCursorRects() override;

protected:
    TableHeaderView() : TableHeaderView(Rect{}) {}
    explicit TableHeaderView(Rect frame) : View(frame) {}

private:
    void trackResize(int column, Event* event);
    void trackClickOrMove(int column, Event* event);
    void tellTableDelegate(const char* selector, int column);

    Weak<TableView> tableView_;
    int draggedColumn_ = -1;
    int resizedColumn_ = -1;
};

} // namespace ns
