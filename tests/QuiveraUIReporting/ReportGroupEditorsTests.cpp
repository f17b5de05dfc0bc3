// The report-group editors in the model inspector: tokens dropped from
// elsewhere, conditions and orders chosen in a row, rows removed, the undo
// steps named on the group's own undo manager.
#include "ModelInspectorFixture.h"

#include "QuiveraUIReporting/QVReportGroupBreakItemEditor.h"
#include "QuiveraUIReporting/QVReportGroupEditorHost.h"
#include "QuiveraUIReporting/QVReportGroupSortOrderingEditor.h"
#include "QuiveraUIReporting/QVReportGroupTotalItemEditor.h"

#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/styles/controls/QVPopUpButtonCell.h"

#include "QVKApplication/dragging/KLTCustomBrowser.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"
#include "QuiveraEngineReporting/ZNRReportGroupComparison.h"
#include "QuiveraEngineReporting/ZNRReportGroupTotalItem.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseGroupMergeToken.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "appkit/Button.h"
#include "appkit/ClipView.h"
#include "appkit/DragSession.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/TableColumn.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <functional>

using namespace ns;

namespace {

// A database token of another kind: refused where only attributes count.
class DerivedDatabaseToken : public ZNRDatabaseMergeToken {
    NS_OBJECT(DerivedDatabaseToken, ZNRDatabaseMergeToken)
    static void describeClass(ClassBuilder<DerivedDatabaseToken>&) {}

protected:
    DerivedDatabaseToken() = default;
};

// The entity is fixed to Customer, that of the master group, so the tests vary only the key path
// and the value class.
Ref<ZNRMergeToken> customerToken(const std::string& keyPath, const std::string& valueClass = "NSString") {
    return ZNRDatabaseMergeToken::databaseMergeToken("Customer", keyPath, valueClass);
}

// Joins key and direction, as `type` followed by its SQL text, so one comparison covers both.
std::vector<std::string> sortKeys(ZNRBaseReportGroup* group) {
    std::vector<std::string> keys;
    for (const Ref<KLTSortOrdering>& ordering : group->sortOrderings().items())
        keys.push_back(ordering->key() + " " + ordering->SQLString());
    return keys;
}

// A host that answers one group and counts its `ok:`s, and can go away.
class OneGroupHost : public QVInspector, public QVReportGroupEditorHost {
    NS_OBJECT(OneGroupHost, QVInspector)
    static void describeClass(ClassBuilder<OneGroupHost>&) {}

public:
    ZNRBaseReportGroup* selectedReportGroup() const override { return group.get(); }
    void ok(Object*) override { ++oks; }
    Ref<ZNRBaseReportGroup> group;
    int oks = 0;

protected:
    OneGroupHost() = default;
};

} // namespace

NS_DEFINE_CLASS(DerivedDatabaseToken)
NS_DEFINE_CLASS_UNLISTED(OneGroupHost)

struct ReportGroupEditors : ModelInspectorFixture {
    // Not owned. A test that deletes the group and still wants to read it has to take a `Ref`
    // first.
    ZNRBaseReportGroup* master = nullptr;
    ReportGroupEditors() {
        master = makeMaster();
        if (!master) ADD_FAILURE() << "no master group";
    }
    // A drop on the table at the top of `row` (its insertion point).
    DragOperation dropOnRow(KLTDragInsertionTableView* table, ZNRMergeToken* token, int row) {
        // Below the last row there is no rectangle to aim at, so the last row's is taken and the
        // point put 2 under its lower edge. With three rows, row 2 gives a point 2 inside the top
        // of the third row, and row 3 a point 2 beneath it.
        Rect place = table->rectOfRow(std::min(row, table->numberOfRows() - 1));
        Point point{place.origin.x + 40, row < table->numberOfRows() ? place.origin.y + 2 : MaxY(place) + 2};
        return dragToken(token, table, {point, point});
    }
};

TEST_F(ReportGroupEditors, EditorsComeInDisplayOrderAfterTheGeneralTab) {
    std::vector<std::string> names;
    for (const Ref<QVReportGroupEditor>& editor : inspector->editors()) names.push_back(editor->reportGroupEditorName());
    // The ends are read next, which needs a list that is not empty. Four editors and the General
    // tab make the five tabs counted last.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.front(), "Sorting");
    EXPECT_EQ(names.back(), "Total Items");
    EXPECT_EQ(inspector->tabViewer()->numberOfTabViewItems(), 5);
}

