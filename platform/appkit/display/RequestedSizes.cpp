#include "appkit/display/RequestedSizes.h"

#include <algorithm>

namespace ns {

namespace {

// Enough for a resize animated at sixty steps a second within the echo window.
constexpr std::size_t MostRequestsKept = 256;

} // namespace

void RequestedSizes::requested(int width, int height, TimeInterval now) {
    if (!requests_.empty() && requests_.back().width == width && requests_.back().height == height) {
        requests_.back().when = now;
        return;
    }
    requests_.push_back({width, height, now});
    if (requests_.size() > MostRequestsKept) requests_.pop_front();
}

bool RequestedSizes::isStaleEcho(int width, int height, TimeInterval now) {
    // The latest request stays whatever its age: it is what the window should have now.
    while (requests_.size() > 1 && requests_.front().when < now - EchoWindow) requests_.pop_front();
    if (requests_.empty()) return false;
    auto matches = [&](const Request& r) { return r.width == width && r.height == height; };
    if (matches(requests_.back())) return false;
    if (std::any_of(requests_.begin(), requests_.end() - 1, matches)) return true;
    requests_.clear();
    return false;
}

} // namespace ns
