/*
 * Connects a table of group members, and a button beside it, to the row list held in members_. The
 * table's data source and delegate calls arrive here with long row numbers and are passed on as
 * int, with columns turned into identifier strings. The list does the work and reports whether it
 * changed anything, and ok(this) follows only on a yes, so the manager hears of real edits alone.
 * configureTableView has to run before the table can call back, which awakeFromNib sees to.
 */
#include "QuiveraUI/inspection/inspectors/QVGroupMembersInspector.h"

#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraUI/styles/controls/TableView+QVDataCellsFont.h"
#include "appkit/Button.h"
#include "appkit/Cell.h"
#include "appkit/Nib.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderCell.h"
#include "appkit/TableView.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <iterator>

using namespace ns;

NS_DEFINE_CLASS(QVGroupMembersInspector)

namespace {
// A missing column or a column without an identifier gives an empty string, so the list can be
// asked about such a column without a null check.
std::string memberTableColumnIdentifier(TableColumn* column) {
    return column && column->identifier() ? column->identifier()->description() : std::string();
}

// These strings tie the parts together: they name the columns when the table is built, find them
// again in configureTableView, and are the keys handed to members_ for cell values. Their order
// must match the columns array in makeMemberTableScrollView.
constexpr const char* memberTableColumnIdentifiers[] = {"className", "description"};
} // namespace

void QVGroupMembersInspector::describeClass(ClassBuilder<QVGroupMembersInspector>& b) {
    using T = QVGroupMembersInspector;
    // The double-click action and the data source and delegate calls are looked up by selector, so
    // a method missing from this list cannot be reached that way. Methods with several arguments
    // need their full selector spelled out below.
    NS_METHODS(b, group, configureTableView, revertMoveToVisibleButton, removingGraphic, moveToVisible, selectGraphic,
               numberOfRowsInTableView, tableViewColumnDidMove, tableViewSelectionDidChange)
        .method("tableView:objectValueForTableColumn:row:", &T::tableViewObjectValueForTableColumnRow)
        .method("tableView:willDisplayCell:forTableColumn:row:", &T::tableViewWillDisplayCellForTableColumnRow)
        .method("tableView:shouldMoveRow:toRow:", &T::tableViewShouldMoveRowToRow)
        .method("tableView:didMoveRow:toRow:", &T::tableViewDidMoveRowToRow)
        .method("tableView:shouldRemoveRow:", &T::tableViewShouldRemoveRow)
        .method("tableView:will:removeRow:", &T::tableViewWillRemoveRow)
        .method("tableView:removeRow:", &T::tableViewRemoveRow)
        .property("makeVisibleButton", &T::makeVisibleButton, &T::setMakeVisibleButton);
}

QVGroupMembersInspector::QVGroupMembersInspector(QVInspectorTraits traits, QVGroupMemberList::RowOrder order,
                                                 QVGroupMemberList::Texts texts)
    : QVInspector(std::move(traits)), members_(order, std::move(texts)) {}

void QVGroupMembersInspector::setMemberTableView(KLTDragInsertionTableView* table) { memberTableView_ = table; }
void QVGroupMembersInspector::setMakeVisibleButton(Button* button) { makeVisibleButton_ = button; }

// Builds the views only. Data source, delegate and double action are connected later by
// configureTableView, once the table has been set as the outlet.
Ref<KLTAccessoryScrollView> QVGroupMembersInspector::makeMemberTableScrollView(Rect frame,
                                                                               const QVGroupMemberList::Texts& texts) {
    Ref<KLTAccessoryScrollView> scroll = make<KLTAccessoryScrollView>(frame);
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    // The scrollers are switched on first because they can take room away from contentSize, which
    // sizes the table here.
    Ref<KLTDragInsertionTableView> table = make<KLTDragInsertionTableView>(Rect{{0, 0}, scroll->contentSize()});
    table->setRowHeight(18);
    const struct {
        const char* title;
        float width;
    } columns[] = {{"Kind", 70}, {"Description", 120}};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        // Index i pairs the two arrays: 0 gives "className" titled "Kind" at width 70, and 1 gives
        // "description" titled "Description" at width 120.
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(memberTableColumnIdentifiers[i]).get());
        column->headerCell()->setStringValue(texts(columns[i].title));
        column->setWidth(columns[i].width);
        // An editable cell would take the double click for editing, and the table's double action
        // selects the member instead.
        column->setEditable(false);
        table->addTableColumn(column.get());
    }
    scroll->setDocumentView(table.get());
    return scroll;
}

