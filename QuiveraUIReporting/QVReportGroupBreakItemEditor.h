#pragma once
// The editor of a report group's break items: a table of the items' tokens
// with the condition (comparison) of each chosen in a pop-up that offers
// only the comparisons of the token's value class; database tokens of the
// group's entity dropped on the table become new break items. Shares the
// nib "QVReportGroupBreakItemEditor" with the other break-list editor.
#include "QuiveraUIReporting/QVReportGroupItemTable.h"

namespace ns {
class Button;
}
class QVPopUpButtonCell;

// Registers the nib "QVReportGroupBreakItemEditor" the break and group item editors share.
NS_EXPORT void QVRegisterBreakItemEditorNib();

class NS_EXPORT QVReportGroupBreakItemEditor : public QVReportGroupEditor {
    NS_OBJECT(QVReportGroupBreakItemEditor, QVReportGroupEditor)
    struct NS_EXPORT Meta : QVReportGroupEditor::Meta {
        double displayOrder() const override { return 40.0; }
    };
    static void describeClass(ns::ClassBuilder<QVReportGroupBreakItemEditor>& b);

    void initWithInspector(QVInspector* inspector) override;
    std::string reportGroupEditorName() const override { return "Break Items"; }
    std::string reportGroupEditorDisplayName() const override;
    void awakeFromNib();
    void revert() override { table_.reload(); }
    void removeBreakItemAtIndex(long index) { table_.removeItemAtIndex(index); }
    void removeBreakItem(ns::Object*) { table_.removeSelectedItem(); }
    void popUpButtonCellWillPopUp(QVPopUpButtonCell* cell) { table_.popUpWillPopUp(cell); }

    // ---- Outlets of the nib.
    KLTDragInsertionTableView* breakControlTableView() const { return table_.table(); }
    void setBreakControlTableView(KLTDragInsertionTableView* table) { table_.setTable(table); }
    ns::Button* breakControlDeleteButton() const { return table_.removeButton(); }
    void setBreakControlDeleteButton(ns::Button* button) { table_.setRemoveButton(button); }
    int droppedRow() const { return table_.droppedRow(); }
    QVReportGroupItemTable& itemTable() { return table_; }

protected:
    QVReportGroupBreakItemEditor();

private:
    QVReportGroupItemTable table_;
};
