// The group pane and the conditional group pane over engine groups: members
// listed front first (or in member order), reordering and the not-found
// row, members out of view moved back, a row dragged out and held aside,
// the conditional pane superseding the group pane, the displayed member and
// its printing condition edited through the toggle, the token wells and the
// comparison pop-up.
#include "InspectorFixture.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/styles/controls/QVInspectorMergeTokenTextView.h"

#include "appkit/Button.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/SegmentedControl.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {

// Builds a group of three graphics and drives the group pane and the conditional group pane over
// it, by sending them the messages their tables, buttons and token wells send. The results are
// read from the group's member order, the page's selection, the printing condition and the name of
// the undo step. `GroupPanes` makes the graphics and the group. `ConditionalPane` builds on it
// with a conditional group whose middle member is displayed and whose pane is already attached.
// Set-up steps are wiped from the undo manager, so a later undo concerns only the action under
// test.
struct GroupPanes : InspectorPaneFixture {
    // Held by strong references, since the tests take members out of the group and still compare
    // against them. Their order here is the member order: `back` is index 0, `front` index 2.
    Ref<ZNRGraphic> back, middle, front;

    GroupPanes() : InspectorPaneFixture({QUIVERA_GROUP_INSPECTOR_PLUGIN, QUIVERA_CONDITIONAL_GROUP_INSPECTOR_PLUGIN}) {
        // Each graphic has a class of its own, so its undo name shows which member a row lists.
        // All are 40 by 40 and start at x 10, 60 and 110, which leaves 10 between neighbours and
        // no overlap.
        back = Ref<ZNRGraphic>(place<ZNRRectangle>(Rect{{10, 10}, {40, 40}}, false).get());
        middle = Ref<ZNRGraphic>(place<ZNROval>(Rect{{60, 10}, {40, 40}}, false).get());
        front = Ref<ZNRGraphic>(place<ZNRLine>(Rect{{110, 10}, {40, 40}}, false).get());
    }
    // The three graphics grouped (by `cls`) and the group selected alone.
    Ref<ZNRGraphicGroup> groupAs(Class* cls) {
        Ref<ZNRGraphic> group;
        // Groups the same three graphics on every call, so an earlier group has to be dissolved
        // before this is called again.
        step([&] { group = page()->groupGraphicsUsingClass({back, middle, front}, cls); });
        page()->setSelectedGraphic(group.get());
        // Has to follow the grouping, otherwise an undo in a test could take the group itself
        // apart.
        document->undoManager()->removeAllActions();
        return Ref<ZNRGraphicGroup>(dynamicCast<ZNRGraphicGroup>(group.get()));
    }
    static KLTDragInsertionTableView* tableOf(QVInspector* pane, const char* key) {
        return dynamicCast<KLTDragInsertionTableView>(pane->valueForKey(key).get());
    }
    static Ref<Object> ask(QVInspector* pane, const char* selector, std::initializer_list<Object*> arguments) {
        Ref<Object> answer;
        // A send that reports failure is recorded with its selector, and the test goes on. For
        // messages without a result the returned reference stays empty, so only callers expecting
        // a value may use it.
        EXPECT_TRUE(sendWithArguments(pane, selector, arguments, &answer)) << selector;
        return answer;
    }
    static std::string kindInRow(QVInspector* pane, KLTDragInsertionTableView* table, int row) {
        return ask(pane, "tableView:objectValueForTableColumn:row:",
                   {table, table->tableColumnWithIdentifier(String::with("className").get()), toObject(row).get()})
            ->description();
    }
    std::optional<std::string> moveRow(QVInspector* pane, KLTDragInsertionTableView* table, long from, long to) {
        // Sends the message that tells the pane of a row already moved, so the pane has to bring
        // the group into line. The rows are signed, which lets a test pass -1.
        return step([&] { ask(pane, "tableView:didMoveRow:toRow:", {table, toObject(from).get(), toObject(to).get()}); });
    }
};

