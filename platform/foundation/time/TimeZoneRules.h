#pragma once

#include "foundation/time/TimeZoneDatabase.h"
#include "foundation/time/TimeZonePeriod.h"
#include "foundation/time/TimeZonePosixRule.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

// What a time zone knows: its name and, for every instant, its offset from GMT,
// abbreviation and daylight-saving state. Immutable and shared.
class NS_EXPORT TimeZoneRules {
public:
    using Handle = std::shared_ptr<const TimeZoneRules>;

    // A zone of the system's database by IANA name or link, or a fixed offset
    // named "GMT+0100" / "GMT-05:30"; nullptr for any other name.
    static Handle named(std::string_view name);

    // A zone of constant offset, named "GMT" for 0 and "GMT+0100" otherwise;
    // nullptr beyond 18 hours either way.
    static Handle forSecondsFromGMT(int seconds);

    // The zone the process runs in: the TZ variable (a zone name, a zone file's
    // path or a POSIX TZ string) and without it the machine's zone; GMT when
    // neither can be read.
    static Handle processZone();

    TimeZoneRules(std::string name, const TimeZoneDatabase::Zone* databaseZone,
                  std::optional<TimeZonePosixRule> rule);

    const std::string& name() const { return name_; }

    TimeZonePeriod periodAt(std::int64_t instant) const;

    // The instant at which the zone's clocks read the given local time (seconds
    // relative to the reference date, counted as if the zone were GMT). A time
    // that the clocks skip is read with the offset in force before the skip, so
    // it lands as far after the skip as it was into it; a time that the clocks
    // show twice gives the earlier instant.
    std::int64_t instantForLocalTime(std::int64_t localTime) const;

    bool operator==(const TimeZoneRules& other) const { return name_ == other.name_; }

private:
    std::string name_;
    const TimeZoneDatabase::Zone* databaseZone_;
    std::optional<TimeZonePosixRule> rule_;
};

} // namespace ns
