// The tokens the report design framework's palette pages make: a database
// token of a model attribute reached along a key path, a copy of a token as
// another token class with its own template, and the total and the break of
// the report group running on an entity, printed by a report run beside the
// older kinds that name a group.
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRMergeToken+ZNRDataModeling.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupBreakItemMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupMergeToken.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/NumberFormatter.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

namespace {

// Without a display name the attribute keeps none of its own, so a token made from it has to form
// one from the key, as "name" gives "Name" in the first test. Pass one to see the model's own name
// used instead.
ns::Ref<KLTAttribute> paletteAttribute(const char* name, const char* valueClass, const char* displayName = nullptr) {
    auto attribute = ns::make<KLTAttribute>();
    attribute->setName(name);
    attribute->setValueClassName(valueClass);
    if (displayName) attribute->setDisplayName(ns::String::with(displayName));
    return attribute;
}

// The keys are those the break item ("team") and the total item ("amount") of the last test read;
// renaming one here means renaming it there and in the entity tokens too.
ns::Ref<ns::Object> paletteRecord(const char* team, int amount) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(team).get(), "team");
    record->setObjectForKey(ns::Number::withInt(amount).get(), "amount");
    return record;
}

} // namespace

// The class object passed in decides which class of token comes back, so the same function is
// asked for two classes and each result is cast to the class expected.
TEST(PaletteTokenKinds, ATokenForAnAttributeAlongAKeyPathIsOfTheReceivingClass) {
    auto customer = ns::make<KLTEntity>();
    customer->setName("Customer");
    auto name = paletteAttribute("name", ZNRValueClassNameString);
    auto since = paletteAttribute("since", ZNRValueClassNameDate, "Customer Since");
    customer->addAttribute(name);
    customer->addAttribute(since);
    // Rental is given no relationship to Customer. The key path is handed over as text and
    // expected back unchanged, so the test does not depend on the path being resolved through the
    // model.
    auto rental = ns::make<KLTEntity>();
    rental->setName("Rental");

    // Every token class answers it by name, for plug-ins' sources.
    EXPECT_TRUE(ZNRDatabaseGroupMergeToken::classObject()->respondsToSelector("mergeTokenForEntity:attribute:keyPath:"));
    // The entity is the one the path starts from, Rental, while the attribute belongs to Customer,
    // where the path ends. Swapping in the customer would change the entity name expected below.
    auto made = ZNRMergeTokenForEntityAttributeKeyPath(ZNRDatabaseMergeToken::classObject(), rental.get(), name.get(),
                                                      "customer.name");
    auto* token = ns::dynamicCast<ZNRDatabaseMergeToken>(made.get());
    ASSERT_NE(token, nullptr) << "a token of the class asked";
    // Joined into one text, so that a failure shows the four values side by side.
    EXPECT_EQ(token->entityName() + " " + token->keyPath() + " " + token->valueClassName() + " " + token->displayName(),
              "Rental customer.name NSString Name")
        << "the entity it starts from, the whole key path, the attribute's class, a name made from the key";
    auto named = ZNRMergeTokenForEntityAttributeKeyPath(ZNRDatabaseGroupMergeToken::classObject(), rental.get(),
                                                       since.get(), "customer.since");
    EXPECT_TRUE(ns::dynamicCast<ZNRDatabaseGroupMergeToken>(named.get()));
    EXPECT_EQ(named->displayName(), "Customer Since") << "the model's display name wins";
    EXPECT_EQ(named->valueClassName(), ZNRValueClassNameDate);

    // One argument is missing at a time, so each check has to raise by itself. The first pair
    // spells out its type, which lets the bare braces of the second be read as the same type.
    for (auto [entity, attribute] : {std::pair<KLTEntity*, KLTProperty*>{nullptr, name.get()}, {rental.get(), nullptr}}) {
        try {
            // If nothing is raised, control reaches the failure below, which does not end the
            // test, so the other pair is still tried.
            ZNRMergeTokenForEntityAttributeKeyPath(ZNRDatabaseMergeToken::classObject(), entity, attribute, "name");
            ADD_FAILURE() << "a nil entity or attribute makes no token";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSInvalidArgumentException);
        }
    }
}

