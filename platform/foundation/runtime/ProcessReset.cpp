#include "foundation/runtime/ProcessReset.h"

#include <vector>

namespace ns {
namespace {
std::vector<std::function<void()>>& resets() {
    static auto* list = new std::vector<std::function<void()>>(); // outlives every singleton
    return *list;
}
} // namespace

void addProcessReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetProcessState() {
    // By index: a reset may make a singleton that adds its own reset.
    for (std::size_t i = 0; i < resets().size(); ++i) resets()[i]();
}

} // namespace ns
