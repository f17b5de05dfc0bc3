#pragma once

#include "foundation/runtime/Export.h"
#include "foundation/time/TimeZonePeriod.h"
#include "foundation/time/TimeZonePosixRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace ns {

// The system's zone database: the compiled zone files under /usr/share/zoneinfo,
// read through the date/tz library. This is the only place that library is used.
class NS_EXPORT TimeZoneDatabase {
public:
    using Zone = date::time_zone;

    // The zone of an IANA name or link ("Europe/Berlin", "US/Pacific"), or nullptr.
    static const Zone* locate(std::string_view name);

    // The period of the zone's listed transitions that holds the instant; the last
    // one is open-ended.
    static TimeZonePeriod periodAt(const Zone& zone, std::int64_t instant);

    // The rule a zone file gives for the instants after its last listed transition.
    static std::optional<TimeZonePosixRule> ruleAfterLastTransition(std::string_view name);

    // The zone the machine is set to (/etc/localtime), or "" when it cannot be told.
    static std::string machineZoneName();

    static std::string_view directory() { return "/usr/share/zoneinfo"; }
};

} // namespace ns
