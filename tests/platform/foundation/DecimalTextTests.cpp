#include "foundation/decimal/Decimal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace ns;

TEST(DecimalString, WritesPlainPositionalText) {
    struct Case {
        Decimal value;
        const char* text;
    };
    const Case cases[] = {
        {{125, -1, false, false}, "12.5"},   {{1, 0, true, false}, "-1"},      {{123, 1, false, false}, "1230"},
        {{0, 0, false, false}, "0"},         {{1, -3, false, false}, "0.001"}, {{5, -1, true, false}, "-0.5"},
        {{12345, -2, false, false}, "123.45"}, {DecimalNotANumber(), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecimalString(c.value), c.text);
    EXPECT_EQ(DecimalString(Decimal{1, -128, false, false}), "0." + std::string(127, '0') + "1");
}

TEST(DecimalFromString, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {"12.5", "12.5"},   {"  -1.50", "-1.5"},  {"+3", "3"},         {".5", "0.5"},
        {"5.", "5"},        {"1.5e3", "1500"},    {"1.5E-3", "0.0015"}, {"12abc", "12"},
        {"1e", "1"},        {"1e+", "1"},         {"1.2.3", "1.2"},    {"-0", "0"},
        {"0001", "1"},      {"NaN", "NaN"},       {" -nan", "NaN"},    {"1e999999999999999999999", "NaN"},
        {"1e-999999999999999999", "0"},
    };
    for (const Case& c : cases) {
        const auto value = DecimalFromString(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(DecimalString(*value), c.value) << c.text;
    }
}

// A constant keeps its value when the user types text that holds no number.
TEST(DecimalFromString, TextWithoutDigitsGivesNothing) {
    for (const char* text : {"", "  ", "abc", "-", "+.", ".", "e5", "- 1", "nano"}) {
        EXPECT_FALSE(DecimalFromString(text).has_value()) << '"' << text << '"';
    }
}

TEST(DecimalFromString, ReadsVeryLongTextInBoundedSpace) {
    const std::string zeros(1'000'000, '0');
    EXPECT_EQ(DecimalString(*DecimalFromString("1" + zeros)), "NaN");
    EXPECT_EQ(DecimalString(*DecimalFromString("0." + zeros + "1")), "0");
    EXPECT_EQ(DecimalString(*DecimalFromString("0." + std::string(1'000'000, '3'))), "0." + std::string(38, '3'));
    EXPECT_EQ(DecimalString(*DecimalFromString("1." + zeros + "1")), "1");
}

// Text typed by users or read from files may be anything.
TEST(DecimalFromString, ArbitraryTextGivesNothingOrAValueThatReadsBackTheSame) {
    std::mt19937_64 random(5);
    const std::string alphabet = "0123456789+-.eE nNaA\t";
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int j = 0; j < length; ++j) {
            text += random() % 8 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        }
        const auto value = DecimalFromString(text);
        if (!value) continue;
        const Decimal again = DecimalFromString(DecimalString(*value)).value();
        ASSERT_EQ(DecimalString(again), DecimalString(*value)) << '"' << text << '"';
    }
}

TEST(DecimalText, EveryValueSurvivesWritingAndReading) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        const DecimalMantissa mantissa = ((DecimalMantissa(random()) << 64) | random()) >> (random() % 128);
        const int exponent = static_cast<int>(random() % 256) - 128;
        const Decimal value = DecimalWithMantissa(mantissa, exponent, random() % 2 == 0);
        const Decimal read = DecimalFromString(DecimalString(value)).value();
        ASSERT_EQ(read.mantissa, value.mantissa) << DecimalString(value);
        ASSERT_EQ(read.exponent, value.exponent) << DecimalString(value);
    }
}

}  // namespace
