/*
 * Turns a press in a table header into delegate messages: one at once, and another if the button
 * comes up over the same column. Between the two it tracks the mouse itself. The superclass's
 * `mouseDown` is not called, so its own handling of a press does not run.
 */
#include "QVKApplication/tables/KLTCustomTableHeaderView.h"

#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/MouseTracker.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTCustomTableHeaderView)

namespace {
void tellDelegate(ns::TableView* table, const char* selector, ns::TableColumn* column) {
    ns::Object* delegate = table ? table->delegate() : nullptr;
    if (delegate && delegate->respondsToSelector(selector)) ns::sendWithArguments(delegate, selector, {table, column});
}
} // namespace

void KLTCustomTableHeaderView::describeClass(ns::ClassBuilder<KLTCustomTableHeaderView>&) {}

void KLTCustomTableHeaderView::mouseDown(ns::Event* event) {
    ns::TableView* table = tableView();
    int index = columnAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
    if (!table || index < 0 || index >= table->numberOfColumns()) return;
    // Held because the delegate may remove the column while it handles the first message, and the
    // second message still needs it.
    ns::Ref<ns::TableColumn> column(table->tableColumns()[index]);
    tellDelegate(table, "tableView:mouseDownInHeaderOfTableColumn:", column.get());
    // The delegate may have taken the header out of its window, in which case there is nothing to
    // track.
    if (!window()) return;
    ns::Ref<ns::Event> up = ns::MouseTracker().track();
    // Moving away and back still counts as a click, since just the release point is compared with
    // the pressed column.
    if (up && columnAtPoint(convertPointFromView(up->locationInWindow(), nullptr)) == index)
        tellDelegate(table, "tableView:didClickTableColumn:", column.get());
}

ns::Object* KLTCustomTableHeaderView::menuForEvent(ns::Event* event) {
    // A menu of the header's own takes precedence; the table is asked only when there is none.
    if (ns::Object* own = TableHeaderView::menuForEvent(event)) return own;
    ns::TableView* table = tableView();
    return table ? table->menuForEvent(event) : nullptr;
}
