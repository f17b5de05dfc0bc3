#pragma once
// The modifiers that change what a tool does. Compare them with the event's
// flags masked by QVToolAllModifierFlags, so that Caps Lock and the numeric
// pad never count: a drag constrains with Shift alone, not Shift and Option.
#include "foundation/runtime/Export.h"

// Shift, Control, Option and Command.
extern NS_EXPORT const unsigned QVToolAllModifierFlags;

// Shift: a drag keeps to the nearest 45-degree direction.
NS_EXPORT unsigned QVToolConstrainDirectionEventMask();
// Shift: a click adds to or removes from the selection.
NS_EXPORT unsigned QVToolExtendSelectionEventMask();
// Option: a drag copies instead of moving.
NS_EXPORT unsigned QVToolDragCopyEventMask();
// Option: a drag ignores the grid.
NS_EXPORT unsigned QVToolGridReleaseEventMask();
// Command: a click selects the graphic behind.
NS_EXPORT unsigned QVToolSelectBehindEventMask();
