/*
 * Writes an instant as text in a calendar format. formatCalendarDate breaks the instant down once
 * into calendar fields in the given zone, then copies the format to the output and lets
 * appendConversion replace the conversions from those fields. The name tables and the treatment of
 * unknown conversions match the parser's, so a change to either belongs in both.
 */
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/CalendarDateFields.h"
#include "foundation/time/DateFormat.h"
#include "foundation/time/DateFormatDigits.h"
#include "foundation/time/DateFormatNames.h"

#include <cstdlib>

namespace ns {

namespace {

// Seconds short of a minute are dropped. The sign is written first and the rest worked out from
// the absolute value: -19800 gives 330 minutes and "-0530".
void appendOffset(std::string& out, int secondsFromGMT) {
    out.push_back(secondsFromGMT < 0 ? '-' : '+');
    const int minutes = std::abs(secondsFromGMT) / 60;
    appendZeroPadded(out, minutes / 60, 2);
    appendZeroPadded(out, minutes % 60, 2);
}

void appendConversion(std::string& out, char conversion, const CalendarDateFields& fields) {
    switch (conversion) {
    case '%':
        out.push_back('%');
        break;
    case 'A':
        out += kWeekdayNames[fields.dayOfWeek];
        break;
    case 'a':
        out += kShortWeekdayNames[fields.dayOfWeek];
        break;
    case 'B':
        out += kMonthNames[fields.month - 1];
        break;
    case 'b':
        out += kShortMonthNames[fields.month - 1];
        break;
    case 'd':
        appendZeroPadded(out, fields.day, 2);
        break;
    case 'e':
        appendZeroPadded(out, fields.day, 1);
        break;
    case 'F':
        appendZeroPadded(out, fields.millisecond, 3);
        break;
    case 'H':
        appendZeroPadded(out, fields.hour, 2);
        break;
    case 'I':
        // Hours 0 and 12 are both written 12, and 13 becomes 01.
        appendZeroPadded(out, fields.hour % 12 == 0 ? 12 : fields.hour % 12, 2);
        break;
    case 'j':
        appendZeroPadded(out, fields.dayOfYear, 3);
        break;
    case 'M':
        appendZeroPadded(out, fields.minute, 2);
        break;
    case 'm':
        appendZeroPadded(out, fields.month, 2);
        break;
    case 'p':
        out += fields.hour < 12 ? kMorningDesignation : kAfternoonDesignation;
        break;
    case 'S':
        appendZeroPadded(out, fields.second, 2);
        break;
    case 'w':
        appendZeroPadded(out, fields.dayOfWeek, 1);
        break;
    case 'Y':
        appendZeroPadded(out, fields.year, 4);
        break;
    case 'y':
        // A plain % would give -44 for the year -44; floorModulo gives 56.
        appendZeroPadded(out, floorModulo(fields.year, 100), 2);
        break;
    case 'Z':
        out += fields.zoneAbbreviation;
        break;
    case 'z':
        appendOffset(out, fields.secondsFromGMT);
        break;
    default:
        // Unknown conversions are kept as written, percent sign included.
        out.push_back('%');
        out.push_back(conversion);
        break;
    }
}

} // namespace

std::string formatCalendarDate(std::string_view format, TimeInterval instant, const TimeZoneRules& zone) {
    const CalendarDateFields fields = calendarDateFields(instant, zone);
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A percent sign that ends the format has nothing after it and is copied like other
        // characters.
        if (format[i] == '%' && i + 1 < format.size()) {
            appendConversion(out, format[++i], fields);
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

} // namespace ns
