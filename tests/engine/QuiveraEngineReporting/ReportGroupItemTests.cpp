// Report-group items as the editors reach them: break and group items hold a
// token and a comparison, totals a token, sort orderings are the base
// frameworks' orderings; every list and group change is one undo step, and
// every item kind comes back equal from the saved form.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroupPropertyList.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "QVKDataModeling/KLTAttribute.h"
#include "QVKDataModeling/KLTEntity.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

namespace {

// Wraps one value as a record with a single key, so a merge can read it back through valueForKey
// with that key. breakGroups uses "word", the same key its break item is built on.
ns::Ref<ns::Object> itemRecord(const char* key, ns::Ref<ns::Object> value) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(value.get(), key);
    return record;
}

// The break groups `comparison` cuts the values into, as "a A | b".
std::string breakGroups(const char* comparison, std::vector<ns::Ref<ns::Object>> values) {
    // The group's name and the break item's key path below are two of the three parts of the break
    // state key read during enumeration. All of these spots have to say "Words" and "word" alike,
    // or the lookup asks about a different break.
    auto group = ZNRInMemoryReportGroup::reportGroup("Words", "Word");
    std::vector<ns::Ref<ns::Object>> records;
    for (auto& value : values)
        records.push_back(itemRecord("word", value));
    group->setObjectArray(records);
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("word", comparison).get());
    // The run needs no document here: the group carries its own records and break item, so null is
    // passed for the document.
    auto run = ZNRReportRun::reportRun(nullptr, group.get());
    std::string out;
    // Page sets arrive in the run's own order, one for each record here, and the text is built
    // from that order rather than from the order of the values passed in. Returning true keeps the
    // enumeration going to the last record.
    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        // isFirst is true on a page set whose record opens a new group at this break, which is
        // what decides between a bar and a plain space.
        auto* first = set.boundValueForKey(ZNRReportGroupStateMergeToken::breakStateKey("Words", "word", "isFirst"));
        // The very first record gets no separator, whatever its isFirst says, because nothing has
        // been written yet. After that, "a", "A", "b" under a comparison that ignores case gives
        // "a", then " A", then " | b".
        if (!out.empty()) out += ns::fromObject<bool>(first) ? " | " : " ";
        out += set.record()->valueForKey("word")->description();
        return true;
    });
    return out;
}

// Returns the text typed as a plain object, so it fits both the value lists of the cases and the
// object arguments of performSelector.
ns::Ref<ns::Object> t(const char* text) { return ns::String::with(text); }

} // namespace

// The expected texts also fix the order of records, since the run brings members of one group
// together before cutting. Under "Equal", a A a comes out as "A | a a". Under "Same First Letter",
// avocado Bean Apple becomes "avocado Apple | Bean", where avocado stays ahead of Apple because
// records in one group keep their input order.
TEST(ReportGroupItems, EachComparisonDecidesWhereAGroupStarts) {
    struct Case {
        const char* comparison;
        std::vector<ns::Ref<ns::Object>> values;
        const char* groups;
    } cases[] = {
        {"Equal", {t("a"), t("A"), t("a")}, "A | a a"},
        {"Equal Ignoring Case", {t("a"), t("A"), t("b"), t("a")}, "a A a | b"},
        {"Equal Ignoring Case", {t("x007"), t("x7")}, "x007 | x7"},
        {"Logically Equal", {t("x007"), t("X7"), t("x8")}, "x007 X7 | x8"},
        {"Same First Letter", {t("avocado"), t("Bean"), t("Apple")}, "avocado Apple | Bean"},
        {"Equal", {ns::Number::withInt(2), ns::Number::withDouble(2.0), ns::Number::withInt(3)}, "2 2 | 3"},
    };
    // The x007 cases separate two comparisons: ignoring case still tells x007 from x7, while the
    // logical one reads the digits as the number 7 and ignores case too, so x007 and X7 share a
    // group. In the number case an integer 2 and a double 2.0 are equal, and both print as "2".
    for (auto& c : cases)
        EXPECT_EQ(breakGroups(c.comparison, c.values), c.groups) << c.comparison;
}

