/*
 * Writes and reads dates in the ISO 8601 shape. Writing floors the instant to a second, splits it
 * into a day number and a second of the day, and prints the parts; reading runs the same day
 * arithmetic backwards. parseISO8601Date moves a Reader through the text in the fixed order of
 * date, time and zone, checks ranges as it goes, and gives nullopt at the first part that does not
 * fit.
 */
#include "foundation/time/DateISO8601.h"

#include "foundation/time/CalendarDateArithmetic.h"
#include "foundation/time/DateFormatDigits.h"
#include "foundation/time/DateRange.h"

namespace ns {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool atEnd() const { return position_ == text_.size(); }
    bool take(char c) {
        if (atEnd() || text_[position_] != c) return false;
        ++position_;
        return true;
    }
    // Exactly `count` digits.
    std::optional<int> digits(int count) {
        // Fixed widths reject "2005-3-14". The position moves only once the whole group has been
        // read.
        if (text_.size() - position_ < static_cast<std::size_t>(count)) return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text_[position_ + i];
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        position_ += count;
        return value;
    }
    // Adds digits by their place: "25" gives 2 * 0.1 + 5 * 0.01 = 0.25. No digits give 0, so a
    // bare point is accepted.
    double fraction() {
        double value = 0;
        double scale = 0.1;
        while (!atEnd() && text_[position_] >= '0' && text_[position_] <= '9') {
            value += (text_[position_++] - '0') * scale;
            scale /= 10;
        }
        return value;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

std::string formatISO8601Date(TimeInterval instant) {
    const std::int64_t seconds = wholeSecondsOfTimeInterval(instant);
    // Floor division keeps the second of the day between 0 and 86399 before 2001 too: -1 is day -1
    // and second 86399, written 2000-12-31T23:59:59Z.
    const std::int64_t dayNumber = floorDivide(seconds, kSecondsPerDay);
    const std::int64_t secondOfDay = seconds - dayNumber * kSecondsPerDay;
    const CivilDay civil = civilFromDayNumber(dayNumber);
    std::string out;
    out.reserve(20);
    appendZeroPadded(out, civil.year, 4);
    out.push_back('-');
    appendZeroPadded(out, civil.month, 2);
    out.push_back('-');
    appendZeroPadded(out, civil.day, 2);
    out.push_back('T');
    appendZeroPadded(out, secondOfDay / 3600, 2);
    out.push_back(':');
    appendZeroPadded(out, secondOfDay / 60 % 60, 2);
    out.push_back(':');
    appendZeroPadded(out, secondOfDay % 60, 2);
    out.push_back('Z');
    return out;
}

std::optional<TimeInterval> parseISO8601Date(std::string_view text) {
    Reader reader(text);
    const auto year = reader.digits(4);
    if (!year || !reader.take('-')) return std::nullopt;
    const auto month = reader.digits(2);
    if (!month || *month < 1 || *month > 12 || !reader.take('-')) return std::nullopt;
    const auto day = reader.digits(2);
    // The month has been checked by now, so daysInMonth gets 1 to 12; 2005-02-29 fails here.
    if (!day || *day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    double fraction = 0;
    if (reader.take('T')) {
        const auto h = reader.digits(2);
        if (!h || *h > 23 || !reader.take(':')) return std::nullopt;
        const auto m = reader.digits(2);
        if (!m || *m > 59) return std::nullopt;
        hour = *h;
        minute = *m;
        if (reader.take(':')) {
            const auto s = reader.digits(2);
            if (!s || *s > 59) return std::nullopt;
            second = *s;
            if (reader.take('.')) fraction = reader.fraction();
        }
    }
    int offset = 0;
    // The end of the text counts as UTC; anything else but Z must be a signed offset.
    if (!reader.take('Z') && !reader.atEnd()) {
        const bool west = reader.take('-');
        if (!west && !reader.take('+')) return std::nullopt;
        const auto h = reader.digits(2);
        if (!h || *h > 18 || !reader.take(':')) return std::nullopt;
        const auto m = reader.digits(2);
        if (!m || *m > 59) return std::nullopt;
        offset = (west ? -1 : 1) * (*h * 3600 + *m * 60);
    }
    if (!reader.atEnd()) return std::nullopt;
    // Local time runs ahead of UTC where the offset is positive, so the offset is taken off:
    // 10:00+01:00 is 09:00 UTC.
    const std::int64_t seconds = dayNumberFromCivil(*year, *month, *day) * kSecondsPerDay + hour * 3600 +
                                 minute * 60 + second - offset;
    return static_cast<TimeInterval>(seconds) + fraction;
}

} // namespace ns
