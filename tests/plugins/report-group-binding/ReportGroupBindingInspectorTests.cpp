// The report-group binding pane, loaded from its built bundle, over tables,
// matrices and charts of a document with report groups: when it is offered,
// what its pop-up lists and chooses, what binding and the switch change and
// how each is named for undo, which group the hosted editors edit, the split
// view's limits, and that no group stays referenced once the pane is gone.
#include "InspectorFixture.h"

#include "QuiveraUIReporting/QVReportGroupEditor.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/SplitView.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Array.h"

#include <algorithm>

using namespace ns;

namespace {
constexpr const char* bindingPaneName = "Report Group Binding Inspector";
} // namespace

// A report-group client that never repeats over its group.
class NonIteratingTable : public ZNRTable {
    // Exists to separate the two reasons for a disabled switch: it is bound like a plain table,
    // but answers false when asked whether it can iterate.
    NS_OBJECT(NonIteratingTable, ZNRTable)
    static void describeClass(ClassBuilder<NonIteratingTable>&) {}
    bool canIterateReportGroup() const override { return false; }

protected:
    NonIteratingTable() = default;
};
NS_DEFINE_CLASS(NonIteratingTable)

struct BindingPane : InspectorPaneFixture {
    BindingPane() : InspectorPaneFixture({QUIVERA_REPORT_GROUP_BINDING_INSPECTOR_PLUGIN}) {}

    // Answers the group the document finds under this name, not the local object, so a test must
    // give its groups different names. The result is a plain pointer that holds no reference; an
    // empty key path makes a master group.
    ZNRBaseReportGroup* addGroup(const std::string& name, const std::string& keyPath = {}) {
        Ref<ZNRInMemoryReportGroup> group = ZNRInMemoryReportGroup::reportGroup(name, "Order");
        group->setKeyPath(keyPath);
        ZNRDocumentAddReportGroup(document.get(), group.get());
        return ZNRDocumentReportGroupWithName(document.get(), name);
    }
    // A group starts with no group items, which keeps the iterate switch disabled; tests that need
    // it enabled call this first.
    static void addGroupItem(ZNRBaseReportGroup* group) {
        group->groupItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(
                                    ZNRDatabaseMergeToken::databaseMergeToken("Order", "customer", ZNRValueClassNameString).get())
                                    .get());
    }
    bool isOffered() {
        std::vector<std::string> names = offered();
        return std::find(names.begin(), names.end(), bindingPaneName) != names.end();
    }
    PopUpButton* popUp(QVInspector* pane) const { return outlet<PopUpButton>(pane, "reportGroupPopUp"); }
    Button* iterateSwitch(QVInspector* pane) const { return outlet<Button>(pane, "iterateByGroupSwitch"); }
    // Titles in menu order, leading indent included, with the unbound item at index 0.
    std::vector<std::string> titles(QVInspector* pane) const {
        std::vector<std::string> all;
        for (long i = 0; i < popUp(pane)->numberOfItems(); ++i) all.push_back(popUp(pane)->itemAtIndex(i)->title());
        return all;
    }
    // Chooses the item at `index` of the pop-up as a person does; answers the undo step's name.
    std::optional<std::string> pick(QVInspector* pane, long index) {
        // Selecting an item in code does not send the pop-up's action, so the action is sent
        // separately to the button's own target. step answers nullopt when the choice leaves
        // nothing to undo.
        PopUpButton* button = popUp(pane);
        return step([&] {
            button->selectItemAtIndex(index);
            harness.app()->sendAction(button->action(), button->target(), button);
        });
    }
    // Sends the action straight to the pane by name with a null sender, bypassing every control.
    std::optional<std::string> send(QVInspector* pane, const char* action) {
        return step([&] { pane->performSelector(action, nullptr); });
    }
    // The pointers are borrowed from the pane. An answer that is not an Array gives an empty
    // vector, and an entry that is no editor comes through as null.
    static std::vector<QVReportGroupEditor*> editorsOf(QVInspector* pane) {
        std::vector<QVReportGroupEditor*> editors;
        Ref<Object> answer = pane->performSelector("editors");
        if (auto* list = dynamicCast<Array>(answer.get()))
            for (const Ref<Object>& editor : list->items()) editors.push_back(dynamicCast<QVReportGroupEditor>(editor.get()));
        return editors;
    }
    // Null both when the pane answers nothing and when the answer is not a report group.
    static ZNRBaseReportGroup* selectedGroup(QVInspector* pane) {
        return dynamicCast<ZNRBaseReportGroup>(pane->performSelector("selectedReportGroup").get());
    }
    static long groupCount(QVInspector* pane) {
        return fromObject<long>(pane->performSelector("numberOfReportGroups").get());
    }
    // A pane counts as used when it heads the panel's list of preferred inspectors; an empty list
    // means no pane has been used.
    bool wasUsed(QVInspector* pane) const {
        const auto& preferred = manager->inspectorPanel()->preferredInspectors();
        return !preferred.empty() && preferred.front().get() == pane;
    }
};

