/*
 * Decides whether work scheduled in one or more modes may run in the mode the loop is in.
 */
#include "foundation/runloop/RunLoopMode.h"

#include <algorithm>

namespace ns {

NS_DEFINE_STRINGS(NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode,
                  NSRunLoopCommonModes);

// The common modes are expanded on the scheduled side only.
bool runLoopModeMatches(std::string_view scheduledMode, std::string_view runningMode) {
    if (scheduledMode == runningMode) return true;
    return scheduledMode == NSRunLoopCommonModes &&
           (runningMode == NSDefaultRunLoopMode || runningMode == NSModalPanelRunLoopMode ||
            runningMode == NSEventTrackingRunLoopMode);
}

// An empty list matches nothing, which is why NotificationQueue substitutes the default mode.
bool runLoopModesMatch(const RunLoopModes& scheduledModes, std::string_view runningMode) {
    return std::any_of(scheduledModes.begin(), scheduledModes.end(),
                       [&](const std::string& mode) { return runLoopModeMatches(mode, runningMode); });
}

} // namespace ns