TEST_F(GroupPanes, AGroupListsItsFrontMemberFirstAndTheTopRowMovedDownGoesToTheBack) {
    Ref<ZNRGraphicGroup> group = groupAs(ZNRGraphicGroup::classObject());
    QVInspector* pane = attach("Group Inspector");
    ASSERT_NE(pane, nullptr);
    KLTDragInsertionTableView* table = tableOf(pane, "tableView");
    ASSERT_EQ(table->numberOfRows(), 3);
    // The rows run against the member order: with three members, row r shows member 2 - r, so row
    // 0 is `front` and row 2 is `back`.
    EXPECT_EQ(kindInRow(pane, table, 0), front->localizedNameForUndo());
    EXPECT_EQ(kindInRow(pane, table, 2), back->localizedNameForUndo());
    EXPECT_EQ(table->selectedRow(), -1);
    // The description column in plain words and the document's units.
    auto described = [&](int row) {
        return ask(pane, "tableView:objectValueForTableColumn:row:",
                   {table, table->tableColumnWithIdentifier(String::with("description").get()), toObject(row).get()})
            ->description();
    };
    step([&] { document->setMeasurementUnitName("Inches"); });
    // An inch is 72 points, so 40 points give 40 / 72 = 0.5556, shown as 0.556.
    EXPECT_EQ(described(2), back->localizedNameForUndo() + ", 0.556 x 0.556 in");
    step([&] { document->setMeasurementUnitName("Points"); });
    step([&] { back->setRotation(30); });
    // The size stays 40 x 40 under rotation: the text gives the graphic's own size and adds the
    // angle, not the larger box around the turned shape.
    EXPECT_EQ(described(2), back->localizedNameForUndo() + ", 40 x 40 pt, rotated 30°");

    EXPECT_EQ(moveRow(pane, table, 0, 2), "reorder " + front->localizedNameForUndo());
    // The rows read front, middle, back. Moving row 0 to row 2 makes them middle, back, front, and
    // reading that upwards gives the member order front, back, middle.
    EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{front, back, middle}));
    // A destination outside the list is logged and refused: nothing moves, nothing is named.
    for (long to : {-1L, 3L}) {
        EXPECT_EQ(moveRow(pane, table, 0, to), std::nullopt) << to;
        EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{front, back, middle}));
    }
    // With nothing selected inside an open group the pane shows the open
    // group and the window information names the selected layer.
    page()->deselectAllGraphics();
    page()->setKeyGraphic(group.get());
    pane = attach("Group Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->informationForInspectorWindow(), page()->selectedLayer()->layerName());
    EXPECT_EQ(tableOf(pane, "tableView")->numberOfRows(), 3);
}

TEST_F(GroupPanes, MembersOutOfViewAreCountedShownRedAndMovedBackTogether) {
    Ref<ZNRGraphicGroup> group = groupAs(ZNRGraphicGroup::classObject());
    // A rotated group keeps its bounds, so members can leave them.
    step([&] {
        group->setRotation(180);
        back->moveBy({0, 2000});
        front->moveBy({2000, 0});
    });
    document->undoManager()->removeAllActions();
    QVInspector* pane = attach("Group Inspector");
    ASSERT_NE(pane, nullptr);
    auto* button = dynamicCast<Button>(pane->valueForKey("makeVisibleButton").get());
    EXPECT_EQ(button->title(), "Move 2 to visible");
    EXPECT_TRUE(button->isEnabled());
    // A row of a member in view: the button is for that member alone, and off.
    KLTDragInsertionTableView* table = tableOf(pane, "tableView");
    // Row 1 is the middle member whichever way the list runs, and the only one still in view.
    table->selectRow(1, false);
    EXPECT_EQ(button->title(), "Move to visible");
    EXPECT_FALSE(button->isEnabled());
    // Without a selected row the button stands for all members out of view again, which the click
    // below relies on.
    table->deselectAll(nullptr);

    EXPECT_EQ(step([&] { button->performClick(nullptr); }), "move graphics to visible");
    EXPECT_FALSE(group->isGraphicOutOfView(back.get()));
    EXPECT_FALSE(group->isGraphicOutOfView(front.get()));
    // Besides moving the members back, the click leaves the group open with all its members
    // selected, so the user can see what was moved.
    EXPECT_EQ(page()->keyGraphic(), group.get());
    EXPECT_EQ(page()->selectedGraphics(), group->graphics());

    // On a locked document the button stays off and rows neither move nor leave.
    step([&] { front->moveBy({2000, 0}); });
    document->setLocked(true);
    page()->setSelectedGraphic(group.get());
    pane = attach("Group Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(fromObject<bool>(ask(pane, "tableView:shouldMoveRow:toRow:",
                                      {table, toObject(0).get(), toObject(1).get()}).get()));
    EXPECT_FALSE(fromObject<bool>(ask(pane, "tableView:shouldRemoveRow:", {table, toObject(0).get()}).get()));
}