TEST(ReportGroupItems, ComparisonsAreOfferedByNameAndOnlyWhereTheyApply) {
    ns::Class* cls = ZNRReportGroupBreakItem::classObject();
    // The answer is held in a local because the cast below yields a bare pointer into it, which
    // must not outlive the reference.
    auto namesAnswer = cls->performSelector("comparisonNames");
    auto* names = ns::dynamicCast<ns::Array>(namesAnswer.get());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count(), ZNRReportGroupComparison::comparisonNames().size());
    // Looking up an unknown name answers null, unlike making a break item with that name, which
    // throws further down. Callers of the lookup have to check the result themselves.
    auto comparison = [&](const char* name) { return cls->performSelector("comparisonForName:", t(name).get()); };
    EXPECT_EQ(comparison("Nearly"), nullptr);
    // Goes through two selectors: the name is turned into a comparison object, which is then
    // passed with the value class to the validity check. It therefore suits known names; for an
    // unknown one the first argument would be null.
    auto valid = [&](const char* name, ns::Class* valueClass) {
        return ns::fromObject<bool>(
            cls->performSelector("comparison:isValidForValueClass:", comparison(name).get(), valueClass).get());
    };
    // Value classes are found at run time by the same names that tokens carry, so both lookups are
    // checked before either class is used as an argument.
    ns::Class* text = ns::Class::named(ZNRValueClassNameString);
    ns::Class* number = ns::Class::named(ZNRValueClassNameNumber);
    ASSERT_TRUE(text && number);
    // "Equal" applies to numbers as well as text, while the comparisons that look at letters are
    // refused for numbers.
    EXPECT_TRUE(valid("Equal", number));
    EXPECT_TRUE(valid("Equal Ignoring Case", text));
    EXPECT_FALSE(valid("Equal Ignoring Case", number));
    EXPECT_FALSE(valid("Same First Letter", number));

    auto token = ZNRDatabaseMergeToken::databaseMergeToken("Word", "word", ZNRValueClassNameString);
    // With a token alone, the item falls back to the "Equal" comparison and takes its value class
    // from the token, as the two checks below show.
    auto made = cls->performSelector("reportGroupBreakItemWithMergeToken:", token.get());
    auto* item = ns::dynamicCast<ZNRReportGroupBreakItem>(made.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->comparisonName(), "Equal");
    EXPECT_EQ(item->valueClassName(), ZNRValueClassNameString);
    // Making an item is strict: an unknown comparison name and a missing token both throw, so no
    // half-filled item comes back.
    EXPECT_THROW(ZNRReportGroupBreakItem::breakItemWithMergeToken(token.get(), "Nearly"), ns::Exception);
    EXPECT_THROW(ZNRReportGroupBreakItem::breakItemWithMergeToken(nullptr, "Equal"), ns::Exception);
    auto total = ZNRReportGroupTotalItem::classObject()->performSelector("reportGroupTotalItemWithMergeToken:", token.get());
    auto* totalItem = ns::dynamicCast<ZNRReportGroupTotalItem>(total.get());
    ASSERT_NE(totalItem, nullptr);
    EXPECT_EQ(totalItem->operation(), "sum") << "a total made from a token sums it";
    // Compares pointers, so the total has to hold the very token it was given, not an equal copy.
    EXPECT_EQ(totalItem->mergeToken(), token.get());
}

