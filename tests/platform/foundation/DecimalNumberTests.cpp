/*
 * Exercises DecimalNumber as an object in the Number family: making it, reading it as other types,
 * comparing it with plain numbers, and calculating under the default behaviour. Later tests reach
 * the same methods by class and selector name, and through the key path operators @sum and @avg.
 * Most checks compare the description text, which shows the exact decimal value where a double
 * would hide small differences. Failures appear either as a null reference, for text that is no
 * number, or as an exception, for calculations that leave the range.
 */
#include "foundation/values/Array.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Data.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/decimal/DecimalNumberHandler.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"

#include "FoundationTestValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using ns::DecimalNumber;
using ns::Ref;

// Turns a null reference into "nil", so that tables can list failed parsing beside ordinary
// values.
std::string text(const Ref<DecimalNumber>& value) { return value ? value->description() : "nil"; }

TEST(DecimalNumber, IsMadeFromTextPartsAndOtherNumbers) {
    const std::string largest = std::string(38, '9') + std::string(127, '0');
    // Text may have leading spaces, and trailing zeros are dropped, while text that is no number
    // gives null and not NaN. A float is converted by its shortest text: 0.1f gives 0.1 and not
    // the longer digits of its binary value. Mantissa 1 with exponent SHRT_MAX is out of range and
    // gives NaN without raising.
    const std::pair<Ref<DecimalNumber>, std::string> cases[] = {
        {number("12.5"), "12.5"},
        {number("  -1.50"), "-1.5"},
        {number("abc"), "nil"},
        {DecimalNumber::decimalNumberWithMantissa(125, -1, true), "-12.5"},
        {DecimalNumber::decimalNumberWithMantissa(1, 2, false), "100"},
        {DecimalNumber::decimalNumberWithMantissa(1, SHRT_MAX, false), "NaN"},
        {DecimalNumber::decimalNumberWithMantissa(ULLONG_MAX, -19, false), "1.8446744073709551615"},
        {DecimalNumber::withDouble(3.141592653589793), "3.141592653589793"},
        {DecimalNumber::withFloat(0.1f), "0.1"},
        {DecimalNumber::withInt(INT64_MIN), "-9223372036854775808"},
        {DecimalNumber::withUnsigned(UINT64_MAX), "18446744073709551615"},
        {DecimalNumber::withBool(true), "1"},
        {DecimalNumber::zero(), "0"},
        {DecimalNumber::one(), "1"},
        {DecimalNumber::notANumber(), "NaN"},
        {DecimalNumber::maximumDecimalNumber(), largest},
        {DecimalNumber::minimumDecimalNumber(), "-" + largest},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(text(value), expected);
}

// Integer accessors cut the fraction off towards zero and hold values outside their type at its
// nearest limit, where a plain integer cast might wrap around.
TEST(DecimalNumber, AnswersTheNumberAccessors) {
    struct Case {
        const char* value;
        int intValue;
        unsigned unsignedIntValue;
        long long longLongValue;
        double doubleValue;
        bool boolValue;
    };
    // -4294967298 is -(2^32 + 2). Keeping just the low 32 bits would give -2, so the wanted
    // INT_MIN proves that the value is clamped. 0.1 has integer value 0 but is still true, so
    // boolValue must test the decimal itself and not intValue.
    const Case cases[] = {
        {"2.9", 2, 2, 2, 2.9, true},
        {"-2.9", -2, 0, -2, -2.9, true},
        {"0", 0, 0, 0, 0.0, false},
        {"1e10", INT_MAX, UINT_MAX, 10'000'000'000, 1e10, true},
        {"-4294967298", INT_MIN, 0, -4'294'967'298, -4294967298.0, true},
        {"0.1", 0, 0, 0, 0.1, true},
    };
    for (const Case& c : cases) {
        const Ref<DecimalNumber> value = number(c.value);
        EXPECT_EQ(value->intValue(), c.intValue) << c.value;
        EXPECT_EQ(value->unsignedIntValue(), c.unsignedIntValue) << c.value;
        EXPECT_EQ(value->longLongValue(), c.longLongValue) << c.value;
        // Compared without tolerance: the accessor must return the same double that the compiler
        // makes from the literal.
        EXPECT_EQ(value->doubleValue(), c.doubleValue) << c.value;
        EXPECT_EQ(value->boolValue(), c.boolValue) << c.value;
        EXPECT_EQ(value->stringValue(), value->description());
    }
    const DecimalNumber* nan = DecimalNumber::notANumber();
    EXPECT_TRUE(std::isnan(nan->doubleValue()));
    // An integer has no way to express not-a-number, so 0 is returned, and the truth value is
    // false to match.
    EXPECT_EQ(nan->intValue(), 0);
    EXPECT_FALSE(nan->boolValue());
    EXPECT_STREQ(nan->objCType(), "d");
}

// Equality has to hold from both sides and come with equal hashes, because a hashed collection
// finds a key by its hash before it compares. The pairs mix decimals with integers, doubles,
// floats and booleans.
TEST(DecimalNumber, EqualsOtherNumbersOfTheSameValue) {
    const std::pair<Ref<ns::Number>, Ref<ns::Number>> equal[] = {
        {number("5"), ns::Number::withInt(5)},
        {number("0.1"), ns::Number::withDouble(0.1)},
        {number("2.5"), ns::Number::withFloat(2.5f)},
        {number("1"), ns::Number::yes()},
        {number("18446744073709551615"), ns::Number::withUnsigned(UINT64_MAX)},
        {number("12.50"), number("12.5")},
    };
    for (const auto& [a, b] : equal) {
        EXPECT_TRUE(a->isEqual(b.get())) << a->description() << " = " << b->description();
        EXPECT_TRUE(b->isEqual(a.get())) << b->description() << " = " << a->description();
        // Equal numbers with different hashes would be lost as dictionary keys, as the lookup
        // further down would show.
        EXPECT_EQ(a->hash(), b->hash()) << a->description();
    }
    // The two differ in the 22nd decimal place, beyond what a double can tell apart, so equality
    // must be decided in decimal.
    EXPECT_FALSE(number("0.1000000000000000000001")->isEqual(number("0.1").get()));
    // A string with the same text is not a number and is not equal to one.
    EXPECT_FALSE(number("0.1")->isEqual(ns::String::with("0.1").get()));

    auto dictionary = ns::make<ns::MutableDictionary>();
    dictionary->setObjectForKey(ns::String::with("seven"), number("7"));
    // Stored under the decimal 7 and looked up with the integer 7: this works when both isEqual
    // and hash agree across the two classes.
    EXPECT_NE(dictionary->objectForKey(ns::Number::withInt(7)), nullptr);

    EXPECT_EQ(number("2.5")->compare(ns::Number::withInt(3).get()), ns::ComparisonResult::Ascending);
    // A missing number sorts below a present one instead of raising.
    EXPECT_EQ(number("2.5")->compare(nullptr), ns::ComparisonResult::Descending);
    // A plain number asks the decimal side, so both directions agree beyond double precision.
    auto big = ns::Number::withInt(9007199254740993);
    // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992. Compared as
    // doubles, the two would be the same.
    EXPECT_EQ(big->compare(number("9007199254740992").get()), ns::ComparisonResult::Descending);
    EXPECT_EQ(number("9007199254740992")->compare(big.get()), ns::ComparisonResult::Ascending);
    const Ref<DecimalNumber> original = number("4.2");
    EXPECT_EQ(original->copy().get(), original.get());  // immutable, so a copy is the object itself
}

TEST(DecimalNumber, CalculatesUnderTheDefaultBehaviour) {
    // Without a behaviour argument, and also with a null one as in the rounding row, the default
    // applies: plain rounding and no scale. That is why 3.14159 comes back unchanged and 1 / 3
    // keeps 38 digits.
    const std::pair<Ref<DecimalNumber>, const char*> cases[] = {
        {number("1")->decimalNumberByAdding(number("2").get()), "3"},
        {DecimalNumber::zero()->decimalNumberBySubtracting(number("5").get()), "-5"},
        {number("-3")->decimalNumberByMultiplyingBy(number("-3").get()), "9"},
        {number("50")->decimalNumberByDividingBy(DecimalNumber::decimalNumberWithMantissa(1, 2, false).get()), "0.5"},
        {DecimalNumber::one()->decimalNumberByDividingBy(number("4").get()), "0.25"},
        // A loss of precision does not raise under the default behaviour.
        {DecimalNumber::one()->decimalNumberByDividingBy(number("3").get()), "0.33333333333333333333333333333333333333"},
        {number("2")->decimalNumberByRaisingToPower(3), "8"},
        {number("2")->decimalNumberByRaisingToPower(0), "1"},
        {number("1234")->decimalNumberByMultiplyingByPowerOf10(-2), "12.34"},
        {number("3.14159")->decimalNumberByRoundingAccordingToBehavior(nullptr), "3.14159"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(text(value), expected);
}

TEST(DecimalNumber, DefaultBehaviourRaisesOnOverflowUnderflowAndDivisionByZero) {
    // The calculations are wrapped in lambdas so that they run inside the try block below and not
    // while the table is built. Twice the maximum needs 39 digits at exponent 127, and rounding to
    // 38 would need exponent 128, so the sum overflows. A null operand is a mistake of the caller
    // and raises a different exception from the arithmetic ones.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { number("7")->decimalNumberByDividingBy(DecimalNumber::zero()); }, "NSDecimalNumberDivideByZeroException"},
        {[] { DecimalNumber::maximumDecimalNumber()->decimalNumberByAdding(DecimalNumber::maximumDecimalNumber()); },
         "NSDecimalNumberOverflowException"},
        {[] { number("1e-100")->decimalNumberByMultiplyingBy(number("1e-100").get()); },
         "NSDecimalNumberUnderflowException"},
        {[] { number("10")->decimalNumberByRaisingToPower(200); }, "NSDecimalNumberOverflowException"},
        {[] { number("1")->decimalNumberByMultiplyingByPowerOf10(SHRT_MAX); }, "NSDecimalNumberOverflowException"},
        {[] { number("1")->decimalNumberByAdding(nullptr); }, "NSInvalidArgumentException"},
    };
    for (const auto& [operation, name] : cases) {
        try {
            operation();
            // Reached when the operation returned normally, which means that the expected
            // exception is missing.
            ADD_FAILURE() << "no " << name;
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), name);
            EXPECT_FALSE(e.reason().empty());
        }
    }
}

// Code that knows classes and methods by their names must reach the same objects as direct C++
// calls. The test goes from the class lookup to making an instance, then to a class method and an
// instance method called by selector.
TEST(DecimalNumber, IsRegisteredAndAnswersByName) {
    ns::Class* cls = ns::Class::named("NSDecimalNumber");
    // Stops the test on a mismatch, since cls is dereferenced from here on.
    ASSERT_EQ(cls, DecimalNumber::classObject());
    EXPECT_EQ(cls->superclass(), ns::Number::classObject());
    EXPECT_EQ(ns::Class::named("NSDecimalNumberHandler"), ns::DecimalNumberHandler::classObject());

    // An instance made without arguments is a usable number with value 0.
    const Ref<ns::Object> made = cls->createInstance();
    ASSERT_TRUE(ns::dynamicCast<DecimalNumber>(made.get()));
    EXPECT_EQ(made->description(), "0");

    // Sent to the class and not to an instance, as this selector is a factory. Text that is no
    // number gives null through this route as well.
    const Ref<ns::Object> parsed = cls->performSelector("decimalNumberWithString:", ns::String::with("12.5"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->description(), "12.5");
    EXPECT_EQ(cls->performSelector("decimalNumberWithString:", ns::String::with("abc")), nullptr);

    // 12.5 + 1 under the default behaviour; the selector without a behaviour part is the short
    // form.
    const Ref<ns::Object> sum = parsed->performSelector("decimalNumberByAdding:", DecimalNumber::one());
    EXPECT_EQ(sum->description(), "13.5");
    EXPECT_TRUE(parsed->respondsToSelector("decimalNumberByDividingBy:"));
}

TEST(DecimalNumber, CollectionOperatorsSumAndAverageInDecimal) {
    // Builds an array from a braced list. The items are typed as plain objects, so numbers, nulls,
    // strings and dictionaries can be mixed.
    const auto array = [](std::initializer_list<Ref<ns::Object>> items) {
        auto result = ns::make<ns::MutableArray>();
        for (const auto& item : items) result->addObject(item.get());
        return result;
    };
    // Evaluates a key path and also checks the type of the answer: a sum returned as a plain
    // double number would fail here even if its text matched. Null is accepted and shown as "nil".
    const auto valueOf = [](ns::Object* object, const char* keyPath) {
        const Ref<ns::Object> value = object->valueForKeyPath(keyPath);
        EXPECT_TRUE(!value || ns::dynamicCast<DecimalNumber>(value.get())) << keyPath << " gave no decimal number";
        return value ? value->description() : std::string("nil");
    };

    // Doubles add as their shortest texts: 0.1 + 0.2 is 0.3, not 0.30000000000000004.
    const auto doubles = array({ns::Number::withDouble(0.1), ns::Number::withDouble(0.2)});
    EXPECT_EQ(valueOf(doubles.get(), "@sum"), "0.3");

    // A missing value is left out, not counted as zero.
    const auto mixed = array({ns::Number::withInt(1), ns::Ref<ns::Object>(ns::Null::null()), number("2")});
    EXPECT_EQ(valueOf(mixed.get(), "@sum"), "3");
    // The null is left out of the divisor too: (1 + 2) / 2 is 1.5, where counting three items
    // would give 1.
    EXPECT_EQ(valueOf(mixed.get(), "@avg"), "1.5");

    // The string "2" is read as a number, so the sum is 5. 5 / 3 is rounded to 38 digits, which
    // makes the last one 7.
    const auto thirds = array({number("1"), number("2"), ns::String::with("2")});
    EXPECT_EQ(valueOf(thirds.get(), "@avg"), "1.6666666666666666666666666666666666667");

    const auto empty = array({});
    EXPECT_EQ(valueOf(empty.get(), "@sum"), "0");
    // An empty array has a sum, 0, but no average. The answer is null instead of an error for
    // dividing by zero.
    EXPECT_EQ(valueOf(empty.get(), "@avg"), "nil");

    auto cheap = ns::make<ns::MutableDictionary>();
    cheap->setObjectForKey(ns::Number::withDouble(0.5), ns::String::with("Price"));
    auto dear = ns::make<ns::MutableDictionary>();
    dear->setObjectForKey(number("1.25"), ns::String::with("Price"));
    // The part after the operator names the key read from each item before adding: 0.5 + 1.25 =
    // 1.75.
    EXPECT_EQ(valueOf(array({cheap, dear}).get(), "@sum.Price"), "1.75");

    const auto unaddable = array({number("1"), ns::make<ns::Data>()});
    // A data object has no numeric value. Unlike the null above, it is not skipped but raises.
    EXPECT_THROW(unaddable->valueForKeyPath("@sum"), ns::Exception);
}

}  // namespace
