// Behaviour of the decimal operations that the reference fixture cannot show:
// compact fields, aliasing, not-a-number, values built field by field and
// extreme arguments. The arithmetic itself is checked in DecimalReferenceTests.
#include "foundation/decimal/Decimal.h"
#include "foundation/text/String.h"

#include "FoundationTestValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using namespace ns;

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
    // 1e127 + 9e127 is 10e127. Moving the zero out would need exponent 128, one above the highest,
    // so the mantissa stays 10.
    EXPECT_EQ(result.mantissa, 10u);
    EXPECT_EQ(result.exponent, 127);
}

// Operands of up to 19 digits take a shorter route when the result is exact;
// at the edges of that route the answers and errors must stay the same.
TEST(DecimalArithmetic, ShortOperandsAtTheEdgesOfExactness) {
    struct Case {
        const char* left;
        char operation;
        const char* right;
        int scale;
        // Text of the wanted number, or "NaN", for which the loop checks the flag and skips the
        // number fields.
        const char* expected;
        // Rounding to a requested scale counts as NoError, as in 1.25 + 1 at scale 1, which gives
        // 2.3. LossOfPrecision stands for digits that did not fit into the 38 of the mantissa.
        CalculationError error;
    };
    // The rows sit in pairs around a limit. 9999999999999999999e19 is 10^38 - 10^19, so adding
    // 9999999999999999999 gives 38 nines, which just fit. Adding 18000000000000000001 gives 10^38
    // + 8 * 10^18 + 1, which has 39 digits; the final 1 is dropped and the loss reported. At the
    // ends of the exponent range, 1e100 * 1e28 still fits as 10e127, while 1e-100 * 1e-29 would
    // need exponent -129 and becomes 0 with Underflow.
    const Case cases[] = {
        // Sums near 38 digits, and exponents 19 and 20 apart.
        {"9999999999999999999e19", '+', "9999999999999999999", DecimalNoScale,
         "99999999999999999999999999999999999999", CalculationError::NoError},
        {"9999999999999999999e19", '+', "18000000000000000001", DecimalNoScale,
         "1.00000000000000000008e38", CalculationError::LossOfPrecision},
        {"1e19", '+', "1", DecimalNoScale, "10000000000000000001", CalculationError::NoError},
        {"1e20", '+', "1", DecimalNoScale, "100000000000000000001", CalculationError::NoError},
        {"1e40", '+', "1", DecimalNoScale, "1e40", CalculationError::LossOfPrecision},
        {"-2.5", '+', "2.5", DecimalNoScale, "0", CalculationError::NoError},
        // Sums that leave 64 bits, once added or once aligned, and sums that end in zeros.
        {"18446744073709551615", '+', "1", DecimalNoScale, "18446744073709551616", CalculationError::NoError},
        {"9999999999999999999e1", '+', "1", DecimalNoScale, "99999999999999999991", CalculationError::NoError},
        {"-18446744073709551615", '-', "1", DecimalNoScale, "-18446744073709551616", CalculationError::NoError},
        {"0.25", '+', "0.75", DecimalNoScale, "1", CalculationError::NoError},
        {"-0.25", '+', "0.75", DecimalNoScale, "0.5", CalculationError::NoError},
        {"0.75", '-', "1.25", DecimalNoScale, "-0.5", CalculationError::NoError},
        {"1.5", '-', "2.25", DecimalNoScale, "-0.75", CalculationError::NoError},
        // A scale that the exact result already meets, and one that rounds it.
        {"1.25", '+', "1", 2, "2.25", CalculationError::NoError},
        {"1.25", '+', "1", 1, "2.3", CalculationError::NoError},
        // Products near 38 digits and near the ends of the exponent range.
        {"9999999999999999999", '*', "9999999999999999999", DecimalNoScale,
         "99999999999999999980000000000000000001", CalculationError::NoError},
        {"99999999999999999999", '*', "9999999999999999999", DecimalNoScale,
         "9.9999999999999999989e38", CalculationError::LossOfPrecision},
        {"3e100", '*', "3e27", DecimalNoScale, "9e127", CalculationError::NoError},
        {"1e100", '*', "1e28", DecimalNoScale, "1e128", CalculationError::NoError},
        {"1e-100", '*', "1e-29", DecimalNoScale, "0", CalculationError::Underflow},
        {"-0.5", '*', "0", DecimalNoScale, "0", CalculationError::NoError},
        {"4294967296", '*', "4294967296", DecimalNoScale, "18446744073709551616", CalculationError::NoError},
        {"2.5", '*', "-4", DecimalNoScale, "-10", CalculationError::NoError},
        // Quotients: exact ones, by powers of ten, and ones that need rounding.
        {"12.5", '/', "100", DecimalNoScale, "0.125", CalculationError::NoError},
        {"-84", '/', "4", DecimalNoScale, "-21", CalculationError::NoError},
        {"-350", '/', "1000", DecimalNoScale, "-0.35", CalculationError::NoError},
        {"7", '/', "1e2", 1, "0.1", CalculationError::NoError},
        {"1", '/', "4", 1, "0.3", CalculationError::NoError},
        {"1", '/', "3", DecimalNoScale, "0.33333333333333333333333333333333333333", CalculationError::LossOfPrecision},
        {"1e-120", '/', "1e10", DecimalNoScale, "0", CalculationError::Underflow},
        {"5", '/', "0", DecimalNoScale, "NaN", CalculationError::DivideByZero},
    };
    for (const Case& c : cases) {
        // Names the calculation in the message of a failing check, since the checks below are
        // shared by the whole table.
        SCOPED_TRACE(std::string(c.left) + " " + c.operation + " " + c.right + " scale " + std::to_string(c.scale));
        Decimal result;
        CalculationError error = CalculationError::NoError;
        // An operation character without a branch here would leave error at NoError and result
        // untouched, so a new kind of row needs its own branch.
        switch (c.operation) {
            case '+': error = DecimalAdd(result, dec(c.left), dec(c.right), RoundPlain, c.scale); break;
            case '-': error = DecimalSubtract(result, dec(c.left), dec(c.right), RoundPlain, c.scale); break;
            case '*': error = DecimalMultiply(result, dec(c.left), dec(c.right), RoundPlain, c.scale); break;
            case '/': error = DecimalDivide(result, dec(c.left), dec(c.right), RoundPlain, c.scale); break;
        }
        EXPECT_EQ(error, c.error);
        // A not-a-number result has no meaningful mantissa or exponent to compare, so the flag is
        // checked and the loop goes on to the next row.
        if (std::string(c.expected) == "NaN") {
            EXPECT_TRUE(result.isNaN);
            continue;
        }
        // The wanted text is parsed and compared field by field instead of by value. A result that
        // equals the number but splits it differently between mantissa and exponent therefore
        // fails, which a call to DecimalCompare would let through.
        const Decimal expected = dec(c.expected);
        EXPECT_EQ(result.mantissa, expected.mantissa);
        EXPECT_EQ(result.exponent, expected.exponent);
        EXPECT_EQ(result.isNegative, expected.isNegative);
        EXPECT_FALSE(result.isNaN);
    }

    // Operands built field by field, not compact or a negative zero, give compact results.
    Decimal result;
    // 1500 with exponent -3 is 1.5, and the second operand is a zero with exponent 5 and a
    // negative sign. Neither the spare zeros nor the odd zero may leak into the sum, which has to
    // be 15 with exponent -1.
    EXPECT_EQ(DecimalAdd(result, Decimal{1500, -3, false, false}, Decimal{0, 5, true, false}, RoundPlain),
              CalculationError::NoError);
    EXPECT_EQ(result.mantissa, 15u);
    EXPECT_EQ(result.exponent, -1);
    // -200 * 5.0 is -1000, so the three zeros end up in the exponent: mantissa 1, exponent 3.
    DecimalMultiply(result, Decimal{200, 0, true, false}, Decimal{50, -1, false, false}, RoundPlain);
    EXPECT_EQ(DecimalString(result), "-1000");
    EXPECT_EQ(result.mantissa, 1u);
    EXPECT_EQ(result.exponent, 3);
}

