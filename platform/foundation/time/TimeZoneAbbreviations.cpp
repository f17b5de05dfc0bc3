/*
 * Maps zone abbreviations to zone names through one table shared by the whole process. Where a
 * region has both a standard and a daylight abbreviation here, the two lead to the same zone, so a
 * lookup tells the region and not the offset: "PST" and "PDT" both give America/Los_Angeles.
 */
#include "foundation/time/TimeZoneAbbreviations.h"

namespace ns {

const std::map<std::string, std::string>& timeZoneAbbreviationDictionary() {
    // Built on the first call, once even if threads race for it, and then handed out by reference
    // without copying. Keys compare byte by byte, so "pst" is not found. A key holds a single
    // zone, so an abbreviation used in several regions gets one fixed reading, such as "CST" for
    // America/Chicago.
    static const std::map<std::string, std::string> dictionary{
        {"ACDT", "Australia/Adelaide"},
        {"ACST", "Australia/Adelaide"},
        {"ADT", "America/Halifax"},
        {"AEDT", "Australia/Sydney"},
        {"AEST", "Australia/Sydney"},
        {"AKDT", "America/Anchorage"},
        {"AKST", "America/Anchorage"},
        {"AST", "America/Halifax"},
        {"AWST", "Australia/Perth"},
        {"BST", "Europe/London"},
        {"CAT", "Africa/Maputo"},
        {"CDT", "America/Chicago"},
        {"CEST", "Europe/Paris"},
        {"CET", "Europe/Paris"},
        {"CST", "America/Chicago"},
        {"EAT", "Africa/Nairobi"},
        {"EDT", "America/New_York"},
        {"EEST", "Europe/Athens"},
        {"EET", "Europe/Athens"},
        {"EST", "America/New_York"},
        {"GMT", "GMT"},
        {"HKT", "Asia/Hong_Kong"},
        {"HST", "Pacific/Honolulu"},
        {"IST", "Asia/Kolkata"},
        {"JST", "Asia/Tokyo"},
        {"KST", "Asia/Seoul"},
        {"MDT", "America/Denver"},
        {"MSK", "Europe/Moscow"},
        {"MST", "America/Denver"},
        {"NDT", "America/St_Johns"},
        {"NST", "America/St_Johns"},
        {"NZDT", "Pacific/Auckland"},
        {"NZST", "Pacific/Auckland"},
        {"PDT", "America/Los_Angeles"},
        {"PKT", "Asia/Karachi"},
        {"PST", "America/Los_Angeles"},
        {"SAST", "Africa/Johannesburg"},
        {"UTC", "UTC"},
        {"WAT", "Africa/Lagos"},
        {"WEST", "Europe/Lisbon"},
        {"WET", "Europe/Lisbon"},
        {"WIB", "Asia/Jakarta"},
    };
    return dictionary;
}

} // namespace ns
