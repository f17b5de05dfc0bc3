/*
 * Parses POSIX TZ strings and works out from them which offset holds at an instant. Parsing is one
 * pass from left to right in which each read moves a shared position on, so the order of the calls
 * is the grammar. The outcome is a standard abbreviation and offset, optionally joined by a
 * daylight pair and the two yearly boundaries. For a lookup, the boundaries become instants in
 * three neighbouring years, and the transitions on either side of the asked instant delimit the
 * period. Stored offsets count east as positive, the reverse of the text.
 */
#include "foundation/time/TimeZonePosixRule.h"

#include "foundation/time/CalendarDateArithmetic.h"

#include <algorithm>
#include <array>

namespace ns {

namespace {

// Offsets of real zones stay within a day; rule times may reach a week (the
// zone-file format's limit), which lets a rule name "the day after" a weekday.
constexpr int kMaximumOffsetHours = 24;
constexpr int kMaximumRuleTimeHours = 167;

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// A cursor that moves forward through text it does not own, so the text must outlive it. A failed
// take leaves the position alone, but the longer reads may already have consumed characters when
// they fail; parse therefore gives up on failure and does not try another reading.
class TimeZonePosixRule::Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    bool take(char expected) {
        if (atEnd() || text_[position_] != expected) return false;
        ++position_;
        return true;
    }

    // The form in angle brackets admits digits and signs, so "<+03>-3" yields "+03". The bare form
    // stops at the first character that is not a letter, which is how "CET-1" splits into a name
    // and an offset. Either form needs at least three characters.
    std::optional<std::string> abbreviation() {
        std::string result;
        if (take('<')) {
            while (!atEnd() && text_[position_] != '>') {
                const char c = text_[position_++];
                if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-') return std::nullopt;
                result.push_back(c);
            }
            if (!take('>')) return std::nullopt;
        } else {
            while (!atEnd() && isAsciiLetter(text_[position_]))
                result.push_back(text_[position_++]);
        }
        if (result.size() < 3) return std::nullopt;
        return result;
    }

    // The digit limit keeps the value from overflowing and leaves further digits unread. For a
    // week, "12" reads as 1, and the caller then fails because it finds "2" in place of the dot.
    std::optional<int> number(int maximumDigits, int maximum) {
        int value = 0;
        int digits = 0;
        while (digits < maximumDigits && !atEnd() && isAsciiDigit(text_[position_])) {
            value = value * 10 + (text_[position_++] - '0');
            ++digits;
        }
        if (digits == 0 || value > maximum) return std::nullopt;
        return value;
    }

    // [+-]hh[:mm[:ss]] in seconds.
    std::optional<std::int64_t> signedTime(int maximumHours) {
        const bool negative = take('-');
        if (!negative) take('+');
        const auto hours = number(3, maximumHours);
        if (!hours) return std::nullopt;
        std::int64_t seconds = *hours * 3600;
        if (take(':')) {
            const auto minutes = number(2, 59);
            if (!minutes) return std::nullopt;
            seconds += *minutes * 60;
            if (take(':')) {
                const auto secs = number(2, 59);
                if (!secs) return std::nullopt;
                seconds += *secs;
            }
        }
        // The sign covers the whole time and not just the hours: "-1:30" is -(3600 + 1800) =
        // -5400.
        return negative ? -seconds : seconds;
    }

