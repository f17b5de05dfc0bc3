/*
 * Offers a key press to three takers in turn: the delegate, then the arrow and delete handling
 * here, then the base table. The first that takes the key ends the handling. The arrow keys move
 * the selection from its edge in the direction of travel and scroll the new row into view.
 */
#include "QVKApplication/tables/KLTKeyDownTableView.h"

#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/SelectorCall.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/IndexSet.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTKeyDownTableView)

void KLTKeyDownTableView::describeClass(ns::ClassBuilder<KLTKeyDownTableView>& b) { NS_METHODS(b, keyDown); }

void KLTKeyDownTableView::keyDown(ns::Event* event) {
    if (ns::Object* delegate = this->delegate()) {
        ns::Ref<ns::Object> taken;
        if (delegate->respondsToSelector("tableView:keyDown:") &&
            ns::sendWithArguments(delegate, "tableView:keyDown:", {this, event}, &taken) &&
            ns::fromObject<bool>(taken.get()))
            return;
    }
    bool extend = event->modifierFlags() & ns::ShiftKeyMask;
    switch (event->firstCharacter()) {
    case ns::UpArrowFunctionKey:
        moveSelection(-1, extend);
        return;
    case ns::DownArrowFunctionKey:
        moveSelection(1, extend);
        return;
    case ns::BackspaceCharacter:
    case ns::DeleteFunctionKey:
        // With no row selected, or a delegate without this method, the key goes on to the base
        // class.
        if (ns::Object* delegate = this->delegate();
            delegate && delegate->respondsToSelector("tableViewDeleteSelectedRows:") && numberOfSelectedRows() > 0) {
            delegate->performSelector("tableViewDeleteSelectedRows:", this);
            return;
        }
        break;
    default:
        break;
    }
    TableView::keyDown(event);
}

void KLTKeyDownTableView::moveSelection(int step, bool extend) {
    int rows = numberOfRows();
    if (rows == 0) return;
    auto selected = selectedRowIndexes();
    // With rows 3 to 5 selected, Down starts from 5 and goes to 6, Up from 3 to 2. With nothing
    // selected, Down starts at -1 and lands on row 0, Up starts at `rows` and lands on the last
    // row. The clamp keeps the selection on the end rows.
    int from = selected->count() == 0 ? (step > 0 ? -1 : rows)
                                      : static_cast<int>(step > 0 ? selected->lastIndex() : selected->firstIndex());
    int to = std::clamp(from + step, 0, rows - 1);
    selectRow(to, extend && allowsMultipleSelection());
    scrollRowToVisible(to);
}
