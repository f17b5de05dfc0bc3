// The date text of XML property lists: ISO 8601 in UTC, whole seconds.
#include "foundation/PropertyListInternal.h"

#include <cmath>
#include <cstdio>

namespace ns::plist {

namespace {

constexpr double unixSecondsAtReferenceDate = 978307200.0;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool digits(std::string_view& text, std::size_t count, unsigned& value) {
    if (text.size() < count) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    text.remove_prefix(count);
    return true;
}

// A separator and two digits, when the text goes on with that separator.
bool optionalPart(std::string_view& text, char separator, unsigned& value, bool& more) {
    if (!more || text.empty() || text[0] != separator) {
        more = false;
        return true;
    }
    text.remove_prefix(1);
    return digits(text, 2, value);
}

} // namespace

bool parseISODate(std::string_view text, double& seconds) {
    unsigned year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool more = true;
    if (!digits(text, 4, year)) return false;
    if (!optionalPart(text, '-', month, more) || !optionalPart(text, '-', day, more) ||
        !optionalPart(text, 'T', hour, more) || !optionalPart(text, ':', minute, more) ||
        !optionalPart(text, ':', second, more))
        return false;
    if (text != "Z") return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
    std::int64_t days = daysFromCivil(year, month, day);
    seconds = static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second) - unixSecondsAtReferenceDate;
    return true;
}

std::string formatISODate(double seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    // Beyond the years of four digits the text form has nothing to say.
    seconds = std::fmax(std::fmin(seconds, 253402300799.0 - unixSecondsAtReferenceDate), -62135596800.0 - unixSecondsAtReferenceDate);
    auto unix = static_cast<std::int64_t>(std::floor(seconds + unixSecondsAtReferenceDate));
    std::int64_t days = unix >= 0 ? unix / 86400 : (unix - 86399) / 86400;
    std::int64_t rest = unix - days * 86400;
    std::int64_t year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(year), month, day,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return buffer;
}

} // namespace ns::plist

// TEMPORARY until ns::Date lands from its branch.
namespace ns::plist {
Ref<Object> makeDate(double) { raiseParseError("dates are not supported yet"); }
bool dateInterval(const Object*, double&) { return false; }
} // namespace ns::plist
