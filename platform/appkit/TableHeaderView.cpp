/*
 * Draws the headers above a table's columns and turns mouse presses on them into resizing,
 * reordering or clicks. Column positions come from the table, so the headers follow its columns.
 * mouseDown picks one of two tracking loops, which read events from the window until the button is
 * released. During a loop resizedColumn_ or draggedColumn_ holds the column's index, and it goes
 * back to -1 at the end.
 */
#include "appkit/TableHeaderView.h"

#include "appkit/Cursor.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(TableHeaderView, "NSTableHeaderView")

void TableHeaderView::describeClass(ClassBuilder<TableHeaderView>& b) {
    NS_METHODS(b, headerRectOfColumn, columnAtPoint, draggedColumn, resizedColumn, resetCursorRects)
        .property("tableView", &TableHeaderView::tableView, &TableHeaderView::setTableView);
}

TableView* TableHeaderView::tableView() const { return tableView_.get(); }
void TableHeaderView::setTableView(TableView* tableView) { tableView_ = tableView; }

// The horizontal place and width are the table's, the height is this view's own. Without a table
// the rectangle is empty.
Rect TableHeaderView::headerRectOfColumn(int column) const {
    TableView* table = tableView();
    if (!table) return Rect{};
    Rect columnRect = table->rectOfColumn(column);
    return MakeRect(columnRect.origin.x, 0, columnRect.size.width, bounds().size.height);
}

int TableHeaderView::columnAtPoint(Point point) const {
    TableView* table = tableView();
    if (!table || point.y < 0 || point.y >= bounds().size.height) return -1;
    // The point's height belongs to the header and was checked above; the table is asked about x
    // only, at its own y of 0.
    return table->columnAtPoint(MakePoint(point.x, 0));
}

int TableHeaderView::columnToResizeAtPoint(Point point) const {
    TableView* table = tableView();
    if (!table || !table->allowsColumnResizing() || point.y < 0 || point.y >= bounds().size.height) return -1;
    for (int i = 0; i < table->numberOfColumns(); ++i) {
        float edge = MaxX(headerRectOfColumn(i));
        // The margin reaches to both sides of the edge, so a press just inside the next header
        // still resizes this column. The first edge in reach decides: if its column may not be
        // resized by the user, the answer is -1 and later edges are not tried.
        if (std::fabs(point.x - edge) <= resizeMargin)
            return (table->tableColumns()[i]->resizingMask() & TableColumnUserResizingMask) ? i : -1;
    }
    return -1;
}

void TableHeaderView::resetCursorRects() {
    TableView* table = tableView();
    if (!table || !table->allowsColumnResizing()) return;
    for (int i = 0; i < table->numberOfColumns(); ++i) {
        if (!(table->tableColumns()[i]->resizingMask() & TableColumnUserResizingMask)) continue;
        float edge = MaxX(headerRectOfColumn(i));
        // The strip covers the same margin on either side of the edge as columnToResizeAtPoint, so
        // the cursor changes where a press would resize.
        addCursorRect(MakeRect(edge - resizeMargin, 0, 2 * resizeMargin, bounds().size.height),
                      Cursor::resizeLeftRightCursor());
    }
}

void TableHeaderView::drawRect(Rect rect) {
    TableView* table = tableView();
    if (!table) return;
    const auto& columns = table->tableColumns();
    for (int i = 0; i < int(columns.size()); ++i) {
        Rect header = headerRectOfColumn(i);
        // Headers outside the area being redrawn are skipped.
        if (IsEmptyRect(IntersectionRect(header, rect))) continue;
        columns[i]->headerCell()->drawWithFrame(header, this);
        if (Image* indicator = table->indicatorImageInTableColumn(columns[i].get())) {
            Size size = indicator->size();
            // The indicator is centred in height and ends 4 short of the right edge: in a header
            // from 0 to 100, a picture 12 wide starts at 84. It is drawn after the cell and so
            // lies over it.
            Rect place =
                MakeRect(MaxX(header) - size.width - 4,
                         header.origin.y + (header.size.height - size.height) / 2, size.width, size.height);
            indicator->drawInRect(place, Rect{}, CompositeSourceOver, 1);
        }
    }
}

