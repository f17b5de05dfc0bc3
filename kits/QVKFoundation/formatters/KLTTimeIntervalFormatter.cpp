/*
 * Writes durations, rounded to whole seconds, through a format with percent directives, and reads
 * them back by following such a format. formatForSeconds supplies the format for writing;
 * formatsForReading supplies those tried in turn for reading. The minus sign is kept outside the
 * format both ways, so the two helpers handle magnitudes only. Texts for zero and nil take
 * precedence over the format.
 */
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <cmath>

NS_DEFINE_CLASS(KLTTimeIntervalFormatter)
NS_DEFINE_CLASS(KLTTimeIntervalHoursFormatter)

namespace {

// A double holds every whole number up to this size exactly, and sums below it fit a long long
// with ample room.
constexpr double kLargestDuration = 1e15;

// Seconds per unit of a directive, or 0 for one that is no unit.
long long unitOf(char directive) {
    switch (directive) {
    case 'd': return 86400;
    case 'H': case 'h': return 3600;
    case 'M': case 'm': return 60;
    case 'S': case 's': return 1;
    default: return 0;
    }
}

std::string twoDigits(long long value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

// Capital directives write the whole duration in their unit, small ones what is left within the
// next larger unit, in two digits. 90061 seconds are "1 01:01:01" with "%d %h:%m:%s" but "25:01"
// with "%H:%m". The seconds must not be negative.
std::string formatSeconds(const std::string& format, long long seconds) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            text += format[i];
            continue;
        }
        if (i + 1 == format.size())
            ns::raise(ns::NSInvalidArgumentException, "time interval format \"%@\" ends with a lone %%", format);
        char directive = format[++i];
        switch (directive) {
        case 'd': text += std::to_string(seconds / 86400); break;
        case 'H': text += std::to_string(seconds / 3600); break;
        case 'h': text += twoDigits(seconds / 3600 % 24); break;
        case 'M': text += std::to_string(seconds / 60); break;
        case 'm': text += twoDigits(seconds / 60 % 60); break;
        case 'S': text += std::to_string(seconds); break;
        case 's': text += twoDigits(seconds % 60); break;
        case '%': text += '%'; break;
        default:
            ns::raise(ns::NSInvalidArgumentException, "time interval format \"%@\" has the unknown directive %%%c", format,
                      directive);
        }
    }
    return text;
}

// The seconds `text` stands for in `format`, or nothing when it does not follow it.
std::optional<long long> readSeconds(std::string_view text, const std::string& format) {
    long long total = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] != '%') {
            long long unit = unitOf(format[++i]);
            std::size_t start = at;
            long long value = 0;
            // At most 15 digits are taken, so value cannot overflow; a further digit then fails to
            // match what follows in the format.
            while (at < text.size() && at - start < 15 && text[at] >= '0' && text[at] <= '9')
                value = value * 10 + (text[at++] - '0');
            // Dividing the limit tests the product before it is formed. Values beyond the usual
            // range are accepted: "1:90" with "%H:%m" is 3600 + 5400 = 9000 seconds.
            if (!unit || at == start || value > kLargestDuration / unit) return std::nullopt;
            total += value * unit;
        } else {
            if (c == '%') ++i; // "%%" reads one percent sign
            if (at >= text.size() || text[at] != c) return std::nullopt;
            ++at;
        }
        // Checked after each piece, so the sum never grows far enough to overflow.
        if (total > kLargestDuration) return std::nullopt;
    }
    // Text left over after the format is a mismatch.
    if (at != text.size()) return std::nullopt;
    return total;
}

} // namespace

void KLTTimeIntervalFormatter::describeClass(ns::ClassBuilder<KLTTimeIntervalFormatter>& b) {
    b NS_PROPERTIES((format, setFormat), (stringForZero, setStringForZero), (stringForNil, setStringForNil));
}

// The format is the same for every duration here, so the argument goes unused.
std::string KLTTimeIntervalFormatter::formatForSeconds(long long) const { return format_; }

std::optional<std::string> KLTTimeIntervalFormatter::stringForObjectValue(ns::Object* value) const {
    value = ns::nilIfNull(value);
    if (!value) return stringForNil_;
    auto* number = ns::dynamicCast<ns::Number>(value);
    if (!number) return std::nullopt;
    double seconds = number->doubleValue();
    // Infinite, not-a-number and oversized values are refused first, because llround needs a
    // result that fits.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLargestDuration) return std::nullopt;
    long long whole = std::llround(std::fabs(seconds));
    // Tested after rounding, so 0.4 shows the text for zero as well. An empty text means zero goes
    // through the format.
    if (whole == 0 && !stringForZero_.empty()) return stringForZero_;
    std::string text = formatSeconds(formatForSeconds(whole), whole);
    // -90 is formatted as 90 and then given its sign; -0.4 rounds to zero and gets none.
    return seconds < 0 && whole != 0 ? "-" + text : text;
}

ns::Ref<ns::Object> KLTTimeIntervalFormatter::objectValueForString(const std::string& text, std::string* error) const {
    // Comes first because the text for zero need not follow any format.
    if (!stringForZero_.empty() && text == stringForZero_) return ns::Number::withDouble(0);
    std::string_view rest = text;
    bool negative = rest.starts_with('-');
    if (negative) rest.remove_prefix(1);
    // The first format that matches the entire text decides.
    for (const std::string& format : formatsForReading())
        if (std::optional<long long> seconds = readSeconds(rest, format))
            return ns::Number::withDouble(static_cast<double>(negative ? -*seconds : *seconds));
    // Names the first format only, so formatsForReading must not return an empty list.
    if (error) *error = ns::format("\"%@\" is not a duration in the format \"%@\"", text, formatsForReading().front());
    return nullptr;
}

void KLTTimeIntervalFormatter::encodeWithCoder(ns::Coder* coder) const {
    KLTEncodeFormatterProperties(coder, this, {"format", "stringForZero", "stringForNil"});
}

// The key list must stay the same as in encodeWithCoder; a setting missing from the archive keeps
// its current value.
ns::Ref<ns::Object> KLTTimeIntervalFormatter::initWithCoder(ns::Coder* coder) {
    KLTDecodeFormatterProperties(coder, this, {"format", "stringForZero", "stringForNil"});
    return ns::Ref<ns::Object>(this);
}
