/*
 * Reads text against a calendar format and turns it into an instant and a zone. parseCalendarDate
 * runs readText, which walks the format and hands conversions to readConversion; that moves one
 * TextScanner forward and collects values in ParsedFields. settleFields must follow once the whole
 * text is read, because fields such as the hour depend on others that may come later in the
 * format. The zone comes last, since finding the offset behind an abbreviation needs the settled
 * local time. A failure at any step gives nullopt, not a partial date.
 */
#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/CalendarDateFields.h"
#include "foundation/time/DateFormat.h"
#include "foundation/time/DateFormatNames.h"
#include "foundation/time/TimeZoneAbbreviations.h"

namespace ns {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool dateFormatIsDigit(char c) {
    return c >= '0' && c <= '9';
}
char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Keeps position_ between 0 and text_.size(). It holds a view, so the text must outlive the
// scanner. A failed take or name leaves the position alone, but a failed number may already have
// passed digits; the callers then give up the whole parse, so nothing rewinds.
class TextScanner {
public:
    explicit TextScanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[position_]; }

    void skipSpaces() {
        while (!atEnd() && isSpace(text_[position_]))
            ++position_;
    }

    bool take(char c) {
        if (atEnd() || text_[position_] != c) return false;
        ++position_;
        return true;
    }

