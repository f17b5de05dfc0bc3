/*
 * Checks how a formatter's text becomes an attributed string: the caller's default attributes
 * apply first, and for negative numbers the formatter's own are laid over them. One call goes
 * through the selector, the others through the C++ function, and both take the same arguments.
 */
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Formatter+AttributedString.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/NumberFormatter.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

TEST(FormatterAttributedString, NegativesTakeTheNegativeAttributesOverTheDefaults) {
    auto formatter = make<NumberFormatter>();
    // Groups by thousands and keeps two decimals, so -12345.6789 becomes "-12,345.68", rounded up
    // from .6789.
    formatter->setFormat("#,##0.00");
    auto red = make<MutableDictionary>();
    red->setObjectForKey(Color::redColor().get(), NSForegroundColorAttributeName);
    formatter->setTextAttributesForNegativeValues(red.get());
    auto defaults = make<MutableDictionary>();
    defaults->setObjectForKey(Color::blackColor().get(), NSForegroundColorAttributeName);
    // A key the negative attributes lack: it must survive, which shows that they are merged into
    // the defaults and don't replace them as a whole.
    defaults->setObjectForKey(String::with("kept").get(), "QVTestAttribute");

    auto negative = dynamicCast<AttributedString>(formatter->performSelector(
        "attributedStringForObjectValue:withDefaultAttributes:", DecimalNumber::decimalNumberWithString("-12345.6789").get(),
        defaults.get()));
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->string(), "-12,345.68");
    Dictionary* attributes = negative->attributesAtIndex(0);
    EXPECT_TRUE(attributes->objectForKey(NSForegroundColorAttributeName)->isEqual(Color::redColor().get()));
    EXPECT_EQ(attributes->objectForKey("QVTestAttribute")->description(), "kept");

    // Uses the same formatter, so the red set for negatives must not reach a positive value.
    auto positive = FormatterAttributedStringForObjectValue(formatter.get(), Number::withDouble(3).get(), defaults.get());
    EXPECT_TRUE(positive->attributesAtIndex(0)->objectForKey(NSForegroundColorAttributeName)->isEqual(Color::blackColor().get()));
    // A value the formatter has no text for gives no attributed string.
    EXPECT_FALSE(FormatterAttributedStringForObjectValue(make<DateFormatter>().get(), Number::withInt(1).get(), nullptr));
}

} // namespace
} // namespace ns
