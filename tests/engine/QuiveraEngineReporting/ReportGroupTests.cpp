// Report groups: their item lists and undo, text order, and a document's groups.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTModel.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

namespace {

// Runs of digits compare by value and letters without regard to case, and the result is exactly
// -1, 0 or 1. "Item 9" precedes "Item 10" because 9 is less than 10, "x007" equals "x7" because
// both hold 7, and "10" follows "9a" because 10 is greater than 9. When one text is the start of
// the other, the shorter comes first.
TEST(ReportGroup, TextComparesLogically) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {{"Item 9", "Item 10", -1}, {"item 10", "Item 10", 0}, {"a", "B", -1},
                 {"x007", "x7", 0},         {"abc", "ab", 1},          {"10", "9a", 1}};
    for (auto& c : cases)
        EXPECT_EQ(ZNRBaseReportGroup::compareLogically(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(ReportGroup, AnyGroupAnswersItsModelSourceValidityAndClassDescriptionClassBySelector) {
    auto group = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    EXPECT_EQ(group->performSelector(ns::SEL("model")), nullptr) << "records in memory have no model";
    auto model = ns::make<KLTModel>();
    model->setName("Shop");
    group->setModel(model.get());
    EXPECT_EQ(group->performSelector(ns::SEL("model")).get(), model.get());

    ASSERT_NE(group->dataSource(), nullptr);
    // The group's data source exists without being set, and the master data source is that same
    // object, not a second one.
    EXPECT_EQ(group->performSelector(ns::SEL("masterDataSource")).get(), group->dataSource());
    // The null passed as the reason means the caller wants no explanation. A plain string is
    // accepted, so a group in memory does not insist on dictionary records.
    auto objects = ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::String::with("anything")});
    EXPECT_TRUE(ns::fromObject<bool>(group->performSelector(ns::SEL("areValidObjects:reason:"), objects.get(), nullptr).get()));

    // Sent to the class object rather than to a group; the class it answers comes back as an
    // ordinary object and is compared by identity.
    ns::Ref<ns::Object> described = ZNRInMemoryReportGroup::classObject()->performSelector(ns::SEL("classDescriptionClass"));
    EXPECT_EQ(described.get(), KLTClassDescription::classObject());
}

TEST(ReportGroup, EachListChangeIsOneStepOnTheGroupsOwnUndoManager) {
    auto group = ZNRBaseReportGroup::reportGroup("Sales", "Sale");
    // A reference to the group's own list, so the edits below register with the group's undo
    // manager and later undos show through it. The list goes sum; sum count; count sum; count
    // maximum; maximum.
    auto& totals = group->totalItems();
    totals.add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    totals.add(ZNRReportGroupTotalItem::totalItem("count", "amount").get());
    totals.move(1, 0);
    totals.replace(1, ZNRReportGroupTotalItem::totalItem("maximum", "amount").get());
    totals.remove(0);
    ASSERT_EQ(totals.count(), 1u);
    EXPECT_EQ(totals.at(0)->operation(), "maximum");

    auto* undo = group->undoManager();
    std::vector<std::string> states;
    auto state = [&] {
        std::string text;
        for (auto& item : totals.items())
            text += item->operation() + " ";
        return text;
    };
    // Five edits give five states, newest undone first: the removal restores "count maximum", the
    // replacement "count sum", and so on down to the empty list.
    while (undo->canUndo()) {
        undo->undo();
        states.push_back(state());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"count maximum ", "count sum ", "sum count ", "sum ", ""}));
    // The list is empty again after the undos, and reading past its end throws. Looking up a total
    // by key path, in contrast, answers null when there is no match.
    EXPECT_THROW(totals.at(0), ns::Exception);
    EXPECT_THROW(ZNRReportGroupTotalItem::totalItem("median", "amount"), ns::Exception);
    EXPECT_EQ(group->totalItemForKeyPath("amount"), nullptr);
}