// Each refused token fails for one reason: another entity, a class derived from the attribute
// token, or being a group token. The accepted one then goes into the middle of three orderings, so
// that position, direction and undo name can be checked.
TEST_F(ReportGroupEditors, TheSortingTableTakesOnlyAttributeTokensOfTheGroupsEntity) {
    auto* editor = dynamicCast<QVReportGroupSortOrderingEditor>(showEditor("Sorting"));
    ASSERT_TRUE(editor && master);
    KLTDragInsertionTableView* table = editor->tableView();
    Ref<ZNRMergeToken> refused[] = {
        ZNRDatabaseMergeToken::databaseMergeToken("Movie", "title", "NSString"),
        make<DerivedDatabaseToken>(),
        ZNRDatabaseGroupMergeToken::databaseGroupMergeToken("Customer", "lastName", "NSString"),
    };
    // With the entity and key of a good token, only its class is left as the reason to refuse it.
    refused[1]->setEntityName("Customer");
    refused[1]->setKeyPath("lastName");
    for (const Ref<ZNRMergeToken>& token : refused) EXPECT_EQ(dropOnRow(table, token.get(), 0), DragOperationNone);
    EXPECT_EQ(master->numberOfSortOrderings(), 0u);
    EXPECT_EQ(lastGroupStep(master), std::nullopt) << "a refused drop leaves no step";

    // All descending, while a drop adds an ascending ordering, so the new entry cannot be taken
    // for an old one.
    for (const char* key : {"lastName", "firstName", "memberSince"}) master->sortOrderings().add(
        KLTSortOrdering::sortOrderingWithKey(key, "compareDescending:").get());
    // The orderings were added to the group without going through the editor, so it has to reread
    // them before the drop can aim at row 2.
    editor->revert();
    EXPECT_EQ(dropOnRow(table, customerToken("type").get(), 2), DragOperationGeneric);
    // Row 2 puts `type` between `firstName` and `memberSince`, which moves to index 3.
    EXPECT_EQ(sortKeys(master)[2], "type " + KLTSortOrdering::sortOrderingWithKey("type", "compareAscending:")->SQLString());
    EXPECT_EQ(master->numberOfSortOrderings(), 4u);
    EXPECT_EQ(table->selectedRow(), 2);
    EXPECT_EQ(lastGroupStep(master), "add sort ordering");
}

// The two editors treat an unchanged choice differently: the break item is left alone, while the
// ordering object is replaced by an equal one and a step is recorded.
TEST_F(ReportGroupEditors, ChoosingTheSameConditionIsNoStepButTheSameOrderReplacesTheOrdering) {
    master->breakItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(customerToken("type").get()).get());
    master->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("lastName", "compareAscending:").get());
    master->undoManager()->removeAllActions();

    auto* breaks = dynamicCast<QVReportGroupBreakItemEditor>(showEditor("Break Items"));
    ASSERT_TRUE(breaks);
    breaks->revert();
    TableColumn* condition = breaks->breakControlTableView()->tableColumnWithIdentifier(String::with("comparisonName").get());
    std::string current = master->breakItems().at(0)->comparisonName();
    // Calls the item table as a choice in the pop-up would, with the value the item already has.
    breaks->itemTable().setObjectValue(String::with(current).get(), condition, 0);
    EXPECT_EQ(lastGroupStep(master), std::nullopt);

    auto* sorting = dynamicCast<QVReportGroupSortOrderingEditor>(showEditor("Sorting"));
    sorting->revert();
    TableColumn* order = sorting->tableView()->tableColumnWithIdentifier(String::with("selector").get());
    KLTSortOrdering* before = master->sortOrderings().at(0);
    // The order column takes SQL text rather than a selector name, although its identifier is
    // `selector`.
    sorting->itemTable().setObjectValue(String::with(before->SQLString()).get(), order, 0);
    EXPECT_EQ(lastGroupStep(master), "set sort ordering order");
    // From here `before` serves only as an address to compare; the group no longer lists that
    // object.
    EXPECT_NE(master->sortOrderings().at(0), before);

    sorting->tableView()->selectRow(0, false);
    EXPECT_TRUE(sorting->removeButton()->isEnabled());
    sorting->removeSortOrdering(nullptr);
    EXPECT_EQ(master->numberOfSortOrderings(), 0u);
    EXPECT_EQ(lastGroupStep(master), "remove sort ordering");
    master->undoManager()->undo();
    EXPECT_EQ(master->numberOfSortOrderings(), 1u);
}