TEST_F(BindingPane, IsOfferedForOneReportGroupClientInADocumentWithReportGroups) {
    Ref<ZNRTable> table = place<ZNRTable>(Rect{{20, 20}, {200, 100}});
    EXPECT_FALSE(isOffered()) << "no report groups";
    addGroup("Orders");
    EXPECT_TRUE(isOffered()) << "a table";
    Ref<ZNRTable> other = place<ZNRTable>(Rect{{20, 200}, {200, 100}});
    EXPECT_FALSE(isOffered()) << "two graphics";
    // Placed graphics join the selection, so it is cleared first; otherwise the chart would be
    // refused for being one of several graphics and not for being a chart.
    page()->deselectAllGraphics();
    Ref<ZNR2DGraph> chart = place<ZNR2DGraph>(Rect{{300, 20}, {200, 150}});
    EXPECT_FALSE(isOffered()) << "a chart answers its group but is no client";
    page()->deselectAllGraphics();
    Ref<ZNRMatrix> matrix = ZNRMatrix::matrixWithGraphic(other.get());
    addToPage(matrix.get(), true);
    EXPECT_TRUE(isOffered()) << "a matrix";
}

TEST_F(BindingPane, ThePopUpListsTheGroupsInLogicalOrderIndentedByKeyPath) {
    // Added out of order: the pop-up sorts them logically by key path, then
    // by name, so masters come before the groups along their key paths.
    addGroup("Six", "a.b.c.d.e.f");
    addGroup("Two", "lines.items");
    addGroup("One", "lines");
    addGroup("Orders");
    place<ZNRTable>(Rect{{20, 20}, {200, 100}});
    QVInspector* pane = attach(bindingPaneName);
    ASSERT_NE(pane, nullptr);
    // Each part of a key path indents by two spaces: lines gives 2 and lines.items gives 4. The
    // six parts of a.b.c.d.e.f give 10, not 12, so the indent stops growing at five levels.
    EXPECT_EQ(titles(pane), (std::vector<std::string>{"- Not Bound to a Report Group -", "Orders", "          Six",
                                                      "  One", "    Two"}));
    EXPECT_EQ(popUp(pane)->indexOfSelectedItem(), 0) << "bound to nothing, inheriting nothing";
    EXPECT_EQ(popUp(pane)->itemAtIndex(0)->representedObject(), nullptr);
    // The pop-up has five items, but the unbound one is not a group and is not counted.
    EXPECT_EQ(groupCount(pane), 4);
}

