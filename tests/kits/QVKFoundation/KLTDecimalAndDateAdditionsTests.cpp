/*
 * Checks the decimal, date, aggregate and structured description helpers by comparing results
 * mostly as text, which shows every digit where a comparison of doubles would hide small errors.
 * The cases concentrate on the edges: signs, zero, NaN, numbers longer than a double can hold,
 * summer time, empty arrays and mixed element types. One test sets the process-wide default time
 * zone and leaves it set.
 */
#include "QVKFoundation/Array+KLTAggregates.h"
#include "QVKFoundation/Date+KLTDateAdditions.h"
#include "QVKFoundation/DecimalNumber+KLTDecimalNumberAdditions.h"
#include "QVKFoundation/KLTDecimalFunctions.h"
#include "QVKFoundation/Number+KLTDecimalNumberConversion.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "QVKFoundation/QVKFramework.h"
#include "foundation/decimal/DecimalNumberHandler.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// The returned calculation error is dropped and the text alone is compared. The parsed value is
// dereferenced without a check, so the text must be one that DecimalFromString accepts, as "NaN"
// is.
std::string applied(CalculationError (*function)(Decimal&, const Decimal&), const char* text) {
    Decimal result;
    function(result, *DecimalFromString(text));
    return DecimalString(result);
}

} // namespace

TEST(KLTDecimalFunctions, WholeNumbersMagnitudeAndSign) {
    struct Case {
        const char* value;
        const char *floor, *ceiling, *absolute, *sign;
    };
    // Floor and ceiling go towards minus and plus infinity, not towards zero: -2.5 gives -3 and
    // -2. The ceiling of -0.0001 must read "0" with no minus sign. The 31-digit case would lose
    // its tail if it passed through a double, and NaN stays NaN throughout, even as a sign.
    for (const Case& c : {
             Case{"-2.5", "-3", "-2", "2.5", "-1"},
             Case{"2.5", "2", "3", "2.5", "1"},
             Case{"7", "7", "7", "7", "1"},
             Case{"0", "0", "0", "0", "0"},
             Case{"-0.0001", "-1", "0", "0.0001", "-1"},
             Case{"123456789012345678901234567890.5", "123456789012345678901234567890",
                  "123456789012345678901234567891", "123456789012345678901234567890.5", "1"},
             Case{"NaN", "NaN", "NaN", "NaN", "NaN"},
         }) {
        EXPECT_EQ(applied(NSDecimalFloor, c.value), c.floor) << c.value;
        EXPECT_EQ(applied(NSDecimalCeil, c.value), c.ceiling) << c.value;
        EXPECT_EQ(applied(NSDecimalAbsolute, c.value), c.absolute) << c.value;
        EXPECT_EQ(applied(NSDecimalSign, c.value), c.sign) << c.value;
    }
}

TEST(KLTDecimalFunctions, SquareRootsUnderABehaviour) {
    // Leaving out the behaviour passes null, which asks for the root at full precision.
    auto root = [](const char* text, const DecimalNumberBehaviors* behavior = nullptr) {
        return KLTDecimalNumberByTakingSquareRoot(DecimalNumber::decimalNumberWithString(text).get(),
                                                  behavior)
            ->stringValue();
    };
    EXPECT_EQ(root("4"), "2");
    EXPECT_EQ(root("0"), "0");
    EXPECT_EQ(root("0.0001"), "0.01");
    // 38 significant digits, with the last one rounded: the root goes on ...0785697, so the 5
    // becomes 6.
    EXPECT_EQ(root("2"), "1.4142135623730950488016887242096980786");
    // Compared with the text of 1e50 made the same way, so the check does not depend on how large
    // numbers are written out.
    EXPECT_EQ(root("1e100"), DecimalNumber::decimalNumberWithString("1e50")->stringValue());
    // A negative number gives NaN when no behaviour is passed; it does not raise.
    EXPECT_EQ(root("-1"), "NaN");
    // Rounds down to two places. The first flag is off so that an inexact result, which these
    // roots have, does not raise.
    auto twoPlacesDown = make<DecimalNumberHandler>(RoundDown, 2, false, true, true, true);
    EXPECT_EQ(root("2", twoPlacesDown.get()), "1.41");
    // The root is about 9.999995. Rounding to the nearest would give 10, so 9.99 shows that the
    // behaviour's rounding mode is used.
    EXPECT_EQ(root("99.9999", twoPlacesDown.get()), "9.99");
}

TEST(KLTDecimalNumberConversion, NumbersAndTextsConvertOthersRaise) {
    EXPECT_EQ(KLTDecimalNumber(nullptr), nullptr);
    Ref<DecimalNumber> decimal = DecimalNumber::decimalNumberWithString("1.25");
    // A number that is already decimal comes back as the same object.
    EXPECT_EQ(KLTDecimalNumber(decimal.get()).get(), decimal.get());
    // The double nearest 0.1 is slightly more than 0.1; the conversion has to give the short
    // decimal and not the binary value's long tail.
    EXPECT_EQ(KLTDecimalNumber(Number::withDouble(0.1).get())->stringValue(), "0.1");
    EXPECT_EQ(KLTDecimalNumber(Number::withInt(-7).get())->stringValue(), "-7");
    // Leading space and an exponent are accepted: 2.5 times 100 is 250.
    EXPECT_EQ(KLTDecimalNumber(String::with(" 2.5e2").get())->stringValue(), "250");
    // Text that is no number raises rather than turning into NaN.
    EXPECT_THROW(KLTDecimalNumber(String::with("abc").get()), Exception);
    EXPECT_THROW(KLTDecimalNumber(Date::dateWithTimeIntervalSinceReferenceDate(0).get()), Exception);
}

