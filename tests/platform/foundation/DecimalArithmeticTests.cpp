// Behaviour of the decimal operations that the reference fixture cannot show:
// compact fields, aliasing, not-a-number, values built field by field and
// extreme arguments. The arithmetic itself is checked in DecimalReferenceTests.
#include "foundation/decimal/Decimal.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using namespace ns;

Decimal dec(const char* text) { return DecimalFromString(text).value(); }

TEST(DecimalArithmetic, ResultsAreInCompactForm) {
    Decimal result;
    DecimalMultiply(result, dec("1.5"), dec("2"), RoundPlain);
    EXPECT_EQ(result.mantissa, 3u);
    EXPECT_EQ(result.exponent, 0);

    // A zero is positive with exponent 0 whatever made it, also when rounding down.
    DecimalSubtract(result, dec("-1.25"), dec("-1.25"), RoundDown);
    EXPECT_EQ(result.mantissa, 0u);
    EXPECT_EQ(result.exponent, 0);
    EXPECT_FALSE(result.isNegative);

    // Above the exponent range the zeros stay in the mantissa.
    DecimalAdd(result, dec("1e127"), dec("9e127"), RoundPlain);
    EXPECT_EQ(result.mantissa, 10u);
    EXPECT_EQ(result.exponent, 127);
}

TEST(DecimalArithmetic, ResultMayBeOneOfTheOperands) {
    Decimal x = dec("1.5");
    DecimalMultiply(x, x, x, RoundPlain);
    EXPECT_EQ(DecimalString(x), "2.25");
    DecimalAdd(x, x, x, RoundPlain);
    EXPECT_EQ(DecimalString(x), "4.5");
    DecimalDivide(x, dec("9"), x, RoundPlain);
    EXPECT_EQ(DecimalString(x), "2");
    DecimalPower(x, x, 3, RoundPlain);
    EXPECT_EQ(DecimalString(x), "8");
    DecimalRound(x, x, -1, RoundPlain);
    EXPECT_EQ(DecimalString(x), "10");
}

TEST(DecimalArithmetic, NotANumberGivesNotANumberWithoutError) {
    using Operation = std::function<CalculationError(Decimal&, const Decimal&, const Decimal&)>;
    const Operation operations[] = {
        [](Decimal& r, const Decimal& a, const Decimal& b) { return DecimalAdd(r, a, b, RoundPlain); },
        [](Decimal& r, const Decimal& a, const Decimal& b) { return DecimalSubtract(r, a, b, RoundPlain); },
        [](Decimal& r, const Decimal& a, const Decimal& b) { return DecimalMultiply(r, a, b, RoundPlain); },
        [](Decimal& r, const Decimal& a, const Decimal& b) { return DecimalDivide(r, a, b, RoundPlain); },
    };
    const Decimal nan = DecimalNotANumber();
    for (const Operation& operation : operations) {
        for (const auto& [left, right] : {std::pair{nan, dec("2")}, std::pair{dec("2"), nan}, std::pair{nan, dec("0")}}) {
            Decimal result;
            EXPECT_EQ(operation(result, left, right), CalculationError::NoError);
            EXPECT_TRUE(DecimalIsNotANumber(result));
        }
    }
    Decimal result;
    EXPECT_EQ(DecimalPower(result, nan, 0, RoundPlain), CalculationError::NoError);
    EXPECT_TRUE(DecimalIsNotANumber(result));
    EXPECT_EQ(DecimalRound(result, nan, 2, RoundPlain), CalculationError::NoError);
    EXPECT_TRUE(DecimalIsNotANumber(result));
    EXPECT_EQ(DecimalMultiplyByPowerOf10(result, nan, 3, RoundPlain), CalculationError::NoError);
    EXPECT_TRUE(DecimalIsNotANumber(result));
}

TEST(DecimalArithmetic, ValuesBuiltFieldByFieldAreBroughtIntoRange) {
    // 2^128 - 1 has 39 digits: it is rounded plainly before use.
    const Decimal wide{~DecimalMantissa(0), 0, false, false};
    Decimal result;
    EXPECT_EQ(DecimalAdd(result, wide, dec("0"), RoundPlain), CalculationError::NoError);
    EXPECT_EQ(DecimalString(result), "340282366920938463463374607431768211460");

    const Decimal beyondRange{5, 200, false, false};
    EXPECT_EQ(DecimalString(beyondRange), "NaN");
    EXPECT_EQ(DecimalCompare(beyondRange, DecimalNotANumber()), ComparisonResult::Same);

    Decimal uncompacted{1500, -3, true, false};
    DecimalCompact(uncompacted);
    EXPECT_EQ(uncompacted.mantissa, 15u);
    EXPECT_EQ(uncompacted.exponent, -1);
    EXPECT_TRUE(uncompacted.isNegative);

    Decimal negativeZero{0, 12, true, false};
    DecimalCompact(negativeZero);
    EXPECT_EQ(negativeZero.exponent, 0);
    EXPECT_FALSE(negativeZero.isNegative);
}