// The result is passed by reference and may be the same object as an operand. An operation that
// wrote to the result before it had finished reading its operands would spoil its own input. The
// steps form a chain, 1.5, 2.25, 4.5, 2, 8, 10, so an error in one step shows in the checks after
// it too.
TEST(DecimalArithmetic, ResultMayBeOneOfTheOperands) {
    Decimal x = dec("1.5");
    // Here x is the result and both operands at once, the strictest form of sharing.
    DecimalMultiply(x, x, x, RoundPlain);
    EXPECT_EQ(DecimalString(x), "2.25");
    DecimalAdd(x, x, x, RoundPlain);
    EXPECT_EQ(DecimalString(x), "4.5");
    // Only the divisor shares the result this time: 9 / 4.5 = 2.
    DecimalDivide(x, dec("9"), x, RoundPlain);
    EXPECT_EQ(DecimalString(x), "2");
    DecimalPower(x, x, 3, RoundPlain);
    EXPECT_EQ(DecimalString(x), "8");
    // A negative scale rounds to the left of the decimal point. Scale -1 means tens, so 8 goes up
    // to 10.
    DecimalRound(x, x, -1, RoundPlain);
    EXPECT_EQ(DecimalString(x), "10");
}

TEST(DecimalArithmetic, NotANumberGivesNotANumberWithoutError) {
    using Operation = std::function<CalculationError(Decimal&, const Decimal&, const Decimal&)>;
    // The lambdas fix the rounding mode and leave the scale at its default, which gives the four
    // operations one signature so that one loop can run them.
    const Operation operations[] = {
        [](Decimal& r, const Decimal& a, const Decimal& b) { return DecimalAdd(r, a, b, RoundPlain); },
        [](Decimal& r, const Decimal& a, const Decimal& b) { return DecimalSubtract(r, a, b, RoundPlain); },
        [](Decimal& r, const Decimal& a, const Decimal& b) { return DecimalMultiply(r, a, b, RoundPlain); },
        [](Decimal& r, const Decimal& a, const Decimal& b) { return DecimalDivide(r, a, b, RoundPlain); },
    };
    const Decimal nan = DecimalNotANumber();
    for (const Operation& operation : operations) {
        // The pair with zero on the right matters for the division: not-a-number must be noticed
        // before the divisor is tested, or the answer would be DivideByZero instead of NoError.
        for (const auto& [left, right] : {std::pair{nan, dec("2")}, std::pair{dec("2"), nan}, std::pair{nan, dec("0")}}) {
            Decimal result;
            EXPECT_EQ(operation(result, left, right), CalculationError::NoError);
            EXPECT_TRUE(DecimalIsNotANumber(result));
        }
    }
    Decimal result;
    // Power 0 gives 1 for a number, but not-a-number stays what it is, so it has to be checked
    // before the shortcut for a zero exponent.
    EXPECT_EQ(DecimalPower(result, nan, 0, RoundPlain), CalculationError::NoError);
    EXPECT_TRUE(DecimalIsNotANumber(result));
    EXPECT_EQ(DecimalRound(result, nan, 2, RoundPlain), CalculationError::NoError);
    EXPECT_TRUE(DecimalIsNotANumber(result));
    EXPECT_EQ(DecimalMultiplyByPowerOf10(result, nan, 3, RoundPlain), CalculationError::NoError);
    EXPECT_TRUE(DecimalIsNotANumber(result));
}