TEST_F(BindingPane, ATableInsideABoundMatrixShowsTheInheritedGroupAndItsEditorsEditNothing) {
    ZNRBaseReportGroup* customers = addGroup("Customers");
    addGroup("Orders");
    Ref<ZNRTable> table = ZNRTable::tableWithColumns(2);
    Ref<ZNRMatrix> matrix = ZNRMatrix::matrixWithGraphic(table.get());
    addToPage(matrix.get(), false);
    matrix->setMergeDataSource(customers);
    // Selects the table inside the matrix, not the matrix. The table has no group of its own, so
    // what the pane shows must come from the enclosing matrix.
    page()->addGraphicToSelection(matrix->prototype());
    QVInspector* pane = attach(bindingPaneName);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(popUp(pane)->titleOfSelectedItem(), "Customers - Inherited");
    // The inherited item carries the real group, so choosing it can bind the table, while the
    // pane's selected group stays null until that happens.
    EXPECT_EQ(popUp(pane)->selectedItem()->representedObject(), customers);
    EXPECT_EQ(selectedGroup(pane), nullptr);
    std::vector<QVReportGroupEditor*> editors = editorsOf(pane);
    ASSERT_EQ(editors.size(), 3u);
    for (QVReportGroupEditor* editor : editors) EXPECT_EQ(editor->selectedReportGroup(), nullptr);

    // Choosing the inherited item binds the table itself; the editors then edit that group.
    EXPECT_EQ(pick(pane, popUp(pane)->indexOfSelectedItem()), "bind report group");
    EXPECT_EQ(popUp(pane)->titleOfSelectedItem(), "Customers");
    // The editors fetched before the binding are checked again, so the pane has to update them in
    // place.
    for (QVReportGroupEditor* editor : editors) EXPECT_EQ(editor->selectedReportGroup(), customers);
}

TEST_F(BindingPane, BindingThroughThePopUpIsOneNamedStepThatTellsThePanel) {
    ZNRBaseReportGroup* orders = addGroup("Orders");
    addGroup("Customers");
    Ref<ZNRTable> table = place<ZNRTable>(Rect{{20, 20}, {200, 100}});
    QVInspector* pane = attach(bindingPaneName);
    ASSERT_NE(pane, nullptr);
    // The observer block captures this local by reference, so the observer is removed before the
    // test returns.
    int selectionNotices = 0;
    Ref<Object> observer = make<Object>();
    NotificationCenter::defaultCenter()->addObserver(observer.get(), ZNRDocumentDidChangeSelectionNotification,
                                                     document.get(), [&](Notification*) { ++selectionNotices; });

    // With equal key paths the groups sort by name, which puts Customers at 1 and Orders at 2. The
    // index is used again after binding, which keeps the same groups in the same order.
    const long ordersIndex = popUp(pane)->indexOfItemWithRepresentedObject(orders);
    EXPECT_EQ(pick(pane, ordersIndex), "bind report group");
    EXPECT_EQ(table->mergeDataSource(), orders);
    EXPECT_EQ(selectionNotices, 1);
    EXPECT_TRUE(wasUsed(pane));
    EXPECT_EQ(selectedGroup(pane), orders);
    for (QVReportGroupEditor* editor : editorsOf(pane)) EXPECT_EQ(editor->selectedReportGroup(), orders);

    EXPECT_EQ(pick(pane, ordersIndex), std::nullopt) << "the same group again is no step";
    // Still 1: choosing the group already bound must not announce a selection change either.
    EXPECT_EQ(selectionNotices, 1);

    EXPECT_EQ(pick(pane, 0), "unbind report group") << "- Not Bound to a Report Group -";
    EXPECT_EQ(table->mergeDataSource(), nullptr);
    EXPECT_EQ(popUp(pane)->indexOfSelectedItem(), 0);
    // Undo also puts the binding back, so that the action sent next has something to unbind.
    document->undoManager()->undo();
    EXPECT_EQ(table->mergeDataSource(), orders) << "unbinding is undone in one step";

    // The action does the same work as choosing item 0 and gives its step the same name.
    EXPECT_EQ(send(pane, "unbindReportGroup:"), "unbind report group");
    EXPECT_EQ(table->mergeDataSource(), nullptr);
    EXPECT_EQ(send(pane, "unbindReportGroup:"), std::nullopt) << "nothing bound, nothing to name";
    NotificationCenter::defaultCenter()->removeObserver(observer.get());
}