TEST(DecimalArithmetic, ExtremeArgumentsStayDefined) {
    struct Case {
        const char* name;
        std::function<CalculationError(Decimal&)> operation;
        const char* value;
        CalculationError error;
    };
    const Case cases[] = {
        {"round to INT_MIN places up", [](Decimal& r) { return DecimalRound(r, dec("123.456"), INT_MIN, RoundUp); },
         "NaN", CalculationError::Overflow},
        {"round to INT_MIN places plainly",
         [](Decimal& r) { return DecimalRound(r, dec("123.456"), INT_MIN, RoundPlain); }, "0",
         CalculationError::NoError},
        {"round to INT_MAX places", [](Decimal& r) { return DecimalRound(r, dec("123.456"), INT_MAX, RoundUp); },
         "123.456", CalculationError::NoError},
        {"round without scale",
         [](Decimal& r) { return DecimalRound(r, dec("123.456"), DecimalNoScale, RoundUp); }, "123.456",
         CalculationError::NoError},
        {"times 10^INT_MAX", [](Decimal& r) { return DecimalMultiplyByPowerOf10(r, dec("1"), INT_MAX, RoundPlain); },
         "NaN", CalculationError::Overflow},
        {"times 10^INT_MIN", [](Decimal& r) { return DecimalMultiplyByPowerOf10(r, dec("1"), INT_MIN, RoundPlain); },
         "0", CalculationError::Underflow},
        {"add with scale INT_MIN", [](Decimal& r) { return DecimalAdd(r, dec("1"), dec("2"), RoundDown, INT_MIN); },
         "0", CalculationError::NoError},
        {"1 to the largest power", [](Decimal& r) { return DecimalPower(r, dec("1"), UINT64_MAX, RoundPlain); }, "1",
         CalculationError::NoError},
        {"-1 to the largest power", [](Decimal& r) { return DecimalPower(r, dec("-1"), UINT64_MAX, RoundPlain); },
         "-1", CalculationError::NoError},
        {"2 to the largest power", [](Decimal& r) { return DecimalPower(r, dec("2"), UINT64_MAX, RoundPlain); },
         "NaN", CalculationError::Overflow},
        {"0.5 to the largest power", [](Decimal& r) { return DecimalPower(r, dec("0.5"), UINT64_MAX, RoundPlain); },
         "0", CalculationError::Underflow},
    };
    for (const Case& c : cases) {
        Decimal result;
        EXPECT_EQ(c.operation(result), c.error) << c.name;
        EXPECT_EQ(DecimalString(result), c.value) << c.name;
    }
}

TEST(DecimalValue, MadeFromParts) {
    EXPECT_EQ(DecimalString(DecimalWithMantissa(12345, -3, true)), "-12.345");
    EXPECT_EQ(DecimalString(DecimalWithMantissa(1, 165, false)), "NaN");
    EXPECT_EQ(DecimalString(DecimalWithMantissa(1, 164, false)), "1" + std::string(164, '0'));
    EXPECT_EQ(DecimalString(DecimalWithMantissa(1, -129, false)), "0");
    EXPECT_EQ(DecimalString(DecimalFromLongLong(LLONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(DecimalString(DecimalFromUnsignedLongLong(ULLONG_MAX)), "18446744073709551615");
    EXPECT_EQ(DecimalString(DecimalMaximum()), std::string(38, '9') + std::string(127, '0'));
    EXPECT_EQ(DecimalString(DecimalMinimum()), "-" + std::string(38, '9') + std::string(127, '0'));
}

TEST(DecimalCompare, OrdersNumbersAndPutsNotANumberFirst) {
    struct Case {
        const char* left;
        const char* right;
        int expected;
    };
    const Case cases[] = {
        {"1", "2", -1},
        {"-1", "-2", 1},
        {"0", "-0.0001", 1},
        {"-5", "5", -1},
        {"0.1", "0.10", 0},
        {"123.45", "123.4500000001", -1},
        {"1e127", "99999999999999999999999999999999999999", 1},
        {"99999999999999999999999999999999999999e-37", "9.9999999999999999999999999999999999998", 1},
        {"1e-128", "0", 1},
        {"NaN", "NaN", 0},
        {"NaN", "-1e127", -1},
        {"1", "NaN", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(DecimalCompare(dec(c.left), dec(c.right))), c.expected) << c.left << " vs " << c.right;
        EXPECT_EQ(static_cast<int>(DecimalCompare(dec(c.right), dec(c.left))), -c.expected) << c.right << " vs " << c.left;
    }
    // Equal values written with different exponents.
    EXPECT_EQ(DecimalCompare(Decimal{10, 0, false, false}, Decimal{1, 1, false, false}), ComparisonResult::Same);
}

}  // namespace
