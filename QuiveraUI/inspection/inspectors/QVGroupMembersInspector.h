#pragma once
// What the group and conditional group panes share: the inspected group (the
// last selected object when it is a group, else the page's key graphic), its
// members listed in a drag-insertion table through QVGroupMemberList (the
// pane is the table's data source, delegate and double-click target), and
// the "Move to visible" button. A subclass names the table's outlet, orders
// the rows and adds its own controls. Without a default constructor this
// class is never made, so it never stands in the inspector list itself.
#include "QuiveraUI/inspection/inspectors/QVGroupMemberList.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "foundation/values/Geometry.h"

namespace ns {
class Button;
class Cell;
class Notification;
class TableColumn;
class TableView;
} // namespace ns
class KLTAccessoryScrollView;
class KLTDragInsertionTableView;
class ZNRGraphicGroup;

class NS_EXPORT QVGroupMembersInspector : public QVInspector {
    NS_OBJECT(QVGroupMembersInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVGroupMembersInspector>& b);

    ns::Object* object() const override;
    ZNRGraphicGroup* group() const;
    // The button's target and action, and the table's (configureTableView).
    void awakeFromNib() override;
    // Makes the table show the members: the reorder column first, this pane
    // its data source and delegate, a double click selecting a member.
    void configureTableView();
    void willDetach() override;

    const QVGroupMemberList& members() const { return members_; }
    ZNRGraphic* removingGraphic() const { return members_.removingGraphic(); }
    void revertMoveToVisibleButton();

    // Actions.
    void moveToVisible(ns::Object* sender);
    void selectGraphic(ns::Object* sender);

    // The table's data source and delegate.
    long numberOfRowsInTableView(ns::TableView* table);
    ns::Ref<ns::Object> tableViewObjectValueForTableColumnRow(ns::TableView* table, ns::TableColumn* column, long row);
    void tableViewWillDisplayCellForTableColumnRow(ns::TableView* table, ns::Cell* cell, ns::TableColumn* column,
                                                   long row);
    void tableViewColumnDidMove(ns::Notification*) {}
    bool tableViewShouldMoveRowToRow(ns::TableView* table, long fromRow, long toRow);
    void tableViewDidMoveRowToRow(ns::TableView* table, long fromRow, long toRow);
    bool tableViewShouldRemoveRow(ns::TableView* table, long row);
    void tableViewWillRemoveRow(ns::TableView* table, bool leaving, long row);
    bool tableViewRemoveRow(ns::TableView* table, long row);
    // Updates the button for the new selection.
    virtual void tableViewSelectionDidChange(ns::Notification* notification);

    // Outlets; a subclass enters the table under its own key.
    KLTDragInsertionTableView* memberTableView() const { return memberTableView_.get(); }
    void setMemberTableView(KLTDragInsertionTableView* table);
    ns::Button* makeVisibleButton() const { return makeVisibleButton_.get(); }
    void setMakeVisibleButton(ns::Button* button);

    // For a pane's nib: a scroll view at `frame` holding the member table
    // with its kind and description columns, titled in the pane's `texts`.
    static ns::Ref<KLTAccessoryScrollView> makeMemberTableScrollView(ns::Rect frame,
                                                                     const QVGroupMemberList::Texts& texts);

protected:
    QVGroupMembersInspector(QVInspectorTraits traits, QVGroupMemberList::RowOrder order,
                            QVGroupMemberList::Texts texts);

    int selectedRow() const;

    QVGroupMemberList members_;

private:
    ns::Ref<KLTDragInsertionTableView> memberTableView_;
    ns::Ref<ns::Button> makeVisibleButton_;
};
