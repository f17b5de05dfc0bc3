#pragma once
// Work that the run loop does at fixed points of each turn: the notification
// queue posts there and the undo manager closes its group of the turn.
#include "foundation/runtime/Export.h"
#include <string_view>

namespace ns {

class NS_EXPORT RunLoopObserver {
public:
    // At the end of every turn, after the timers that were due have fired.
    virtual void runLoopTurnDidEnd(std::string_view mode) { (void)mode; }
    // When nothing else is due and the loop is about to wait for the next
    // timer or event: the loop is idle.
    virtual void runLoopWillWait(std::string_view mode) { (void)mode; }
    // Whether work waits for the end of the next turn in `mode`; the loop
    // is not idle before it is done.
    virtual bool hasPendingWork(std::string_view mode) const {
        (void)mode;
        return false;
    }
    // Whether work waits for the loop to be idle in `mode`; the loop does not
    // wait before it is done.
    virtual bool hasIdleWork(std::string_view mode) const {
        (void)mode;
        return false;
    }

protected:
    // Out of line, so the interface's type information lives once, in this library.
    virtual ~RunLoopObserver();
};

} // namespace ns
