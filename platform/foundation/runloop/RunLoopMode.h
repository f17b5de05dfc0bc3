#pragma once
// The modes in which the run loop runs. Work scheduled for some modes waits
// while the loop runs in another: a tool's tracking loop runs in the
// event-tracking mode, so work meant only for the default mode waits until
// the drag is over.
#include "foundation/runtime/Export.h"
#include <string>
#include <string_view>
#include <vector>

namespace ns {

NS_EXPORT_STRINGS(NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode);
// Stands for every mode of the common set: the three above.
extern NS_EXPORT const char* const NSRunLoopCommonModes;

using RunLoopModes = std::vector<std::string>;

// Whether work scheduled for `scheduledMode` may run while the loop runs in `runningMode`.
NS_EXPORT bool runLoopModeMatches(std::string_view scheduledMode, std::string_view runningMode);
// Whether any of `scheduledModes` lets work run in `runningMode`.
NS_EXPORT bool runLoopModesMatch(const RunLoopModes& scheduledModes, std::string_view runningMode);

} // namespace ns
