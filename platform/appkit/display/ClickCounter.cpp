#include "appkit/display/ClickCounter.h"

#include <cmath>

namespace ns {

int ClickCounter::press(int button, std::uint32_t serverTime, Point place, std::uint32_t window) {
    // The difference of two wrapping times; a press stamped before the last
    // one (a server that went back) starts a new count.
    const std::uint32_t since = serverTime - last_.serverTime;
    const bool continues = counted_ && button == last_.button && window == last_.window &&
                           since <= doubleClickInterval && std::fabs(place.x - last_.place.x) <= doubleClickDistance &&
                           std::fabs(place.y - last_.place.y) <= doubleClickDistance;
    last_ = {button, serverTime, place, window, continues ? last_.count + 1 : 1};
    counted_ = true;
    return last_.count;
}

int ClickCounter::release(int button) const { return counted_ && button == last_.button ? last_.count : 1; }

} // namespace ns
