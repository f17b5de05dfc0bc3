#include "QVGroupContentInspector.h"

#include "QVGroupInspectorPlugin.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraUI/styles/controls/TableView+QVDataCellsFont.h"
#include "appkit/Button.h"
#include "appkit/Cell.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVGroupContentInspector)

namespace {
std::string groupTableColumnIdentifier(TableColumn* column) {
    return column && column->identifier() ? column->identifier()->description() : std::string();
}
} // namespace

void QVGroupContentInspector::describeClass(ClassBuilder<QVGroupContentInspector>& b) {
    using T = QVGroupContentInspector;
    NS_METHODS(b, group, numberOfGraphics, graphicIndexForRow, graphicInsertionIndexForRow, rowForGraphicIndex,
               isInvisibleAtIndex, getNumberInvisible, revertMoveToVisibleButton, removingGraphic, moveToVisible,
               selectGraphic, numberOfRowsInTableView, tableViewColumnDidMove, tableViewSelectionDidChange)
        .classMethod("noGraphic", +[] { return QVGroupMemberList::noGraphic(); })
        .method("tableView:objectValueForTableColumn:row:", &T::tableViewObjectValueForTableColumnRow)
        .method("tableView:willDisplayCell:forTableColumn:row:", &T::tableViewWillDisplayCellForTableColumnRow)
        .method("tableView:shouldMoveRow:toRow:", &T::tableViewShouldMoveRowToRow)
        .method("tableView:didMoveRow:toRow:", &T::tableViewDidMoveRowToRow)
        .method("tableView:shouldRemoveRow:", &T::tableViewShouldRemoveRow)
        .method("tableView:will:removeRow:", &T::tableViewWillRemoveRow)
        .method("tableView:removeRow:", &T::tableViewRemoveRow)
        .property("tableView", &T::tableView, &T::setTableView)
        .property("makeVisibleButton", &T::makeVisibleButton, &T::setMakeVisibleButton);
}

void QVGroupContentInspector::setTableView(KLTDragInsertionTableView* table) { tableView_ = table; }
void QVGroupContentInspector::setMakeVisibleButton(Button* button) { makeVisibleButton_ = button; }

std::string QVGroupContentInspector::inspectorDisplayName() { return QVGroupInspectorString("Group Inspector"); }

bool QVGroupContentInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage* page,
                                                                       const QVInspectorSelection& selection) {
    if (selection.size() == 1) return dynamicCast<ZNRGraphicGroup>(selection.front().get()) != nullptr;
    if (selection.empty()) return page && !page->keyGraphics().empty();
    return false;
}

std::string QVGroupContentInspector::informationForInspectorWindow() {
    if (informationDescribesSelection()) return QVInspector::informationForInspectorWindow();
    ZNRPage* page = currentPage();
    ZNRLayer* layer = page ? page->selectedLayer() : nullptr;
    return layer ? layer->layerName() : std::string();
}

Object* QVGroupContentInspector::object() const {
    const QVInspectorSelection& selection = currentSelection();
    if (!selection.empty())
        if (auto* group = dynamicCast<ZNRGraphicGroup>(selection.back().get())) return group;
    ZNRPage* page = currentPage();
    return page ? page->keyGraphic() : nullptr;
}

ZNRGraphicGroup* QVGroupContentInspector::group() const { return dynamicCast<ZNRGraphicGroup>(object()); }

int QVGroupContentInspector::selectedRow() const { return tableView_ ? tableView_->selectedRow() : -1; }

void QVGroupContentInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    if (makeVisibleButton_) {
        makeVisibleButton_->setTarget(this);
        makeVisibleButton_->setAction(SEL("moveToVisible:"));
    }
    if (KLTDragInsertionTableView* table = tableView_.get()) {
        table->insertRowReorderTableColumnAtIndex(0);
        table->setDataSource(this);
        table->setDelegate(this);
        table->setTarget(this);
        table->setDoubleAction(SEL("selectGraphic:"));
        for (const char* identifier : {"className", "description"})
            if (TableColumn* column = table->tableColumnWithIdentifier(String::with(identifier).get()))
                column->setIdentifier(String::with(identifier).get());
        QVTableViewSetDataCellsFontSize(table, ControlSize::Small);
    }
}

void QVGroupContentInspector::revert(Object* sender) {
    ZNRGraphicGroup* g = group();
    QVInspector::revert(sender);
    members_.reload(g, currentDocument());
    if (tableView_) {
        tableView_->reloadData();
        members_.fitColumns(tableView_.get());
        tableView_->deselectAll(nullptr);
    }
    revertMoveToVisibleButton();
}

void QVGroupContentInspector::willDetach() {
    members_.clear();
    QVInspector::willDetach();
}

void QVGroupContentInspector::revertMoveToVisibleButton() {
    members_.revertMoveToVisibleButton(makeVisibleButton_.get(), selectedRow());
}

void QVGroupContentInspector::moveToVisible(Object*) {
    if (members_.moveToVisible(currentPage(), selectedRow())) ok(this);
}

void QVGroupContentInspector::selectGraphic(Object*) {
    if (members_.selectGraphic(currentPage(), selectedRow())) ok(this);
}

long QVGroupContentInspector::numberOfRowsInTableView(TableView*) { return numberOfGraphics(); }

Ref<Object> QVGroupContentInspector::tableViewObjectValueForTableColumnRow(TableView*, TableColumn* column, long row) {
    return members_.objectValue(groupTableColumnIdentifier(column), static_cast<int>(row));
}

void QVGroupContentInspector::tableViewWillDisplayCellForTableColumnRow(TableView*, Cell* cell, TableColumn* column,
                                                                        long row) {
    members_.willDisplayCell(cell, groupTableColumnIdentifier(column), static_cast<int>(row));
}

bool QVGroupContentInspector::tableViewShouldMoveRowToRow(TableView*, long, long) { return !members_.isLocked(); }

void QVGroupContentInspector::tableViewDidMoveRowToRow(TableView*, long fromRow, long toRow) {
    if (members_.moveRow(static_cast<int>(fromRow), static_cast<int>(toRow))) ok(this);
}

bool QVGroupContentInspector::tableViewShouldRemoveRow(TableView*, long) { return !members_.isLocked(); }

void QVGroupContentInspector::tableViewWillRemoveRow(TableView*, bool leaving, long row) {
    members_.willRemoveRow(leaving, static_cast<int>(row));
}

bool QVGroupContentInspector::tableViewRemoveRow(TableView*, long row) {
    if (!members_.removeRow(static_cast<int>(row))) return false;
    ok(this);
    return true;
}

void QVGroupContentInspector::tableViewSelectionDidChange(Notification*) { revertMoveToVisibleButton(); }
