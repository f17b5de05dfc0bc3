// The base frameworks' additions to platform classes are reachable by
// selector, as menus, bindings and archives reach them.
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

using namespace ns;

TEST(CategoryOperations, AdditionsAnswerBySelector) {
    // 2024 is a leap year, so two days after 28 February pass over the 29th and land on 1 March.
    // The fixed zone keeps the result independent of the machine's own.
    auto date = CalendarDate::dateWithYear(2024, 2, 28, 12, 0, 0, TimeZone::timeZoneWithName("UTC").get());
    auto later = dynamicCast<CalendarDate>(date->performSelector("dateByAddingDays:", Number::withInt(2)));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->descriptionWithCalendarFormat("%Y-%m-%d"), "2024-03-01");

    auto values = make<Array>(Array::Storage{Number::withInt(3), Number::withInt(9), Number::withInt(4)});
    // "self" stands for the elements themselves, so the maximum is taken of 3, 9 and 4 directly.
    EXPECT_EQ(values->performSelector("valueForAggregateKey:", String::with("@max.self"))->description(), "9");

    // The behavior argument is null here; 1.5 times 1.5 is exactly 2.25, so no rounding enters the
    // result.
    auto root = DecimalNumber::decimalNumberWithString("2.25")->performSelector(
        "decimalNumberByTakingSquareRootWithBehavior:", nullptr);
    EXPECT_EQ(root->description(), "1.5");

    EXPECT_EQ(String::with("12.50")->performSelector("decimalNumber")->description(), "12.5");
    EXPECT_TRUE(dynamicCast<DecimalNumber>(Number::withInt(3)->valueForKey("decimalNumber")));
    // The addition belongs to strings and numbers, and a date must not answer to it.
    EXPECT_FALSE(date->respondsToSelector("decimalNumber"));

    auto description = dynamicCast<Dictionary>(Number::withInt(1)->valueForKey("structuredDescription"));
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->objectForKey("class"));
    // Asked of the class object, this checks a class-side method.
    EXPECT_TRUE(Class::named("NSObject")->respondsToSelector("aliasInstanceMethodWithSelector:toSelector:"));
    EXPECT_TRUE(make<MutableArray>()->respondsToSelector("sortUsingSortOrderings:"));
}