TEST(ReportGroup, ADocumentKeepsUniquelyNamedGroupsAndOneMaster) {
    auto document = ns::make<ZNRDocument>();
    auto* undo = document->undoManager();
    // Grouping by event would gather all changes of this test into one step. With it off, each
    // change needs its own group, which the step helper opens and closes, so one undo takes back
    // exactly one step.
    undo->setGroupsByEvent(false);
    auto step = [undo](auto change) {
        undo->beginUndoGrouping();
        change();
        undo->endUndoGrouping();
    };
    // Without report groups the document still merges once, giving a single page set. With a
    // master group the count follows its records, two further down.
    EXPECT_EQ(ZNRDocumentMergeRunWithParameters(document.get(), nullptr)->numberOfPageSets(), 1u);

    auto first = ZNRInMemoryReportGroup::reportGroup("People", "Person");
    first->setIsMaster(true);
    first->setObjectArray({ns::String::with("a"), ns::String::with("b")});
    auto second = ZNRInMemoryReportGroup::reportGroup("People", "Company");
    step([&] { ZNRDocumentAddReportGroup(document.get(), first.get()); });
    step([&] { ZNRDocumentAddReportGroup(document.get(), second.get()); });
    // The clash is settled on adding: the group that arrives second is renamed, and the first
    // keeps "People".
    EXPECT_EQ(second->name(), "People 2");
    EXPECT_EQ(ZNRDocumentMasterReportGroup(document.get()), first.get());
    EXPECT_EQ(ZNRDocumentMergeRunWithParameters(document.get(), nullptr)->numberOfPageSets(), 2u);

    // The master is chosen by entity name, which moves the flag: the Person group loses it and the
    // Company group gains it, leaving one master.
    step([&] { ZNRDocumentSetMasterEntityName(document.get(), "Company"); });
    EXPECT_FALSE(first->isMaster());
    EXPECT_EQ(ZNRDocumentMasterReportGroup(document.get()), second.get());
    // A name already held by another group is refused with false, and the group can still be found
    // as "People 2" for the rename that follows.
    EXPECT_FALSE(ZNRDocumentRenameReportGroupWithName(document.get(), "People 2", "People"));
    step([&] { EXPECT_TRUE(ZNRDocumentRenameReportGroupWithName(document.get(), "People 2", "Firms")); });
    EXPECT_EQ(ZNRDocumentReportGroupForEntityNameKeyPath(document.get(), "Company", ""), second.get());

    // Removing is undone into the same place, master flag and all.
    step([&] { EXPECT_TRUE(ZNRDocumentRemoveReportGroupWithName(document.get(), "Firms")); });
    // Removal clears the group's link to its document. The local reference keeps the group alive,
    // so the undo below can be checked to bring back this very object, with its link and master
    // flag.
    EXPECT_EQ(second->document(), nullptr);
    EXPECT_EQ(ZNRDocumentMasterReportGroup(document.get()), nullptr);
    undo->undo();
    EXPECT_EQ(ZNRDocumentReportGroupWithName(document.get(), "Firms"), second.get());
    EXPECT_EQ(ZNRDocumentMasterReportGroup(document.get()), second.get());
    EXPECT_EQ(second->document(), document.get());

    step([&] { ZNRDocumentRemoveAllReportGroups(document.get()); });
    EXPECT_EQ(ZNRDocumentNumberOfReportGroups(document.get()), 0u);
}

TEST(ReportGroupClasses, TheEnginesPlainReportGroupIsFoundByName) {
    ns::Class* named = ns::Class::named("ZNRReportGroup");
    ASSERT_NE(named, nullptr);
    // The class found by name may be a subclass, so it is checked against the in-memory class
    // before an instance is made and cast to it.
    EXPECT_TRUE(named->isSubclassOfClass(ZNRInMemoryReportGroup::classObject()));
    auto group = ns::dynamicCast<ZNRInMemoryReportGroup>(named->createInstance());
    ASSERT_TRUE(group);
    group->setObjectArray({ns::make<ns::MutableDictionary>()});
    // An empty dictionary still counts as a record: nothing is filtered out for having no values.
    EXPECT_EQ(group->fetchRecords().size(), 1u);
}

} // namespace