// Eight edits are made through selectors, then undone one at a time with a summary taken after
// each undo. The summaries must walk back through every intermediate state, which fails if an edit
// registers no step, registers two, or restores the wrong position.
TEST(ReportGroupItems, EachListEditBySelectorIsOneUndoStep) {
    auto group = ZNRBaseReportGroup::reportGroup("Sales", "Sale");
    // Selector arguments are objects, so list positions have to be boxed as numbers before they
    // can be passed.
    auto index = [](std::size_t i) { return ns::Number::withUnsigned(i); };
    auto byRegion = ZNRReportGroupBreakItem::breakItem("region");
    auto byCity = ZNRReportGroupBreakItem::breakItem("city", "Equal Ignoring Case");
    group->performSelector("insertBreakItem:atIndex:", byRegion.get(), index(0).get());
    group->performSelector("insertBreakItem:atIndex:", byCity.get(), index(1).get());
    // The break list goes from region, city to city, region. This is why the later removal at
    // index 1 takes out region and leaves city.
    group->performSelector("moveBreakItemAtIndex:toIndex:", index(1).get(), index(0).get());
    group->performSelector("insertGroupItem:atIndex:", byCity.get(), index(0).get());
    // Replacing swaps city for region in one step: a single undo brings city back, without passing
    // through an empty list in between.
    group->performSelector("replaceGroupItemAtIndex:withGroupItem:", index(0).get(), byRegion.get());
    group->performSelector("insertSortOrdering:atIndex:",
                           KLTSortOrdering::sortOrderingWithKey("name", "compareDescending:").get(), index(0).get());
    group->performSelector("addTotalItem:", ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    group->performSelector("removeBreakItemAtIndex:", index(1).get());

    // Summarises all four lists in one line, such as "1 city g1 region s1 t1": break count and
    // first break key path, group items with their first key path, then sort orderings and totals.
    // Index 0 is read only when the list has an item, since the undo loop ends with empty lists.
    auto state = [&] {
        std::string text = ns::fromObject<std::string>(group->performSelector("numberOfBreakItems").get());
        if (group->numberOfBreakItems())
            text += " " + ns::dynamicCast<ZNRReportGroupBreakItem>(
                              group->performSelector("breakItemAtIndex:", index(0).get()).get())->keyPath();
        text += " g" + std::to_string(group->numberOfGroupItems());
        if (group->numberOfGroupItems()) text += " " + group->groupItems().at(0)->keyPath();
        text += " s" + std::to_string(group->numberOfSortOrderings());
        text += " t" + std::to_string(ns::dynamicCast<ns::Array>(group->performSelector("totalItems").get())->count());
        return text;
    };
    EXPECT_EQ(state(), "1 city g1 region s1 t1");
    EXPECT_NE(group->performSelector("totalItemForKeyPath:", t("amount").get()), nullptr);
    std::vector<std::string> states;
    // No undo grouping is opened around the edits, so the number of states collected equals the
    // number of undo steps. Eight edits must give eight states, ending at "0 g0 s0 t0", where
    // canUndo turns false.
    while (group->undoManager()->canUndo()) {
        group->undoManager()->undo();
        states.push_back(state());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"2 city g1 region s1 t1", "2 city g1 region s1 t0", "2 city g1 region s0 t0",
                                                "2 city g1 city s0 t0", "2 city g0 s0 t0", "2 region g0 s0 t0",
                                                "1 region g0 s0 t0", "0 g0 s0 t0"}));
}