TEST_F(BindingPane, TheIterateSwitchNeedsAGroupWithGroupItemsAndNamesItsSteps) {
    ZNRBaseReportGroup* orders = addGroup("Orders");
    Ref<ZNRTable> table = place<ZNRTable>(Rect{{20, 20}, {200, 100}});
    // The table's own flag is on, yet the switch must read off: its state depends on whether the
    // group has group items as well as on the flag.
    table->setMergeDataSource(orders);
    table->setIterateByGroup(true);
    QVInspector* pane = attach(bindingPaneName);
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(iterateSwitch(pane)->isEnabled()) << "the group has no group items";
    EXPECT_EQ(iterateSwitch(pane)->state(), OffState);

    addGroupItem(orders);
    // Set on the table directly, behind the pane's back, so doRevert is needed before the switch
    // shows the new flag and the new group item.
    table->setIterateByGroup(false);
    pane->doRevert(nullptr);
    EXPECT_TRUE(iterateSwitch(pane)->isEnabled());
    EXPECT_EQ(iterateSwitch(pane)->state(), OffState);
    // The step is named for the resulting state: the first click turns the flag on and is a set,
    // the second turns it off and is a clear.
    EXPECT_EQ(click(pane, "iterateByGroupSwitch"), "set iterates by group");
    EXPECT_TRUE(table->iterateByGroup());
    EXPECT_TRUE(wasUsed(pane));
    EXPECT_EQ(iterateSwitch(pane)->state(), OnState);
    EXPECT_EQ(click(pane, "iterateByGroupSwitch"), "clear iterates by group");
    EXPECT_FALSE(table->iterateByGroup());

    // The group's last group item removed in the pane's group-item editor:
    // the switch follows at once, before anything reverts the pane.
    std::vector<QVReportGroupEditor*> editors = editorsOf(pane);
    ASSERT_FALSE(editors.empty());
    // The first editor is the group-item one. The index travels as an object because the method is
    // called by name, and 0 is the only item, so the group is left empty.
    editors.front()->performSelector("removeGroupItemAtIndex:", toObject(0L).get());
    EXPECT_EQ(orders->numberOfGroupItems(), 0u);
    EXPECT_FALSE(iterateSwitch(pane)->isEnabled());
}

TEST_F(BindingPane, TheIterateSwitchIsOffAndDisabledForAGraphicThatCannotIterate) {
    ZNRBaseReportGroup* orders = addGroup("Orders");
    // With a group item present, the graphic's refusal to iterate is the only reason left for the
    // switch to be disabled.
    addGroupItem(orders);
    Ref<NonIteratingTable> table = place<NonIteratingTable>(Rect{{20, 20}, {200, 100}});
    table->setMergeDataSource(orders);
    table->setIterateByGroup(true);
    QVInspector* pane = attach(bindingPaneName);
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(iterateSwitch(pane)->isEnabled());
    EXPECT_EQ(iterateSwitch(pane)->state(), OffState);
}

TEST_F(BindingPane, AGroupRemovedWhileShownLeavesThePopUpAndTheEditors) {
    ZNRBaseReportGroup* orders = addGroup("Orders");
    addGroup("Customers");
    Ref<ZNRTable> table = place<ZNRTable>(Rect{{20, 20}, {200, 100}});
    table->setMergeDataSource(orders);
    QVInspector* pane = attach(bindingPaneName);
    ASSERT_NE(pane, nullptr);
    // Checked before the removal so that the nulls expected afterwards show a change and not a
    // pane that never had the group.
    ASSERT_EQ(selectedGroup(pane), orders);

    // Removing is a step of the document's undo history, which keeps the group alive.
    Ref<ZNRBaseReportGroup> removed(orders);
    ASSERT_TRUE(ZNRDocumentRemoveReportGroupWithName(document.get(), "Orders"));
    pane->doRevert(nullptr);
    EXPECT_EQ(titles(pane), (std::vector<std::string>{"- Not Bound to a Report Group -", "Customers"}));
    // With its group gone from the list, the pop-up falls back to the unbound item.
    EXPECT_EQ(popUp(pane)->indexOfSelectedItem(), 0);
    EXPECT_EQ(selectedGroup(pane), nullptr);
    for (QVReportGroupEditor* editor : editorsOf(pane)) EXPECT_EQ(editor->selectedReportGroup(), nullptr);
}

