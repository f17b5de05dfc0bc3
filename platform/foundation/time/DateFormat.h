#pragma once

#include "foundation/time/Clock.h"
#include "foundation/time/TimeZoneRules.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

// The calendar formats of the platform's calendar dates: text with strftime-like
// conversions.
//   %Y year (at least four digits)   %y year in century   %m month 01-12
//   %d day 01-31   %e day 1-31   %j day of year 001-366   %w weekday 0-6 (Sunday 0)
//   %A %a weekday name, full and short   %B %b month name, full and short
//   %H hour 00-23   %I hour 01-12   %p AM/PM   %M minute   %S second
//   %F milliseconds 000-999   %Z zone abbreviation   %z offset from GMT as +HHMM   %% a percent sign
// Any other character after % stands for itself together with the %.
inline constexpr std::string_view kDefaultCalendarFormat = "%Y-%m-%d %H:%M:%S %z";

// Raises when the instant is outside the calendar range.
NS_EXPORT std::string formatCalendarDate(std::string_view format, TimeInterval instant, const TimeZoneRules& zone);

struct NS_EXPORT ParsedCalendarDate {
    TimeInterval instant = 0;
    TimeZoneRules::Handle zone; // the zone the text names, else the default zone
};

// Reads a text written in a calendar format. White space in the format matches
// any run of white space, including none; letters of names and AM/PM match in
// any case; %Y reads an optional minus and up to four digits, %y 69-99 as
// 19xx and 00-68 as 20xx, and %F its digits as milliseconds. A zone
// abbreviation (%Z) also fixes the offset, so "02:30 CET" on the night the
// clocks go back is the second 02:30. Fields the format lacks are those of
// 2001-01-01 00:00:00.000; a text that does not follow the format or names an
// impossible date gives nothing.
NS_EXPORT std::optional<ParsedCalendarDate> parseCalendarDate(std::string_view text, std::string_view format,
                                                    const TimeZoneRules::Handle& defaultZone);

} // namespace ns
