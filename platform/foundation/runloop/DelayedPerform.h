#pragma once
// Deferred calls: a selector sent to a target after a delay, from the run
// loop, in the given modes (the default mode unless told). A delay of 0 means
// the next turn of the loop. The target and the argument are retained until
// the call is made or cancelled. An exception that escapes the call is logged
// by the loop, which goes on. Inside a class derived from ns::Object call
// them qualified (ns::performSelector): the member performSelector hides them.
#include "foundation/time/Clock.h"
#include "foundation/runtime/Object.h"
#include "foundation/runloop/RunLoopMode.h"

namespace ns {

// `selector` takes the argument, or no argument (the argument is then unused).
NS_EXPORT void performSelector(Object* target, SEL selector, Object* argument, TimeInterval afterDelay);
NS_EXPORT void performSelector(Object* target, SEL selector, Object* argument, TimeInterval afterDelay,
                     const RunLoopModes& inModes);

// Cancels the waiting calls of `selector` on `target` whose argument is equal
// (isEqual, or both nil) to `argument`.
NS_EXPORT void cancelPreviousPerformRequests(Object* target, SEL selector, Object* argument);
// Cancels every waiting call on `target`.
NS_EXPORT void cancelPreviousPerformRequests(Object* target);

} // namespace ns