TEST_F(BindingPane, TheSplitViewHoldsTheThreeEditorsEachKeepingSeventyPoints) {
    ZNRBaseReportGroup* orders = addGroup("Orders");
    place<ZNRTable>(Rect{{20, 20}, {200, 100}})->setMergeDataSource(orders);
    QVInspector* pane = attach(bindingPaneName);
    ASSERT_NE(pane, nullptr);
    std::vector<QVReportGroupEditor*> editors = editorsOf(pane);
    ASSERT_EQ(editors.size(), 3u);
    // The order matters: the editor at each index is matched to the split view's subview at the
    // same index.
    const std::vector<std::string> classes{"QVReportGroupGroupItemEditor", "QVReportGroupBreakItemEditor",
                                           "QVReportGroupTotalItemEditor"};
    auto* split = outlet<SplitView>(pane, "splitView");
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->subviews().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(editors[i]->className(), classes[i]);
        auto* box = dynamicCast<Box>(split->subviews()[i].get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), editors[i]->reportGroupEditorDisplayName());
        EXPECT_TRUE(editors[i]->view()->isDescendantOf(box));
    }

    // The panel's window, shown, takes the divider drags.
    Window* window = split->window();
    ASSERT_NE(window, nullptr);
    window->orderFront(nullptr);
    // The divider's centre in window coordinates, which the drags take. It is worked out on each
    // call because the first drag moves the divider.
    auto dividerPoint = [&](long index) {
        Rect d = split->dividerRect(index);
        return split->convertPointToView({MidX(d), MidY(d)}, nullptr);
    };
    auto height = [&](std::size_t i) { return split->subviews()[i]->frame().size.height; };
    // Divider 0 only shares out height between the first two panes, so their sum, taken before any
    // drag, must survive both.
    const float firstAndSecond = height(0) + height(1);
    // Dragged to 60 points from the first pane's top, then from the second pane's bottom.
    Point from = dividerPoint(0);
    Point top = split->convertPointToView({MidX(split->bounds()), split->subviews()[0]->frame().origin.y + 60}, nullptr);
    // Keeping x fixed makes the drag vertical. It asks for a first pane of 60 points, and the
    // divider stops at 70.
    harness.drag(window, from, {from.x, top.y});
    EXPECT_NEAR(height(0), 70, 0.01);
    Rect second = split->subviews()[1]->frame();
    // Measured from the second pane's frame after the first drag; the target would leave that pane
    // at most 60 points, below its limit of 70.
    Point bottom = split->convertPointToView({MidX(split->bounds()), MaxY(second) - 60}, nullptr);
    harness.drag(window, dividerPoint(0), {from.x, bottom.y});
    EXPECT_NEAR(height(1), 70, 0.01);
    EXPECT_NEAR(height(0) + height(1), firstAndSecond, 0.01) << "no pane collapsed";
}

TEST_F(BindingPane, OnceDetachedThePaneKeepsNoReportGroup) {
    ZNRBaseReportGroup* orders = addGroup("Orders");
    place<ZNRTable>(Rect{{20, 20}, {200, 100}})->setMergeDataSource(orders);
    QVInspector* pane = attach(bindingPaneName);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(groupCount(pane), 1);
    page()->deselectAllGraphics();
    // Called for its effect, not its answer: asking what is offered makes the panel take up the
    // empty selection and detach the pane.
    offered();
    EXPECT_FALSE(pane->isAttached());
    // The document still has the group, so a count of 0 shows that the pane itself let go of it.
    EXPECT_EQ(groupCount(pane), 0);
    // An index of -1 means no item represents the group, so the pop-up's menu does not hold it
    // either.
    EXPECT_EQ(popUp(pane)->indexOfItemWithRepresentedObject(orders), -1);
}
