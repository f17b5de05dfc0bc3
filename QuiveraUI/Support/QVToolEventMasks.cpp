/*
 * Gives each tool gesture its modifier mask; Shift and Option each serve two gestures, so the
 * flags alone do not tell those gestures apart.
 */
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "appkit/Event.h"

const unsigned QVToolAllModifierFlags =
    ns::ShiftKeyMask | ns::ControlKeyMask | ns::AlternateKeyMask | ns::CommandKeyMask;

unsigned QVToolConstrainDirectionEventMask() {
    return ns::ShiftKeyMask;
}

unsigned QVToolExtendSelectionEventMask() {
    return ns::ShiftKeyMask;
}

unsigned QVToolDragCopyEventMask() {
    return ns::AlternateKeyMask;
}

unsigned QVToolGridReleaseEventMask() {
    return ns::AlternateKeyMask;
}

unsigned QVToolSelectBehindEventMask() {
    return ns::CommandKeyMask;
}
