#pragma once
// One column of a table view: an identifier the data source recognises it
// by, the cell that draws its title, the cell that draws each of its values,
// and its width between a minimum and a maximum. The table owns its columns;
// a column's link back to its table is weak.
#include "appkit/Cell.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

namespace ns {

class TableHeaderCell;
class TableView;

enum TableColumnResizingMask : unsigned {
    TableColumnNoResizing = 0,
    TableColumnAutoresizingMask = 1,
    TableColumnUserResizingMask = 2,
};

class NS_EXPORT TableColumn : public Object {
    NS_OBJECT(TableColumn, Object)
    static void describeClass(ClassBuilder<TableColumn>& b);
    ~TableColumn() override;

    static Ref<TableColumn> withIdentifier(Object* identifier) { return make<TableColumn>(identifier); }

    NS_OUTLET(Object, identifier, setIdentifier)
    TableView* tableView() const;
    void setTableView(TableView* tableView);

    Cell* headerCell() const { return headerCell_.get(); }
    void setHeaderCell(Cell* cell);
    Cell* dataCell() const { return dataCell_.get(); }
    void setDataCell(Cell* cell);
    // The cell for one row; subclasses answer a different cell for some rows.
    virtual Cell* dataCellForRow(int row) const;

    // The width is always held between the minimum and the maximum.
    float width() const { return width_; }
    void setWidth(float width);
    float minWidth() const { return minWidth_; }
    void setMinWidth(float width);
    float maxWidth() const { return maxWidth_; }
    void setMaxWidth(float width);
    // Fits the width to the header's title.
    void sizeToFit();
    unsigned resizingMask() const { return resizingMask_; }
    void setResizingMask(unsigned mask) { resizingMask_ = mask; }
    bool isEditable() const { return editable_; }
    void setEditable(bool flag) { editable_ = flag; }

protected:
    TableColumn() : TableColumn(nullptr) {}
    explicit TableColumn(Object* identifier);

private:
    Ref<Object> identifier_;
    Weak<TableView> tableView_;
    Ref<Cell> headerCell_;
    Ref<Cell> dataCell_;
    float width_ = 100, minWidth_ = 10, maxWidth_ = 100000;
    unsigned resizingMask_ = TableColumnAutoresizingMask | TableColumnUserResizingMask;
    bool editable_ = true;
};

} // namespace ns
