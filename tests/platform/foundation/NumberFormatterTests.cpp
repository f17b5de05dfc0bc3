/*
 * Checks NumberFormatter in both directions, from number to text through format sections and from
 * text back to a number, along with its properties, copies and archives. Most cases pass through
 * two helpers, one that builds a formatter from a format and one that writes a decimal given as a
 * string. Tables of formats and values carry the rules, and each failure prints the format or text
 * that caused it.
 */
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/NumberFormatter.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

Ref<NumberFormatter> formatterWithFormat(const char* format) {
    auto formatter = make<NumberFormatter>();
    formatter->setFormat(format);
    return formatter;
}

// Takes the value as decimal text so that no double rounds it on the way in. The optional result
// is dereferenced unchecked, so use this only for values the formatter can write.
std::string text(NumberFormatter* formatter, const char* decimal) {
    return *formatter->stringForObjectValue(DecimalNumber::decimalNumberWithString(decimal).get());
}

TEST(NumberFormatter, FormatsThroughItsSections) {
    // With two sections the second is for negative values; with three the order is positive, zero,
    // negative. A percent sign scales by a hundred before rounding: 0.256 becomes 25.6 and prints
    // as "26%" under "0%".
    struct Case {
        const char* format;
        const char* value;
        const char* expected;
    } cases[] = {
        {"#,##0.00", "1234.5678", "1,234.57"},
        {"#,##0.00", "-1234.5678", "-1,234.57"},
        {"#,##0.00", "0", "0.00"},
        {"#,##0.00", "0.005", "0.01"},                 // halves round away from zero
        {"#,##0.00", "-0.001", "0.00"},                 // no negative zero
        {"0.###", "2.5", "2.5"},
        {"000", "7", "007"},
        {"#.##", "0.5", ".5"},
        {"#", "0", "0"},
        {"$#,##0.00;($#,##0.00)", "-1234.5", "($1,234.50)"},
        {"$#,##0.00;($#,##0.00)", "99", "$99.00"},
        {"#,##0;zero;[Red]-#,##0", "0", "zero"},
        {"#,##0;zero;[Red]-#,##0", "-12345", "-12,345"},
        {"0%", "0.256", "26%"},
        {"0.0 %", "-1", "-100.0 %"},
        {"\u00A4 #,##0", "1500", "$ 1,500"},
        {"#,##0", "123456789012345678901234567890", "123,456,789,012,345,678,901,234,567,890"},
        {"n/a", "3", "n/a"},
    };
    for (const Case& c : cases) {
        auto formatter = formatterWithFormat(c.format);
        EXPECT_EQ(text(formatter.get(), c.value), c.expected) << c.format << " " << c.value;
    }
}

TEST(NumberFormatter, PlainNumbersStringsForZeroNilAndSymbols) {
    auto formatter = formatterWithFormat("#,##0.##");
    EXPECT_EQ(formatter->stringForObjectValue(Number::withDouble(1234.5678).get()), "1,234.57");
    // The largest unsigned 64-bit value fits neither a signed 64-bit integer nor, exactly, a
    // double, so a detour through either would show in the digits.
    EXPECT_EQ(formatter->stringForObjectValue(Number::withUnsigned(18446744073709551615ull).get()),
              "18,446,744,073,709,551,615");
    EXPECT_EQ(formatter->stringForObjectValue(Number::withDouble(0.1).get()), "0.1"); // no binary residue
    // A string is refused even when it spells a number; the empty optional means "cannot format",
    // unlike nil, which gets its own text below.
    EXPECT_EQ(formatter->stringForObjectValue(String::with("12").get()), std::nullopt);
    EXPECT_EQ(formatter->stringForObjectValue(DecimalNumber::notANumber()), "NaN");
    formatter->setStringForZero("nothing");
    formatter->setStringForNil("-");
    EXPECT_EQ(formatter->stringForObjectValue(Number::withInt(0).get()), "nothing");
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), "-");
    // Until the next call both separators are "."; the setter accepts that, so the two can be
    // changed one after the other.
    formatter->setThousandSeparator(".");
    formatter->setDecimalSeparator(",");
    EXPECT_EQ(text(formatter.get(), "1234567.5"), "1.234.567,5");
    formatter->setHasThousandSeparators(false);
    EXPECT_EQ(text(formatter.get(), "1234567.5"), "1234567,5");

    // Grouping starts out off because this format has no comma, and the property can switch it on
    // without a new format.
    auto grouped = formatterWithFormat("0.00");
    EXPECT_FALSE(grouped->hasThousandSeparators());
    grouped->setHasThousandSeparators(true);
    EXPECT_EQ(text(grouped.get(), "12345"), "12,345.00");
}

