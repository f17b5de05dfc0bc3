/*
 * Holds a column's cells and keeps its width within its limits. Changes of width and of either
 * limit go through setWidth, the one place that tells the table. Neither cell is ever null,
 * because the constructor makes both and the setters refuse null.
 */
#include "appkit/TableColumn.h"

#include "appkit/TableHeaderCell.h"
#include "appkit/TableView.h"
#include "appkit/TextFieldCell.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(TableColumn, "NSTableColumn")

void TableColumn::describeClass(ClassBuilder<TableColumn>& b) {
    NS_METHODS(b, dataCellForRow, sizeToFit)
        .classMethod("withIdentifier:", &TableColumn::withIdentifier)
        NS_PROPERTIES((identifier, setIdentifier), (tableView, setTableView), (headerCell, setHeaderCell),
                      (dataCell, setDataCell), (width, setWidth), (minWidth, setMinWidth),
                      (maxWidth, setMaxWidth), (resizingMask, setResizingMask))
        .property("editable", &TableColumn::isEditable, &TableColumn::setEditable)
        .method("isEditable", &TableColumn::isEditable);
}

TableColumn::TableColumn(Object* identifier)
    : identifier_(identifier), headerCell_(make<TableHeaderCell>()), dataCell_(make<TextFieldCell>()) {}

TableColumn::~TableColumn() = default;

TableView* TableColumn::tableView() const { return tableView_.get(); }
void TableColumn::setTableView(TableView* tableView) { tableView_ = tableView; }

void TableColumn::setHeaderCell(Cell* cell) {
    if (!cell) raise(NSInvalidArgumentException, "a table column needs a header cell");
    headerCell_ = Ref<Cell>(cell);
}

void TableColumn::setDataCell(Cell* cell) {
    if (!cell) raise(NSInvalidArgumentException, "a table column needs a data cell");
    dataCell_ = Ref<Cell>(cell);
}

// This version ignores the row, so all rows share the one data cell.
Cell* TableColumn::dataCellForRow(int) const { return dataCell_.get(); }

void TableColumn::setWidth(float width) {
    float old = width_;
    // std::clamp needs a lower bound no greater than the upper one, which the inner max ensures.
    // With the default limits, a width of 4 becomes 10.
    width_ = std::clamp(width, minWidth_, std::max(minWidth_, maxWidth_));
    // The table hears only of a real change, and gets the old width because the column already
    // holds the new one.
    if (width_ != old)
        if (TableView* table = tableView()) table->columnDidResize(this, old);
}

void TableColumn::setMinWidth(float width) {
    minWidth_ = std::max(0.0f, width);
    // A minimum above the maximum pushes the maximum up with it: a minimum of 50 over a maximum of
    // 40 makes both 50.
    if (maxWidth_ < minWidth_) maxWidth_ = minWidth_;
    setWidth(width_);
}

// Here the minimum wins: asking for 5 when the minimum is 10 gives a maximum of 10. The current
// width is then clamped again, and the table told if it shrinks.
void TableColumn::setMaxWidth(float width) {
    maxWidth_ = std::max(minWidth_, width);
    setWidth(width_);
}

void TableColumn::sizeToFit() { setWidth(headerCell_->cellSize().width); }

} // namespace ns
