// Printing conditions: how a token's value is compared for a record, and
// what a conditional group prints for each.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include "CustomerToken.h"

#include <gtest/gtest.h>

namespace {
// A page set showing one record of these keys and values.
ns::Ref<ZNRMergePageSet> pageSetFor(std::vector<std::pair<const char*, ns::Ref<ns::Object>>> fields) {
    // The vector is taken by value, so its references keep values made on the spot, such as
    // text("NZ"), alive until they are put in the record.
    auto record = ns::make<ns::MutableDictionary>();
    for (auto& [key, value] : fields) record->setObjectForKey(value.get(), key);
    // This function's own reference to the record ends here, so the tests rely on the page set
    // keeping the record's values for itself.
    return ZNRMergePageSet::pageSet(nullptr, 0, record.get());
}

ns::Ref<ns::Object> text(const char* s) { return ns::String::with(s); }
ns::Ref<ns::Object> number(double v) { return ns::Number::withDouble(v); }
} // namespace

TEST(ZNRPrintingCondition, ComparesNumbersDatesAndTextForTheRecord) {
    // The same kind of quantity appears in different classes: amount is the number 12, limit the
    // decimal 9.5 and code the text "12". The keys missing and missingToo are not in the record,
    // which gives the later rows their missing values.
    auto record = pageSetFor({{"name", text("Annabel")},
                              {"amount", number(12)},
                              {"limit", ns::DecimalNumber::decimalNumberWithString("9.5")},
                              {"code", text("12")},
                              {"joined", ns::Date::dateWithTimeIntervalSinceReferenceDate(1000)},
                              {"renewed", ns::Date::dateWithTimeIntervalSinceReferenceDate(2000)}});
    struct Case {
        const char* left;
        const char* comparison;
        // A key here picks the factory taking two tokens, and the row's constant is then not used.
        const char* rightKey;   // another token, or
        ns::Ref<ns::Object> constant;
        bool holds;
    };
    // The rows fix how classes mix. Text differs by case, so "Annabel" is not "annabel". When both
    // sides read wholly as numbers they compare as numbers: amount 12 is greater than the text
    // "9.5", and code "12" equals the number 12. "9x" does not read as one, so "12" comes before
    // it as text, "1" sorting below "9".
    const Case cases[] = {
        {"name", "isEqualTo:", nullptr, text("Annabel"), true},
        {"name", "isNotEqualTo:", nullptr, text("annabel"), true},
        {"name", "doesContain:", nullptr, text("nab"), true},
        {"name", "isLessThan:", nullptr, text("Bartholomew"), true},
        // 12 against 9.5 is larger as a number, though "12" < "9.5" as text.
        {"amount", "isGreaterThan:", "limit", nullptr, true},
        {"amount", "isGreaterThan:", nullptr, text("9.5"), true},
        {"code", "isEqualTo:", nullptr, number(12), true},
        {"amount", "isLessThanOrEqualTo:", nullptr, number(12), true},
        {"amount", "isGreaterThanOrEqualTo:", nullptr, number(12.5), false},
        {"code", "isLessThan:", nullptr, text("9x"), true},   // not wholly a number: text
        {"joined", "isLessThan:", "renewed", nullptr, true},
        // A missing value is empty text.
        {"missing", "isEqualTo:", nullptr, text(""), true},
        {"missing", "isEqualTo:", "missingToo", nullptr, true},
        {"missing", "isLessThan:", nullptr, text("a"), true},
        {"name", "isGreaterThan:", "missing", nullptr, true},
    };
    for (const Case& c : cases) {
        // A null rightKey is replaced by a word, because appending a null pointer to a std::string
        // is undefined.
        SCOPED_TRACE(std::string(c.left) + " " + c.comparison + " " + (c.rightKey ? c.rightKey : "constant"));
        // The tokens are temporaries that end with this statement, so the condition has to hold
        // its own references to be evaluated afterwards.
        auto condition = c.rightKey ? ZNRPrintingCondition::printingConditionWithLeftTokenRightToken(
                                          token(c.left).get(), token(c.rightKey).get(), c.comparison)
                                    : ZNRPrintingCondition::printingConditionWithLeftTokenConstant(
                                          token(c.left).get(), c.constant.get(), c.comparison);
        EXPECT_EQ(condition->isSatisfiedInPageSet(*record), c.holds);
    }
}