// Totals differ from sort orderings in what they take: the value must be a number, and group
// tokens are accepted.
TEST_F(ReportGroupEditors, ADuplicateTotalBeepsOncePerDragAndIsRefused) {
    auto* totals = dynamicCast<QVReportGroupTotalItemEditor>(showEditor("Total Items"));
    ASSERT_TRUE(totals);
    KLTCustomBrowser* browser = totals->totalControlBrowser();
    Point inside{30, 40};
    EXPECT_EQ(dragToken(customerToken("lastName").get(), browser, {inside}), DragOperationNone) << "not numeric";
    Ref<ZNRMergeToken> group = ZNRDatabaseGroupMergeToken::databaseGroupMergeToken("Customer", "rentals.@count",
                                                                                   ZNRValueClassNameNumber);
    EXPECT_EQ(dragToken(group.get(), browser, {inside}), DragOperationGeneric) << "a numeric group token";
    ASSERT_EQ(master->numberOfTotalItems(), 1u);
    EXPECT_EQ(lastGroupStep(master), "add total item");

    int before = beeps();
    // Four moves over the browser and a drop in one session: a beep for each move would give at
    // least four.
    EXPECT_EQ(dragToken(group.get(), browser, {inside, {32, 42}, {34, 44}, inside}), DragOperationNone);
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_EQ(master->numberOfTotalItems(), 1u);
}

TEST_F(ReportGroupEditors, ATotalDraggedOutGoesWithoutAStepNameButTheButtonNamesIt) {
    for (const char* key : {"personId", "rentals.@count"})
        master->totalItems().add(
            ZNRReportGroupTotalItem::reportGroupTotalItemWithMergeToken(customerToken(key, ZNRValueClassNameNumber).get()).get());
    auto* totals = dynamicCast<QVReportGroupTotalItemEditor>(showEditor("Total Items"));
    totals->revert();
    KLTCustomBrowser* browser = totals->totalControlBrowser();
    master->undoManager()->removeAllActions();
    EXPECT_TRUE(totals->browserMatrixInColumnDidRemoveRow(browser, browser->matrixInColumn(0), 0));
    EXPECT_EQ(master->numberOfTotalItems(), 1u);
    // A step exists but has an empty name, which `lastGroupStep` would give as an empty string and
    // not as nothing.
    EXPECT_TRUE(master->undoManager()->canUndo());
    EXPECT_EQ(master->undoManager()->undoActionName(), "");

    // Lets the turn end, so that the next removal gets an undo group of its own and its name is
    // not set on the first.
    harness.runUntilIdle();
    browser->selectRowInColumn(0, 0);
    // Selecting by program sends no action, so the editor is told here, before the state of its
    // delete button is checked.
    totals->selectTotalItem(browser);
    EXPECT_TRUE(totals->totalControlDeleteButton()->isEnabled());
    totals->removeTotalItem(nullptr);
    EXPECT_EQ(master->numberOfTotalItems(), 0u);
    EXPECT_EQ(lastGroupStep(master), "remove total item");
}

TEST_F(ReportGroupEditors, WithoutASelectedGroupListsAreEmptyAndRemovingBeeps) {
    auto* sorting = dynamicCast<QVReportGroupSortOrderingEditor>(showEditor("Sorting"));
    // Gives the list a row to lose: the empty table below then comes from the missing group.
    master->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("lastName", "compareAscending:").get());
    // The answer is queued before the press, because the question is asked while the press is
    // still running.
    harness.thenUserPresses("Delete Report Group");
    press("reportGroupDeleteButton");
    EXPECT_EQ(sorting->itemTable().numberOfRows(), 0);
    int before = beeps();
    // Index 0 was valid before the group went, so the beep comes from there being no group.
    sorting->removeSortOrderingAtIndex(0);
    EXPECT_EQ(beeps() - before, 1);
    EXPECT_EQ(dropOnRow(sorting->tableView(), customerToken("type").get(), 0), DragOperationNone);
}

