/*
 * Checks how dates pass through the XML and binary forms, against fixtures from plistlib and in
 * files written here. The same datesValue serves as the expected value for both forms, so a
 * difference between them shows up as a failed comparison.
 */
#include "PropertyListTestValues.h"

#include "foundation/time/Date.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

using namespace plisttest;
using ns::PropertyListFormat;

// Seconds count from the start of 2001 in UTC; negative values lie before it.
Ref<ns::Object> date(double seconds) { return ns::Date::dateWithTimeIntervalSinceReferenceDate(seconds); }

Ref<ns::Object> datesValue() {
    return dict({{"reference", date(0)},
                 {"added", date(195577766)},
                 {"before", date(-992490140)},
                 {"list", array({date(818933400)})}});
}

TEST(PropertyListDates, ReadWhatPlistlibWroteInBothForms) {
    for (const char* name : {"dates.xml", "dates.bplist"}) {
        auto value = read(fixture(name));
        EXPECT_TRUE(value->isEqual(datesValue())) << name << ": " << value->description();
    }
}

TEST(PropertyListDates, WrittenDatesRoundTripAndPlistlibReadsThem) {
    for (auto format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
        std::string bytes = write(datesValue(), format);
        EXPECT_TRUE(read(bytes)->isEqual(datesValue()));
        auto plistlib = plistlibReads("dates", bytes);
        if (!plistlib) GTEST_SKIP() << "python3 with plistlib is not available";
        EXPECT_TRUE(*plistlib) << bytes;
    }
    // Binary keeps fractions of a second; XML text holds whole seconds, rounded down.
    EXPECT_TRUE(read(write(date(10.75), PropertyListFormat::Binary))->isEqual(date(10.75)));
    // Half a second before the reference moment rounds down to -1, the last second of the year
    // before. Cutting the fraction off toward zero would give midnight instead.
    EXPECT_NE(write(array({date(-0.5)}), PropertyListFormat::XML).find("<date>2000-12-31T23:59:59Z</date>"), std::string::npos);
}

TEST(PropertyListDates, XMLDateTextIsChecked) {
    // Blanks around the text are ignored, and one minute past the reference is 60 seconds.
    EXPECT_TRUE(read(std::string_view("<plist><date> 2001-01-01T00:01:00Z </date></plist>"))->isEqual(date(60)));
    // The first text has the right form but names a day that February lacks, so checking the
    // digits alone would not be enough.
    for (const char* text : {"<date>2001-02-30T00:00:00Z</date>", "<date>yesterday</date>", "<date></date>"})
        EXPECT_THROW(read(std::string_view(text)), ns::Exception) << text;
}

} // namespace
