#include "foundation/time/TimeZoneRules.h"

#include <algorithm>

namespace ns {

namespace {

// Offsets stay within a day, so the periods that can hold a local time all
// touch the two days around it.
constexpr std::int64_t kLocalTimeWindow = 2 * 86400;
// Real zones never change offset more than a few times in four days; the bound
// only keeps damaged data from walking on.
constexpr int kMostPeriodsInWindow = 8;

} // namespace

TimeZoneRules::TimeZoneRules(std::string name, const TimeZoneDatabase::Zone* databaseZone,
                             std::optional<TimeZonePosixRule> rule)
    : name_(std::move(name)), databaseZone_(databaseZone), rule_(std::move(rule)) {}

TimeZonePeriod TimeZoneRules::periodAt(std::int64_t instant) const {
    if (databaseZone_ == nullptr) return rule_->periodAt(instant);
    TimeZonePeriod listed = TimeZoneDatabase::periodAt(*databaseZone_, instant);
    // The zone file lists transitions only up to some year (2037 for most);
    // after the last one its trailing rule goes on switching to and from summer time.
    if (listed.end != TimeZonePeriod::kOpenEnd || !rule_) return listed;
    TimeZonePeriod ruled = rule_->periodAt(instant);
    ruled.begin = std::max(ruled.begin, listed.begin);
    return ruled;
}

std::int64_t TimeZoneRules::instantForLocalTime(std::int64_t localTime) const {
    TimeZonePeriod period = periodAt(localTime - kLocalTimeWindow);
    std::optional<TimeZonePeriod> previous;
    for (int step = 0; step < kMostPeriodsInWindow; ++step) {
        const std::int64_t candidate = localTime - period.secondsFromGMT;
        if (period.contains(candidate)) return candidate;
        if (candidate < period.begin && previous) return localTime - previous->secondsFromGMT;
        if (period.end == TimeZonePeriod::kOpenEnd || period.begin > localTime + kLocalTimeWindow) break;
        previous = std::move(period);
        period = periodAt(previous->end);
    }
    return localTime - periodAt(localTime).secondsFromGMT;
}

} // namespace ns