// Decimal is an open aggregate, so callers can fill it with values that no operation would
// produce. These checks fix what happens then: too many digits are rounded, an exponent out of
// reach reads as not-a-number, and DecimalCompact tidies a value in place.
TEST(DecimalArithmetic, ValuesBuiltFieldByFieldAreBroughtIntoRange) {
    // 2^128 - 1 has 39 digits: it is rounded plainly before use.
    const Decimal wide{~DecimalMantissa(0), 0, false, false};
    Decimal result;
    // Bringing an operand down to 38 digits is not reported as LossOfPrecision. The mantissa
    // 340282366920938463463374607431768211455 loses its last digit 5, which rounds the digit
    // before it up, so the text ends in 460.
    EXPECT_EQ(DecimalAdd(result, wide, dec("0"), RoundPlain), CalculationError::NoError);
    EXPECT_EQ(DecimalString(result), "340282366920938463463374607431768211460");

    // 5e200 cannot be rescued by moving zeros into the mantissa: 73 of them would be needed to get
    // down to exponent 127, and the mantissa holds 38 digits. It prints and compares as
    // not-a-number although its flag for that is not set.
    const Decimal beyondRange{5, 200, false, false};
    EXPECT_EQ(DecimalString(beyondRange), "NaN");
    EXPECT_EQ(DecimalCompare(beyondRange, DecimalNotANumber()), ComparisonResult::Same);

    // Compacting changes the form and not the value: -1500 with exponent -3 becomes -15 with
    // exponent -1, and the sign stays.
    Decimal uncompacted{1500, -3, true, false};
    DecimalCompact(uncompacted);
    EXPECT_EQ(uncompacted.mantissa, 15u);
    EXPECT_EQ(uncompacted.exponent, -1);
    EXPECT_TRUE(uncompacted.isNegative);

    // Zero is the exception to keeping the sign. Both exponent and sign are reset, so that zero
    // has a single form.
    Decimal negativeZero{0, 12, true, false};
    DecimalCompact(negativeZero);
    EXPECT_EQ(negativeZero.exponent, 0);
    EXPECT_FALSE(negativeZero.isNegative);
}