TEST_F(GroupPanes, ARowDraggedOutIsHeldAsideAndComesBackUnlessDroppedOutside) {
    Ref<ZNRGraphicGroup> group = groupAs(ZNRGraphicGroup::classObject());
    QVInspector* pane = attach("Group Inspector");
    ASSERT_NE(pane, nullptr);
    KLTDragInsertionTableView* table = tableOf(pane, "tableView");
    // The selector takes the leaving flag before the row, the reverse of this helper's order. True
    // announces that the row is being dragged out, false that it has come back.
    auto leave = [&](int row, bool leaving) {
        ask(pane, "tableView:will:removeRow:", {table, toObject(leaving).get(), toObject(row).get()});
    };
    leave(1, true);
    // While the member is away, an unstyled rectangle of zero size keeps its place, so the indexes
    // of the other members do not shift during the drag.
    auto* standIn = dynamicCast<ZNRRectangle>(group->graphicAtIndex(1));
    ASSERT_NE(standIn, nullptr);
    EXPECT_NE(group->graphicAtIndex(1), middle.get());
    EXPECT_EQ(standIn->bounds().size, (Size{0, 0}));
    EXPECT_TRUE(standIn->styles().empty());
    // The pane itself keeps hold of the absent member, and it has room for one only: the second
    // departure below, of another row, must raise.
    EXPECT_EQ(ask(pane, "removingGraphic", {}).get(), middle.get());
    try {
        Ref<Object> ignored;
        sendWithArguments(pane, "tableView:will:removeRow:", {table, toObject(true).get(), toObject(0).get()}, &ignored);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "Still have an old graphic ready for removal");
    }
    // Abandoned: the member is back, in a step named for it that never brings the stand-in back.
    EXPECT_EQ(step([&] { leave(1, false); }), "remove and replace " + middle->localizedNameForUndo());
    EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{back, middle, front}));
    document->undoManager()->undo();
    EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{back, middle, front}));
    // The order is the same before and after the undo, so the comparison alone could not show that
    // anything was undone. A redo being available does.
    ASSERT_TRUE(document->undoManager()->canRedo());
    document->undoManager()->redo();
    EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{back, middle, front}));
    document->undoManager()->removeAllActions();

    // The pane let go (its document closing, another selection) while a member is held.
    leave(0, true);
    // Detaching is the last chance to put the member back. If the pane skipped this, the group
    // would be left with the empty rectangle in place of `front`.
    pane->willDetach();
    EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{back, middle, front}));

    pane = attach("Group Inspector");
    leave(0, true);
    // Completes the removal begun by `leave`, which ran outside this step. The undo below
    // therefore has to bring back `front` itself and not the rectangle that filled its place when
    // the step began.
    EXPECT_EQ(step([&] { ask(pane, "tableView:removeRow:", {table, toObject(0).get()}); }),
              "remove " + front->localizedNameForUndo());
    EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{back, middle}));
    document->undoManager()->undo();
    EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{back, middle, front}));
}

TEST_F(GroupPanes, ADoubleClickSelectsTheMemberInsideTheGroupOrBeeps) {
    Ref<ZNRGraphicGroup> group = groupAs(ZNRGraphicGroup::classObject());
    QVInspector* pane = attach("Group Inspector");
    ASSERT_NE(pane, nullptr);
    KLTDragInsertionTableView* table = tableOf(pane, "tableView");
    // No row is selected yet, so there is no member to go to: the pane beeps once and makes no
    // undo step.
    EXPECT_EQ(step([&] { pane->performSelector("selectGraphic:", table); }), std::nullopt);
    EXPECT_EQ(beeps(), 1);
    // Row 2 is the back member, as the list runs front first. The beep count stays at 1
    // afterwards, which shows that this second call was silent.
    table->selectRow(2, false);
    step([&] { pane->performSelector("selectGraphic:", table); });
    EXPECT_EQ(page()->keyGraphic(), group.get());
    EXPECT_EQ(page()->selectedGraphic(), back.get());
    EXPECT_EQ(beeps(), 1);
}

TEST_F(GroupPanes, AConditionalGroupGetsTheAttributePaneInPlaceOfTheGroupPane) {
    groupAs(ZNRGraphicGroup::classObject());
    std::vector<std::string> plain = offered();
    EXPECT_NE(std::find(plain.begin(), plain.end(), "Group Inspector"), plain.end());
    EXPECT_EQ(std::find(plain.begin(), plain.end(), "Attribute Inspector"), plain.end());

    // Works on the group that `groupAs` left selected, and sets the three graphics free to be
    // grouped again with the other class.
    step([&] { page()->ungroupSelection(); });
    groupAs(ZNRConditionalGroup::classObject());
    std::vector<std::string> conditional = offered();
    EXPECT_NE(std::find(conditional.begin(), conditional.end(), "Attribute Inspector"), conditional.end());
    EXPECT_EQ(std::find(conditional.begin(), conditional.end(), "Group Inspector"), conditional.end());
}

