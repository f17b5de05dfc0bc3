#pragma once
// A window the application tells of every event meant for another window
// while it is the registered pop-up window (KLTApplication): the pop-up
// windows of the style controls are.
#include "foundation/runtime/Export.h"

namespace ns {
class Event;
class Object;
} // namespace ns

class NS_EXPORT KLTOtherWindowEvents {
public:
    // `window` as a taker of other windows' events, else nil.
    static KLTOtherWindowEvents* of(ns::Object* window);

    // An event meant for another window, or nil when the application hides.
    virtual void eventForOtherWindow(ns::Event* event) = 0;

protected:
    virtual ~KLTOtherWindowEvents();
};
