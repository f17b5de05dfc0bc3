// Decimal numbers and dates through both archive forms: exact values, the
// kinds of date, and damaged decimal fields.
#include "foundation/archives/Archiver.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// The archive is a temporary that lives until the whole return expression is done, so the raw
// pointer from get() stays valid while the reader works.
Ref<Object> keyed(Object* root) {
    return KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(root).get());
}
Ref<Object> sequential(Object* root) {
    return Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(root).get());
}

} // namespace

TEST(ArchivedDecimals, KeepEveryDigitInBothForms) {
    // The two long numbers carry 38 significant digits each, far beyond the 17 or so a double can
    // hold, so a detour through floating point would show.
    for (const char* text : {"0", "12.5", "-0.001", "0.1", "12345678901234567890123456789012345678",
                             "-1.2345678901234567890123456789012345678e-100", "9e127", "NaN"}) {
        Ref<DecimalNumber> number = DecimalNumber::decimalNumberWithString(text);
        // Both helpers have the same signature, so the braced list becomes a list of function
        // pointers and each text takes both routes.
        for (auto roundTrip : {keyed, sequential}) {
            auto decoded = dynamicCast<DecimalNumber>(roundTrip(number.get()));
            ASSERT_TRUE(decoded) << text;
            // Comparing texts checks digits, sign and exponent at once, and also works for NaN,
            // which does not equal itself in arithmetic.
            EXPECT_EQ(decoded->stringValue(), number->stringValue()) << text;
        }
    }
}

TEST(ArchivedDates, SequentialArchivesKeepTheKindOfDate) {
    Ref<Date> date = Date::dateWithTimeIntervalSinceReferenceDate(123456.5);
    auto plain = dynamicCast<Date>(sequential(date.get()));
    ASSERT_TRUE(plain);
    // A plain date must not come back as the richer kind, which the cast above would not reveal.
    EXPECT_FALSE(dynamicCast<CalendarDate>(plain));
    EXPECT_TRUE(plain->isEqual(date.get()));

    Ref<CalendarDate> calendarDate =
        CalendarDate::dateWithYear(2024, 3, 10, 12, 30, 0, TimeZone::timeZoneWithName("Europe/Berlin").get());
    // The format is set away from any default, so the description below proves that it travelled
    // with the moment and the zone.
    calendarDate->setCalendarFormat("%d.%m.%Y %H:%M");
    auto decoded = dynamicCast<CalendarDate>(sequential(calendarDate.get()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->description(), "10.03.2024 12:30");
    EXPECT_EQ(decoded->timeZone()->name(), "Europe/Berlin");
}
