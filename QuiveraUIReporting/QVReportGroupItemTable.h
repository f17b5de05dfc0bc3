#pragma once
// What the sorting, break-item and group-item editors share: a drop
// insertion table of one list of the selected report group, with a
// reorder column, a "key" column and a pop-up column that chooses an item's
// condition or order, and a remove button. Database tokens of the group's
// entity dropped on it become new items where they fall; rows are moved by
// dragging and removed by the button or by dragging them out. Every change
// is one step on the group's undo manager, named after `ok`.
//
// A drop is checked again when it is performed: the group may have changed
// while the token hovered. A refused action changes nothing.
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraUIReporting/QVReportGroupEditor.h"

#include "appkit/Button.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Outlet.h"

#include <cstddef>
#include <string>

namespace ns {
class DraggingInfo;
class Object;
class TableColumn;
class TableView;
} // namespace ns
class QVPopUpButtonCell;
class ZNRBaseReportGroup;
class ZNRMergeToken;

// How one list of a report group is read, changed and named.
struct QVReportGroupItemList {
    // The pop-up column's identifier: "comparisonName" or "selector".
    const char* valueColumn;
    std::size_t (*count)(ZNRBaseReportGroup& group);
    std::string (*keyText)(ZNRBaseReportGroup& group, std::size_t row);
    std::string (*valueText)(ZNRBaseReportGroup& group, std::size_t row);
    // The item that takes the row's place for the chosen title; nil: nothing changes.
    ns::Ref<ns::Object> (*replacement)(ZNRBaseReportGroup& group, std::size_t row, const std::string& chosen);
    ns::Ref<ns::Object> (*itemForToken)(ZNRMergeToken* token);
    // The value class of the row's item, for the comparisons that apply; nil: every choice applies.
    std::string (*valueClassName)(ZNRBaseReportGroup& group, std::size_t row);
    void (*insert)(ZNRBaseReportGroup& group, ns::Object* item, std::size_t index);
    void (*replace)(ZNRBaseReportGroup& group, std::size_t index, ns::Object* item);
    void (*move)(ZNRBaseReportGroup& group, std::size_t from, std::size_t to);
    void (*remove)(ZNRBaseReportGroup& group, std::size_t index);
    const char* addName;
    const char* changeName;
    const char* reorderName;
    const char* removeName;
};

class NS_EXPORT QVReportGroupItemTable {
public:
    // Out of line, where the table view and the button are whole types.
    QVReportGroupItemTable(QVReportGroupEditor& editor, const QVReportGroupItemList& list);
    ~QVReportGroupItemTable();

    NS_OUTLET(KLTDragInsertionTableView, table, setTable)
    NS_OUTLET(ns::Button, removeButton, setRemoveButton)
    int droppedRow() const { return droppedRow_; }

    // The set-up from the nib: the reorder column, the clip view, the editor
    // as delegate and data source, token drops, the pop-up column filled with
    // `titles` (sorted), uniform column resizing and the remove button's
    // target. `headerOfKeyColumn` (when not empty) titles the "key" column.
    void awakeFromNib(const std::vector<std::string>& titles, bool popUpDelegate, bool autoenables,
                      ns::SEL removeAction, const std::string& headerOfKeyColumn);
    void reload();
    void updateRemoveButton();
    // Narrows the "key" column so that every column shows within the list.
    void fitKeyColumn();

    // Without a selected group a beep and nothing else.
    void removeItemAtIndex(long index);
    void removeSelectedItem();

    long numberOfRows() const;
    ns::Ref<ns::Object> objectValue(ns::TableColumn* column, long row) const;
    void setObjectValue(ns::Object* value, ns::TableColumn* column, long row);
    void moveRow(long from, long to);
    // Enables the comparisons that apply to the selected row's value class.
    void popUpWillPopUp(QVPopUpButtonCell* cell);

    // The token of a drag when the selected group would take it; else nil.
    ns::Ref<ZNRMergeToken> acceptableToken(ns::DraggingInfo* info) const;
    ns::DragOperation draggingUpdated(ns::DraggingInfo* info);
    void draggingExited();
    bool performDragOperation(ns::DraggingInfo* info);
    void concludeDragOperation();

private:
    int insertionRowForDrag(ns::DraggingInfo* info) const;
    void report(ZNRBaseReportGroup& group, const char* actionName);

    QVReportGroupEditor& editor_;
    const QVReportGroupItemList& list_;
    ns::Ref<KLTDragInsertionTableView> table_;
    ns::Ref<ns::Button> removeButton_;
    int droppedRow_ = 0;
};

// Enters the table's data source, delegate and drag delegate operations of
// `Editor` (which answers `itemTable()`), by the selectors the table sends.
template <class Editor>
void QVDescribeReportGroupItemTable(ns::ClassBuilder<Editor>& b) {
    b.method("numberOfRowsInTableView:", +[](Editor* self, ns::TableView*) { return self->itemTable().numberOfRows(); })
        .method("tableView:objectValueForTableColumn:row:",
                +[](Editor* self, ns::TableView*, ns::TableColumn* column, long row) {
                    return self->itemTable().objectValue(column, row);
                })
        .method("tableView:setObjectValue:forTableColumn:row:",
                +[](Editor* self, ns::TableView*, ns::Object* value, ns::TableColumn* column, long row) {
                    self->itemTable().setObjectValue(value, column, row);
                })
        .method("tableViewSelectionDidChange:",
                +[](Editor* self, ns::Object*) { self->itemTable().updateRemoveButton(); })
        .method("tableView:didMoveRow:toRow:",
                +[](Editor* self, ns::TableView*, long from, long to) { self->itemTable().moveRow(from, to); })
        .method("tableView:shouldRemoveRow:", +[](Editor*, ns::TableView*, long) { return true; })
        .method("tableView:removeRow:", +[](Editor* self, ns::TableView*, long row) {
            self->itemTable().removeItemAtIndex(row);
            return true;
        })
        .method("draggingEntered:tableView:", +[](Editor* self, ns::DraggingInfo* info, ns::TableView*) {
            return self->itemTable().draggingUpdated(info);
        })
        .method("draggingUpdated:tableView:", +[](Editor* self, ns::DraggingInfo* info, ns::TableView*) {
            return self->itemTable().draggingUpdated(info);
        })
        .method("draggingExited:tableView:",
                +[](Editor* self, ns::DraggingInfo*, ns::TableView*) { self->itemTable().draggingExited(); })
        .method("prepareForDragOperation:tableView:", +[](Editor*, ns::DraggingInfo*, ns::TableView*) { return true; })
        .method("performDragOperation:tableView:", +[](Editor* self, ns::DraggingInfo* info, ns::TableView*) {
            return self->itemTable().performDragOperation(info);
        })
        .method("concludeDragOperation:tableView:",
                +[](Editor* self, ns::DraggingInfo*, ns::TableView*) { self->itemTable().concludeDragOperation(); });
}

// The nibs of the table editors: a table ("key" and `valueColumn` columns)
// in a scroll view over a remove button and, for sorting, a format field.
// The owner's `view` and the outlets named by the keys are connected.
struct QVReportGroupItemTableNibKeys {
    const char* table;
    const char* removeButton;
    const char* formatField; // nullptr: none
};
NS_EXPORT void QVBuildReportGroupItemTableNib(ns::NibBuilder& nib, const char* valueColumn,
                                              const QVReportGroupItemTableNibKeys& keys);
