// How an inspector follows the editing of its text fields: the control being
// edited is remembered, and the end of an edit sends the field's action on
// Tab, Backtab or a click elsewhere, or moves on to the next key view on Return.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "appkit/Application.h"
#include "appkit/Cell.h"
#include "appkit/Control.h"
#include "appkit/Text.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {

// Lets the log calls below take a null control or an absent userInfo dictionary without a check at
// each place.
std::string describeOrNil(const Object* object) {
    return object ? object->description() : std::string("(null)");
}

} // namespace

// Only logs. The control being edited is recorded by controlTextDidBeginEditing, not here.
void QVInspector::textDidBeginEditing(Notification* notification) {
    Log("%@ %@ %@", "textDidBeginEditing:", describeOrNil(notification ? notification->object() : nullptr),
        describeOrNil(notification ? notification->userInfo() : nullptr));
}

void QVInspector::controlTextDidBeginEditing(Notification* notification) {
    Object* control = notification ? notification->object() : nullptr;
    // A control still remembered here means its edit has not been reported as ended. That is
    // logged, and the newer control replaces it.
    if (editingControl_)
        Log("started editing with a second control - %@ %@ %@", "controlTextDidBeginEditing:", describeOrNil(control),
            describeOrNil(notification ? notification->userInfo() : nullptr));
    editingControl_ = control;
}

void QVInspector::controlTextDidEndEditing(Notification* notification) {
    // Cleared before the action is sent, so an action that calls controlEndTextEditing finds no
    // control and does not end the edit a second time.
    editingControl_ = nullptr;
    if (!notification) return;
    Object* movementValue =
        notification->userInfo() ? notification->userInfo()->objectForKey(NSTextMovementUserInfoKey) : nullptr;
    // A notification without a movement code counts as OtherTextMovement, and so still sends the
    // action below.
    int movement = movementValue ? fromObject<int>(movementValue) : OtherTextMovement;
    auto* control = dynamicCast<Control>(notification->object());
    if (!control) return;
    if (movement == TabTextMovement || movement == BacktabTextMovement || movement == OtherTextMovement) {
        Cell* cell = control->selectedCell();
        if (cell && !cell->action().isNull() && cell->target())
            Application::sharedApplication()->sendAction(cell->action(), cell->target(), control);
    } else if (movement == ReturnTextMovement) {
        // The zero delay puts the move off to a later pass of the run loop, after the field has
        // finished ending its edit.
        if (Window* window = control->window())
            ns::performSelector(window, SEL("selectKeyViewFollowingView:"), control, 0);
    }
}

void QVInspector::controlEndTextEditing() {
    auto* control = dynamicCast<View>(editingControl_.get());
    if (!control) return;
    // Making the window its own first responder takes focus from the field, which ends the edit
    // and leads back to controlTextDidEndEditing.
    if (Window* window = control->window()) window->makeFirstResponder(window);
}
