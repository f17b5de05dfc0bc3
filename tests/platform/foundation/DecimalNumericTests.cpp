#include "foundation/decimal/Decimal.h"

#include "FoundationTestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace ns;

TEST(DecimalFromDouble, KeepsTheShortestRoundTripDigits) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {3.141592653589793, "3.141592653589793"},
        {0.1, "0.1"},
        {2.5, "2.5"},
        {-0.0, "0"},
        {1e22, "10000000000000000000000"},
        {123456789012345683968.0, "123456789012345680000"},
        {1e300, "NaN"},
        {infinity, "NaN"},
        {-infinity, "NaN"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {5e-324, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecimalString(DecimalFromDouble(c.value)), c.text) << c.value;
}

TEST(DecimalToDouble, GivesBackTheDoubleItWasMadeFrom) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // Below 1e-111 a 17-digit double needs exponents under -128.
    std::uniform_int_distribution<int> exponent(-110, 160);
    for (int i = 0; i < 2000; ++i) {
        const double value = (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(DecimalToDouble(DecimalFromDouble(value)), value) << value;
    }
    EXPECT_TRUE(std::isnan(DecimalToDouble(DecimalNotANumber())));
}

TEST(DecimalToLongLong, TruncatesTowardZeroAndClamps) {
    constexpr long long largest = std::numeric_limits<long long>::max();
    constexpr long long smallest = std::numeric_limits<long long>::min();
    struct Case {
        const char* text;
        long long value;
    };
    const Case cases[] = {
        {"2.9", 2},       {"-2.9", -2},  {"0.999", 0},  {"123e2", 12300},
        {"1e-128", 0},    {"NaN", 0},    {"9223372036854775807", largest},
        {"9223372036854775808", largest}, {"-9223372036854775808", smallest},
        {"1e30", largest}, {"-1e30", smallest}, {"1e127", largest},
    };
    for (const Case& c : cases) EXPECT_EQ(DecimalToLongLong(dec(c.text)), c.value) << c.text;
}

TEST(DecimalToUnsignedLongLong, TruncatesAndClampsNegativesToZero) {
    constexpr unsigned long long largest = std::numeric_limits<unsigned long long>::max();
    struct Case {
        const char* text;
        unsigned long long value;
    };
    const Case cases[] = {
        {"42.9", 42}, {"-1", 0}, {"-0.5", 0}, {"NaN", 0}, {"18446744073709551615", largest}, {"1e20", largest},
    };
    for (const Case& c : cases) EXPECT_EQ(DecimalToUnsignedLongLong(dec(c.text)), c.value) << c.text;
}

}  // namespace