// Before its menu opens, a condition pop-up offers only the comparisons that
// mean something for the row's value: text may be compared every way, other
// values only as equal.
TEST_F(ReportGroupEditors, ConditionPopUpsEnableTheComparisonsOfTheSelectedRowsValueClass) {
    master->breakItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(customerToken("lastName").get()).get());
    master->breakItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(
        customerToken("personId", ZNRValueClassNameNumber).get()).get());
    auto* breaks = dynamicCast<QVReportGroupBreakItemEditor>(showEditor("Break Items"));
    ASSERT_TRUE(breaks);
    breaks->revert();
    KLTDragInsertionTableView* table = breaks->breakControlTableView();
    // One cell serves all rows of the column, so the state of its items depends on the row
    // selected when the pop-up was last attached.
    auto* cell = dynamicCast<QVPopUpButtonCell>(
        table->tableColumnWithIdentifier(String::with("comparisonName").get())->dataCell());
    ASSERT_TRUE(cell);
    // Sorted because the enabled titles are gathered in menu order, which therefore has to be
    // alphabetical for the comparison to hold.
    const std::vector<std::string> everyComparison = [] {
        std::vector<std::string> names = ZNRReportGroupComparison::comparisonNames();
        std::sort(names.begin(), names.end());
        return names;
    }();
    // Row 1 comes twice: after row 0 has enabled everything, the second visit shows that the other
    // comparisons are disabled again.
    const struct {
        int row;
        std::vector<std::string> enabled;
    } cases[] = {{1, {ZNRReportGroupComparison::equalName}}, {0, everyComparison}, {1, {ZNRReportGroupComparison::equalName}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        table->selectRow(c.row, false);
        // The row is selected first, since attaching updates the items for the selected row.
        cell->attachPopUpWithFrame(table->rectOfRow(c.row), table);
        std::vector<std::string> enabled;
        for (long i = 0; i < cell->numberOfItems(); ++i)
            if (cell->itemAtIndex(i)->isEnabled()) enabled.push_back(cell->itemAtIndex(i)->title());
        EXPECT_EQ(enabled, c.enabled);
    }
}

// An editor holds its host weakly: once the host has gone it edits nothing,
// tells nobody and names no step, and its table is empty.
TEST_F(ReportGroupEditors, AnEditorThatOutlivesItsHostDoesNothing) {
    master->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("lastName", "compareAscending:").get());
    Ref<OneGroupHost> host = make<OneGroupHost>();
    host->group = Ref<ZNRBaseReportGroup>(master);
    // Built apart from the inspector, with a host that the test made itself and can therefore
    // release while the editor lives on.
    auto editor = dynamicCast<QVReportGroupSortOrderingEditor>(QVReportGroupEditor::reportGroupEditorWithInspector(
        QVReportGroupSortOrderingEditor::classObject(), host.get()));
    ASSERT_TRUE(editor && editor->tableView() && editor->tableView()->window());
    // Its nib's window, on screen apart from the inspector panel, so that drags find the table.
    Window* window = editor->tableView()->window();
    window->setFrameOrigin({700, 400});
    window->orderFront(nullptr);
    editor->revert();
    EXPECT_EQ(editor->itemTable().numberOfRows(), 1);
    // Row 1 of a table with one row lies past the end, so the token is dropped below the last row
    // and the ordering is appended.
    EXPECT_EQ(dropOnRow(editor->tableView(), customerToken("type").get(), 1), DragOperationGeneric) << "while it lives";
    EXPECT_EQ(host->oks, 1);
    ASSERT_EQ(master->numberOfSortOrderings(), 2u);

    // Releases the host. The group itself lives on, so the checks on its orderings below still
    // mean something.
    host = nullptr;
    EXPECT_EQ(editor->inspector(), nullptr);
    EXPECT_EQ(editor->selectedReportGroup(), nullptr);
    master->undoManager()->removeAllActions();
    int before = beeps();
    // This call and the next name rows that would be valid with two orderings, so each beeps for
    // want of a group; `ok` and `revert` stay silent.
    editor->removeSortOrderingAtIndex(0);
    editor->itemTable().moveRow(0, 1);
    editor->ok();
    editor->revert();
    EXPECT_EQ(beeps() - before, 2) << "removing and moving beep";
    EXPECT_EQ(editor->itemTable().numberOfRows(), 0);
    EXPECT_EQ(dropOnRow(editor->tableView(), customerToken("type").get(), 0), DragOperationNone);
    EXPECT_EQ(master->numberOfSortOrderings(), 2u);
    EXPECT_EQ(lastGroupStep(master), std::nullopt);
    window->orderOut(nullptr);
}

