/*
 * Holds constant name tables for both directions of a calendar format: the writer looks a name up
 * by its index, and the parser turns a matched name back into an index. The order therefore
 * matters, and a full name and its short form must share one index.
 */
#pragma once

#include <array>
#include <string_view>

namespace ns {

// The English names the calendar formats write and read; index 0 is Sunday and January.
inline constexpr std::array<std::string_view, 7> kWeekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                               "Thursday", "Friday", "Saturday"};
inline constexpr std::array<std::string_view, 7> kShortWeekdayNames{"Sun", "Mon", "Tue", "Wed",
                                                                    "Thu", "Fri", "Sat"};
inline constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<std::string_view, 12> kShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::string_view kMorningDesignation = "AM";
inline constexpr std::string_view kAfternoonDesignation = "PM";

} // namespace ns
