// Merge tokens: names and templates, values bound by a page set, text with
// tokens replaced, and the token's round trips through archives and the pasteboard.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/MutableAttributedString.h"
#include "appkit/Pasteboard.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/TimeZone.h"
#include "foundation/values/Data.h"
#include "foundation/values/Number.h"
#include "foundation/values/NumberFormatter.h"

#include <gtest/gtest.h>

namespace {

// The address is a dictionary inside the record, so the key path "homeAddress.city" has to pass
// through two levels. There is no "nickname", which serves as the missing key.
ns::Ref<ns::Object> person() {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with("Ada"), "firstName");
    record->setObjectForKey(ns::Number::withDouble(1234.5), "balance");
    auto address = ns::make<ns::MutableDictionary>();
    address->setObjectForKey(ns::String::with("Paris"), "city");
    record->setObjectForKey(address.get(), "homeAddress");
    return record;
}

TEST(MergeToken, NamesAndTemplatesComeFromTheKeyPathUnlessSet) {
    // The name comes from the last part of the key path, split at capitals and underscores. "URL"
    // and "vCard" are the exceptions: runs of capitals stay together and "vCard" stays one word.
    struct Case {
        const char* keyPath;
        const char* displayName;
    } cases[] = {{"firstName", "First Name"}, {"homeAddress.city", "City"}, {"zip_code", "Zip Code"}, {"URL", "URL"},
                 {"isCompanyvCard", "Is Company vCard"}, {"vCardVersion", "vCard Version"}};
    for (auto& c : cases)
        EXPECT_EQ(ZNRMergeToken::mergeToken("Person", c.keyPath, ZNRValueClassNameString)->displayName(), c.displayName)
            << c.keyPath;

    auto token = ZNRMergeToken::mergeToken("Person", "firstName", ZNRValueClassNameString);
    EXPECT_EQ(token->longDisplayName(), "Person: First Name");
    EXPECT_EQ(token->valueClassDisplayName(), "Text");
    EXPECT_FALSE(token->hasImageValueClass());
    EXPECT_TRUE(ZNRMergeToken::mergeToken("Person", "photo", ZNRValueClassNameImage)->hasImageValueClass());
    // The default length pads the template with spaces: "<<First Name>>" has 14 characters and
    // gets 2 more, while the shorter "<<Given>>" has 9 and gets 7.
    token->setDefaultLength(16);
    EXPECT_EQ(token->formattedTemplateString(), "<<First Name>>  ");
    token->setDisplayName("Given");
    EXPECT_EQ(token->formattedTemplateString(), "<<Given>>       ");
}

TEST(MergeToken, ValuesComeFromTheRecordThroughTheFormatterAndNothingForMissingKeys) {
    auto set = ZNRMergePageSet::pageSet(nullptr, 0, person().get());
    auto city = ZNRMergeToken::mergeToken("Person", "homeAddress.city", ZNRValueClassNameString);
    EXPECT_EQ(set->stringForMergeToken(city.get()), "Paris");
    // A key the record lacks gives an empty string, so nothing is printed in its place.
    EXPECT_EQ(set->stringForMergeToken(ZNRMergeToken::mergeToken("Person", "nickname", "NSString").get()), "");

    auto balance = ZNRMergeToken::mergeToken("Person", "balance", ZNRValueClassNameNumber);
    auto formatter = ns::make<ns::NumberFormatter>();
    // The formatter belongs to the token, not to the page set. It turns 1234.5 into text with a
    // thousands separator and two decimals.
    formatter->setFormat("#,##0.00");
    balance->setFormatter(formatter.get());
    EXPECT_EQ(set->stringForMergeToken(balance.get()), "1,234.50");

    // Without a record (a document printed once) a record token is empty;
    // state tokens read what the run bound.
    auto empty = ZNRMergePageSet::pageSet(nullptr, 0, nullptr);
    EXPECT_EQ(empty->stringForMergeToken(city.get()), "");
    // The value is bound under the key that recordNumberKey makes from "People", and the token
    // built for the same group looks there. That is how it gets a value although the page set has
    // no record.
    empty->setBoundValueForKey(ns::Number::withInt(7), ZNRReportGroupStateMergeToken::recordNumberKey("People"));
    EXPECT_EQ(empty->stringForMergeToken(ZNRReportGroupStateMergeToken::recordNumberToken("People").get()), "7");
}

TEST(MergeToken, DatesFollowTheDateFormatPreference) {
    auto token = ZNRMergeToken::mergeToken("Person", "born", ZNRValueClassNameDate);
    // The date is made in the default time zone at midnight; formatted in a zone further west it
    // would read as the day before.
    auto date = ns::CalendarDate::dateWithYear(1815, 12, 10, 0, 0, 0, ns::TimeZone::defaultTimeZone());
    ns::UserDefaults::standardUserDefaults()->setObjectForKey(ns::String::with("%Y-%m-%d"), ZNRMergeTokenDateFormatString);
    // Asks the token directly, without a page set, so the format can only come from the preference
    // and not from a formatter.
    EXPECT_EQ(token->stringForValue(date.get()), "1815-12-10");
}

