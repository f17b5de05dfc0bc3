#pragma once
// How menus, cells and controls reach the application's action machinery:
// the shared application's targetForAction: (the responder chain's answer)
// and sendAction:to:from:. Without an application, a nil target finds nothing
// and an explicit one is messaged directly.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"

namespace ns {

// The object that would receive `action` with a nil target, or nil.
NS_EXPORT Object* targetForAction(SEL action);
// Sends `action` with `sender` to `target` (nil: along the responder chain);
// false when no receiver took it.
NS_EXPORT bool sendAction(SEL action, Object* target, Object* sender);

} // namespace ns