struct ConditionalPane : GroupPanes {
    Ref<ZNRConditionalGroup> group;
    QVInspector* pane = nullptr;

    ConditionalPane() {
        group = Ref<ZNRConditionalGroup>(dynamicCast<ZNRConditionalGroup>(groupAs(ZNRConditionalGroup::classObject()).get()));
        // Displaying the middle member leaves a member on either side to switch to, and makes the
        // row expected at first, 1, differ from the ends.
        step([&] { group->setDisplayedGraphicIndex(1); });
        document->undoManager()->removeAllActions();
        // The result may be null, and a constructor cannot use the fatal assertions, so the tests
        // check `pane` before using it.
        pane = attach("Attribute Inspector");
    }
    KLTDragInsertionTableView* table() const { return tableOf(pane, "displayedItemTableView"); }
    template <class T>
    T* view(const char* key) const {
        return dynamicCast<T>(pane->valueForKey(key).get());
    }
    // `token` dropped on the well `key`, as the well tells its delegate.
    // The undo step's name.
    std::optional<std::string> drop(ZNRMergeToken* token, const char* key) {
        auto* well = view<QVInspectorMergeTokenTextView>(key);
        // The well has to hold the token before the pane is told, because the message carries only
        // the well.
        well->setMergeToken(token);
        return step([&] { pane->performSelector("mergeTokenTextViewDidReceiveMergeToken:", well); });
    }
    std::string shownName() const { return group->displayedGraphic()->localizedNameForUndo(); }
    // Null while the displayed member has no condition. The tests ask again after each change
    // instead of keeping the pointer, as a change may bring another object.
    ZNRPrintingCondition* condition() const { return group->displayedGraphic()->printingCondition(); }
};