    bool takeIgnoringCase(std::string_view word) {
        if (text_.size() - position_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (lowered(text_[position_ + i]) != lowered(word[i])) return false;
        position_ += word.size();
        return true;
    }

    // One to maximumDigits digits, whose value must lie in [minimum, maximum].
    std::optional<int> number(int maximumDigits, int minimum, int maximum) {
        int value = 0;
        int digits = 0;
        // The digit limit lets fields stand side by side: with "%Y%m%d", "20050314" splits into
        // 2005, 03 and 14. It also keeps value within int, as callers ask for four digits at most.
        while (digits < maximumDigits && !atEnd() && dateFormatIsDigit(text_[position_])) {
            value = value * 10 + (text_[position_++] - '0');
            ++digits;
        }
        if (digits == 0 || value < minimum || value > maximum) return std::nullopt;
        return value;
    }

    // The index of the longest full or short name at the scanner, in any case.
    template <std::size_t N>
    std::optional<int> name(const std::array<std::string_view, N>& full,
                            const std::array<std::string_view, N>& brief) {
        // Full names go first: taking "Mar" from "March" would leave "ch" for the format to match.
        for (int i = 0; i < static_cast<int>(N); ++i)
            if (takeIgnoringCase(full[i])) return i;
        for (int i = 0; i < static_cast<int>(N); ++i)
            if (takeIgnoringCase(brief[i])) return i;
        return std::nullopt;
    }

    // A zone abbreviation or name: "CEST", "GMT+0100", "America/New_York".
    std::string_view zoneToken() {
        const std::size_t start = position_;
        while (!atEnd()) {
            const char c = lowered(text_[position_]);
            const bool partOfZone = (c >= 'a' && c <= 'z') || dateFormatIsDigit(c) || c == '/' || c == '_' ||
                                    c == '+' || c == '-' || c == ':';
            if (!partOfZone) break;
            ++position_;
        }
        return text_.substr(start, position_ - start);
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// Starts as midnight on 1 January 2001, so fields the format leaves out keep those values: "%H:%M"
// with "10:12" gives 10:12 on that day. The optionals tell a field that was not read from one read
// as zero.
struct ParsedFields {
    int year = 2001;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool monthOrDayRead = false;
    std::optional<int> dayOfYear;
    bool hourOnTwelveHourClock = false;
    std::optional<bool> afternoon;
    std::optional<int> secondsFromGMT;
    std::string zoneToken;
};

std::optional<int> readYear(TextScanner& scanner) {
    const bool negative = scanner.take('-');
    const auto year = scanner.number(4, 0, 9999);
    if (!year) return std::nullopt;
    return negative ? -*year : *year;
}

// "+0100", "-05:30", "+01" or "Z".
std::optional<int> readOffset(TextScanner& scanner) {
    if (scanner.take('Z')) return 0;
    const bool negative = scanner.take('-');
    if (!negative && !scanner.take('+')) return std::nullopt;
    const auto hours = scanner.number(2, 0, 18);
    if (!hours) return std::nullopt;
    int minutes = 0;
    // Minutes may follow with or without a colon, but a colon must have them. "-05:30" gives -(5 *
    // 3600 + 30 * 60) = -19800, and "+01" skips this and gives 3600.
    if (scanner.take(':') || dateFormatIsDigit(scanner.peek())) {
        const auto read = scanner.number(2, 0, 59);
        if (!read) return std::nullopt;
        minutes = *read;
    }
    const int offset = *hours * 3600 + minutes * 60;
    return negative ? -offset : offset;
}

// Reads one conversion at the scanner and answers whether the text fitted. The hour, the half of
// the day and the day of the year are stored raw, because the field that settles their meaning may
// come later.
bool readConversion(char conversion, TextScanner& scanner, ParsedFields& fields) {
    auto store = [](std::optional<int> value, int& into) {
        if (value) into = *value;
        return value.has_value();
    };
    switch (conversion) {
    case '%':
        return scanner.take('%');
    case 'A':
    case 'a':
        // The name must be there, but its index is dropped: the weekday does not affect the date.
        return scanner.name(kWeekdayNames, kShortWeekdayNames).has_value();
    case 'B':
    case 'b':
        fields.monthOrDayRead = true;
        if (const auto month = scanner.name(kMonthNames, kShortMonthNames))
            return store(*month + 1, fields.month);
        return false;
    case 'd':
        fields.monthOrDayRead = true;
        return store(scanner.number(2, 1, 31), fields.day);
    case 'e':
        fields.monthOrDayRead = true;
        scanner.skipSpaces();
        return store(scanner.number(2, 1, 31), fields.day);
    case 'F':
        return store(scanner.number(3, 0, 999), fields.millisecond);
    case 'H':
        return store(scanner.number(2, 0, 23), fields.hour);
    case 'I':
        fields.hourOnTwelveHourClock = true;
        return store(scanner.number(2, 1, 12), fields.hour);
    case 'j':
        return (fields.dayOfYear = scanner.number(3, 1, 366)).has_value();
    case 'M':
        return store(scanner.number(2, 0, 59), fields.minute);
    case 'm':
        fields.monthOrDayRead = true;
        return store(scanner.number(2, 1, 12), fields.month);
    case 'p':
        if (scanner.takeIgnoringCase(kMorningDesignation))
            fields.afternoon = false;
        else if (scanner.takeIgnoringCase(kAfternoonDesignation))
            fields.afternoon = true;
        return fields.afternoon.has_value();
    case 'S':
        return store(scanner.number(2, 0, 59), fields.second);
    case 'w':
        return scanner.number(1, 0, 6).has_value();
    case 'Y':
        return store(readYear(scanner), fields.year);
    case 'y':
        // Two digits cover 1969 to 2068: 68 becomes 2068 and 69 becomes 1969.
        if (const auto year = scanner.number(2, 0, 99))
            return store(*year < 69 ? 2000 + *year : 1900 + *year, fields.year);
        return false;
    case 'Z':
        fields.zoneToken = scanner.zoneToken();
        return !fields.zoneToken.empty();
    case 'z':
        return (fields.secondsFromGMT = readOffset(scanner)).has_value();
    default:
        // An unknown conversion stands for itself, as the writer leaves it: the text must hold the
        // percent sign and the letter.
        return scanner.take('%') && scanner.take(conversion);
    }
}

// Whitespace in the format matches any run of it in the text, even none, and spaces around the
// text are skipped. Anything else left over fails. A lone percent sign at the end of the format
// has no conversion and must appear in the text.
bool readText(TextScanner& scanner, std::string_view format, ParsedFields& fields) {
    scanner.skipSpaces();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (isSpace(c)) {
            scanner.skipSpaces();
        } else if (c == '%' && i + 1 < format.size()) {
            if (!readConversion(format[++i], scanner, fields)) return false;
        } else if (!scanner.take(c)) {
            return false;
        }
    }
    scanner.skipSpaces();
    return scanner.atEnd();
}

// Resolves the fields that depend on one another: 12-hour clock, day of year
// and the month's length.
bool settleFields(ParsedFields& fields) {
    // 12 becomes 0 first, so that 12 AM is hour 0 and 12 PM is 0 + 12 = 12; 3 PM is 15. The test
    // below leaves an hour already read as 15 by %H alone.
    if (fields.hourOnTwelveHourClock) fields.hour %= 12;
    if (fields.afternoon.value_or(false) && fields.hour < 12) fields.hour += 12;
    if (fields.dayOfYear && !fields.monthOrDayRead) {
        // Day 366 of a common year would run on into the next one.
        if (*fields.dayOfYear == 366 && !isLeapYear(fields.year)) return false;
        // Counts the day as a day of January: in 2001, January 60 is day 60 - 31 - 28 = 1 of
        // March.
        const CivilDay civil = civilFromDayNumber(dayNumberFromCivil(fields.year, 1, *fields.dayOfYear));
        fields.month = civil.month;
        fields.day = civil.day;
    }
    // %d allows 31 in any month, so 30 February is turned down here.
    return fields.day <= daysInMonth(fields.year, fields.month);
}

// Seconds from 2001-01-01 00:00 as the clock on the wall shows them, with no offset taken off.
std::int64_t localTimeOf(const ParsedFields& fields) {
    return dayNumberFromCivil(fields.year, fields.month, fields.day) * 86400 + fields.hour * 3600 +
           fields.minute * 60 + fields.second;
}

// The period around a local time that goes by the abbreviation: the one in
// force then or either neighbour, so that a summer abbreviation is known in winter too.
std::optional<TimeZonePeriod> periodAbbreviated(const TimeZoneRules& zone, std::string_view abbreviation,
                                                std::int64_t localTime) {
    const TimeZonePeriod period = zone.periodAt(zone.instantForLocalTime(localTime));
    if (period.abbreviation == abbreviation) return period;
    // begin - 1 is the last second of the period before, and end the first second of the one
    // after; an open side has no neighbour to ask.
    if (period.begin != TimeZonePeriod::kOpenStart) {
        TimeZonePeriod before = zone.periodAt(period.begin - 1);
        if (before.abbreviation == abbreviation) return before;
    }
    if (period.end != TimeZonePeriod::kOpenEnd) {
        TimeZonePeriod after = zone.periodAt(period.end);
        if (after.abbreviation == abbreviation) return after;
    }
    return std::nullopt;
}

struct ZoneInText {
    TimeZoneRules::Handle zone;
    // An abbreviation names an offset too: "02:30 CET" on the night the clocks
    // go back is the second 02:30, and "10:00 CEST" is 08:00 GMT even in winter.
    std::optional<int> secondsFromGMT;
};

// The default zone when the text gives one of its abbreviations, else a
// well-known abbreviation, else a zone name.
std::optional<ZoneInText> zoneNamedInText(std::string_view token, std::int64_t localTime,
                                          const TimeZoneRules::Handle& defaultZone) {
    // Asked first, so an abbreviation that several zones share goes to the default zone if that
    // zone uses it around the local time.
    if (const auto period = periodAbbreviated(*defaultZone, token, localTime))
        return ZoneInText{defaultZone, period->secondsFromGMT};
    const auto& dictionary = timeZoneAbbreviationDictionary();
    if (const auto found = dictionary.find(std::string(token)); found != dictionary.end()) {
        if (auto zone = TimeZoneRules::named(found->second)) {
            // Looked up before the zone is moved into the result. If the zone does not use the
            // abbreviation around then, no offset is given and its rules decide.
            const auto period = periodAbbreviated(*zone, token, localTime);
            return ZoneInText{std::move(zone), period ? std::optional(period->secondsFromGMT) : std::nullopt};
        }
    }
    if (auto zone = TimeZoneRules::named(token)) return ZoneInText{std::move(zone), std::nullopt};
    return std::nullopt;
}

} // namespace

std::optional<ParsedCalendarDate> parseCalendarDate(std::string_view text, std::string_view format,
                                                    const TimeZoneRules::Handle& defaultZone) {
    ParsedFields fields;
    TextScanner scanner(text);
    if (!readText(scanner, format, fields) || !settleFields(fields)) return std::nullopt;

    TimeZoneRules::Handle zone = defaultZone;
    std::optional<int> secondsFromGMT = fields.secondsFromGMT;
    if (!fields.zoneToken.empty()) {
        auto named = zoneNamedInText(fields.zoneToken, localTimeOf(fields), defaultZone);
        if (!named) return std::nullopt;
        zone = std::move(named->zone);
        // An offset in the text outranks the one the abbreviation implies.
        if (!secondsFromGMT) secondsFromGMT = named->secondsFromGMT;
    }
    // An offset fixes the instant; the zone keeps the name the text gave.
    TimeZoneRules::Handle instantZone = zone;
    if (secondsFromGMT) {
        instantZone = TimeZoneRules::forSecondsFromGMT(*secondsFromGMT);
        if (!instantZone) return std::nullopt;
        // With no zone in the text, the offset itself becomes the zone of the date.
        if (fields.zoneToken.empty()) zone = instantZone;
    }
    const TimeInterval wholeSeconds = timeIntervalFromCalendarFields(
        fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second, *instantZone);
    return ParsedCalendarDate{wholeSeconds + fields.millisecond / 1000.0, zone};
}

} // namespace ns
