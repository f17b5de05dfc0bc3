#pragma once
// Which object a toolbar control's action would reach: a narrower rule than
// the application's, which stops at the window and its delegate before the
// application and its delegate. ("targetForToolbarAction:to:from:")
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Selector.h"

namespace ns {
class Object;
class Window;
} // namespace ns

// An explicit target when it answers the action, else nil; without one the
// first responder and the chain after it up to the window itself, then the
// window's delegate, the application and the application's delegate.
NS_EXPORT ns::Object* QVWindowTargetForToolbarAction(ns::Window* window, ns::SEL action, ns::Object* target,
                                                     ns::Object* sender);