TEST(ReportGroupItems, GroupOperationsTheInspectorsCall) {
    ns::Class* cls = ZNRInMemoryReportGroup::classObject();
    // Makes the group through the base class's factory with the class passed as a value, then
    // checks that the result really is of the class asked for rather than a plain base group.
    auto made = [&](const char* entity, const char* keyPath) {
        auto group = ZNRBaseReportGroup::reportGroupOfClass(cls, entity, keyPath);
        EXPECT_TRUE(ns::isa<ZNRInMemoryReportGroup>(group.get()));
        return group;
    };
    // An empty key path means the group stands for the entity itself, so the name comes from the
    // entity: "Customer".
    auto master = made("Customer", "");
    // Only the last key counts for the name: "orders.orderLines" gives "orderLines", which is
    // split at the capital and capitalised to "Order Lines".
    auto lines = made("Line", "orders.orderLines");
    EXPECT_EQ(master->name(), "Customer");
    EXPECT_EQ(lines->name(), "Order Lines") << "a related group is named after its key path's last key";
    // Creation and initialisation are separate here: the instance comes from the class object, and
    // its entity and key path arrive afterwards through the init selector. The name must still be
    // derived, "orders" becoming "Orders".
    auto instance = cls->createInstance();
    auto* byInit = ns::dynamicCast<ZNRBaseReportGroup>(instance.get());
    ASSERT_NE(byInit, nullptr);
    byInit->performSelector("initWithEntityName:keyPath:", t("Order").get(), t("orders").get());
    EXPECT_EQ(byInit->name(), "Orders");
    EXPECT_EQ(byInit->keyPath(), "orders");

    master->setIsMaster(true);
    EXPECT_TRUE(ns::fromObject<bool>(master->performSelector("isMasterReportGroup").get()));
    // Masters before their related groups, then by name.
    EXPECT_LT(master->compareLogically(lines.get()), 0);
    EXPECT_LT(byInit->compareLogically(lines.get()), 0);
    // The same pair as above asked the other way round through the selector, where the answer is
    // exactly 1 because the master sorts first.
    EXPECT_EQ(ns::fromObject<int>(lines->performSelector("compareLogically:", master.get()).get()), 1);

    // The fetch limit and its alert are undo steps; a group saved without the alert reads NO.
    master->setFetchLimit(20);
    // Setting the alert between two limit changes shows that each setter has its own step. Undoing
    // goes 50 to 20, then the alert off, then 20 to 0, the limit of a group on which none was set.
    master->setAlertOnFetchLimit(true);
    master->setFetchLimit(50);
    master->undoManager()->undo();
    EXPECT_EQ(master->fetchLimit(), 20u);
    master->undoManager()->undo();
    EXPECT_FALSE(master->alertOnFetchLimit());
    master->undoManager()->undo();
    EXPECT_EQ(master->fetchLimit(), 0u);
    // Set again because the undos above cleared it; the saved form must carry a YES for the reread
    // check and for the removal below to mean anything.
    master->setAlertOnFetchLimit(true);
    auto saved = ZNRReportGroupPropertyList(master.get());
    EXPECT_TRUE(ZNRReportGroupWithPropertyList(saved.get())->alertOnFetchLimit());
    // The key is removed from a mutable copy, which leaves the first saved form as it was. Reading
    // then has to treat the missing key as NO rather than fail.
    auto oldCopy = saved->mutableCopy();
    auto* old = ns::dynamicCast<ns::MutableDictionary>(oldCopy.get());
    old->removeObjectForKey("alertOnFetchLimit");
    auto reread = ZNRReportGroupWithPropertyList(old);
    EXPECT_FALSE(reread->alertOnFetchLimit());
    EXPECT_FALSE(reread->undoManager()->canUndo()) << "reading is no edit";
}