// Only the last selected object is tested. With a group followed by a plain graphic selected, the
// group is passed over and the page's key graphic is returned, or null without a page.
Object* QVGroupMembersInspector::object() const {
    const QVInspectorSelection& selection = currentSelection();
    if (!selection.empty())
        if (auto* group = dynamicCast<ZNRGraphicGroup>(selection.back().get())) return group;
    ZNRPage* page = currentPage();
    return page ? page->keyGraphic() : nullptr;
}

// The key graphic need not be a group, so callers must expect null even when object() returns
// something.
ZNRGraphicGroup* QVGroupMembersInspector::group() const { return dynamicCast<ZNRGraphicGroup>(object()); }

// Without a table the answer is -1, the same value a table gives when no row is selected, so
// members_ has one case to handle.
int QVGroupMembersInspector::selectedRow() const { return memberTableView_ ? memberTableView_->selectedRow() : -1; }

void QVGroupMembersInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    setTargetAction(makeVisibleButton_.get(), this, NS_ACTION(QVGroupMembersInspector::moveToVisible));
    configureTableView();
}

void QVGroupMembersInspector::configureTableView() {
    KLTDragInsertionTableView* table = memberTableView_.get();
    if (!table) return;
    // The reorder column takes index 0 and pushes the data columns to 1 and 2, which is why they
    // are looked up by identifier below and not by position.
    table->insertRowReorderTableColumnAtIndex(0);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setTarget(this);
    table->setDoubleAction(NS_ACTION(QVGroupMembersInspector::selectGraphic).selector());
    for (const char* identifier : memberTableColumnIdentifiers)
        if (TableColumn* column = table->tableColumnWithIdentifier(String::with(identifier).get()))
            column->setIdentifier(String::with(identifier).get());
    QVTableViewSetDataCellsFontSize(table, ControlSize::Small);
}

void QVGroupMembersInspector::willDetach() {
    // The list is emptied before the base class hook runs, so nothing in that hook sees the
    // members of the group being left.
    members_.clear();
    QVInspector::willDetach();
}

void QVGroupMembersInspector::revertMoveToVisibleButton() {
    members_.revertMoveToVisibleButton(makeVisibleButton_.get(), selectedRow());
}

// With no selected row the list receives -1. The sender is ignored, and a call that moves nothing
// is not reported as a use of the pane.
void QVGroupMembersInspector::moveToVisible(Object*) {
    if (members_.moveToVisible(currentPage(), selectedRow())) ok(this);
}

void QVGroupMembersInspector::selectGraphic(Object*) {
    if (members_.selectGraphic(currentPage(), selectedRow())) ok(this);
}

long QVGroupMembersInspector::numberOfRowsInTableView(TableView*) { return members_.numberOfGraphics(); }

Ref<Object> QVGroupMembersInspector::tableViewObjectValueForTableColumnRow(TableView*, TableColumn* column, long row) {
    return members_.objectValue(memberTableColumnIdentifier(column), static_cast<int>(row));
}

void QVGroupMembersInspector::tableViewWillDisplayCellForTableColumnRow(TableView*, Cell* cell, TableColumn* column,
                                                                        long row) {
    members_.willDisplayCell(cell, memberTableColumnIdentifier(column), static_cast<int>(row));
}

// The lock applies to the whole list, so neither row number matters. Refusing here keeps
// tableViewDidMoveRowToRow from being reached for a locked list by way of the table.
bool QVGroupMembersInspector::tableViewShouldMoveRowToRow(TableView*, long, long) { return !members_.isLocked(); }

void QVGroupMembersInspector::tableViewDidMoveRowToRow(TableView*, long fromRow, long toRow) {
    if (members_.moveRow(static_cast<int>(fromRow), static_cast<int>(toRow))) ok(this);
}

bool QVGroupMembersInspector::tableViewShouldRemoveRow(TableView*, long) { return !members_.isLocked(); }

void QVGroupMembersInspector::tableViewWillRemoveRow(TableView*, bool leaving, long row) {
    members_.willRemoveRow(leaving, static_cast<int>(row));
}

bool QVGroupMembersInspector::tableViewRemoveRow(TableView*, long row) {
    // A refused removal returns before ok, so the table keeps its row and the manager is not told
    // of an edit.
    if (!members_.removeRow(static_cast<int>(row))) return false;
    ok(this);
    return true;
}

void QVGroupMembersInspector::tableViewSelectionDidChange(Notification*) { revertMoveToVisibleButton(); }
