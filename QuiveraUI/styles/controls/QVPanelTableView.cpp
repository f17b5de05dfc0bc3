/*
 * Answers the panel's question whether to become key by looking up the cell under the current
 * event, and keeps two pieces of state that outside code can query. Opening an in-place edit
 * clears the typed flag, and the notification that text editing began sets it. Selection changes
 * made through the extending setter run inside a counter, so a delegate called back meanwhile can
 * ask who caused them.
 */
#include "QuiveraUI/styles/controls/QVPanelTableView.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVPanelTableView)

using namespace ns;

void QVPanelTableView::describeClass(ClassBuilder<QVPanelTableView>& b) {
    NS_METHODS(b, needsPanelToBecomeKey, textDidBeginEditing, didChangeEditedText, isSettingSelection)
        .method("acceptsFirstMouse:", &QVPanelTableView::acceptsFirstMouse)
        .method("editColumn:row:withEvent:select:", &QVPanelTableView::editColumn)
        .method("setSelectedRow:byExtendingSelection:", &QVPanelTableView::setSelectedRowByExtendingSelection);
}

bool QVPanelTableView::needsPanelToBecomeKey() {
    Event* event = Application::sharedApplication()->currentEvent();
    if (!event) return TableView::needsPanelToBecomeKey();
    Point point = convertPointFromView(event->locationInWindow(), nullptr);
    int column = columnAtPoint(point);
    // Points beside the columns and columns that are not editable leave the answer to the base
    // class.
    if (column < 0 || column >= int(tableColumns().size()) || !tableColumns()[column]->isEditable())
        return TableView::needsPanelToBecomeKey();
    static const SEL shouldEdit("tableView:shouldEditTableColumn:row:");
    Object* listener = delegate();
    // An editable column is taken as editable in each row unless the delegate can be asked and
    // says otherwise.
    if (!listener || !listener->respondsToSelector(shouldEdit)) return true;
    Ref<Object> answer;
    if (!sendWithArguments(listener, shouldEdit, {this, tableColumns()[column].get(), toObject(rowAtPoint(point)).get()},
                           &answer))
        return true;
    return answer && fromObject<bool>(answer.get());
}

void QVPanelTableView::editColumn(int column, int row, Event* event, bool select) {
    // Cleared before the base call, so that typing reported during it is not lost.
    didChangeEditedText_ = false;
    TableView::editColumn(column, row, event, select);
}

void QVPanelTableView::textDidBeginEditing(Object*) { didChangeEditedText_ = true; }

void QVPanelTableView::setSelectedRowByExtendingSelection(int row, bool extend) {
    // A counter and not a flag: a nested call takes it from 1 to 2 and back to 1, so the outer
    // change still reads as the table's own.
    ++settingSelection_;
    selectRow(row, extend);
    --settingSelection_;
}
