/*
 * Checks the formatters that turn numbers into roman numerals, words, durations and memory sizes,
 * mostly from tables of values and expected text. Where a formatter can also read, the same table
 * is usually run backwards. A value that cannot be shown gives no string, and text that cannot be
 * read gives a null object with a message in the error string. A time format that cannot be used
 * is the exception, as it raises.
 */
#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"
#include "QVKFoundation/formatters/KLTRomanNumeralFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Parsing from text keeps values such as 12345.67 exact and allows sizes beyond 64 bits, which a
// double or an integer literal would not.
ns::Ref<ns::Object> decimal(const char* text) { return ns::DecimalNumber::decimalNumberWithString(text); }

TEST(KLTRomanNumeralFormatter, WritesOneTo3999AndRefusesTheRest) {
    auto formatter = ns::make<KLTRomanNumeralFormatter>();
    struct Case {
        long long value;
        const char* expected;
    } cases[] = {{1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {90, "XC"}, {400, "CD"},
                 {1994, "MCMXCIV"}, {2024, "MMXXIV"}, {3999, "MMMCMXCIX"}};
    // Each row is checked in both directions. For 1994 the parts are M, CM, XC and IV, that is
    // 1000 + 900 + 90 + 4.
    for (const Case& c : cases) {
        EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withInt(c.value).get()), c.expected) << c.value;
        std::string error;
        auto read = formatter->objectValueForString(c.expected, &error);
        ASSERT_TRUE(read) << c.expected << ": " << error;
        EXPECT_EQ(ns::fromObject<long long>(read.get()), c.value);
    }
    // Zero, negative numbers, 4000, fractions and huge values have no numeral here. A string is
    // refused as well, even one that already spells a numeral.
    for (ns::Ref<ns::Object> value : std::initializer_list<ns::Ref<ns::Object>>{ns::Number::withInt(0), ns::Number::withInt(-5), ns::Number::withInt(4000),
                                      ns::Number::withDouble(2.5), decimal("1e30"), ns::String::with("XII")})
        EXPECT_EQ(formatter->stringForObjectValue(value.get()), std::nullopt) << value->description();
    // A double is accepted as long as its value is whole.
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withDouble(12.0).get()), "XII");
    EXPECT_EQ(formatter->performSelector("stringForObjectValue:", ns::Number::withInt(4).get())->description(), "IV");
    // Through the runtime, having no string arrives as a null object.
    EXPECT_FALSE(formatter->performSelector("stringForObjectValue:", ns::Number::withInt(0).get()));
    formatter->setValueForKey(ns::Number::withBool(false).get(), "uppercase");
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withInt(1994).get()), "mcmxciv");
    EXPECT_EQ(ns::fromObject<bool>(formatter->performSelector("isUppercase").get()), false);
}

TEST(KLTRomanNumeralFormatter, ReadsEitherCaseButOnlyStandardForms) {
    auto formatter = ns::make<KLTRomanNumeralFormatter>();
    std::string error;
    EXPECT_EQ(ns::fromObject<long long>(formatter->objectValueForString("mmxxiv", &error).get()), 2024);
    // These include repeats and subtractions outside the standard forms, such as IIII for IV, and
    // MMMM, which would be 4000. The last entry is the single Unicode character for twelve, which
    // does not count as the letters XII.
    for (const char* bad : {"", "IIII", "VX", "IC", "MMMM", "XIIV", "ABC", "X I", "\u216B"}) {
        // The string is shared by all rounds, so a message left from the previous text would
        // otherwise satisfy the check below.
        error.clear();
        EXPECT_FALSE(formatter->objectValueForString(bad, &error)) << bad;
        EXPECT_NE(error.find("not a roman numeral"), std::string::npos) << bad;
    }
}

