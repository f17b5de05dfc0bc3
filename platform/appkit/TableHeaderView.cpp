#include "appkit/TableHeaderView.h"

#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(TableHeaderView, "NSTableHeaderView")

void TableHeaderView::describeClass(ClassBuilder<TableHeaderView>& b) {
    NS_METHODS(b, headerRectOfColumn, columnAtPoint)
        .property("tableView", &TableHeaderView::tableView, &TableHeaderView::setTableView);
}

TableView* TableHeaderView::tableView() const { return tableView_.get(); }
void TableHeaderView::setTableView(TableView* tableView) { tableView_ = tableView; }

Rect TableHeaderView::headerRectOfColumn(int column) const {
    TableView* table = tableView();
    if (!table) return Rect{};
    Rect columnRect = table->rectOfColumn(column);
    return MakeRect(columnRect.origin.x, 0, columnRect.size.width, bounds().size.height);
}

int TableHeaderView::columnAtPoint(Point point) const {
    TableView* table = tableView();
    if (!table || point.y < 0 || point.y >= bounds().size.height) return -1;
    return table->columnAtPoint(MakePoint(point.x, 0));
}

void TableHeaderView::drawRect(Rect rect) {
    TableView* table = tableView();
    if (!table) return;
    const auto& columns = table->tableColumns();
    for (int i = 0; i < int(columns.size()); ++i) {
        Rect header = headerRectOfColumn(i);
        if (!IsEmptyRect(IntersectionRect(header, rect))) columns[i]->headerCell()->drawWithFrame(header, this);
    }
}

} // namespace ns