TEST(KLTDateAdditions, AddingDaysKeepsTheTimeOfDayAcrossSummerTime) {
    Ref<TimeZone> berlin = TimeZone::timeZoneWithName("Europe/Berlin");
    // Noon on the day before Berlin's clocks go forward, while the offset is still +0100. The next
    // day is 23 hours long, so adding 86400 seconds would land on 13:00; counting by calendar day
    // keeps 12:00 and changes the offset to +0200.
    Ref<CalendarDate> before = CalendarDate::dateWithYear(2024, 3, 30, 12, 0, 0, berlin.get());
    Ref<CalendarDate> after = KLTDateByAddingDays(before.get(), 1);
    EXPECT_EQ(after->descriptionWithCalendarFormat("%Y-%m-%d %H:%M %z"), "2024-03-31 12:00 +0200");
    EXPECT_EQ(after->timeZone()->name(), "Europe/Berlin");
    // 2024 is a leap year: 29 days back from 30 March is 1 March, and one more is 29 February.
    EXPECT_EQ(KLTDateByAddingDays(before.get(), -30)->descriptionWithCalendarFormat("%Y-%m-%d"),
              "2024-02-29");
    // A plain date counts its days in the default zone.
    TimeZone::setDefaultTimeZone(TimeZone::timeZoneWithName("UTC").get());
    // UTC has no summer time, so two calendar days are exactly 172800 seconds here.
    Ref<Date> plain = Date::dateWithTimeIntervalSinceReferenceDate(0);
    Ref<CalendarDate> later = KLTDateByAddingDays(plain.get(), 2);
    EXPECT_DOUBLE_EQ(later->timeIntervalSinceDate(plain.get()), 2 * 86400.0);
}

TEST(KLTArrayAggregates, ExtremesOfNumbersStringsAndDates) {
    auto array = [](std::initializer_list<Ref<Object>> items) { return make<Array>(Array::Storage(items)); };
    Ref<Date> early = Date::dateWithTimeIntervalSinceReferenceDate(10),
              late = Date::dateWithTimeIntervalSinceReferenceDate(20);
    // The later date is put first, so returning the first element would fail the minimum, and
    // returning the last would fail the maximum below.
    EXPECT_EQ(KLTValueForAggregateKey(array({late, early}).get(), "@min.self").get(), early.get());
    EXPECT_EQ(KLTValueForAggregateKey(array({late, early}).get(), "@max.self").get(), late.get());
    // An integer and a decimal number are compared by value, although their classes differ.
    EXPECT_EQ(
        KLTValueForAggregateKey(
            array({Number::withInt(3), DecimalNumber::decimalNumberWithString("2.5")}).get(), "@min.self")
            ->description(),
        "2.5");
    EXPECT_EQ(KLTValueForAggregateKey(array({String::with("b"), String::with("a")}).get(), "@max.self")
                  ->description(),
              "b");
    // An empty array has no smallest element, so the answer is null and nothing is raised.
    EXPECT_EQ(KLTValueForAggregateKey(array({}).get(), "@min.self"), nullptr);
    // A date and a number have no common order, so mixing them raises instead of picking one.
    EXPECT_THROW(KLTValueForAggregateKey(array({early, Number::withInt(1)}).get(), "@min.self"), Exception);
    // In doubles 0.1 + 0.2 comes to 0.30000000000000004; the sum has to read 0.3 without that
    // tail.
    EXPECT_EQ(
        KLTValueForAggregateKey(array({Number::withDouble(0.1), Number::withDouble(0.2)}).get(), "@sum.self")
            ->description(),
        "0.3");
}

TEST(KLTStructuredDescription, ObjectsWithoutEntriesGiveTheirClassAndDescription) {
    // An object with no entries of its own is described by a dictionary holding its class name and
    // its description.
    auto description = dynamicCast<Dictionary>(KLTStructuredDescription(String::with("text").get()));
    ASSERT_TRUE(description);
    EXPECT_EQ(description->objectForKey("class")->description(), "NSString");
    EXPECT_EQ(description->objectForKey("description")->description(), "text");
    // An array stays an array in the description, with one entry for its single element.
    auto list =
        dynamicCast<Array>(KLTStructuredDescription(make<Array>(Array::Storage{Number::withInt(1)}).get()));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 1u);
    EXPECT_EQ(KLTStructuredDescription(nullptr), nullptr);
}

TEST(QVKFramework, ClassesOfALibraryAnswerItsBundle) {
    // QVKFoundation is a plain library, so its classes answer the main bundle.
    auto* meta = metaclassCast<QVKFramework>(QVKFramework::classObject());
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->bundle(), Bundle::bundleForClass(QVKFramework::classObject()));
    // Neither the table nor the key exists, so the fallback text comes back.
    EXPECT_EQ(meta->localizedString("NoSuchKey", "fallback", "NoSuchTable"), "fallback");
}
