#include "foundation/CalendarDateArithmetic.h"
#include "foundation/CalendarDateFields.h"
#include "foundation/DateFormat.h"
#include "foundation/DateFormatNames.h"

#include <cstdlib>

namespace ns {

namespace {

void appendPadded(std::string& out, std::int64_t value, int width) {
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) out.push_back('0');
    while (count > 0) out.push_back(digits[--count]);
}

void appendOffset(std::string& out, int secondsFromGMT) {
    out.push_back(secondsFromGMT < 0 ? '-' : '+');
    const int minutes = std::abs(secondsFromGMT) / 60;
    appendPadded(out, minutes / 60, 2);
    appendPadded(out, minutes % 60, 2);
}

void appendConversion(std::string& out, char conversion, const CalendarDateFields& fields) {
    switch (conversion) {
    case '%': out.push_back('%'); break;
    case 'A': out += kWeekdayNames[fields.dayOfWeek]; break;
    case 'a': out += kShortWeekdayNames[fields.dayOfWeek]; break;
    case 'B': out += kMonthNames[fields.month - 1]; break;
    case 'b': out += kShortMonthNames[fields.month - 1]; break;
    case 'd': appendPadded(out, fields.day, 2); break;
    case 'e': appendPadded(out, fields.day, 1); break;
    case 'F': appendPadded(out, fields.millisecond, 3); break;
    case 'H': appendPadded(out, fields.hour, 2); break;
    case 'I': appendPadded(out, fields.hour % 12 == 0 ? 12 : fields.hour % 12, 2); break;
    case 'j': appendPadded(out, fields.dayOfYear, 3); break;
    case 'M': appendPadded(out, fields.minute, 2); break;
    case 'm': appendPadded(out, fields.month, 2); break;
    case 'p': out += fields.hour < 12 ? kMorningDesignation : kAfternoonDesignation; break;
    case 'S': appendPadded(out, fields.second, 2); break;
    case 'w': appendPadded(out, fields.dayOfWeek, 1); break;
    case 'Y': appendPadded(out, fields.year, 4); break;
    case 'y': appendPadded(out, floorModulo(fields.year, 100), 2); break;
    case 'Z': out += fields.zoneAbbreviation; break;
    case 'z': appendOffset(out, fields.secondsFromGMT); break;
    default:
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
        if (format[i] == '%' && i + 1 < format.size()) {
            appendConversion(out, format[++i], fields);
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

} // namespace ns
