// Report groups travel with their document: save and open give the same
// groups back, and saved lists that are damaged read as what can be read.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRRecordTable.h"

#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/time/Date.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// Everything a group is saved with, spelled out independently of how it is saved.
std::string describe(ZNRBaseReportGroup* group) {
    // The class name comes first, so a group that reopens as another class no longer matches.
    // Lists are written in their own order, which makes a reordering show as well. Records are not
    // part of the text; the tests about records compare those themselves.
    std::string text = group->isa()->name() + " " + group->name() + " entity=" + group->entityName() +
                       " keyPath=" + group->keyPath() + (group->isMaster() ? " master" : "") +
                       " limit=" + std::to_string(group->fetchLimit()) + " sort:";
    for (auto& sort : group->sortOrderings().items())
        text += " " + sort->key() + " " + sort->SQLString();
    text += " breaks:";
    for (auto& item : group->breakItems().items())
        text += " " + item->keyPath() + "/" + item->comparisonName();
    text += " groups:";
    for (auto& item : group->groupItems().items())
        text += " " + item->keyPath() + "/" + item->comparisonName();
    text += " totals:";
    for (auto& item : group->totalItems().items())
        text += " " + item->operation() + "(" + item->keyPath() + ")";
    return text;
}

// Groups are taken in the document's order, so two documents match only if their groups also stand
// in the same order.
std::vector<std::string> describeGroups(ZNRDocument* document) {
    std::vector<std::string> texts;
    for (auto& group : ZNRDocumentReportGroups(document))
        texts.push_back(describe(group.get()));
    return texts;
}

} // namespace

TEST(ReportGroupArchiving, SaveAndOpenGiveTheSameGroupsBack) {
    ScratchFolder folder;
    auto document = ns::make<ZNRDocument>();
    auto customers = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    customers->setIsMaster(true);
    customers->setFetchLimit(50);
    // Two orderings with opposite directions, so that a lost direction or a swapped order changes
    // the description.
    customers->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("name", "compareDescending:").get());
    customers->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("city", "compareAscending:").get());
    customers->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    customers->groupItems().add(ZNRReportGroupBreakItem::breakItem("city", "Equal Ignoring Case").get());
    customers->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "balance").get());
    // A group of the base class beside the in-memory one, and not the master, so that the class
    // and the master flag have to be kept for each group separately.
    auto orders = ZNRBaseReportGroup::reportGroup("Orders", "Order", "orders");
    orders->totalItems().add(ZNRReportGroupTotalItem::totalItem("average", "amount").get());
    ZNRDocumentAddReportGroup(document.get(), customers.get());
    ZNRDocumentAddReportGroup(document.get(), orders.get());
    // Taken before the first save, so that a change made to the groups by saving could not slip
    // into what is expected.
    auto expected = describeGroups(document.get());

    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), folder / "Report.qvdoc", &error)) << error;
    auto reopened = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), folder / "Report.qvdoc", &error)) << error;
    EXPECT_EQ(describeGroups(reopened.get()), expected);
    auto* master = ZNRDocumentMasterReportGroup(reopened.get());
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->name(), "Customers");
    // The group has to belong to the document it was read into, not to the one it was saved from.
    EXPECT_EQ(master->document(), reopened.get());
    EXPECT_NE(master->dataSource(), nullptr) << "an in-memory group can take records again";
    EXPECT_FALSE(master->undoManager()->canUndo()) << "opening is no edit of the group";
    EXPECT_FALSE(reopened->undoManager()->canUndo()) << "opening is no edit of the document";

    // Saved again untouched, then emptied and saved: the package follows the document.
    ASSERT_TRUE(ZNRDocumentPackage::write(reopened.get(), folder / "Again.qvdoc", &error)) << error;
    // The second trip is compared with the description from before the first, so a loss on either
    // trip shows.
    auto again = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(again.get(), folder / "Again.qvdoc", &error)) << error;
    EXPECT_EQ(describeGroups(again.get()), expected);
    ZNRDocumentRemoveAllReportGroups(again.get());
    ASSERT_TRUE(ZNRDocumentPackage::write(again.get(), folder / "Empty.qvdoc", &error)) << error;
    auto empty = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(empty.get(), folder / "Empty.qvdoc", &error)) << error;
    EXPECT_EQ(ZNRDocumentNumberOfReportGroups(empty.get()), 0u);
}

