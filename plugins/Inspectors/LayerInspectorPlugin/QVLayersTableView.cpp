/*
 * Turns Return on a selected row into editing its name, and passes other keys to the base table.
 */
#include "QVLayersTableView.h"

#include "appkit/Event.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVLayersTableView)

void QVLayersTableView::keyDown(Event* event) {
    const char16_t key = event->firstCharacter();
    // Shift is not in the mask, so it does not stop the edit, while Command, Control or Option
    // does.
    const bool plain = !(event->modifierFlags() & (CommandKeyMask | ControlKeyMask | AlternateKeyMask));
    const int column = columnWithIdentifier(String::with("name").get());
    if (plain && (key == '\r' || key == 3) && selectedRow() >= 0 && column >= 0) {
        editColumn(column, selectedRow(), nullptr, true);
        return;
    }
    KLTDragInsertionTableView::keyDown(event);
}