TEST(ReportGroupItems, StandardTokensAreTheModelEntitysAttributes) {
    auto group = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    EXPECT_TRUE(group->standardMergeTokens().empty()) << "no model, no tokens";
    auto model = ns::make<KLTModel>();
    auto entity = ns::make<KLTEntity>();
    // Tokens are found by matching this name against the group's entity name, so it has to be
    // "Customer" like the group's.
    entity->setName("Customer");
    auto name = ns::make<KLTAttribute>();
    name->setName("name");
    name->setValueClassName(ZNRValueClassNameString);
    auto balance = ns::make<KLTAttribute>();
    balance->setName("balance");
    balance->setValueClassName(ZNRValueClassNameDecimalNumber);
    // Attributes are added with name before balance, which is not alphabetical, and the tokens are
    // expected in this same order.
    entity->addAttribute(name);
    entity->addAttribute(balance);
    model->addEntity(entity);
    group->setModel(model.get());
    auto tokensAnswer = group->performSelector("standardMergeTokens");
    auto* tokens = ns::dynamicCast<ns::Array>(tokensAnswer.get());
    ASSERT_NE(tokens, nullptr);
    ASSERT_EQ(tokens->count(), 2u);
    auto* first = ns::dynamicCast<ZNRDatabaseMergeToken>(tokens->objectAtIndex(0));
    auto* second = ns::dynamicCast<ZNRDatabaseMergeToken>(tokens->objectAtIndex(1));
    ASSERT_TRUE(first && second);
    // Joins entity, key path and value class in one text so that a mismatch shows all three. The
    // attribute's value class name is carried over into the token unchanged.
    EXPECT_EQ(first->entityName() + "." + first->keyPath() + " " + first->valueClassName(), "Customer.name NSString");
    EXPECT_EQ(second->keyPath() + " " + second->valueClassName(), "balance NSDecimalNumber");
    // Tokens follow the current entity name: the model is the same, yet the list is empty as soon
    // as the name no longer matches one of its entities.
    group->setEntityName("Supplier");
    EXPECT_TRUE(group->standardMergeTokens().empty()) << "an entity the model lacks has none";
}