TEST(ReportGroupArchiving, DamagedSavedGroupsReadAsWhatCanBeRead) {
    // Each entry already carries two faults: a class that does not exist, which reads as
    // ZNRBaseReportGroup, and text where the break items should be a list, which reads as no
    // items. Entity, key path and limit are absent and read as empty and 0. The arguments add the
    // faults that differ between entries.
    auto entry = [](std::string name, bool master, std::string operation) {
        auto list = ns::make<ns::MutableDictionary>();
        list->setObjectForKey(ns::String::with(name).get(), "name");
        list->setObjectForKey(ns::String::with("ZNRNoSuchClass").get(), "class");
        list->setObjectForKey(ns::Number::withBool(master).get(), "master");
        auto total = ns::make<ns::MutableDictionary>();
        total->setObjectForKey(ns::String::with(operation).get(), "operation");
        total->setObjectForKey(ns::String::with("amount").get(), "keyPath");
        list->setObjectForKey(ns::Array::with(std::vector<ns::Ref<ns::Object>>{total}).get(), "totalItems");
        list->setObjectForKey(ns::String::with("not a list").get(), "breakItems");
        return ns::Ref<ns::Object>(list);
    };
    // Five elements leave two groups. The first A is kept with its sum; the text "junk" and the
    // entry with an empty name are dropped; the second A is dropped because its name is taken, so
    // its count does not appear. B is kept, but loses the master flag, which A already holds, and
    // its "median" total, which is no known operation.
    auto saved = ns::Array::with(std::vector<ns::Ref<ns::Object>>{
        entry("A", true, "sum"), ns::String::with("junk"), entry("", false, "sum"),
        entry("A", false, "count"), entry("B", true, "median")});
    auto document = ns::make<ZNRDocument>();
    // The saved form is put straight under its key, so the damage needs no package on disk.
    document->setArchivedExtensionForKey(saved.get(), "ZNRReportGroups");
    EXPECT_EQ(
        describeGroups(document.get()),
        (std::vector<std::string>{
            "ZNRBaseReportGroup A entity= keyPath= master limit=0 sort: breaks: groups: totals: sum(amount)",
            "ZNRBaseReportGroup B entity= keyPath= limit=0 sort: breaks: groups: totals:"}));
}

namespace {

// A field with no value is left out of the list, while a null one is passed as the ns::Null
// object; the tests rely on the two staying different.
ns::Ref<ns::Object> record(std::vector<std::pair<const char*, ns::Ref<ns::Object>>> fields) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (auto& [key, value] : fields)
        dictionary->setObjectForKey(value.get(), key);
    return dictionary;
}

} // namespace

TEST(ReportGroupArchiving, AnInMemoryGroupsRecordsAreSavedWithItAndUnkeepableOnesAreLeftOutAloud) {
    ScratchFolder folder;
    auto document = ns::make<ZNRDocument>();
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setIsMaster(true);
    auto lines = ns::Array::with(std::vector<ns::Ref<ns::Object>>{
        record({{"sku", ns::String::with("A-1")}, {"quantity", ns::Number::withInt(3)}})});
    // These are the records expected back, in this order. The first holds a value of each kind to
    // be kept, with a dictionary inside an array among them; the second shows that a record need
    // not be a dictionary.
    std::vector<ns::Ref<ns::Object>> kept{
        record({{"name", ns::String::with("Ann")},
                {"amount", ns::DecimalNumber::decimalNumberWithString("19.99")},
                {"rate", ns::Number::withDouble(0.25)},
                {"paid", ns::Number::withBool(true)},
                {"region", ns::Null::null()},
                {"date", ns::Date::dateWithTimeIntervalSinceReferenceDate(700000000)},
                {"lines", lines}}),
        ns::String::with("a record may be a plain value"),
    };
    // A break item is not a value that can be saved with a record. The whole record is left out,
    // not just this field, as the count of reopened records shows.
    auto unkeepable = record({{"item", ZNRReportGroupBreakItem::breakItem("region")}});
    // A record held in a table is saved as the dictionary of its values.
    auto table = ZNRRecordTable::tableWithKeys({"name", "rate"});
    ns::Ref<ns::Object> tabled(table->addRecord({ns::String::with("Bo").get(), ns::Number::withDouble(0.5).get()}));
    kept.push_back(record({{"name", ns::String::with("Bo")}, {"rate", ns::Number::withDouble(0.5)}}));
    // Four records go in and three come back. The unkeepable one stands second, which is the
    // "record 2" of the message, counted from one. Leaving it out moves the later two up, so the
    // reopened records line up with kept, whose third entry is the dictionary equal to the tabled
    // record.
    group->setObjectArray({kept[0], unkeepable, kept[1], tabled});
    ZNRDocumentAddReportGroup(document.get(), group.get());

    std::string error;
    // The capture has to exist before the save, since the message is logged while writing.
    ns::LogCapture log;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), folder / "Sales.qvdoc", &error)) << error;
    EXPECT_TRUE(log.contains("record 2")) << "the record that cannot be kept is named";
    auto reopened = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), folder / "Sales.qvdoc", &error)) << error;
    auto* master = ns::dynamicCast<ZNRInMemoryReportGroup>(ZNRDocumentMasterReportGroup(reopened.get()));
    ASSERT_NE(master, nullptr);
    auto records = master->objectArray();
    // Ends the test on a wrong count, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(records.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(records[i]->isEqual(kept[i].get())) << records[i]->description();
    // Equal numbers may be of different classes, so equality alone would not prove that the
    // decimal came back as one.
    EXPECT_TRUE(ns::isa<ns::DecimalNumber>(records[0]->valueForKey("amount"))) << "decimals stay decimal";
    EXPECT_FALSE(master->undoManager()->canUndo());
}

