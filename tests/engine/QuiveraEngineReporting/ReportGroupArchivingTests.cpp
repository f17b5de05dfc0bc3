// Report groups travel with their document: save and open give the same
// groups back, and saved lists that are damaged read as what can be read.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "platform/metadata/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

// Everything a group is saved with, spelled out independently of how it is saved.
std::string describe(ZNRBaseReportGroup* group) {
    std::string text = group->isa()->name() + " " + group->name() + " entity=" + group->entityName() +
                       " keyPath=" + group->keyPath() + (group->isMaster() ? " master" : "") +
                       " limit=" + std::to_string(group->fetchLimit()) + " sort:";
    for (auto& sort : group->sortOrderings().items())
        text += " " + sort->keyPath() + (sort->isAscending() ? "+" : "-");
    text += " breaks:";
    for (auto& item : group->breakItems().items())
        text += " " + item->keyPath();
    text += " related:";
    for (auto& item : group->groupItems().items())
        text += " " + item->reportGroupName();
    text += " totals:";
    for (auto& item : group->totalItems().items())
        text += " " + item->operation() + "(" + item->keyPath() + ")";
    return text;
}

std::vector<std::string> describeGroups(ZNRDocument* document) {
    std::vector<std::string> texts;
    for (auto& group : ZNRDocumentReportGroups(document))
        texts.push_back(describe(group.get()));
    return texts;
}

} // namespace

TEST(ReportGroupArchiving, SaveAndOpenGiveTheSameGroupsBack) {
    TemporaryFolder folder;
    auto document = ns::make<ZNRDocument>();
    auto customers = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    customers->setIsMaster(true);
    customers->setFetchLimit(50);
    customers->sortOrderings().add(ZNRReportGroupSortOrdering::sortOrdering("name", false).get());
    customers->sortOrderings().add(ZNRReportGroupSortOrdering::sortOrdering("city").get());
    customers->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    customers->groupItems().add(ZNRReportGroupGroupItem::groupItem("Orders").get());
    customers->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "balance").get());
    auto orders = ZNRBaseReportGroup::reportGroup("Orders", "Order", "orders");
    orders->totalItems().add(ZNRReportGroupTotalItem::totalItem("average", "amount").get());
    ZNRDocumentAddReportGroup(document.get(), customers.get());
    ZNRDocumentAddReportGroup(document.get(), orders.get());
    auto expected = describeGroups(document.get());

    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), folder / "Report.qvdoc", &error)) << error;
    auto reopened = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), folder / "Report.qvdoc", &error)) << error;
    EXPECT_EQ(describeGroups(reopened.get()), expected);
    auto* master = ZNRDocumentMasterReportGroup(reopened.get());
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->name(), "Customers");
    EXPECT_EQ(master->document(), reopened.get());
    EXPECT_NE(master->dataSource(), nullptr) << "an in-memory group can take records again";
    EXPECT_FALSE(master->undoManager()->canUndo()) << "opening is no edit of the group";
    EXPECT_FALSE(reopened->undoManager()->canUndo()) << "opening is no edit of the document";

    // Saved again untouched, then emptied and saved: the package follows the document.
    ASSERT_TRUE(ZNRDocumentPackage::write(reopened.get(), folder / "Again.qvdoc", &error)) << error;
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
    auto saved = ns::Array::with(std::vector<ns::Ref<ns::Object>>{
        entry("A", true, "sum"), ns::String::with("junk"), entry("", false, "sum"),
        entry("A", false, "count"), entry("B", true, "median")});
    auto document = ns::make<ZNRDocument>();
    document->setArchivedExtensionForKey(saved.get(), "ZNRReportGroups");
    EXPECT_EQ(
        describeGroups(document.get()),
        (std::vector<std::string>{
            "ZNRBaseReportGroup A entity= keyPath= master limit=0 sort: breaks: related: totals: sum(amount)",
            "ZNRBaseReportGroup B entity= keyPath= limit=0 sort: breaks: related: totals:"}));
}