TEST(KLTNumberToWordsFormatter, EachStyleSpellsTheSameNumber) {
    // The first six rows put one value through each style. Style 0 rounds to a whole number, so
    // 12345.67 ends in forty-six, while the others keep the 67 as digits, as a fraction or as
    // cents. Currency uses the singular for one, keeps "zero dollars" when there are only cents,
    // and leaves the cents out when there are none.
    struct Case {
        int style;
        const char* value;
        const char* expected;
    } cases[] = {
        {0, "12345.67", "twelve thousand three hundred forty-six"},
        {1, "12345.67", "twelve thousand three hundred forty-five point six seven"},
        {2, "12345.67", "twelve thousand three hundred forty-five and 67/100"},
        {3, "12345.67", "twelve thousand three hundred forty-five dollars and sixty-seven cents"},
        {4, "12345.67", "twelve thousand three hundred forty-five and 67/100 dollars"},
        {5, "12345.67", "one two three four five point six seven"},
        {0, "0", "zero"},
        {3, "1.01", "one dollar and one cent"},
        {3, "0.5", "zero dollars and fifty cents"},
        {3, "2", "two dollars"},
        {0, "1000000", "one million"},
        {0, "101", "one hundred one"},
        {0, "-7", "minus seven"},
        {0, "1000000000000000000000000000000000000", "one undecillion"},
    };
    auto formatter = ns::make<KLTNumberToWordsFormatter>();
    for (const Case& c : cases) {
        formatter->setWordFormatStyle(c.style);
        EXPECT_EQ(formatter->stringForObjectValue(decimal(c.value).get()), c.expected) << c.style << " " << c.value;
    }
    formatter->setWordFormatStyle(0);
    // The largest unsigned 64-bit value does not fit a signed integer, so a conversion through one
    // would turn it into a negative number. The first 31 characters are enough to show that this
    // does not happen.
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withUnsigned(std::numeric_limits<std::uint64_t>::max()).get())->substr(0, 31),
              "eighteen quintillion four hundr");
    // Beyond the named scales and values that are no numbers: nothing, and no crash.
    EXPECT_EQ(formatter->stringForObjectValue(decimal("1e40").get()), std::nullopt);
    EXPECT_EQ(formatter->stringForObjectValue(ns::DecimalNumber::notANumber()), std::nullopt);
    // Strings are not converted, even when they contain only digits.
    EXPECT_EQ(formatter->stringForObjectValue(ns::String::with("12").get()), std::nullopt);
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), std::nullopt);
    std::string error;
    // This formatter works in one direction only: reading words back fails, but still has to
    // explain itself in the error string.
    EXPECT_FALSE(formatter->objectValueForString("twelve", &error));
    EXPECT_FALSE(error.empty());
}

TEST(KLTNumberToWordsFormatter, FormatsAndLetterCasesApplyToTheirWords) {
    auto formatter = ns::make<KLTNumberToWordsFormatter>();
    formatter->setWordFormatStyle(KLTNumberToWordsFormatter::KLTCurrencyStyle);
    formatter->setDigitLetterCase(KLTNumberToWordsFormatter::KLTCapitalizedLetterCase);
    formatter->setCurrencyLetterCase(KLTNumberToWordsFormatter::KLTUpperLetterCase);
    // The words take the place of %@, and a negative format of one's own also replaces the word
    // "minus": -3 becomes "(Three DOLLARS)".
    formatter->setNegativeFormat("(%@)");
    formatter->setPositiveFormat("*** %@ ***");
    // Capitalizing reaches both halves of "Forty-Five". The "and" belongs to neither the digit nor
    // the currency words, so it stays lower case until otherLetterCase is set below.
    EXPECT_EQ(formatter->stringForObjectValue(decimal("45.99").get()), "*** Forty-Five DOLLARS and Ninety-Nine CENTS ***");
    EXPECT_EQ(formatter->stringForObjectValue(decimal("-3").get()), "(Three DOLLARS)");
    formatter->setDigitLetterCase(KLTNumberToWordsFormatter::KLTLowerLetterCase);
    formatter->setValueForKey(ns::Number::withInt(KLTNumberToWordsFormatter::KLTUpperLetterCase).get(), "otherLetterCase");
    formatter->setValueForKey(ns::Number::withBool(true).get(), "initialLetterCapitalization");
    // Initial capitalization raises the first word only, so "One" gets a capital while "fifty"
    // keeps the lower case set for digit words.
    EXPECT_EQ(formatter->stringForObjectValue(decimal("-1.5").get()), "(One DOLLAR AND fifty CENTS)");
    formatter->setWordFormatStyle(KLTNumberToWordsFormatter::KLTDigitsStyle);
    formatter->setDigitFormat("-");
    formatter->setPositiveFormat("%@");
    // The digit format is what goes between the digit words, and a zero inside the number is
    // spelled out like any other digit.
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withInt(907).get()), "Nine-zero-seven");
}

