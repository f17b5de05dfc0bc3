#pragma once
// Dates as property lists write them: "2005-03-14T10:12:45Z", UTC to the second.
#include "foundation/time/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

// The instant rounded down to the second. Raises beyond the calendar's range.
NS_EXPORT std::string formatISO8601Date(TimeInterval instant);

// "YYYY-MM-DD", optionally followed by "THH:MM", ":SS" and a fraction, and by
// "Z" or an offset "+HH:MM"; a text without zone is read as UTC. Nothing for
// any other text or an impossible date.
NS_EXPORT std::optional<TimeInterval> parseISO8601Date(std::string_view text);

} // namespace ns
