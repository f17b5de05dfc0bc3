#pragma once

#include "foundation/runtime/Export.h"
#include <cstdint>
#include <limits>
#include <string>

namespace ns {

// A stretch of time during which a zone keeps one offset and abbreviation.
// Instants are whole seconds relative to the reference date.
struct NS_EXPORT TimeZonePeriod {
    static constexpr std::int64_t kOpenStart = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t kOpenEnd = std::numeric_limits<std::int64_t>::max();

    std::int64_t begin = kOpenStart; // inclusive
    std::int64_t end = kOpenEnd;     // exclusive
    int secondsFromGMT = 0;
    bool isDaylightSavingTime = false;
    std::string abbreviation;

    bool contains(std::int64_t instant) const { return begin <= instant && instant < end; }
};

} // namespace ns
