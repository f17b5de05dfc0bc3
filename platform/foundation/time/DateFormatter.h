#pragma once
// Dates as text in the old-style calendar formats ("%d %b %Y", see
// DateFormat.h), and text in that format back into calendar dates.
#include "foundation/time/DateFormat.h"
#include "foundation/values/Formatter.h"

#include <string>

namespace ns {

class NS_EXPORT DateFormatter : public Formatter {
    NS_OBJECT(DateFormatter, Formatter)
    static void describeClass(ClassBuilder<DateFormatter>& b);

    const std::string& dateFormat() const { return dateFormat_; }
    void setDateFormat(const std::string& format) { dateFormat_ = format; }
    // Kept and archived; free-form phrases ("next Tuesday") are not read.
    bool allowsNaturalLanguage() const { return allowsNaturalLanguage_; }
    void setAllowsNaturalLanguage(bool allows) { allowsNaturalLanguage_ = allows; }
    // Sets both; answers the receiver ("initWithDateFormat:allowNaturalLanguage:").
    Ref<Object> initWithDateFormat(const std::string& format, bool allowNaturalLanguage);

    // A date (a calendar date in its own zone, any other in the default
    // zone); nothing for other values and for dates outside the calendar.
    std::optional<std::string> stringForObjectValue(Object* value) const override;
    // A calendar date carrying this format and the zone the text names.
    Ref<Object> objectValueForString(const std::string& text, std::string* error) const override;

    Ref<Object> copy() const override { return make<DateFormatter>(*this); }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override { return std::hash<std::string>{}(dateFormat_); }
    // Keyed archives: "NS.format" and "NS.natural".
    NS_CODING_SUPPORTED

protected:
    DateFormatter() = default;
    DateFormatter(std::string format, bool allowNaturalLanguage)
        : dateFormat_(std::move(format)), allowsNaturalLanguage_(allowNaturalLanguage) {}
    DateFormatter(const DateFormatter& other)
        : Formatter(), dateFormat_(other.dateFormat_), allowsNaturalLanguage_(other.allowsNaturalLanguage_) {}

private:
    std::string dateFormat_{kDefaultCalendarFormat};
    bool allowsNaturalLanguage_ = false;
};

} // namespace ns
