#pragma once

namespace ns {

// An instant as seconds relative to the reference date, 2001-01-01 00:00:00 UTC.
using TimeInterval = double;

// Seconds from 1970-01-01 00:00:00 UTC to the reference date.
inline constexpr TimeInterval TimeIntervalSince1970 = 978307200.0;

} // namespace ns
