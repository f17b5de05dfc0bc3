#pragma once
// What the break-item and group-item editors share: both edit a list of
// `ZNRReportGroupBreakItem`s of the selected group in a table of the items'
// tokens, the condition (comparison) of each chosen in a pop-up that offers
// only the comparisons of the token's value class; database tokens of the
// group's entity dropped on the table become new items. Both load the nib
// "QVReportGroupBreakItemEditor" and answer to its outlets by the same names.
//
// The class is abstract (it makes no instances), so the editor enumeration
// leaves it out; the concrete editors say which list they edit.
#include "QuiveraUIReporting/QVReportGroupItemTable.h"

namespace ns {
class Button;
}
class QVPopUpButtonCell;
class ZNRReportGroupBreakItem;
template <class Item>
class ZNRReportGroupList;

class NS_EXPORT QVReportGroupBreakListEditor : public QVReportGroupEditor {
    NS_OBJECT(QVReportGroupBreakListEditor, QVReportGroupEditor)
    struct NS_EXPORT Meta : QVReportGroupEditor::Meta {
        double displayOrder() const override { return 40.0; }
    };
    static void describeClass(ns::ClassBuilder<QVReportGroupBreakListEditor>& b);

    // One of the group's lists of break items: `breakItems` or `groupItems`.
    using Items = ZNRReportGroupList<ZNRReportGroupBreakItem>& (ZNRBaseReportGroup::*)();
    // How the list `items` is read and changed, its undo steps named `add`,
    // `change`, `reorder` and `remove` (instantiated for the two lists).
    template <Items items>
    static QVReportGroupItemList itemList(const char* add, const char* change, const char* reorder, const char* remove);

    void initWithInspector(QVInspector* inspector) override;
    std::string reportGroupEditorDisplayName() const override;
    void awakeFromNib();
    void revert() override { table_.reload(); }
    void popUpButtonCellWillPopUp(QVPopUpButtonCell* cell) { table_.popUpWillPopUp(cell); }

    // ---- Outlets of the nib.
    KLTDragInsertionTableView* breakControlTableView() const { return table_.table(); }
    void setBreakControlTableView(KLTDragInsertionTableView* table) { table_.setTable(table); }
    ns::Button* breakControlDeleteButton() const { return table_.removeButton(); }
    void setBreakControlDeleteButton(ns::Button* button) { table_.setRemoveButton(button); }
    int droppedRow() const { return table_.droppedRow(); }
    QVReportGroupItemTable& itemTable() { return table_; }

protected:
    // `removeAction` is the remove button's action; `keyColumnHeader` (a key
    // of the "Inspectors" table, or nullptr to keep the nib's) titles the
    // tokens' column.
    QVReportGroupBreakListEditor(const QVReportGroupItemList& list, ns::SEL removeAction, const char* keyColumnHeader);
    // Out of line, where the table's view and button are whole types.
    ~QVReportGroupBreakListEditor() override;

private:
    QVReportGroupItemTable table_;
    ns::SEL removeAction_;
    const char* keyColumnHeader_;
};
