// Where each family of tokens finds its value in a page set.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRUserMergeItemKeys.h"
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRReportGroupBreakItemMergeToken.h"
#include "QuiveraEngine/tokens/ZNRReportGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRUserMergeItemMergeToken.h"

#include "foundation/files/UserDefaults.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a record from key and value pairs; an empty list gives an empty dictionary, which the
// tests use for a row or an item without fields. The dictionary is mutable but is passed on as a
// plain object.
ns::Ref<ns::MutableDictionary> dict(std::initializer_list<std::pair<const char*, ns::Ref<ns::Object>>> fields) {
    auto d = ns::make<ns::MutableDictionary>();
    for (auto& [key, value] : fields)
        d->setObjectForKey(value.get(), key);
    return d;
}

TEST(MergeTokenFamilies, EachFamilyReadsItsOwnSource) {
    auto document = ns::make<ZNRDocument>();
    document->newUserMergeItemForName("Signature", ns::String::with("The Board"));
    document->newUserMergeItemForName("Greeting", ns::String::with("Hello"));
    // Three rows of a group, the middle one without a "sku", to see whether a gap shortens the
    // list of values.
    auto lines = ns::Array::with(std::vector<ns::Ref<ns::Object>>{dict({{"sku", ns::String::with("A1")}}),
                                                                  dict({}), dict({{"sku", ns::String::with("C3")}})});
    // "Greeting" appears both here and among the document's own items, while "Signature" exists
    // only in the document. The two show which source is asked first.
    auto record = dict({{"name", ns::String::with("Ada")}, {"Greeting", ns::String::with("Dear Ada")}});
    // The page set has index 4, and the page set number token counts from 1, hence the "5" among
    // the expected values.
    auto set = ZNRMergePageSet::pageSet(document.get(), 4, record.get());
    // Group rows are bound under the bare group name, break values under a key that breakKey
    // composes from group and field. Storing a value under any other key would leave its token
    // without one.
    set->setBoundValueForKey(lines.get(), "Lines");
    set->setBoundValueForKey(ns::String::with("East"), ZNRReportGroupStateMergeToken::breakKey("Sales", "region"));

    struct Case {
        ns::Ref<ZNRMergeToken> token;
        const char* expected;
    } cases[] = {
        {ZNRDatabaseMergeToken::databaseMergeToken("Customer", "name", ZNRValueClassNameString), "Ada"},
        {ZNRReportGroupBreakItemMergeToken::breakItemMergeToken("Sales", "region"), "East"},
        // A record's own value under the item's name wins over the default.
        {ZNRUserMergeItemMergeToken::userMergeItemMergeToken("Greeting", ZNRValueClassNameString), "Dear Ada"},
        {ZNRUserMergeItemMergeToken::userMergeItemMergeToken("Signature", ZNRValueClassNameString), "The Board"},
        {ZNRUserMergeItemMergeToken::userMergeItemMergeToken("Unknown", ZNRValueClassNameString), ""},
        {ZNRDocumentMergeToken::pageSetNumberMergeToken(), "5"},
    };
    for (auto& c : cases)
        EXPECT_EQ(set->stringForMergeToken(c.token.get()), c.expected) << c.token->description();

    // A group token collects one field over all rows and gives an array. The row without a "sku"
    // keeps its place: the count stays 3 and "C3" stays at index 2, so values remain lined up with
    // their rows.
    auto skus = ns::dynamicCast<ns::Array>(
        set->valueForMergeToken(ZNRDatabaseGroupMergeToken::databaseGroupMergeToken("Lines", "sku", "NSString").get()));
    ASSERT_TRUE(skus);
    ASSERT_EQ(skus->count(), 3u);
    EXPECT_EQ(skus->objectAtIndex(0)->description(), "A1");
    EXPECT_EQ(skus->objectAtIndex(2)->description(), "C3");
    // Compares pointers: the token hands back the very array that was bound, not a copy. A group
    // that was never bound gives null instead of an empty array.
    EXPECT_EQ(set->valueForMergeToken(ZNRReportGroupMergeToken::reportGroupMergeToken("Lines").get()).get(), lines.get());
    EXPECT_EQ(set->valueForMergeToken(ZNRReportGroupMergeToken::reportGroupMergeToken("Other").get()), nullptr);
}