TEST(NumberFormatter, ReadsWhatItWritesAndRefusesOtherText) {
    for (const char* format : {"#,##0.00", "$#,##0.00;($#,##0.00)", "0.0%", "#,##0;zero;-#,##0"}) {
        auto formatter = formatterWithFormat(format);
        for (const char* value : {"1234.5", "-98765.25", "0.5", "-0.25"}) {
            // Writing may round, so the text is compared after a second writing, not with the
            // original value. Under "#,##0;zero;-#,##0", 1234.5 is written "1,235", read as 1235
            // and written "1,235" again.
            std::string written = text(formatter.get(), value);
            std::string error;
            auto read = dynamicCast<DecimalNumber>(formatter->objectValueForString(written, &error));
            // Stops the test here, since the next line dereferences the result.
            ASSERT_TRUE(read) << format << " " << written << ": " << error;
            EXPECT_EQ(text(formatter.get(), DecimalString(read->decimalValue()).c_str()), written) << format;
        }
    }
    auto formatter = formatterWithFormat("#,##0.00");
    // The text set for zero is also understood when reading, so "none" gives 0.
    formatter->setStringForZero("none");
    std::string error;
    EXPECT_EQ(DecimalString(dynamicCast<DecimalNumber>(formatter->objectValueForString(" 1,234 ", &error))->decimalValue()), "1234");
    EXPECT_EQ(DecimalString(dynamicCast<DecimalNumber>(formatter->objectValueForString("none", &error))->decimalValue()), "0");
    for (const char* bad : {"", "abc", "12a", "1.2.3", "--5", "$"}) {
        // Cleared each time so that a message left by the previous text cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(formatter->objectValueForString(bad, &error)) << bad;
        EXPECT_NE(error.find("is not a number"), std::string::npos) << bad;
    }
}

TEST(NumberFormatSection, ReportsARedMarkerItSkips) {
    // The marker counts in any letter case and after another bracketed marker, but only ahead of
    // the digits and only when its bracket is closed.
    const std::pair<const char*, bool> cases[] = {
        {"[Red]#,##0.00", true}, {"[RED]-0", true}, {"[Blue][Red]0", true}, {"[Blue]0", false},
        {"#,##0.00", false},     {"0[Red]", false}, {"[Red", false},
    };
    for (const auto& [format, red] : cases) EXPECT_EQ(NumberFormatSection(format).isRed(), red) << format;
    // The marker is not text of the value.
    EXPECT_EQ(text(formatterWithFormat("#,##0.00;[Red]-#,##0.00").get(), "-1234.5"), "-1,234.50");
}

TEST(NumberFormatter, MalformedFormatsRaiseAndLeaveTheFormatterAsItWas) {
    auto formatter = formatterWithFormat("#,##0.00;(#,##0.00)");
    // A second decimal point, a letter between digit places, and a fourth section.
    for (const char* bad : {"#.##.#", "#x#", "0;0;0;0"}) {
        EXPECT_THROW(formatter->setFormat(bad), Exception) << bad;
        EXPECT_THROW(formatter->setPositiveFormat(bad), Exception) << bad;
    }
    // Both sections are still the original ones after six refused calls, so a format that raises
    // changes nothing.
    EXPECT_EQ(formatter->format(), "#,##0.00;(#,##0.00)");
    // Goes through the property's key instead of the setter and replaces the positive section
    // alone.
    formatter->setValueForKey(String::with("0.0").get(), "positiveFormat");
    EXPECT_EQ(formatter->format(), "0.0;(#,##0.00)");
    // With the negative format empty, the negative section is the positive one behind a minus
    // sign: "0.0" gives "-0.0", listed after the zero section.
    formatter->setNegativeFormat("");
    formatter->setZeroFormat("-");
    EXPECT_EQ(formatter->format(), "0.0;-;-0.0");
}

TEST(NumberFormatter, CopiesAndKeyedArchivesKeepEveryProperty) {
    auto formatter = formatterWithFormat("\u00A4#,##0.00;zero;(\u00A4#,##0.00)");
    formatter->setStringForNil("?");
    formatter->setStringForZero("free");
    formatter->setLocalizesFormat(true);
    formatter->setCurrencySymbol("\u20AC");
    // Stays in the test's hands and is changed after being set, to show that the formatter does
    // not share it.
    auto red = make<MutableDictionary>();
    red->setObjectForKey(String::with("red").get(), "colour");
    formatter->setTextAttributesForNegativeValues(red.get());
    red->setObjectForKey(String::with("blue").get(), "colour"); // the formatter kept its own copy

    auto copy = dynamicCast<NumberFormatter>(formatter->copy());
    EXPECT_TRUE(copy->isEqual(formatter.get()));
    copy->setPositiveFormat("0");
    EXPECT_FALSE(copy->isEqual(formatter.get()));

    auto decoded = dynamicCast<NumberFormatter>(
        KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(formatter.get()).get()));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->isEqual(formatter.get()));
    // The third section applies, and its currency sign is replaced by the symbol set above, so the
    // symbol has to survive archiving along with the format.
    EXPECT_EQ(text(decoded.get(), "-3"), "(\u20AC3.00)");
    EXPECT_EQ(decoded->textAttributesForNegativeValues()->objectForKey("colour")->description(), "red");
}

} // namespace
} // namespace ns