TEST(ReportGroupArchiving, DamagedSavedRecordsAreLeftOutWithAMessageAndTheRestIsKept) {
    // The records are taken as a plain object rather than an array, so that something that is no
    // list can be passed for "Other".
    auto list = [](ns::Ref<ns::Object> records, const char* name) {
        auto entry = ns::make<ns::MutableDictionary>();
        entry->setObjectForKey(ns::String::with("ZNRInMemoryReportGroup").get(), "class");
        entry->setObjectForKey(ns::String::with(name).get(), "name");
        entry->setObjectForKey(ns::String::with("Sale").get(), "entityName");
        entry->setObjectForKey(records.get(), "records");
        return ns::Ref<ns::Object>(entry);
    };
    auto good = record({{"name", ns::String::with("Ann")}});
    // The value comes first and the key second: this dictionary holds "x" under the number 1, and
    // a record's keys have to be text.
    auto badKey = ns::make<ns::MutableDictionary>();
    badKey->setObjectForKey(ns::String::with("x").get(), ns::Number::withInt(1).get());
    // In "Sales" the total item and the number-keyed dictionary are dropped and the two good
    // records stay. The messages say 2 and 3, the places in the saved list, so the numbering does
    // not shift after the first drop. "Other" loses its records but remains as a group.
    auto saved = ns::Array::with(std::vector<ns::Ref<ns::Object>>{
        list(ns::Array::with(std::vector<ns::Ref<ns::Object>>{good, ZNRReportGroupTotalItem::totalItem("sum", "x"), badKey,
                                                              good}),
             "Sales"),
        list(ns::String::with("not a list"), "Other")});
    auto document = ns::make<ZNRDocument>();
    document->setArchivedExtensionForKey(saved.get(), "ZNRReportGroups");
    // Started after the saved list is set and before a group is first asked for: the messages come
    // from that first look-up, when the saved list is read.
    ns::LogCapture log;
    auto* sales = ns::dynamicCast<ZNRInMemoryReportGroup>(ZNRDocumentReportGroupWithName(document.get(), "Sales"));
    auto* other = ns::dynamicCast<ZNRInMemoryReportGroup>(ZNRDocumentReportGroupWithName(document.get(), "Other"));
    ASSERT_TRUE(sales && other);
    EXPECT_EQ(sales->objectArray().size(), 2u);
    EXPECT_TRUE(other->objectArray().empty());
    EXPECT_TRUE(log.contains("\"Sales\": saved record 2 is damaged"));
    EXPECT_TRUE(log.contains("\"Sales\": saved record 3 is damaged"));
    EXPECT_TRUE(log.contains("\"Other\": its saved records are damaged"));
}

TEST(ReportGroupArchiving, RecordsOpenedAsATableAreSavedAgainWhole) {
    ScratchFolder folder;
    auto document = ns::make<ZNRDocument>();
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setIsMaster(true);
    // Neither record has all three keys, so as table rows each lacks one. A missing key must stay
    // missing after saving, while the null region must stay a null. The amounts mix a decimal with
    // a floating-point number, so one column holds two classes.
    std::vector<ns::Ref<ns::Object>> given{
        record({{"name", ns::String::with("Ann")}, {"amount", ns::DecimalNumber::decimalNumberWithString("19.99")}}),
        record({{"amount", ns::Number::withDouble(0.5)}, {"region", ns::Null::null()}}),
    };
    group->setObjectArray(given);
    ZNRDocumentAddReportGroup(document.get(), group.get());
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), folder / "Sales.qvdoc", &error)) << error;

    // Opened, held as a table, then saved again untouched and opened once more.
    auto reopened = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), folder / "Sales.qvdoc", &error)) << error;
    auto* master = ns::dynamicCast<ZNRInMemoryReportGroup>(ZNRDocumentMasterReportGroup(reopened.get()));
    ASSERT_NE(master, nullptr);
    // The rest of the test depends on this: if the opened records were not table rows, the second
    // save would not exercise the saving of a table.
    ASSERT_TRUE(ns::isa<ZNRTableRecord>(master->objectArray().front().get()));
    // Saved under another name, so that what is read next can come only from this second save.
    ASSERT_TRUE(ZNRDocumentPackage::write(reopened.get(), folder / "Again.qvdoc", &error)) << error;
    auto again = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(again.get(), folder / "Again.qvdoc", &error)) << error;
    auto* kept = ns::dynamicCast<ZNRInMemoryReportGroup>(ZNRDocumentMasterReportGroup(again.get()));
    ASSERT_NE(kept, nullptr);
    auto records = kept->objectArray();
    ASSERT_EQ(records.size(), given.size());
    // Each row is turned back into a dictionary before comparing, so a key added for the other
    // record's column would make the two unequal.
    for (std::size_t i = 0; i < given.size(); ++i)
        EXPECT_TRUE(ns::dynamicCast<ZNRTableRecord>(records[i].get())->dictionary()->isEqual(given[i].get()))
            << records[i]->description();
    EXPECT_TRUE(ns::isa<ns::DecimalNumber>(records[0]->valueForKey("amount"))) << "decimals stay decimal";
}