TEST(ZNRPrintingCondition, IsMadeByNameOnlyWithAKnownComparisonAndArchivesWhole) {
    ns::Class* cls = ns::Class::named("ZNRPrintingCondition");
    ASSERT_TRUE(cls);
    const ns::Method* factory = cls->classMethodForSelector("printingConditionWithLeftToken:rightToken:comparisonSelector:");
    ASSERT_TRUE(factory);
    auto left = token("a"), right = token("b");
    auto comparison = ns::String::with("isEqualTo:");
    // One entry for each colon of the selector, in its order; the comparison travels as a string
    // object here, not as a selector.
    ns::Object* const arguments[] = {left.get(), right.get(), comparison.get()};
    auto made = factory->imp(cls, arguments);
    auto* condition = ns::dynamicCast<ZNRPrintingCondition>(made.get());
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->comparisonSelector(), ns::SEL("isEqualTo:"));
    EXPECT_TRUE(condition->leftToken()->isEqual(token("a").get()));
    // A new condition of the inspector has no tokens yet.
    EXPECT_NO_THROW(ZNRPrintingCondition::printingConditionWithLeftTokenRightToken(nullptr, nullptr, "isEqualTo:"));
    // The same null tokens were accepted just above with "isEqualTo:", so the exception must come
    // from the comparison's name. "isEqual:" is a near miss and is still refused.
    for (const char* bad : {"isEqual:", "removeFromSuperview", ""})
        EXPECT_THROW(ZNRPrintingCondition::printingConditionWithLeftTokenRightToken(nullptr, nullptr, bad), ns::Exception)
            << bad;

    // One condition has a token on its right side and the other the constant 3, so the round trip
    // covers both. The first is wrapped in a Ref because a braced list in a range loop needs
    // elements of a single type.
    for (auto original : {ns::Ref<ZNRPrintingCondition>(condition),
                          ZNRPrintingCondition::printingConditionWithLeftTokenConstant(token("a").get(), number(3).get(),
                                                                                     "doesContain:")}) {
        auto data = ns::KeyedArchiver::archivedDataWithRootObject(original.get());
        auto decoded = ns::KeyedUnarchiver::unarchiveObjectWithData(data.get());
        EXPECT_TRUE(original->isEqual(decoded.get())) << original->description();
    }
}

TEST(ZNRConditionalGroup, PrintsTheFirstMemberWhoseConditionHoldsAndShowsTheDisplayedOneOnScreen) {
    auto group = ns::make<ZNRConditionalGroup>();
    std::vector<ns::Ref<ZNRGraphic>> members;
    for (int i = 0; i < 3; ++i) {
        members.push_back(ns::make<ZNRRectangle>());
        group->addGraphic(members.back().get());
    }
    auto country = [](const char* code) {
        return ZNRPrintingCondition::printingConditionWithLeftTokenConstant(token("country").get(), text(code).get(),
                                                                          "isEqualTo:");
    };
    // The third member gets no condition and stands last, so it catches what the first two let
    // through.
    members[0]->setPrintingCondition(country("NZ").get());
    members[1]->setPrintingCondition(country("FR").get());
    group->setDisplayedGraphicIndex(1);

    // The third member would also print for NZ, so getting the first shows that order decides.
    EXPECT_EQ(group->graphicToPrintInPageSet(pageSetFor({{"country", text("NZ")}}).get()), members[0].get());
    EXPECT_EQ(group->graphicToPrintInPageSet(pageSetFor({{"country", text("FR")}}).get()), members[1].get());
    EXPECT_EQ(group->graphicToPrintInPageSet(pageSetFor({{"country", text("DE")}}).get()), members[2].get())
        << "a member without a condition always prints";
    // With a condition on each member, DE matches none of NZ, FR and IT, and the group prints
    // nothing.
    members[2]->setPrintingCondition(country("IT").get());
    EXPECT_EQ(group->graphicToPrintInPageSet(pageSetFor({{"country", text("DE")}}).get()), nullptr);
    // Without a page set there is no record to compare, so the displayed member is returned
    // whatever its condition says.
    EXPECT_EQ(group->graphicToPrintInPageSet(nullptr), members[1].get());
    EXPECT_EQ(group->displayedGraphicIndex(), 1u);

    // Copies and archives keep each member's condition.
    auto copy = ns::dynamicCast<ZNRConditionalGroup>(group->copy());
    EXPECT_TRUE(copy->graphicAtIndex(1)->printingCondition()->isEqual(country("FR").get()));
    auto decoded = ns::dynamicCast<ZNRConditionalGroup>(ns::KeyedUnarchiver::unarchiveObjectWithData(
        ns::KeyedArchiver::archivedDataWithRootObject(group.get()).get()));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->graphicAtIndex(0)->printingCondition()->isEqual(country("NZ").get()));
    // Unarchiving builds new members, so the answer is compared with the decoded group's own
    // second member.
    EXPECT_EQ(decoded->graphicToPrintInPageSet(pageSetFor({{"country", text("FR")}}).get()), decoded->graphicAtIndex(1));
}