TEST(PaletteTokenKinds, ACopyAsAnotherClassKeepsEverythingButTakesItsOwnTemplateThroughAnArchive) {
    auto region = ZNRDatabaseMergeToken::databaseMergeToken("Sale", "store.region", ZNRValueClassNameString);
    region->setDisplayName("Sales Region");
    region->setDefaultLength(20);
    region->setFormatter(ns::make<ns::NumberFormatter>().get());
    EXPECT_EQ(region->templateString(), "<<Sales Region>>") << "the template a token has of itself";

    // The parentheses make the given template differ from the one the token forms by itself.
    // Passing "<<Sales Region>>" unchanged would look the same whether or not the copy took its
    // template from the argument.
    ns::Ref<ns::Object> made = ZNRDatabaseGroupMergeToken::classObject()->performSelector(
        "databaseMergeTokenWithDatabaseMergeToken:templateString:", region.get(),
        ns::String::with("(" + region->templateString() + ")").get());
    auto* group = ns::dynamicCast<ZNRDatabaseGroupMergeToken>(made.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->templateString(), "(<<Sales Region>>)");
    // The template has 18 characters: 12 for "Sales Region", 4 for the angle brackets and 2 for
    // the parentheses. The default length of 20, carried over from the source token, adds two
    // spaces.
    EXPECT_EQ(group->formattedTemplateString(), "(<<Sales Region>>)  ") << "padded to the default length";
    EXPECT_EQ(group->entityName() + " " + group->keyPath() + " " + group->displayName(), "Sale store.region Sales Region");
    EXPECT_NE(group->formatter(), nullptr);

    // The archive is made from the copy, not from the first token, because only the copy has a
    // template that its display name cannot give back.
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(group);
    auto reread = ns::dynamicCast<ZNRMergeToken>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->templateString(), "(<<Sales Region>>)") << "the template is saved with the token";
    EXPECT_EQ(ns::dynamicCast<ZNRMergeToken>(group->copy())->templateString(), "(<<Sales Region>>)");

    EXPECT_THROW(ZNRMergeToken::mergeTokenOfClassWithMergeToken(ZNRDatabaseMergeToken::classObject(), nullptr, "x"),
                 ns::Exception);
    // The source token is a valid one here, so the class alone can be the reason for raising; the
    // check above is the reverse, a proper class with no token.
    EXPECT_THROW(ZNRMergeToken::mergeTokenOfClassWithMergeToken(ns::String::classObject(), region.get(), "x"),
                 ns::Exception)
        << "a class of no token";
}

TEST(PaletteTokenKinds, TotalAndBreakOfTheGroupOnAnEntityPrintBesideTheKindsThatNameAGroup) {
    auto sales = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    sales->setIsMaster(true);
    // Given out of order on purpose. Sorting by team brings the 1 first, then 5 and 7 in the order
    // given, so the sums run 1, 6, 13. Were the two Red records swapped, the middle line would
    // read 8; were the sum to restart at each team, the last two would read 5 and 12.
    sales->setObjectArray({paletteRecord("Red", 5), paletteRecord("Red", 7), paletteRecord("Blue", 1)});
    sales->breakItems().add(ZNRReportGroupBreakItem::breakItem("team").get());
    sales->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    auto run = ZNRReportRun::reportRun(nullptr, sales.get());

    // "Sale" is the group's entity, whereas "Sales" is its name. The tokens made with a display
    // name find the group by the entity, and byGroup below finds it by the name.
    auto total = ZNRReportGroupMergeToken::reportGroupMergeTokenWithDisplayName("Total:Amount", "<<Amount>>", "Sale",
                                                                               "amount", nullptr);
    auto brk = ZNRReportGroupBreakItemMergeToken::reportGroupBreakItemMergeTokenWithDisplayName(
        "Break:Team", "<<Team>>", "Sale", "team", nullptr);
    auto elsewhere = ZNRReportGroupMergeToken::reportGroupMergeTokenWithDisplayName("Total:Amount", "<<Amount>>",
                                                                                   "Order", "amount", nullptr);
    auto byGroup = ZNRReportGroupBreakItemMergeToken::breakItemMergeToken("Sales", "team");
    EXPECT_TRUE(total->isTotalToken());
    EXPECT_FALSE(ZNRReportGroupMergeToken::reportGroupMergeToken("Sales")->isTotalToken());
    // Asked both ways round, as equality has to agree whichever token is the receiver, even though
    // both print the same team.
    EXPECT_FALSE(brk->isEqual(byGroup.get()) || byGroup->isEqual(brk.get()));

    std::vector<std::string> lines;
    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        lines.push_back(set.stringForMergeToken(total.get()) + "|" + set.stringForMergeToken(brk.get()) + "|" +
                        set.stringForMergeToken(byGroup.get()) + "|" + set.stringForMergeToken(elsewhere.get()));
        return true;
    });
    // Sorted by the break: Blue first. The running total over the report;
    // no group runs on "Order", so that token prints nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{"1|Blue|Blue|", "6|Red|Red|", "13|Red|Red|"}));

    // The entity kind is what sets this token apart from byGroup, so losing it in the archive
    // would make the token look for a group by the wrong name.
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(brk.get());
    auto reread =
        ns::dynamicCast<ZNRReportGroupBreakItemMergeToken>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(reread->isOfEntity() && reread->isEqual(brk.get())) << "the kind is saved with the token";
}