// The token was good for the group shown when it came over the table; when
// the drop falls, another group is shown, or none: the drop is refused and
// neither group changes.
TEST_F(ReportGroupEditors, ADropIsRefusedWhenTheGroupChangedWhileTheTokenHovered) {
    // Makes a detail group over rentals beside the master, so that a Customer token suits one
    // group and not the other.
    clickEntity(1, "rentals");
    press("reportGroupNewButton");
    // Kept: the second case deletes them.
    Ref<ZNRBaseReportGroup> keptMaster(master), detail(selectedGroup());
    ASSERT_TRUE(detail && detail != keptMaster && detail->entityName() != "Customer");
    auto* sorting = dynamicCast<QVReportGroupSortOrderingEditor>(showEditor("Sorting"));
    ASSERT_TRUE(sorting);
    KLTDragInsertionTableView* table = sorting->tableView();
    // A row to hover over.
    keptMaster->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("lastName", "compareAscending:").get());
    // The lambdas act through the inspector while the drag is still under way. The deletion comes
    // last, since the master cannot be selected again after it.
    const struct {
        const char* change;
        std::function<void()> whileHovering;
    } cases[] = {
        {"another group selected", [&] { selectGroup(detail.get()); }},
        {"the group deleted", [&] {
             harness.thenUserPresses("Delete Report Group");
             press("reportGroupDeleteButton");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // The case before may have left the detail selected, and the hover is only accepted with
        // the master shown.
        selectGroup(keptMaster.get());
        showEditor("Sorting");
        sorting->revert();
        keptMaster->undoManager()->removeAllActions();
        detail->undoManager()->removeAllActions();
        Ref<ZNRMergeToken> token = customerToken("type");
        // The drag is set up by hand here, as `dragToken` gives no place to act between the last
        // move and the drop.
        Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
        pasteboard->declareTypes({}, nullptr);
        token->writeToPasteboard(pasteboard);
        Rect row = table->rectOfRow(0);
        Point over = table->convertPointToView({row.origin.x + 40, row.origin.y + 2}, nullptr);
        // This and the next variable start at the value that fails the checks, so a session that
        // never ran the callback cannot pass.
        bool accepted = false;
        DragOperation dropped = DragOperationGeneric;
        harness.duringDrags([&](DragSession* session) {
            for (int move = 0; move < 2; ++move) session->moveTo(table->window(), over);
            // A marked insertion row is the sign that the table accepted the token, and it is read
            // before the change is made.
            accepted = table->insertionRowNo() != KLTDragInsertionTableView::noInsertionRow;
            c.whileHovering();
            dropped = session->drop();
        });
        Ref<Window> palette = harness.showWindow(Rect{{1400, 20}, {60, 60}});
        DragSession::run(make<Image>(Size{8, 8}).get(), palette.get(), {10, 10}, nullptr, pasteboard, nullptr, true);
        harness.duringDrags(nullptr);
        palette->close();
        EXPECT_TRUE(accepted) << "the token was taken while it hovered";
        EXPECT_EQ(dropped, DragOperationNone);
        EXPECT_EQ(keptMaster->numberOfSortOrderings(), 1u);
        EXPECT_EQ(detail->numberOfSortOrderings(), 0u);
        EXPECT_EQ(lastGroupStep(keptMaster.get()), std::nullopt);
        EXPECT_EQ(lastGroupStep(detail), std::nullopt);
    }
}

// The break list's columns (reorder handles, token, condition pop-up) all end
// inside the list beside its scroller, the token's name keeping room for
// "Customer: Last Name"-like names, and the condition column for its pop-up.
TEST_F(ReportGroupEditors, TheBreakListsColumnsEndInsideTheList) {
    auto* breaks = dynamicCast<QVReportGroupBreakItemEditor>(showEditor("Break Items"));
    ASSERT_TRUE(breaks);
    KLTDragInsertionTableView* table = breaks->breakControlTableView();
    auto* clip = dynamicCast<ClipView>(table->superview());
    ASSERT_TRUE(clip);
    float used = 0;
    for (const Ref<TableColumn>& column : table->tableColumns()) used += column->width() + table->intercellSpacing().width;
    // The clip view is the part beside the scroller, so columns whose sum stays within its width
    // are not cut off by it.
    EXPECT_LE(used, clip->bounds().size.width);
    EXPECT_GE(table->tableColumnWithIdentifier(String::with("key").get())->width(), 100);
    EXPECT_GE(table->tableColumnWithIdentifier(String::with("comparisonName").get())->width(), 60);
}
