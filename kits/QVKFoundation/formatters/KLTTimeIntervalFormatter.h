#pragma once
// Durations in seconds as text through a format of directives:
//   %d days   %H hours in all   %h hours of the day (00-23)
//   %M minutes in all   %m minutes of the hour (00-59)
//   %S seconds in all   %s seconds of the minute (00-59)   %% a percent sign
// "%H:%m:%s" (the default) shows 5025 seconds as "1:23:45". Values are rounded
// to whole seconds; negative ones get a leading "-". Any other directive makes
// formatting raise NSInvalidArgumentException, so a format can be tried out
// before it is taken.
#include "foundation/values/Formatter.h"

#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTTimeIntervalFormatter : public ns::Formatter {
    NS_OBJECT(KLTTimeIntervalFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTTimeIntervalFormatter>& b);

    const std::string& format() const { return format_; }
    void setFormat(const std::string& format) { format_ = format; }
    // Shown for zero when not empty.
    const std::string& stringForZero() const { return stringForZero_; }
    void setStringForZero(const std::string& text) { stringForZero_ = text; }
    const std::string& stringForNil() const { return stringForNil_; }
    void setStringForNil(const std::string& text) { stringForNil_ = text; }

    // Numbers of seconds; nil gives the string for nil; nothing for other
    // values and for durations beyond 10^15 seconds.
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    // A number of seconds, read with the format (the string for zero reads as 0).
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTTimeIntervalFormatter>(*this); }
    NS_CODING_SUPPORTED

protected:
    KLTTimeIntervalFormatter() = default;
    KLTTimeIntervalFormatter(const KLTTimeIntervalFormatter& other)
        : ns::Formatter(), format_(other.format_), stringForZero_(other.stringForZero_),
          stringForNil_(other.stringForNil_) {}

    // The format for a duration of `seconds` (not negative), and the formats
    // text may be written in, tried in turn.
    virtual std::string formatForSeconds(long long seconds) const;
    virtual std::vector<std::string> formatsForReading() const { return {format_}; }

private:
    std::string format_ = "%H:%m:%s", stringForZero_, stringForNil_;
};

// Song and playlist lengths: "m:ss" under an hour, "h:mm:ss" from an hour on;
// its format is fixed.
class NS_EXPORT KLTTimeIntervalHoursFormatter : public KLTTimeIntervalFormatter {
    NS_OBJECT(KLTTimeIntervalHoursFormatter, KLTTimeIntervalFormatter)

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTTimeIntervalHoursFormatter>(*this); }

protected:
    KLTTimeIntervalHoursFormatter() = default;
    KLTTimeIntervalHoursFormatter(const KLTTimeIntervalHoursFormatter& other) : KLTTimeIntervalFormatter(other) {}

    std::string formatForSeconds(long long seconds) const override { return seconds < 3600 ? "%M:%s" : "%H:%m:%s"; }
    std::vector<std::string> formatsForReading() const override { return {"%H:%m:%s", "%M:%s"}; }
};
