#pragma once
// The sizes a program asked the display to give one of its windows, to tell
// the display's late answers to earlier requests from a resize by the user.
// The display reports every size it applied, and those reports reach the
// application queued behind other events: a window that grew and shrank
// again at once (a panel showing a tall pane, then a short one) may hear of
// the taller size only after it asked for the shorter one. Taken as the
// user's, that report would undo the program's last request. A report of a
// size asked for earlier and since superseded is such an echo; one that
// matches no request is the user's or the window manager's.
#include "foundation/time/Clock.h"

#include <deque>

namespace ns {

class NS_EXPORT RequestedSizes {
public:
    // How long an echo may take to arrive: a loaded display answers in well
    // under a second, and a person resizing a window to exactly a size the
    // program set earlier that soon is not to be expected.
    static constexpr TimeInterval EchoWindow = 2;

    // The program asked for `width` x `height` (display pixels) at `now`.
    void requested(int width, int height, TimeInterval now);
    // Whether the display's report of `width` x `height` echoes a request the
    // program has superseded since, and is to be ignored. A report matching
    // no request forgets the earlier ones: they were all answered before it.
    bool isStaleEcho(int width, int height, TimeInterval now);

private:
    struct Request {
        int width, height;
        TimeInterval when;
    };
    std::deque<Request> requests_;
};

} // namespace ns
