#pragma once
// The editor of a report group's sort orderings: a table of the orderings'
// keys with the order of each chosen in a pop-up; database tokens of the
// group's entity dropped on the table become ascending orderings on their
// key paths. Choosing an order always replaces the ordering (one undo step),
// even when it is the current one.
#include "QuiveraUIReporting/QVReportGroupItemTable.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

namespace ns {
class Button;
} // namespace ns

class NS_EXPORT QVReportGroupSortOrderingEditor : public QVReportGroupEditor {
    NS_OBJECT(QVReportGroupSortOrderingEditor, QVReportGroupEditor)
    struct NS_EXPORT Meta : QVReportGroupEditor::Meta {
        double displayOrder() const override { return 30.0; }
    };
    static void describeClass(ns::ClassBuilder<QVReportGroupSortOrderingEditor>& b);

    void initWithInspector(QVInspector* inspector) override;
    std::string reportGroupEditorName() const override { return "Sorting"; }
    std::string reportGroupEditorDisplayName() const override;
    void awakeFromNib();
    void updateRemoveButtonStatus() { table_.updateRemoveButton(); }
    // Reloads, updates the remove button, and enables and empties the format field with a selected group.
    void revert() override;
    void removeSortOrderingAtIndex(long index) { table_.removeItemAtIndex(index); }
    void removeSortOrdering(ns::Object*) { table_.removeSelectedItem(); }

    // ---- Outlets of the nib.
    KLTDragInsertionTableView* tableView() const { return table_.table(); }
    void setTableView(KLTDragInsertionTableView* table) { table_.setTable(table); }
    ns::Button* removeButton() const { return table_.removeButton(); }
    void setRemoveButton(ns::Button* button) { table_.setRemoveButton(button); }
    NS_OUTLET(ns::TextField, formatField, setFormatField)
    int droppedRow() const { return table_.droppedRow(); }
    QVReportGroupItemTable& itemTable() { return table_; }

protected:
    QVReportGroupSortOrderingEditor();

private:
    QVReportGroupItemTable table_;
    ns::Ref<ns::TextField> formatField_;
};