TEST(KLTTimeIntervalFormatter, FormatsAndReadsBackDurations) {
    // %H is not wrapped at a day, so 360000 seconds give 100 hours, while %h, %m and %s are padded
    // to two digits. With %d the days are taken out first: 90060 is 86400 + 3600 + 60, which gives
    // "1 d 01:01". One minus sign stands before the whole text, and %% is a plain percent sign.
    struct Case {
        const char* format;
        double seconds;
        const char* expected;
    } cases[] = {
        {"%H:%m:%s", 5025, "1:23:45"},
        {"%H:%m:%s", 0, "0:00:00"},
        {"%H:%m:%s", 360000, "100:00:00"},
        {"%H:%m:%s", -61, "-0:01:01"},
        {"%M min %s s", 125.4, "2 min 05 s"},
        {"%d d %h:%m", 90060, "1 d 01:01"},
        {"%S%%", 42, "42%"},
    };
    for (const Case& c : cases) {
        auto formatter = ns::make<KLTTimeIntervalFormatter>();
        formatter->setFormat(c.format);
        EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withDouble(c.seconds).get()), c.expected) << c.format;
        std::string error;
        auto read = formatter->objectValueForString(c.expected, &error);
        ASSERT_TRUE(read) << c.expected << ": " << error;
        // Formatting rounds to whole seconds, so 125.4 comes back as 125. The row without a
        // seconds field uses a whole number of minutes, or it would not survive the trip.
        EXPECT_EQ(ns::fromObject<double>(read.get()), std::round(c.seconds)) << c.expected;
    }
}

TEST(KLTTimeIntervalFormatter, ZeroNilBadFormatsAndBadText) {
    auto formatter = ns::make<KLTTimeIntervalFormatter>();
    formatter->setStringForZero("none");
    formatter->setStringForNil("?");
    // Rounding comes before the test for zero, so 0.2 seconds already shows the zero string.
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withDouble(0.2).get()), "none");
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), "?");
    // The zero string is recognized when reading too, and the caller may pass null if it wants no
    // message.
    EXPECT_EQ(ns::fromObject<double>(formatter->objectValueForString("none", nullptr).get()), 0.0);
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withDouble(1e300).get()), std::nullopt);
    EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withDouble(std::numeric_limits<double>::quiet_NaN()).get()), std::nullopt);
    // Too few fields, too many, letters in place of digits and trailing characters are all
    // refused, so no part of the text is silently dropped.
    for (const char* bad : {"", "1:2", "1:23:45:00", "a:00:00", "1:00:0x"}) {
        std::string error;
        EXPECT_FALSE(formatter->objectValueForString(bad, &error)) << bad;
        EXPECT_NE(error.find("is not a duration"), std::string::npos) << bad;
    }
    formatter->setFormat("%d days");
    // At 86400 seconds a day this comes to about 8.6e19 seconds, more than a signed 64-bit integer
    // can hold.
    EXPECT_FALSE(formatter->objectValueForString("999999999999999 days", nullptr)); // beyond any duration, no overflow
    EXPECT_EQ(ns::fromObject<double>(formatter->objectValueForString("2 days", nullptr).get()), 172800.0);
    // A format that cannot be used raises when it formats, so an editor can try it first.
    for (const char* bad : {"%H:%q", "%"}) {
        // Setting a bad format must not raise, since this call is outside the expectation. The
        // value formatted next is not zero, because zero has its own string here and might not
        // need the format.
        formatter->setFormat(bad);
        EXPECT_THROW(formatter->stringForObjectValue(ns::Number::withDouble(12345).get()), ns::Exception) << bad;
    }
}