// Arguments at the ends of their integer types would overflow in careless code, for example when a
// scale of INT_MIN is negated or added to an exponent. The rows demand an ordinary answer and
// error code for them.
TEST(DecimalArithmetic, ExtremeArgumentsStayDefined) {
    struct Case {
        const char* name;
        // Writes its answer into the given Decimal and returns the error, so calls with different
        // parameter lists fit into one table.
        std::function<CalculationError(Decimal&)> operation;
        const char* value;
        CalculationError error;
    };
    // Rounding to INT_MIN places means whole multiples of 10^2147483648. Rounding 123.456 up to
    // one such multiple leaves the range and gives NaN with Overflow, while plain rounding goes to
    // 0 without error. UINT64_MAX is odd, which is why -1 raised to it stays -1. Powers of 2 and
    // 0.5 run out of the range at opposite ends, as Overflow and Underflow.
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
        // This check has to come first, because it runs the operation that fills result for the
        // next one.
        EXPECT_EQ(c.operation(result), c.error) << c.name;
        EXPECT_EQ(DecimalString(result), c.value) << c.name;
    }
}

// Covers the ways to make a Decimal without parsing text, and where the range ends. A number can
// reach past exponent 127 as long as the extra zeros fit into the 38 digits of the mantissa.
TEST(DecimalValue, MadeFromParts) {
    EXPECT_EQ(DecimalString(DecimalWithMantissa(12345, -3, true)), "-12.345");
    // 1e165 would need a 1 and 38 zeros in the mantissa beside exponent 127. That is 39 digits,
    // one too many. 1e164 on the next line needs 38 and fits.
    EXPECT_EQ(DecimalString(DecimalWithMantissa(1, 165, false)), "NaN");
    EXPECT_EQ(DecimalString(DecimalWithMantissa(1, 164, false)), "1" + std::string(164, '0'));
    // The lowest exponent is -128, so 1e-129 is too small to hold and becomes 0.
    EXPECT_EQ(DecimalString(DecimalWithMantissa(1, -129, false)), "0");
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so the conversion cannot simply
    // negate the signed value.
    EXPECT_EQ(DecimalString(DecimalFromLongLong(LLONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(DecimalString(DecimalFromUnsignedLongLong(ULLONG_MAX)), "18446744073709551615");
    // Whole numbers arrive compact: trailing zeros move into the exponent, zero is positive.
    struct Whole {
        Decimal value;
        DecimalMantissa mantissa;
        int exponent;
        bool isNegative;
    };
    // -1200 is stored as 12 with exponent 2 and a negative sign. 10^19 is larger than LLONG_MAX
    // but fits the unsigned type, and its 19 zeros leave a mantissa of 1.
    for (const Whole& w : {Whole{DecimalFromLongLong(-1200), 12, 2, true}, Whole{DecimalFromLongLong(0), 0, 0, false},
                           Whole{DecimalFromLongLong(7), 7, 0, false},
                           Whole{DecimalFromUnsignedLongLong(10'000'000'000'000'000'000ull), 1, 19, false}}) {
        EXPECT_EQ(w.value.mantissa, w.mantissa);
        EXPECT_EQ(w.value.exponent, w.exponent);
        EXPECT_EQ(w.value.isNegative, w.isNegative);
    }
    // The largest mantissa is 38 nines and the highest exponent 127, so the full text has 165
    // digits.
    EXPECT_EQ(DecimalString(DecimalMaximum()), std::string(38, '9') + std::string(127, '0'));
    EXPECT_EQ(DecimalString(DecimalMinimum()), "-" + std::string(38, '9') + std::string(127, '0'));
}

// Not-a-number has a fixed place in the order, equal to itself and below -1e127, unlike a
// floating-point NaN, which is equal to nothing. Sorting therefore has a consistent order to work
// with.
TEST(DecimalCompare, OrdersNumbersAndPutsNotANumberFirst) {
    struct Case {
        const char* left;
        const char* right;
        // Sign of the comparison: -1 when left is smaller, 0 when equal, 1 when left is greater.
        // It is matched against the numeric value of ComparisonResult.
        int expected;
    };
    // Several rows would fool a comparison of bare mantissas: 1e127 has mantissa 1 and still beats
    // 38 nines, and among negative numbers the larger magnitude is the smaller value.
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
        // Swapping the operands must flip the sign, so each row also tests the opposite direction;
        // 0 stays 0.
        EXPECT_EQ(static_cast<int>(DecimalCompare(dec(c.right), dec(c.left))), -c.expected) << c.right << " vs " << c.left;
    }
    // Equal values written with different exponents.
    EXPECT_EQ(DecimalCompare(Decimal{10, 0, false, false}, Decimal{1, 1, false, false}), ComparisonResult::Same);
}

}  // namespace
