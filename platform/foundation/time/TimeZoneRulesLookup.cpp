/*
 * Turns names, offsets and the TZ variable into shared zone rules. A name is tried as a fixed
 * offset first and as a database zone second; the process zone reduces its setting to a name, then
 * tries it as a POSIX string, and ends at GMT. Database zones are cached behind a mutex and handed
 * out again, while fixed offsets and POSIX strings get a new object on each call. Equal zones can
 * therefore have different handles, and they compare by name.
 */
#include "foundation/time/TimeZoneRules.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace ns {

namespace {

constexpr int kLargestFixedOffset = 18 * 3600;

void appendTwoDigits(std::string& text, int value) {
    text.push_back(static_cast<char>('0' + value / 10));
    text.push_back(static_cast<char>('0' + value % 10));
}

// Works on the magnitude, as division of a negative number would yield negative digits. Seconds
// appear when they are not zero: -19800 gives "GMT-0530" and 3723 gives "GMT+010203".
std::string fixedOffsetName(int seconds) {
    if (seconds == 0) return "GMT";
    std::string name = seconds < 0 ? "GMT-" : "GMT+";
    const int magnitude = std::abs(seconds);
    appendTwoDigits(name, magnitude / 3600);
    appendTwoDigits(name, magnitude / 60 % 60);
    if (magnitude % 60 != 0) appendTwoDigits(name, magnitude % 60);
    return name;
}

bool allDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

// Expects digits and has no overflow check; offsetMagnitude tests the characters first and passes
// at most two at a time.
int digitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// "H", "HH", "HHMM", "HHMMSS", "HH:MM" or "HH:MM:SS" as seconds.
std::optional<int> offsetMagnitude(std::string_view text) {
    // Lengths 5 and 8 are the forms with colons, which must stand at positions 2 and 5. "05:30"
    // becomes "0530" and then 5 * 3600 + 30 * 60 = 19800. Hours are not limited here;
    // forSecondsFromGMT refuses what is too large.
    std::string digits;
    if (text.size() == 5 || text.size() == 8) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i % 3 == 2) {
                if (text[i] != ':') return std::nullopt;
            } else {
                digits.push_back(text[i]);
            }
        }
    } else {
        digits = text;
    }
    if (!allDigits(digits)) return std::nullopt;
    if (digits.size() <= 2) return digitsValue(digits) * 3600;
    if (digits.size() != 4 && digits.size() != 6) return std::nullopt;
    const std::string_view view(digits);
    const int minutes = digitsValue(view.substr(2, 2));
    const int seconds = digits.size() == 6 ? digitsValue(view.substr(4, 2)) : 0;
    if (minutes > 59 || seconds > 59) return std::nullopt;
    return digitsValue(view.substr(0, 2)) * 3600 + minutes * 60 + seconds;
}

// "GMT+1", "GMT+0100", "GMT-05:30", "UTC+010203": the offsets the platform's
// own names and descriptions use, east of Greenwich positive.
std::optional<int> offsetOfFixedName(std::string_view name) {
    // Five characters guarantee a sign at index 3 and something after it. A plain "GMT" is no
    // fixed offset here and goes on to the database.
    if (name.size() < 5 || (name.substr(0, 3) != "GMT" && name.substr(0, 3) != "UTC")) return std::nullopt;
    if (name[3] != '+' && name[3] != '-') return std::nullopt;
    const auto magnitude = offsetMagnitude(name.substr(4));
    if (!magnitude) return std::nullopt;
    return name[3] == '-' ? -*magnitude : *magnitude;
}

TimeZoneRules::Handle databaseZoneNamed(std::string_view name) {
    // Only names the database knows are kept, so the cache stays as small as the database.
    static std::mutex mutex;
    static std::map<std::string, TimeZoneRules::Handle, std::less<>> cache;
    // The lock is held through the lookup and the file read, so threads asking for the same zone
    // at once load it a single time and share one handle.
    std::lock_guard lock(mutex);
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    // The database must know the name before it is used to build a file path for the rule.
    const TimeZoneDatabase::Zone* zone = TimeZoneDatabase::locate(name);
    if (zone == nullptr) return nullptr;
    auto rules = std::make_shared<const TimeZoneRules>(std::string(name), zone,
                                                       TimeZoneDatabase::ruleAfterLastTransition(name));
    cache.emplace(std::string(name), rules);
    return rules;
}

} // namespace

// A name that reads as an offset never reaches the database, so "GMT+19" gives nullptr because it
// exceeds the limit.
TimeZoneRules::Handle TimeZoneRules::named(std::string_view name) {
    if (name.empty()) return nullptr;
    if (const auto offset = offsetOfFixedName(name)) return forSecondsFromGMT(*offset);
    return databaseZoneNamed(name);
}

TimeZoneRules::Handle TimeZoneRules::forSecondsFromGMT(int seconds) {
    if (seconds < -kLargestFixedOffset || seconds > kLargestFixedOffset) return nullptr;
    std::string name = fixedOffsetName(seconds);
    return std::make_shared<const TimeZoneRules>(name, nullptr,
                                                 TimeZonePosixRule::constantOffset(seconds, name));
}

TimeZoneRules::Handle TimeZoneRules::processZone() {
    const char* variable = std::getenv("TZ");
    // Declared at this level because value may be a view into it and is used until the end of the
    // function.
    std::string machineZone;
    std::string_view value;
    if (variable == nullptr) {
        machineZone = TimeZoneDatabase::machineZoneName();
        value = machineZone;
    } else {
        value = variable;
        if (!value.empty() && value.front() == ':') value.remove_prefix(1);
        // The C library reads an empty TZ as GMT.
        if (value.empty()) return forSecondsFromGMT(0);
        if (value.front() == '/') {
            const std::string directory = std::string(TimeZoneDatabase::directory()) + "/";
            if (value == "/etc/localtime") {
                machineZone = TimeZoneDatabase::machineZoneName();
                value = machineZone;
            } else if (value.substr(0, directory.size()) == directory) {
                // A path inside the database directory is cut down to its zone name:
                // "/usr/share/zoneinfo/Europe/Berlin" becomes "Europe/Berlin".
                value.remove_prefix(directory.size());
            } else {
                return forSecondsFromGMT(0);
            }
        }
    }
    // An empty machine name fails both attempts and ends at GMT. A POSIX string that parses serves
    // whole as the zone's name.
    if (auto rules = named(value)) return rules;
    if (auto rule = TimeZonePosixRule::parse(value))
        return std::make_shared<const TimeZoneRules>(std::string(value), nullptr, std::move(rule));
    return forSecondsFromGMT(0);
}

} // namespace ns