    // Reads "Jn" (1 to 365), "Mm.w.d" or a bare day number (0 to 365), each with an optional
    // "/time". Without a time the default of 7200, two in the morning, stays. "M10.5.0/3" gives
    // month 10, week 5, weekday 0 and 10800 seconds.
    std::optional<Boundary> boundary() {
        Boundary result;
        if (take('J')) {
            const auto day = number(3, 365);
            if (!day || *day < 1) return std::nullopt;
            result.kind = Boundary::Kind::JulianSkippingLeapDay;
            result.dayOfYear = *day;
        } else if (take('M')) {
            const auto month = number(2, 12);
            if (!month || *month < 1 || !take('.')) return std::nullopt;
            const auto week = number(1, 5);
            if (!week || *week < 1 || !take('.')) return std::nullopt;
            const auto weekday = number(1, 6);
            if (!weekday) return std::nullopt;
            result.kind = Boundary::Kind::MonthWeekDay;
            result.month = *month;
            result.week = *week;
            result.weekday = *weekday;
        } else {
            const auto day = number(3, 365);
            if (!day) return std::nullopt;
            result.kind = Boundary::Kind::JulianFromZero;
            result.dayOfYear = *day;
        }
        if (take('/')) {
            const auto time = signedTime(kMaximumRuleTimeHours);
            if (!time) return std::nullopt;
            result.secondsAfterMidnight = *time;
        }
        return result;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// For "CET-1CEST,M3.5.0,M10.5.0/3" the first offset reads as -3600 and is stored as 3600. The
// comma right after "CEST" means no daylight offset is given, so it becomes 7200. The start keeps
// the default of 7200 seconds after midnight and the end gets 10800.
std::optional<TimeZonePosixRule> TimeZonePosixRule::parse(std::string_view text) {
    Reader reader(text);
    TimeZonePosixRule rule;
    auto standardName = reader.abbreviation();
    auto standardOffset = reader.signedTime(kMaximumOffsetHours);
    if (!standardName || !standardOffset) return std::nullopt;
    rule.standardAbbreviation_ = std::move(*standardName);
    // TZ strings count west of Greenwich as positive; the platform counts east.
    rule.standardOffset_ = static_cast<int>(-*standardOffset);
    if (reader.atEnd()) return rule;

    auto daylightName = reader.abbreviation();
    if (!daylightName) return std::nullopt;
    rule.daylightAbbreviation_ = std::move(*daylightName);
    // One hour ahead of standard time is the default, replaced below when the text states an
    // offset of its own.
    rule.daylightOffset_ = rule.standardOffset_ + 3600;
    if (!reader.take(',')) {
        const auto daylightOffset = reader.signedTime(kMaximumOffsetHours);
        if (!daylightOffset || !reader.take(',')) return std::nullopt;
        rule.daylightOffset_ = static_cast<int>(-*daylightOffset);
    }
    // A daylight name without rules leaves the switch dates to the C library's
    // own default, which differs between systems; such a string is not used.
    auto start = reader.boundary();
    if (!start || !reader.take(',')) return std::nullopt;
    auto end = reader.boundary();
    // Text left over after the second boundary makes the whole string invalid.
    if (!end || !reader.atEnd()) return std::nullopt;
    rule.daylightStart_ = *start;
    rule.daylightEnd_ = *end;
    rule.hasDaylightSavingTime_ = true;
    return rule;
}

// The offset is already east-positive, so unlike in parse it is not negated. With no daylight time
// set, periodAt answers with one period open at both ends.
TimeZonePosixRule TimeZonePosixRule::constantOffset(int secondsFromGMT, std::string abbreviation) {
    TimeZonePosixRule rule;
    rule.standardOffset_ = secondsFromGMT;
    rule.standardAbbreviation_ = std::move(abbreviation);
    return rule;
}

// The boundary's time is what local clocks show just before the switch, so offsetInForce must be
// the offset that is about to end. In the CET example the start is 7200 - 3600 and the end 10800 -
// 7200, both 01:00 GMT.
std::int64_t TimeZonePosixRule::transitionInYear(const Boundary& boundary, std::int64_t year,
                                                 int offsetInForce) const {
    std::int64_t dayNumber = 0;
    switch (boundary.kind) {
    // This count leaves out 29 February, so day 60 is 1 March in every year. In a leap year, days
    // from 60 on need one more to step over the leap day.
    case Boundary::Kind::JulianSkippingLeapDay:
        dayNumber = dayNumberFromCivil(year, 1, 1) + boundary.dayOfYear - 1 +
                    (isLeapYear(year) && boundary.dayOfYear >= 60 ? 1 : 0);
        break;
    // This count includes 29 February: day 59 is that date in a leap year and 1 March in others.
    case Boundary::Kind::JulianFromZero:
        dayNumber = dayNumberFromCivil(year, 1, 1) + boundary.dayOfYear;
        break;
    case Boundary::Kind::MonthWeekDay: {
        const std::int64_t firstOfMonth = dayNumberFromCivil(year, boundary.month, 1);
        const int firstWeekday = dayOfWeekForDayNumber(firstOfMonth);
        // Adding 7 keeps the remainder from going negative. If the month starts on weekday 3 and
        // weekday 0 is wanted, (0 - 3 + 7) % 7 = 4 leads to the 5th. Week 5 then gives the 33rd,
        // which the loop below takes back to the 26th, so week 5 means the last such weekday.
        dayNumber = firstOfMonth + (boundary.weekday - firstWeekday + 7) % 7 + 7 * (boundary.week - 1);
        const std::int64_t lastOfMonth = firstOfMonth + daysInMonth(year, boundary.month) - 1;
        while (dayNumber > lastOfMonth)
            dayNumber -= 7;
        break;
    }
    }
    return dayNumber * kSecondsPerDay + boundary.secondsAfterMidnight - offsetInForce;
}

TimeZonePeriod TimeZonePosixRule::periodAt(std::int64_t instant) const {
    if (!hasDaylightSavingTime_)
        return {TimeZonePeriod::kOpenStart, TimeZonePeriod::kOpenEnd, standardOffset_, false,
                standardAbbreviation_};

    struct Transition {
        std::int64_t instant;
        bool startsDaylightSavingTime;
    };
    // The neighbouring years' transitions bound any instant, whatever the rule times.
    const std::int64_t year = civilFromDayNumber(floorDivide(instant, kSecondsPerDay)).year;
    // Within a year the end may precede the start, as where summer spans New Year, so the pairs
    // are filled in first and sorted afterwards.
    std::array<Transition, 6> transitions{};
    for (int i = 0; i < 3; ++i) {
        const std::int64_t y = year - 1 + i;
        transitions[2 * i] = {transitionInYear(daylightStart_, y, standardOffset_), true};
        transitions[2 * i + 1] = {transitionInYear(daylightEnd_, y, daylightOffset_), false};
    }
    // When an end and a start fall on the same instant (daylight time all year),
    // the start comes last so that it is the one in force.
    std::sort(transitions.begin(), transitions.end(), [](const Transition& a, const Transition& b) {
        return a.instant != b.instant ? a.instant < b.instant
                                      : !a.startsDaylightSavingTime && b.startsDaylightSavingTime;
    });
    // Finds the first transition strictly after the instant. One that falls exactly on the instant
    // counts as past, which matches the inclusive begin of a period.
    auto next =
        std::upper_bound(transitions.begin(), transitions.end(), instant,
                         [](std::int64_t t, const Transition& transition) { return t < transition.instant; });

    TimeZonePeriod period;
    bool daylight = false;
    if (next == transitions.begin()) {
        // With nothing earlier in the list, the state is the opposite of the one the next
        // transition brings.
        daylight = !next->startsDaylightSavingTime;
    } else {
        period.begin = std::prev(next)->instant;
        daylight = std::prev(next)->startsDaylightSavingTime;
    }
    if (next != transitions.end()) period.end = next->instant;
    period.isDaylightSavingTime = daylight;
    period.secondsFromGMT = daylight ? daylightOffset_ : standardOffset_;
    period.abbreviation = daylight ? daylightAbbreviation_ : standardAbbreviation_;
    return period;
}

} // namespace ns