TEST(MergeToken, BindingTextReplacesEachTokenCharacterAndKeepsTheOtherAttributes) {
    auto first = ZNRMergeToken::mergeToken("Person", "firstName", ZNRValueClassNameString);
    auto city = ZNRMergeToken::mergeToken("Person", "homeAddress.city", ZNRValueClassNameString);
    auto bold = ns::make<ns::MutableDictionary>();
    bold->setObjectForKey(ns::String::with("bold"), "style");
    auto text = ns::MutableAttributedString::with("Dear ");
    // The same token is added twice in a row with equal attributes, to see that neighbouring
    // tokens are each replaced and not taken for one.
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(first.get(), bold.get()).get());
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(first.get(), bold.get()).get());
    text->appendAttributedString(ns::AttributedString::with(" of ").get());
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(city.get()).get());

    auto set = ZNRMergePageSet::pageSet(nullptr, 0, person().get());
    auto bound = set->attributedStringByBindingTokens(text.get());
    EXPECT_EQ(bound->string(), "Dear AdaAda of Paris");
    ns::Range range;
    // Index 5 is the first letter after "Dear ". The range found there is 6 long and spans both
    // names, because the two replaced pieces have equal attributes once the token attribute is
    // gone.
    auto* attributes = bound->attributesAtIndex(5, &range);
    EXPECT_EQ(range.location, 5u);
    EXPECT_EQ(range.length, 6u);
    EXPECT_EQ(attributes->objectForKey("style")->description(), "bold");
    // The token attribute has to go, or the bound text would still count as holding tokens and
    // could be replaced again.
    EXPECT_EQ(attributes->objectForKey(KLTMergeTokenAttributeName), nullptr);
}

TEST(MergeToken, ArchivesInsideTextAndTravelsThroughThePasteboard) {
    // The fourth argument sets the display name, which would otherwise be derived from the key
    // path as "Balance".
    auto token = ZNRMergeToken::mergeToken("Person", "balance", ZNRValueClassNameNumber, "Balance Due");
    token->setDefaultLength(12);
    auto formatter = ns::make<ns::NumberFormatter>();
    formatter->setFormat("0.0");
    token->setFormatter(formatter.get());
    auto text = ZNRMergeToken::attributedStringWithMergeToken(token.get());
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(text.get());
    auto back = ns::dynamicCast<ns::AttributedString>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(back);
    // The token found in the text is borrowed from it, so the unarchived text has to stay alive
    // while the token is examined.
    auto* read = ns::dynamicCast<ZNRMergeToken>(back->attributeAtIndex(KLTMergeTokenAttributeName, 0));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(token.get()));
    // Length and formatter are checked on their own, so the result does not depend on whether
    // isEqual compares them. The format "0.0" turns 2 into "2.0".
    EXPECT_EQ(read->defaultLength(), 12u);
    EXPECT_EQ(read->stringForValue(ns::Number::withDouble(2)), "2.0");
    // Tokens of different families are different tokens.
    auto state = ZNRReportGroupStateMergeToken::stateToken("Person", "balance", ZNRValueClassNameNumber, "Balance Due");
    // Both tokens have the same entity, key, class and name and differ only in family. Asking in
    // both directions shows that the comparison is symmetric.
    EXPECT_FALSE(state->isEqual(token.get()));
    EXPECT_FALSE(token->isEqual(state.get()));

    // A pasteboard of its own starts empty and keeps the test away from what the user has copied.
    auto* pasteboard = ns::Pasteboard::pasteboardWithUniqueName();
    EXPECT_EQ(ZNRMergeToken::mergeTokenFromPasteboard(pasteboard), nullptr);
    ASSERT_TRUE(token->writeToPasteboard(pasteboard));
    auto pasted = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(pasted->isEqual(token.get()));
    // Reading gives an equal token in a new object, so the token did travel as data and not as a
    // pointer.
    EXPECT_NE(pasted.get(), token.get());
    // Plain text is offered alongside, for receivers that know nothing of tokens. "<<Balance
    // Due>>" has 15 characters, more than the default length of 12, so it is neither padded nor
    // cut.
    EXPECT_EQ(pasteboard->stringForType("NSStringPboardType")->string(), "<<Balance Due>>");

    // Bytes that are no token read as none.
    pasteboard->declareTypes({QuiveraEngineMergeTokenPasteboardType}, nullptr);
    // The type is right and only the content is wrong, so this reaches the decoding itself; the
    // answer is null, as for a pasteboard without any token.
    pasteboard->setData(ns::Data::with(std::string_view("garbage")).get(), QuiveraEngineMergeTokenPasteboardType);
    EXPECT_EQ(ZNRMergeToken::mergeTokenFromPasteboard(pasteboard), nullptr);
}

} // namespace
