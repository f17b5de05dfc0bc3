// The thirteen state tokens of an entity against a report run: row, group
// and ordering state of the innermost running group on the entity, empty
// where none runs; and iterating by group over the group items' groups.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"
#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"
#include "QuiveraEngineReporting/charts/ZNRPieChart.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRReportGroupClient.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

namespace {

using TokenTestState = ZNRReportGroupStateMergeToken;

ns::Ref<ns::Object> stateRecord(const char* name, const char* team, std::vector<ns::Ref<ns::Object>> tasks = {}) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(name).get(), "name");
    record->setObjectForKey(ns::String::with(team).get(), "team");
    // The key is set even when there are no tasks, so a record without any holds an empty array
    // and not a missing value.
    record->setObjectForKey(ns::Array::with(tasks).get(), "tasks");
    return record;
}

// Each page set's values of `tokens`, one line per page set.
std::vector<std::string> tokenLines(ZNRMergeRun* run, const std::vector<ns::Ref<TokenTestState>>& tokens) {
    std::vector<std::string> lines;
    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        std::string line;
        // A bar is written only once the line has some text, so tests put a token that prints
        // something first. Later empty values still leave their bars, as in "1||".
        for (auto& token : tokens)
            line += (line.empty() ? "" : "|") + set.stringForMergeToken(token.get());
        lines.push_back(line);
        return true;
    });
    return lines;
}

} // namespace

TEST(ReportStateTokens, RowAndGroupStateOfFiveRecordsInGroupsOfTwoAndThree) {
    auto people = ZNRInMemoryReportGroup::reportGroup("People", "Person");
    people->setIsMaster(true);
    // Sorted by name the records run Ann, Bob, Cid, Dee, Eve, which also puts the two Blue ones
    // before the three Red ones. The group item on team therefore finds two unbroken groups.
    people->setObjectArray({stateRecord("Eve", "Red"), stateRecord("Ann", "Blue"), stateRecord("Cid", "Red"),
                            stateRecord("Bob", "Blue"), stateRecord("Dee", "Red")});
    people->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("name", "compareAscending:").get());
    people->groupItems().add(ZNRReportGroupBreakItem::breakItem("team", "Equal", "Person").get());
    auto run = ZNRReportRun::reportRun(nullptr, people.get());
    auto all = TokenTestState::stateTokensForEntityName("Person");
    // The tokens are picked by position below, so their order in the returned list is part of what
    // is tested, not just their number.
    ASSERT_EQ(all.size(), 13u);

    // Taken left to right, the values are the row from 0 and from 1, the row count, whether it is
    // the last row, the totalled count, the group from 0 and from 1, and the group count. Cid,
    // third of five and first of the second group, reads 2, 3, 5, 0, 3, 1, 2, 2.
    EXPECT_EQ(tokenLines(run.get(),
                         {all[2], all[3], all[4], all[5], all[6], all[7], all[8], all[9]}),
              (std::vector<std::string>{"0|1|5|0|1|0|1|2", "1|2|5|0|2|0|1|2", "2|3|5|0|3|1|2|2", "3|4|5|0|4|1|2|2",
                                        "4|5|5|1|5|1|2|2"}));
    // These five describe the group and not the row: its entity, its name, its ordering, its group
    // items and its breaks. The last is empty here because no break item has been added yet.
    EXPECT_EQ(tokenLines(run.get(), {all[0], all[1], all[10], all[11], all[12]}).front(),
              "Person|People|name ASC|team|");
    // A break resets the totalled count; without group items the groups are the innermost break's.
    people->groupItems().remove(0);
    people->breakItems().add(ZNRReportGroupBreakItem::breakItem("team").get());
    auto byBreak = ZNRReportRun::reportRun(nullptr, people.get());
    // The second column is the totalled count. With a group item it ran from 1 to 5; with a break
    // it goes 1, 2 and starts again at 1, 2, 3 for Red, while the row number keeps counting to 5.
    EXPECT_EQ(tokenLines(byBreak.get(), {all[3], all[6], all[7], all[9], all[12]}),
              (std::vector<std::string>{"1|1|0|2|team", "2|2|0|2|team", "3|1|1|2|team", "4|2|1|2|team",
                                        "5|3|1|2|team"}));
}

TEST(ReportStateTokens, AnEntityNoGroupRunsPrintsEmptyAndAnItemSeesItsOwnGroup) {
    auto people = ZNRInMemoryReportGroup::reportGroup("People", "Person");
    people->setIsMaster(true);
    auto task = [](const char* title) {
        auto record = ns::make<ns::MutableDictionary>();
        record->setObjectForKey(ns::String::with(title).get(), "title");
        return ns::Ref<ns::Object>(record);
    };
    people->setObjectArray({stateRecord("Ann", "Blue", {task("a"), task("b"), task("c")})});
    auto tasks = ZNRBaseReportGroup::reportGroup("Tasks", "Task", "tasks");
    auto run = ZNRReportRun::reportRun(nullptr, people.get(), {tasks});
    auto taskRow = TokenTestState::reportGroupRowNumberMergeTokenWithEntityName("Task");
    // No group at all is on this entity. Task does have a group, but on the page set of a person
    // none of its rows is current, so both print empty for different reasons.
    auto nobody = TokenTestState::reportGroupRowNumberMergeTokenWithEntityName("Planet");
    auto personRow = TokenTestState::reportGroupRowNumberMergeTokenWithEntityName("Person");
    EXPECT_EQ(tokenLines(run.get(), {personRow, taskRow, nobody}), (std::vector<std::string>{"1||"}))
        << "the related group runs only within its items";

    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        auto* items = set.itemsForGroup("Tasks");
        EXPECT_NE(items, nullptr);
        // The expectation above does not stop the test, and an ASSERT cannot be used in a lambda
        // that returns a value, so a null pointer has to be caught here before it is used.
        if (!items) return true;
        std::string seen;
        for (std::size_t i = 0; i < items->count; ++i) {
            // An item's page set is built on that of its person. The Task tokens find the item's
            // own row, 1 to 3 of 3, while the Person token still finds the row of the enclosing
            // record, which stays at 1.
            auto item = items->pageSetForItem(set, i);
            seen += item->stringForMergeToken(taskRow.get()) + "/" +
                    item->stringForMergeToken(TokenTestState::reportGroupRowCountMergeTokenWithEntityName("Task").get()) + "," +
                    item->stringForMergeToken(personRow.get()) + " ";
        }
        EXPECT_EQ(seen, "1/3,1 2/3,1 3/3,1 ");
        return true;
    });
}

TEST(ReportStateTokens, TablesAndMatricesAreReportGroupClientsAndChartsAreNot) {
    struct Case {
        const char* what;
        // The last case has no graphic at all: a null pointer is a valid argument and answers
        // false.
        ns::Ref<ns::Object> graphic;
        bool conforms;
    } cases[] = {{"table", ns::make<ZNRTable>(), true},
                 {"matrix", ns::make<ZNRMatrix>(), true},
                 {"2D graph", ns::make<ZNR2DGraph>(), false},
                 {"pie chart", ns::make<ZNRPieChart>(), false},
                 {"nothing", nullptr, false}};
    for (auto& c : cases)
        EXPECT_EQ(ZNRConformsToReportGroupClient(c.graphic.get()), c.conforms) << c.what;
}