// First a group with something in each list is saved, read and compared. Then the saved form is
// damaged item by item to show that a bad item is dropped with a log message while the rest of the
// group still opens.
TEST(ReportGroupItems, EveryItemKindIsSavedAndReadEqualAndUnreadableItemsAreLeftOutAloud) {
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    auto region = ZNRDatabaseMergeToken::databaseMergeToken("Sale", "region", ZNRValueClassNameString);
    region->setDisplayName("Sales Region");
    auto amount = ZNRDatabaseMergeToken::databaseMergeToken("Sale", "amount", ZNRValueClassNameNumber);
    group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("name", "compareCaseInsensitiveDescending:").get());
    group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("city", "compareAscending:", false).get());
    // The comparison and the operation below are not the defaults, "Equal" and "sum", so a reader
    // that lost them and fell back would be caught by the equality check.
    group->breakItems().add(ZNRReportGroupBreakItem::breakItemWithMergeToken(region.get(), "Same First Letter").get());
    group->groupItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(region.get()).get());
    group->totalItems().add(ZNRReportGroupTotalItem::totalItemWithMergeToken("average", amount.get()).get());
    auto saved = ZNRReportGroupPropertyList(group.get());
    auto read = ZNRReportGroupWithPropertyList(saved.get());
    ASSERT_NE(read, nullptr);
    // Counts are compared first, so the indexed reads stay within both lists. Items are matched by
    // isEqual in order, as reading makes new objects.
    auto sameItems = [](auto& a, auto& b) {
        if (a.count() != b.count()) return false;
        for (std::size_t i = 0; i < a.count(); ++i)
            if (!a.at(i)->isEqual(b.at(i))) return false;
        return true;
    };
    EXPECT_TRUE(sameItems(group->breakItems(), read->breakItems()));
    EXPECT_TRUE(sameItems(group->groupItems(), read->groupItems()));
    EXPECT_TRUE(sameItems(group->totalItems(), read->totalItems()));
    ASSERT_EQ(read->numberOfSortOrderings(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* before = group->sortOrderings().at(i);
        auto* after = read->sortOrderings().at(i);
        // Key, selector name and direction are joined into one text, so an ordering that loses any
        // of the three on the way through the saved form differs from its original.
        EXPECT_EQ(after->key() + after->selector().name() + std::to_string(after->ascending()),
                  before->key() + before->selector().name() + std::to_string(before->ascending()));
    }

    // An unknown comparison and a token that cannot be read lose their item only.
    auto damagedCopy = saved->mutableCopy();
    auto* damaged = ns::dynamicCast<ns::MutableDictionary>(damagedCopy.get());
    auto breaks = ns::make<ns::MutableArray>();
    // Starts from a good saved item and changes just its comparison, so nothing else can be the
    // cause when it is refused. Copying keeps the saved form intact, as its original item is
    // needed again below.
    auto unknownCopy = ns::dynamicCast<ns::Array>(saved->objectForKey("breakItems"))->objectAtIndex(0)->mutableCopy();
    auto* unknown = ns::dynamicCast<ns::MutableDictionary>(unknownCopy.get());
    unknown->setObjectForKey(t("Nearly").get(), "comparison");
    auto garbledCopy = unknown->mutableCopy();
    auto* garbled = ns::dynamicCast<ns::MutableDictionary>(garbledCopy.get());
    // This copy was taken from the item with the unknown comparison, so a valid one is put back
    // first. The unreadable token is then its only fault, and the two log messages can be told
    // apart.
    garbled->setObjectForKey(t("Equal").get(), "comparison");
    garbled->setObjectForKey(ns::Data::with(std::string_view("\x01\x02\x03")).get(), "mergeToken");
    breaks->addObject(unknown);
    breaks->addObject(garbled);
    // The good item comes last, after both bad ones, so finding it shows that reading carries on
    // past a refused item.
    breaks->addObject(ns::dynamicCast<ns::Array>(saved->objectForKey("breakItems"))->objectAtIndex(0));
    damaged->setObjectForKey(breaks.get(), "breakItems");
    auto totalCopy = ns::dynamicCast<ns::Array>(saved->objectForKey("totalItems"))->objectAtIndex(0)->mutableCopy();
    auto* garbledTotal = ns::dynamicCast<ns::MutableDictionary>(totalCopy.get());
    garbledTotal->setObjectForKey(ns::Data::with(std::string_view("\x01\x02\x03")).get(), "mergeToken");
    auto totals = ns::make<ns::MutableArray>();
    totals->addObject(garbledTotal);
    damaged->setObjectForKey(totals.get(), "totalItems");
    // The capture has to exist before the group is read, since the messages checked at the end are
    // logged during that call.
    ns::LogCapture log;
    auto opened = ZNRReportGroupWithPropertyList(damaged);
    ASSERT_NE(opened, nullptr) << "the group still opens";
    // Stops the test unless exactly one item is left, because the next line reads index 0. Of the
    // three break items, only the last is kept.
    ASSERT_EQ(opened->numberOfBreakItems(), 1u);
    EXPECT_EQ(opened->breakItems().at(0)->comparisonName(), "Same First Letter");
    EXPECT_EQ(opened->numberOfTotalItems(), 0u);
    // The group item list was not touched, so damage in the break and total lists must not spread
    // to it.
    EXPECT_EQ(opened->numberOfGroupItems(), 1u);
    // Each message names the group and the reason, one for every refused item: two breaks and one
    // total.
    EXPECT_TRUE(log.contains("\"Sales\": a saved break item compares by \"Nearly\""));
    EXPECT_TRUE(log.contains("\"Sales\": a saved break item has no merge token that can be read"));
    EXPECT_TRUE(log.contains("\"Sales\": a saved total item has no merge token that can be read"));
}

TEST(ReportGroupItems, TheCountOfBreakItemsIsAskedByName) {
    // The table pane asks a table's data source by name, not knowing its class.
    auto group = ZNRInMemoryReportGroup::reportGroup("Words", "Word");
    // One selector value serves both the question whether the group responds and the call itself,
    // which is how a caller that knows only the name would go about it.
    const ns::SEL count("numberOfBreakItems");
    ASSERT_TRUE(group->respondsToSelector(count));
    EXPECT_EQ(ns::fromObject<unsigned long>(group->performSelector(count).get()), 0u);
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("word", "Same First Letter").get());
    // Asked again after a change made directly on the list, so the selector has to report the live
    // count.
    EXPECT_EQ(ns::fromObject<unsigned long>(group->performSelector(count).get()), 1u);
}