TEST(KLTTimeIntervalHoursFormatter, ShowsHoursOnlyFromAnHourOn) {
    auto formatter = ns::make<KLTTimeIntervalHoursFormatter>();
    struct Case {
        double seconds;
        const char* expected;
    } cases[] = {{0, "0:00"}, {59.6, "1:00"}, {245, "4:05"}, {3599, "59:59"}, {3600, "1:00:00"}, {5025, "1:23:45"}, {90000, "25:00:00"}};
    // Rounding happens before the layout is chosen, so 59.6 seconds become "1:00". Reading has to
    // tell the layouts apart by their number of fields: "59:59" is minutes and seconds, "1:00:00"
    // starts with hours. Hours run on past a day, as in "25:00:00".
    for (const Case& c : cases) {
        EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withDouble(c.seconds).get()), c.expected) << c.seconds;
        EXPECT_EQ(ns::fromObject<double>(formatter->objectValueForString(c.expected, nullptr).get()), std::round(c.seconds));
    }
}

TEST(KLTMemorySizeFormatter, BinaryUnitsBothWays) {
    auto formatter = ns::make<KLTMemorySizeFormatter>();
    // Units step by 1024, so 1536 bytes are 1.5 KB. The largest 64-bit value is one byte short of
    // 16 EB and rounds up to it.
    struct Case {
        std::uint64_t bytes;
        const char* expected;
    } cases[] = {{0, "0 bytes"},
                 {1, "1 byte"},
                 {1023, "1023 bytes"},
                 {1024, "1 KB"},
                 {1536, "1.5 KB"},
                 {1048575, "1 MB"}, // 1023.999 KB rounds up into the next unit
                 {5ull << 30, "5 GB"},
                 {std::numeric_limits<std::uint64_t>::max(), "16 EB"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatter->stringForObjectValue(ns::Number::withUnsigned(c.bytes).get()), c.expected) << c.bytes;
    // A negative size, a number beyond 64 bits and a string all give no text.
    for (ns::Ref<ns::Object> value : std::initializer_list<ns::Ref<ns::Object>>{ns::Number::withInt(-1), decimal("1e30"), ns::String::with("1 KB")})
        EXPECT_EQ(formatter->stringForObjectValue(value.get()), std::nullopt);
    // A bytes value of 0 marks text that must be refused. Digits without a unit count as bytes,
    // and units are read in either case: "2 mb" is 2 * 1024 * 1024 = 2097152. "16 EB" can
    // therefore be written, as above, but not read back.
    struct Reading {
        const char* text;
        std::uint64_t bytes;
    } readings[] = {{"512", 512}, {"1 byte", 1}, {"1.5 KB", 1536}, {"2 mb", 2097152}, {"16 EB", 0}};
    for (const Reading& r : readings) {
        std::string error;
        auto read = formatter->objectValueForString(r.text, &error);
        if (r.bytes == 0) {
            EXPECT_FALSE(read) << r.text; // 2^64 does not fit
            continue;
        }
        ASSERT_TRUE(read) << r.text << ": " << error;
        EXPECT_EQ(ns::fromObject<std::uint64_t>(read.get()), r.bytes) << r.text;
    }
    for (const char* bad : {"", "KB", "1.2.3 KB", "12 parsecs", "-5 KB"}) {
        std::string error;
        EXPECT_FALSE(formatter->objectValueForString(bad, &error)) << bad;
        EXPECT_NE(error.find("not a memory size"), std::string::npos) << bad;
    }
    // The amount depends on the machine, so the test can only ask for more than zero.
    EXPECT_GT(KLTMemorySizeFormatter::physicalMemorySize(), 0u);
}

} // namespace