TEST_F(ConditionalPane, TheDisplayedMemberIsChosenByRowPositionOrNumber) {
    ASSERT_NE(pane, nullptr);
    // Unlike the group pane, this one lists in member order, so row and member index are the same
    // number.
    EXPECT_EQ(kindInRow(pane, table(), 0), back->localizedNameForUndo());
    EXPECT_EQ(table()->selectedRow(), 1);
    EXPECT_EQ(step([&] { table()->selectRow(2, false); }), "show " + front->localizedNameForUndo());
    EXPECT_EQ(group->displayedGraphic(), front.get());

    auto* number = view<TextField>("displayedGraphicIndexField");
    auto* position = view<SegmentedControl>("displayedGraphicPositionControl");
    ASSERT_EQ(position->segmentCount(), 3);
    // Numbers typed count from 1 and are held within the three members: "2" shows index 1, "0"
    // goes to index 0 and "9" to index 2. Segments count from 0, and having none selected falls
    // back to index 0. The cases share one group, and each expected index differs from the one
    // before it (2, then 1, 0, 2, 0, 1), so a choice that did nothing would be noticed.
    const struct {
        const char* name;
        std::function<void()> choose;
        std::size_t displayed;
    } cases[] = {
        {"number 2", [&] { number->setStringValue("2"); pane->performSelector("setDisplayedGraphicIndex:", number); }, 1},
        {"number 0", [&] { number->setStringValue("0"); pane->performSelector("setDisplayedGraphicIndex:", number); }, 0},
        {"number 9", [&] { number->setStringValue("9"); pane->performSelector("setDisplayedGraphicIndex:", number); }, 2},
        {"no segment", [&] { position->setSelectedSegment(-1); pane->performSelector("setDisplayedGraphicByPosition:", position); }, 0},
        {"segment 2", [&] { position->setSelectedSegment(1); pane->performSelector("setDisplayedGraphicByPosition:", position); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        step(c.choose);
        EXPECT_EQ(group->displayedGraphicIndex(), c.displayed);
        EXPECT_EQ(table()->selectedRow(), int(c.displayed));
    }
    // An outside change: the revert keeps the displayed member's row selected.
    step([&] { group->setDisplayedGraphicIndex(2); });
    EXPECT_EQ(table()->selectedRow(), 2);
    // The field shows the position counted from 1, so index 2 reads "3".
    EXPECT_EQ(number->stringValue(), "3");
}

TEST_F(ConditionalPane, TheToggleAndTheWellsMakeConditionsAndTheComparisonKeepsBothTokens) {
    ASSERT_NE(pane, nullptr);
    auto* toggle = view<Button>("conditionActionButton");
    auto* comparison = view<PopUpButton>("conditionPopUp");
    EXPECT_EQ(toggle->title(), "Add Condition");
    EXPECT_FALSE(comparison->isEnabled());
    ASSERT_EQ(comparison->numberOfItems(), 7);

    // A token on the right well of a member without a condition goes on the left.
    Ref<ZNRMergeToken> name = ZNRMergeToken::mergeToken("Document", "name", "NSString", "Name");
    Ref<ZNRMergeToken> title = ZNRMergeToken::mergeToken("Document", "title", "NSString", "Title");
    EXPECT_EQ(drop(name.get(), "conditionRightTokenTextView"), "add condition to " + shownName());
    ASSERT_NE(condition(), nullptr);
    EXPECT_EQ(condition()->comparisonSelector().name(), "isEqualTo:");
    EXPECT_EQ(condition()->leftToken(), name.get());
    EXPECT_EQ(condition()->rightToken(), nullptr);
    EXPECT_EQ(view<QVInspectorMergeTokenTextView>("conditionLeftTokenTextView")->mergeToken(), name.get());
    EXPECT_EQ(toggle->title(), "Remove Condition");
    // The same well as before, but the member now has a condition, so the token stays on the right
    // and the step is a change, not an addition.
    EXPECT_EQ(drop(title.get(), "conditionRightTokenTextView"), "change condition of " + shownName());
    EXPECT_EQ(condition()->rightToken(), title.get());

    // Picks the item by the selector name it carries, not by its title. Selecting in code does not
    // notify the pane, so the action is sent on its own afterwards.
    comparison->selectItemAtIndex(comparison->indexOfItemWithRepresentedObject(String::with("doesContain:").get()));
    EXPECT_EQ(step([&] { pane->performSelector("setComparisonSelector:", comparison); }),
              "change condition of " + shownName());
    EXPECT_EQ(condition()->comparisonSelector().name(), "doesContain:");
    EXPECT_EQ(condition()->leftToken(), name.get());
    EXPECT_EQ(condition()->rightToken(), title.get());
    EXPECT_EQ(comparison->selectedItem()->title(), "contains");

    // Off removes it; on again gives an empty "isEqualTo:" one and opens the palette.
    toggle->setState(0);
    EXPECT_EQ(step([&] { pane->performSelector("addOrRemoveCondition:", toggle); }), "remove condition from " + shownName());
    EXPECT_EQ(condition(), nullptr);
    toggle->setState(1);
    EXPECT_EQ(step([&] { pane->performSelector("addOrRemoveCondition:", toggle); }), "add condition to " + shownName());
    ASSERT_NE(condition(), nullptr);
    EXPECT_EQ(condition()->comparisonSelector().name(), "isEqualTo:");
    // The new condition starts without tokens: those of the removed condition must not come back,
    // neither in the condition nor in the well.
    EXPECT_EQ(condition()->leftToken(), nullptr);
    EXPECT_EQ(view<QVInspectorMergeTokenTextView>("conditionLeftTokenTextView")->mergeToken(), nullptr);
    EXPECT_TRUE(QVMergeTokenManager::sharedMergeTokenManager()->mergeTokenPanelIsVisible());
}

TEST_F(ConditionalPane, ComparisonListsOfDifferentLengthsAreAPackagingError) {
    ASSERT_NE(pane, nullptr);
    // Two comparisons against one description: "isLessThan:" has no text to show, so the pane must
    // raise instead of building a pop-up with an unnamed item.
    Ref<Array> types = Array::withStrings({"isEqualTo:", "isLessThan:"});
    Ref<MutableDictionary> descriptions = make<MutableDictionary>();
    descriptions->setObjectForKey(String::with("is equal to").get(), "isEqualTo:");
    try {
        Ref<Object> ignored;
        sendWithArguments(pane, "configureConditionPopUpWithTypes:descriptions:", {types.get(), descriptions.get()},
                          &ignored);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
        EXPECT_EQ(e.reason(), "Mismatch in number a conditions and their descriptions");
    }
    // The pane's own lists match.
    EXPECT_EQ(view<PopUpButton>("conditionPopUp")->numberOfItems(), 7);
}

TEST_F(ConditionalPane, ARowMovedKeepsTheListInMemberOrderAtOnce) {
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(moveRow(pane, table(), 0, 2), "reorder " + back->localizedNameForUndo());
    // With rows in member order the move carries over directly: back, middle, front becomes
    // middle, front, back. The same move in the group pane gives front, back, middle.
    EXPECT_EQ(group->graphics(), (std::vector<Ref<ZNRGraphic>>{middle, front, back}));
    EXPECT_EQ(kindInRow(pane, table(), 2), back->localizedNameForUndo());
    // A row before the first is refused here too, without an undo step.
    EXPECT_EQ(moveRow(pane, table(), 0, -1), std::nullopt);
}

} // namespace