void TableHeaderView::tellTableDelegate(const char* selector, int column) {
    TableView* table = tableView();
    // An index that no longer fits the table's columns, or a header without a table, sends
    // nothing.
    if (!table || column < 0 || column >= table->numberOfColumns()) return;
    if (Object* delegate = table->delegate())
        sendWithArguments(delegate, SEL(selector), {table, table->tableColumns()[column].get()});
}

void TableHeaderView::mouseDown(Event* event) {
    TableView* table = tableView();
    if (!table || !window()) return;
    // The tracking loops run other code, the delegate's included, which could release this view or
    // its table before they finish.
    Ref<TableHeaderView> keep(this);
    Ref<TableView> keepTable(table);
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    // Edges are tried first, since the resize margin overlaps the headers and a press there would
    // otherwise count as a click.
    if (int column = columnToResizeAtPoint(point); column >= 0) return trackResize(column, event);
    if (int column = columnAtPoint(point); column >= 0) trackClickOrMove(column, event);
}

// mouseDown has already made sure of the table and the window. The column is held by a reference,
// so it outlives a removal from the table during the drag.
void TableHeaderView::trackResize(int column, Event* event) {
    TableView* table = tableView();
    Ref<TableColumn> tableColumn = table->tableColumns()[column];
    float startX = convertPointFromView(event->locationInWindow(), nullptr).x,
          startWidth = tableColumn->width();
    resizedColumn_ = column;
    for (;;) {
        Ref<Event> next = window()->nextEventMatchingMask(LeftMouseDraggedMask | LeftMouseUpMask);
        if (!next) break;
        float x = convertPointFromView(next->locationInWindow(), nullptr).x;
        // Each step is reckoned from the start of the drag, not from the last event, so a column
        // held at its limit does not drift from the pointer. A width of 100 grabbed at x 200
        // becomes 130 at x 230.
        if (float width = startWidth + (x - startX); width != tableColumn->width()) {
            tableColumn->setWidth(width);
            // Drawn at once: resizing feels immediate only when each step shows.
            window()->displayIfNeeded();
        }
        if (next->type() == EventType::LeftMouseUp) break;
    }
    resizedColumn_ = -1;
    // The edges have moved, so the cursor strips must be laid out again. The window is looked up
    // afresh, as the view may have left it during the loop.
    if (Window* w = window()) w->invalidateCursorRectsForView(this);
}

// Whether the press was a click or a move is known only at the end. Where the table does not allow
// reordering, moved stays false and even a long drag is reported as a click.
void TableHeaderView::trackClickOrMove(int column, Event* event) {
    TableView* table = tableView();
    tellTableDelegate("tableView:mouseDownInHeaderOfTableColumn:", column);
    Point start = convertPointFromView(event->locationInWindow(), nullptr);
    bool moved = false;
    for (;;) {
        Ref<Event> next = window()->nextEventMatchingMask(LeftMouseDraggedMask | LeftMouseUpMask);
        if (!next) break;
        Point point = convertPointFromView(next->locationInWindow(), nullptr);
        if (next->type() == EventType::LeftMouseDragged && table->allowsColumnReordering()) {
            // A shift of less than 4 does not start a move, so an unsteady click stays a click.
            // Once a move has begun, small steps count too.
            if (!moved && std::fabs(point.x - start.x) < 4) continue;
            moved = true;
            draggedColumn_ = column;
            // The column takes a neighbour's place once the pointer passes the neighbour's middle.
            int target = column;
            // At most one place is moved per event. With two columns 100 wide, the first moves
            // right once x passes 150; its neighbour's middle is then at 50, so it moves back only
            // below that and does not flicker.
            if (column + 1 < table->numberOfColumns() && point.x > MidX(headerRectOfColumn(column + 1)))
                ++target;
            else if (column > 0 && point.x < MidX(headerRectOfColumn(column - 1)))
                --target;
            if (target != column) {
                table->moveColumn(column, target);
                // The index follows the column to its new place, so the next event compares it
                // with its new neighbours and the delegate is told of the right column.
                column = target;
                window()->displayIfNeeded();
            }
        }
        if (next->type() == EventType::LeftMouseUp) break;
    }
    draggedColumn_ = -1;
    if (moved) {
        if (Window* w = window()) w->invalidateCursorRectsForView(this);
        tellTableDelegate("tableView:didDragTableColumn:", column);
    } else {
        tellTableDelegate("tableView:didClickTableColumn:", column);
    }
}

} // namespace ns
