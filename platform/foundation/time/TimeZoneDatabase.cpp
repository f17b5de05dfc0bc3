/*
 * Answers zone questions from the system database and translates between the library's terms and
 * the platform's. The library counts seconds from the Unix epoch and callers count from the
 * reference date, so instants are shifted on the way in and back on the way out. The rule for the
 * time after the last transition is read from the end of the zone file itself. A
 * std::runtime_error from the library becomes nullptr or an empty name.
 */
#include "foundation/time/TimeZoneDatabase.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace ns {

namespace {

constexpr std::int64_t kReferenceDateFromUnixEpoch = 978307200;
// Beyond this the library's own arithmetic leaves its year range; no zone file
// lists transitions anywhere near it.
constexpr std::int64_t kLargestLookedUpInstant = 900'000'000'000;
// Zone files are a few kilobytes; anything far larger is not one.
constexpr std::streamoff kLargestZoneFile = 1 << 20;
constexpr std::size_t kLongestRuleText = 255;

std::int64_t referenceInstant(date::sys_seconds unixInstant) {
    return unixInstant.time_since_epoch().count() - kReferenceDateFromUnixEpoch;
}

// The size comes from seeking to the end. A failed tellg gives -1, which the size check refuses
// together with an empty file, and a short read also gives nullopt.
std::optional<std::string> readZoneFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kLargestZoneFile) return std::nullopt;
    std::string contents(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    if (!file.read(contents.data(), size)) return std::nullopt;
    return contents;
}

// Zone files of version 2 and later end with "\n<TZ string>\n".
std::optional<std::string> trailingRuleText(const std::string& contents) {
    // Byte 4 holds the format version, and a zero there marks the first version, which has no
    // trailing string.
    if (contents.size() < 6 || contents.compare(0, 4, "TZif") != 0 || contents[4] == '\0')
        return std::nullopt;
    if (contents.back() != '\n') return std::nullopt;
    // The search starts before the final newline and so finds the one that opens the last line.
    // With 20 bytes and that newline at 10, the text is the 8 bytes from 11 to 18.
    const std::size_t start = contents.rfind('\n', contents.size() - 2);
    if (start == std::string::npos) return std::nullopt;
    std::string text = contents.substr(start + 1, contents.size() - start - 2);
    if (text.empty() || text.size() > kLongestRuleText) return std::nullopt;
    for (char c : text)
        if (c < ' ' || c > '~') return std::nullopt;
    return text;
}

} // namespace

const TimeZoneDatabase::Zone* TimeZoneDatabase::locate(std::string_view name) {
    try {
        return date::locate_zone(name);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

TimeZonePeriod TimeZoneDatabase::periodAt(const Zone& zone, std::int64_t instant) {
    // Clamping comes before the epoch shift, so the addition below cannot overflow for instants
    // near the ends of the 64-bit range.
    const std::int64_t clamped = std::clamp(instant, -kLargestLookedUpInstant, kLargestLookedUpInstant);
    const date::sys_info info =
        zone.get_info(date::sys_seconds{std::chrono::seconds{clamped + kReferenceDateFromUnixEpoch}});
    // The library gives a period without a first or last transition a limit at the edge of its
    // year range. Such limits leave kOpenStart or kOpenEnd in place, and TimeZoneRules::periodAt
    // relies on kOpenEnd to know when the trailing rule takes over.
    static const date::sys_seconds firstPossibleInstant{
        date::sys_days{date::year::min() / date::December / 31}};
    static const date::sys_seconds lastPossibleInstant{date::sys_days{date::year::max() / date::January / 1}};

    TimeZonePeriod period;
    if (info.begin > firstPossibleInstant) period.begin = referenceInstant(info.begin);
    if (info.end < lastPossibleInstant) period.end = referenceInstant(info.end);
    period.secondsFromGMT = static_cast<int>(info.offset.count());
    period.isDaylightSavingTime = info.save != std::chrono::minutes{0};
    period.abbreviation = info.abbrev;
    return period;
}

// An unreadable file, a missing trailing string and a string that parse refuses all give nullopt.
// TimeZoneRules then stays with the last listed period.
std::optional<TimeZonePosixRule> TimeZoneDatabase::ruleAfterLastTransition(std::string_view name) {
    const auto contents = readZoneFile(std::string(directory()) + "/" + std::string(name));
    if (!contents) return std::nullopt;
    const auto text = trailingRuleText(*contents);
    if (!text) return std::nullopt;
    return TimeZonePosixRule::parse(*text);
}

std::string TimeZoneDatabase::machineZoneName() {
    try {
        return date::current_zone()->name();
    } catch (const std::runtime_error&) {
        return {};
    }
}

} // namespace ns