TEST(MergeTokenFamilies, MergingUserMergeItemsKeepsTheFirstOfEachNameAsOneUndoStep) {
    auto document = ns::make<ZNRDocument>();
    document->newUserMergeItemForName("Greeting", ns::String::with("Hello"));
    auto* undo = document->undoManager();
    // Forgets the steps that setting up "Greeting" registered, so that the stack inspected later
    // holds only the merge.
    undo->removeAllActions();
    // Without automatic grouping by event, the explicit group around addUserMergeItems is the only
    // one, and counting groups becomes meaningful.
    undo->setGroupsByEvent(false);
    // A file's worth of items: one already in the document, one twice, one
    // without a name and one that is no item at all.
    std::vector<ns::Ref<ns::Object>> items{dict({{ZNRUserMergeItemNameKey, ns::String::with("Greeting")},
                                                 {ZNRUserMergeItemDefaultValueKey, ns::String::with("Hi")}}),
                                           dict({}), ns::String::with("stray")};
    const int merged = 5000;
    for (int i = 0; i < merged; ++i) items.push_back(dict({{ZNRUserMergeItemNameKey, ns::String::with("Item " + std::to_string(i))}}));
    // Repeats the name of the first generated item, but with a default value. Since the first
    // "Item 0" has none, a default on the stored item would betray that the later one won.
    items.push_back(dict({{ZNRUserMergeItemNameKey, ns::String::with("Item 0")},
                          {ZNRUserMergeItemDefaultValueKey, ns::String::with("second")}}));
    undo->beginUndoGrouping();
    document->addUserMergeItems(ns::Array::with(items));
    undo->endUndoGrouping();

    // The one item already present plus 5000 new ones make 5001. The second "Greeting", the
    // nameless dictionary, the stray string and the repeated "Item 0" add nothing.
    ASSERT_EQ(document->userMergeItems()->count(), std::size_t(merged) + 1);
    EXPECT_EQ(document->userMergeItemWithName("Greeting")->objectForKey(ZNRUserMergeItemDefaultValueKey)->description(),
              "Hello");
    EXPECT_EQ(document->userMergeItemWithName("Item 0")->objectForKey(ZNRUserMergeItemDefaultValueKey), nullptr);
    EXPECT_NE(document->userMergeItemWithName("Item 4999"), nullptr);
    ns::Ref<ns::Dictionary> stacks = undo->structuredStackDescriptions();
    auto* undoSteps = ns::dynamicCast<ns::Array>(stacks->objectForKey("undo"));
    ASSERT_TRUE(undoSteps && undoSteps->count() == 1);
    // The count of actions inside the group is 1, so the whole list is registered as a single
    // change and not as one action per item.
    EXPECT_EQ(ns::dynamicCast<ns::Dictionary>(undoSteps->objectAtIndex(0))->objectForKey("actions")->description(), "1");

    // One undo takes all 5000 items away and leaves "Greeting"; one redo brings them back.
    undo->undo();
    ASSERT_EQ(document->userMergeItems()->count(), 1u);
    EXPECT_EQ(document->userMergeItemWithName("Item 0"), nullptr);
    undo->redo();
    EXPECT_EQ(document->userMergeItems()->count(), std::size_t(merged) + 1);
}

TEST(MergeTokenFamilies, PrintTimesFollowTheirOwnPreferences) {
    auto* defaults = ns::UserDefaults::standardUserDefaults();
    // The three preferences get formats that can be told apart in the output. "T" and "TD" contain
    // no conversion, so they come back as they are and show which preference each token read.
    defaults->setObjectForKey(ns::String::with("%Y"), ZNRMergeTokenDateFormatString);
    defaults->setObjectForKey(ns::String::with("T"), ZNRMergeTokenTimeFormatString);
    defaults->setObjectForKey(ns::String::with("TD"), ZNRMergeTokenTimeDateFormatString);
    // Print time tokens need neither a document nor a record, so both are left null.
    auto set = ZNRMergePageSet::pageSet(nullptr, 0, nullptr);
    EXPECT_EQ(set->stringForMergeToken(ZNRDocumentMergeToken::printTimeMergeToken().get()), "T");
    EXPECT_EQ(set->stringForMergeToken(ZNRDocumentMergeToken::printTimeDateMergeToken().get()), "TD");
    // "%Y" gives the current year, which changes, so only its four digits are counted.
    EXPECT_EQ(set->stringForMergeToken(ZNRDocumentMergeToken::printDateMergeToken().get()).size(), 4u);
}

} // namespace

TEST(MergeTokenFamilies, AUserMergeItemKeepsItsNameClassAndDefaultUnderTheItemKeys) {
    auto document = ns::make<ZNRDocument>();
    // The returned dictionary is the item itself, so its fields can be read directly under the
    // item keys. The value class was not given, yet it is found as the string class.
    ns::MutableDictionary* item = document->newUserMergeItemForName("Sender", ns::String::with("The Board"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->objectForKey(ZNRUserMergeItemNameKey)->description(), "Sender");
    EXPECT_EQ(item->objectForKey(ZNRUserMergeItemValueClassNameKey)->description(), ZNRValueClassNameString);
    EXPECT_EQ(item->objectForKey(ZNRUserMergeItemDefaultValueKey)->description(), "The Board");
    // An item read from elsewhere under those keys becomes a token of its class.
    document->setUserMergeItems(ns::Array::with(std::vector<ns::Ref<ns::Object>>{
        dict({{ZNRUserMergeItemNameKey, ns::String::with("Count")},
              {ZNRUserMergeItemValueClassNameKey, ns::String::with(ZNRValueClassNameNumber)},
              {ZNRUserMergeItemDefaultValueKey, ns::String::with("3")}})}));
    // The default was stored as text under a number class. The token takes its class from the
    // item, not from the type of the stored default.
    auto token = document->mergeTokenForUserMergeItemWithName("Count");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->valueClassName(), ZNRValueClassNameNumber);
    // No record is given, so the item's default is the value that gets printed.
    EXPECT_EQ(ZNRMergePageSet::pageSet(document.get(), 0, nullptr)->stringForMergeToken(token.get()), "3");
}
