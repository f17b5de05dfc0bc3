#pragma once
// The pane of a group's members: the member list (front member on top), a
// double click selecting a member inside the group, rows reordered or
// dragged out, and the button that moves members lying outside the group's
// bounds back into view.
#include "QuiveraUI/inspection/inspectors/QVGroupMemberList.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

namespace ns {
class Button;
class Cell;
class Notification;
class TableColumn;
class TableView;
} // namespace ns
class KLTDragInsertionTableView;
class ZNRGraphicGroup;

class QVGroupContentInspector : public QVInspector {
    NS_OBJECT(QVGroupContentInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVGroupContentInspector>& b);

    std::string inspectorName() const override { return "Group Inspector"; }
    std::string inspectorDisplayName() override;
    float displayOrder() const override { return 22; }
    bool wantsButtons() const override { return false; }
    bool informationDescribesSelection() const override { return !currentSelection().empty(); }
    std::string informationForInspectorWindow() override;
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage* page,
                                                  const QVInspectorSelection& selection) override;
    // The last selected object when it is a group, else the page's key graphic.
    ns::Object* object() const override;
    ZNRGraphicGroup* group() const;
    void awakeFromNib() override;
    void revert(ns::Object* sender) override;
    void willDetach() override;

    const QVGroupMemberList& members() const { return members_; }
    int numberOfGraphics() const { return members_.numberOfGraphics(); }
    int graphicIndexForRow(int row) const { return members_.graphicIndexForRow(row); }
    int graphicInsertionIndexForRow(int row) const { return members_.graphicInsertionIndexForRow(row); }
    int rowForGraphicIndex(int index) const { return members_.rowForGraphicIndex(index); }
    bool isInvisibleAtIndex(int index) const { return members_.isInvisibleAtIndex(index); }
    void getNumberInvisible() { members_.getNumberInvisible(); }
    void revertMoveToVisibleButton();
    ZNRGraphic* removingGraphic() const { return members_.removingGraphic(); }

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
    void tableViewSelectionDidChange(ns::Notification* notification);

    // Outlets.
    KLTDragInsertionTableView* tableView() const { return tableView_.get(); }
    void setTableView(KLTDragInsertionTableView* table);
    ns::Button* makeVisibleButton() const { return makeVisibleButton_.get(); }
    void setMakeVisibleButton(ns::Button* button);

protected:
    QVGroupContentInspector();

private:
    int selectedRow() const;

    ns::Ref<KLTDragInsertionTableView> tableView_;
    ns::Ref<ns::Button> makeVisibleButton_;
    QVGroupMemberList members_;
};
