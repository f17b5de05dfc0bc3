/*
 * Turns dates into text and text into dates for the calendar format kept in dateFormat_. The
 * conversions themselves belong to Date and CalendarDate; the methods here choose which one to
 * call and turn failure into an empty result. The format and the natural-language flag are the
 * whole state: equality compares them and the archive stores them.
 */
#include "foundation/time/DateFormatter.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/time/CalendarDate.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(DateFormatter, "NSDateFormatter")

void DateFormatter::describeClass(ClassBuilder<DateFormatter>& b) {
    b NS_PROPERTIES((dateFormat, setDateFormat), (allowsNaturalLanguage, setAllowsNaturalLanguage))
        .method("initWithDateFormat:allowNaturalLanguage:", &DateFormatter::initWithDateFormat);
}

Ref<Object> DateFormatter::initWithDateFormat(const std::string& format, bool allowNaturalLanguage) {
    dateFormat_ = format;
    allowsNaturalLanguage_ = allowNaturalLanguage;
    return Ref<Object>(this);
}

std::optional<std::string> DateFormatter::stringForObjectValue(Object* value) const {
    auto* date = dynamicCast<Date>(value);
    if (!date) return std::nullopt;
    try {
        // Tested before the plain Date call, because a CalendarDate passes as a Date too and that
        // call is given no zone.
        if (auto* calendarDate = dynamicCast<CalendarDate>(date)) return calendarDate->descriptionWithCalendarFormat(dateFormat_);
        return date->descriptionWithCalendarFormat(dateFormat_, nullptr, nullptr);
    } catch (const Exception&) {
        return std::nullopt; // beyond the calendar's range
    }
}

Ref<Object> DateFormatter::objectValueForString(const std::string& text, std::string* error) const {
    if (Ref<CalendarDate> date = CalendarDate::dateWithString(text, dateFormat_)) return date;
    // Callers that want no message pass null.
    if (error) *error = format("\"%@\" is not a date in the format \"%@\"", text, dateFormat_);
    return nullptr;
}

// The hash uses the format alone, which suits this: equal formatters have equal formats.
bool DateFormatter::isEqual(const Object* other) const {
    auto* formatter = dynamicCast<const DateFormatter>(other);
    return formatter && formatter->dateFormat_ == dateFormat_ &&
           formatter->allowsNaturalLanguage_ == allowsNaturalLanguage_;
}

// The two keys must stay the same as in initWithCoder, or archived values are not found again.
void DateFormatter::encodeWithCoder(Coder* coder) const {
    requireKeyedCoder(coder, this);
    encodeString(coder, dateFormat_, "NS.format");
    coder->encodeBool(allowsNaturalLanguage_, "NS.natural");
}

Ref<Object> DateFormatter::initWithCoder(Coder* coder) {
    requireKeyedCoder(coder, this);
    dateFormat_ = decodeString(coder, "NS.format", std::string(kDefaultCalendarFormat));
    allowsNaturalLanguage_ = coder->decodeBoolForKey("NS.natural");
    return Ref<Object>(this);
}

} // namespace ns
