// The expression outline: parents, term deletion and moves by key, the
// operation pop-up on a token's arrow, drops from a drag well and the drop
// rules, reload notices and the options column.
#include "ExpressionUITestSupport.h"

#include "QVKExpressionUI/KLTDragExpressionCell.h"
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpression+UIMenu.h"
#include "QVKExpressionUI/KLTExpressionCell.h"
#include "QVKExpressionUI/KLTExpressionDragWell.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QVKExpressionUI/OutlineView+KLTAdditions.h"
#include "appkit/Application.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PopUpButtonCell.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/CalendarDate.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace expressionuitest;

namespace {

// The editor a plug-in would be: data source and delegate of the outline,
// holder of the root, and the drag wells' delegate.
class Editor : public ns::Object {
    NS_OBJECT(Editor, ns::Object)
    static void describeClass(ns::ClassBuilder<Editor>& b) {
        // The outline and the drag wells reach these methods by selector, so an entry here is what
        // makes a method callable for them. The rootExpression property counts too: a drop is
        // refused when the data source doesn't offer it, as the bare object in the insertion test
        // shows.
        b.method("outlineView:numberOfChildrenOfItem:", &Editor::count)
            .method("outlineView:child:ofItem:", &Editor::child)
            .method("outlineView:isItemExpandable:", &Editor::expandable)
            .method("outlineView:objectValueForTableColumn:byItem:", &Editor::value)
            .method("outlineView:validateDrop:proposedItem:proposedChildIndex:", &Editor::validateDrop)
            .method("outlineView:acceptDrop:item:childIndex:", &Editor::acceptDrop)
            .method("outlineViewDidReloadData:", &Editor::didReload)
            .method("dragWellSendTypes:", &Editor::sendTypes)
            .method("dragWell:setDataForTypes:", &Editor::setData)
            .property("rootExpression", &Editor::rootExpression, &Editor::setRootExpression);
    }

public:
    // Owns the tree. A drop on the root swaps this reference through setRootExpression, so tests
    // read the root again after a drop instead of keeping the pointer they started with.
    ns::Ref<KLTExpression> root;
    // Runs from the start of the fixture, whose own reloadData already counts, so tests compare it
    // with a value taken just before the step they check.
    int reloads = 0;
    // One entry per validateDrop call, written as description@index, such as "5@-1" for a drop
    // onto the node 5 rather than between its terms.
    std::vector<std::string> proposals;

    KLTExpression* rootExpression() const { return root.get(); }
    void setRootExpression(KLTExpression* expression) { root = ns::Ref<KLTExpression>(expression); }

    // The cast is unchecked. It holds because child hands out nothing but expression nodes, so an
    // item that comes back from the outline is one too.
    KLTExpression* node(ns::Object* item) { return static_cast<KLTExpression*>(item); }
    int count(ns::OutlineView*, ns::Object* item) {
        // A null item stands for the level above the tree: it has the root as its single child, or
        // no child while there is no root.
        return item ? int(node(item)->numberOfTerms()) : (root ? 1 : 0);
    }
    // For a null item the index is ignored, since count reports at most one child there. For a
    // node the index must be below its numberOfTerms.
    ns::Ref<ns::Object> child(ns::OutlineView*, int index, ns::Object* item) {
        return item ? ns::Ref<ns::Object>(node(item)->termAtIndex(unsigned(index)))
                    : ns::Ref<ns::Object>(root);
    }
    bool expandable(ns::OutlineView*, ns::Object* item) { return node(item)->numberOfTerms() > 0; }
    // The value of a row is the node itself, not a text, because the column's KLTExpressionCell
    // works from the expression. The column isn't looked at.
    ns::Ref<ns::Object> value(ns::OutlineView*, ns::TableColumn*, ns::Object* item) {
        return ns::Ref<ns::Object>(item);
    }
    unsigned validateDrop(ns::OutlineView* view, ns::DraggingInfo* info, ns::Object* item, int index) {
        // The proposal is recorded before the pasteboard is read, so it is kept even when the drop
        // is then refused.
        proposals.push_back((item ? node(item)->expressionDescription() : "nil") + "@" +
                            std::to_string(index));
        auto expression = KLTExpressionFromPasteboard(info->draggingPasteboard());
        // The drop counts as internal only when this same outline started the drag. That flag
        // decides between a move and a copy.
        return static_cast<KLTExpressionOutlineView*>(view)->validateExpressionDrop(
            expression.get(), item, index, info->draggingSource() == view);
    }
    bool acceptDrop(ns::OutlineView* view, ns::DraggingInfo* info, ns::Object* item, int index) {
        // The expression is read from the pasteboard again; nothing is carried over from
        // validateDrop. The origin test must stay the same as there, or a drop offered as a copy
        // would be carried out as a move.
        auto expression = KLTExpressionFromPasteboard(info->draggingPasteboard());
        return static_cast<KLTExpressionOutlineView*>(view)->acceptExpressionDrop(
            expression.get(), item, index, info->draggingSource() == view);
    }
    void didReload(KLTExpressionOutlineView*) { ++reloads; }
    ns::Ref<ns::Array> sendTypes(KLTDragWell*) { return ns::Ref<ns::Array>(KLTExpressionPasteboardTypes()); }
    bool setData(KLTExpressionDragWell* well, ns::Pasteboard* pasteboard) {
        // A fresh node of the well's kind each time.
        auto fresh = ns::dynamicCast<KLTExpression>(well->expressionCell()->expression()->copy());
        KLTExpressionWriteToPasteboard(fresh.get(), pasteboard);
        return true;
    }
};
NS_DEFINE_CLASS(Editor)

// Takes the term commands itself.
class CommandTakingEditor : public Editor {
    NS_OBJECT(CommandTakingEditor, Editor)
    static void describeClass(ns::ClassBuilder<CommandTakingEditor>& b) {
        // The three commands share one method, so taken counts them together and can't tell which
        // one came. Everything else is inherited from Editor, which lets this class serve as data
        // source as well.
        b.method("outlineView:deleteBackward:", &CommandTakingEditor::take)
            .method("outlineView:moveBackward:", &CommandTakingEditor::take)
            .method("outlineView:moveForward:", &CommandTakingEditor::take)
            .method("outlineView:parentOfItem:", &CommandTakingEditor::parent);
    }

public:
    int taken = 0;
    // A node that is in no tree, so a parent lookup that returns it can only have had its answer
    // from the delegate.
    ns::Ref<KLTExpression> sentinel = constant("0");
    void take(ns::OutlineView*, ns::Object*) { ++taken; }
    ns::Ref<ns::Object> parent(ns::OutlineView*, ns::Object*) { return sentinel; }
};
NS_DEFINE_CLASS(CommandTakingEditor)

struct Outline {
    // Declared first because the window is made from it. Members are destroyed in reverse order,
    // so it also outlives the window, the outline and the editor.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 400, 300));
    ns::Ref<KLTExpressionOutlineView> outline =
        ns::make<KLTExpressionOutlineView>(ns::MakeRect(0, 60, 300, 240));
    ns::Ref<Editor> editor;
    ns::Ref<ns::TableColumn> column = ns::TableColumn::withIdentifier(ns::String::with("type").get());

    // Builds a window with a one-column outline over the given root, fully expanded and ready for
    // keys. Rows then follow the tree depth first: for sum(1, 5), row 0 is the sum, row 1 is 1 and
    // row 2 is 5.
    explicit Outline(ns::Ref<KLTExpression> root, ns::Ref<Editor> withEditor = ns::make<Editor>())
        : editor(std::move(withEditor)) {
        // The root has to be in place before reloadData below, which asks the editor for its
        // children.
        editor->root = std::move(root);
        column->setWidth(200);
        column->setDataCell(KLTExpressionCell::textCell("").get());
        outline->addTableColumn(column.get());
        outline->setRowHeight(20);
        outline->setDataSource(editor.get());
        outline->setDelegate(editor.get());
        outline->registerForDraggedTypes(ns::stringsOf(KLTExpressionPasteboardTypes()));
        window->contentView()->addSubview(outline.get());
        // Loading comes before expanding, since the root must be a known row before it can be
        // opened. The true argument opens the nodes below it as well.
        outline->reloadData();
        outline->expandItem(editor->root.get(), true);
        // Typed keys go to the window's first responder, so without this the key tests would not
        // reach the outline.
        window->makeFirstResponder(outline.get());
    }
    // A callback given to duringDrags can hold references to a test's locals, so it is dropped
    // while the harness still exists.
    ~Outline() { harness.duringDrags(nullptr); }

    KLTExpression* root() const { return editor->root.get(); }
    // The node must be in a visible row. The false argument replaces the current selection instead
    // of adding to it.
    void select(KLTExpression* node) { outline->selectRow(outline->rowForItem(node), false); }
    // The middle of a row's outline cell, and the middle of its token's arrow, in the window.
    ns::Point rowMiddle(int row, float x = 60) const {
        // Only the height comes from the row's frame; x is a fixed distance from the outline's
        // left edge. The default of 60 lands on the token's name in row 0, clear of its arrow.
        ns::Rect frame = outline->frameOfCellAtColumnRow(0, row);
        return outline->convertPointToView({x, ns::MidY(frame)}, nullptr);
    }
    // Uses the cell's own geometry, from the cell frame to the token's oval to its interior, then
    // steps 5 points in from the right edge. It gives a point for a leaf too, although a leaf has
    // no arrow, and the click test relies on that.
    ns::Point arrowOf(int row) const {
        ns::Rect frame = outline->frameOfCellAtColumnRow(0, row);
        auto* cell = static_cast<KLTExpressionCell*>(column->dataCell());
        ns::Rect interior = cell->interiorRectForOvalRect(cell->ovalRectForCellFrame(frame));
        return outline->convertPointToView({ns::MaxX(interior) - 5, ns::MidY(interior)}, nullptr);
    }
    std::string tree() const { return editor->root ? editor->root->rootExpressionDescription() : "nil"; }
};

} // namespace

TEST(KLTExpressionOutlineView, ParentsComeFromTheRowsAboveOrFromTheDelegate) {
    // The tree is sum((1 + 2), 3), deep enough to tell a direct parent from a grandparent and to
    // look up a term that follows an expanded sibling.
    auto inner = binary<KLTBinaryAddOperation>(constant("1"), constant("2"));
    auto root = arrayOf<KLTArraySumOperation>({inner, constant("3")});
    Outline o(root);
    // The items all belong to the tree, which outlives the answers.
    auto parentOf = [&](ns::Object* item) { return KLTOutlineViewParentOfItem(o.outline.get(), item).get(); };
    EXPECT_EQ(parentOf(root.get()), nullptr);
    EXPECT_EQ(parentOf(inner.get()), root.get());
    EXPECT_EQ(parentOf(inner->termAtIndex(1)), inner.get());
    EXPECT_EQ(parentOf(root->termAtIndex(1)), root.get());
    // Collapsing takes the rows of 1 and 2 away. The lookup works from the rows shown, so it finds
    // no parent for them although the tree still has one.
    o.outline->collapseItem(inner.get());
    EXPECT_EQ(parentOf(inner->termAtIndex(0)), nullptr); // not shown
    // The same lookup must also be reachable by selector on the outline itself.
    EXPECT_EQ(o.outline->performSelector(ns::SEL("parentOfItem:"), inner.get()).get(), root.get());

    auto taking = ns::make<CommandTakingEditor>();
    // Only the delegate changes; the rows still come from the first editor. They would answer root
    // for inner, so getting the sentinel shows that the delegate is asked first.
    o.outline->setDelegate(taking.get());
    EXPECT_EQ(parentOf(inner.get()), taking->sentinel.get());
}

TEST(KLTExpressionOutlineView, DeleteRemovesATermOnlyWhereItsParentHasMoreThanItsMinimum) {
    auto only = constant("4");
    auto square = unary<KLTUnarySquaredOperation>(only);
    auto root = arrayOf<KLTArraySumOperation>({constant("1"), square, constant("3")});
    Outline o(root);
    struct Step {
        KLTExpression* selected;
        bool beeps;
        const char* tree;
    };
    // The steps share one tree and run in order, so the one that changes it stands last. Its term
    // is looked up here, before anything has been deleted.
    const Step steps[] = {
        {nullptr, true, "sum(1, 4^ 2, 3)"},    // nothing selected
        {only.get(), true, "sum(1, 4^ 2, 3)"}, // the only term of a unary node
        {root.get(), true, "sum(1, 4^ 2, 3)"}, // the root has no parent
        {root->termAtIndex(0), false, "sum(4^ 2, 3)"},
    };
    for (const Step& step : steps) {
        if (step.selected)
            o.select(step.selected);
        else
            o.outline->deselectAll(nullptr);
        // Both counters keep running across steps, so each step measures its own difference.
        int beeps = ns::BeepCount(), reloads = o.editor->reloads;
        o.harness.typeKey(o.window.get(), ns::BackspaceCharacter);
        EXPECT_EQ(ns::BeepCount() - beeps, step.beeps ? 1 : 0) << step.tree;
        EXPECT_EQ(o.tree(), step.tree);
        // A refused deletion must not reload at all, while a successful one may reload more than
        // once. That is why this compares with greater than instead of an exact count.
        EXPECT_EQ(o.editor->reloads > reloads, !step.beeps) << step.tree;
    }
    EXPECT_EQ(o.outline->numberOfRows(), 4); // root, 4^ 2, 4, 3
}

TEST(KLTExpressionOutlineView, MovesSwapATermWithItsNeighbourAndKeepItSelected) {
    auto left = constant("6"), right = constant("3");
    auto root = binary<KLTBinarySubtractOperation>(left, right);
    Outline o(root);
    struct Step {
        KLTExpression* selected;
        char32_t key; // Control-B backward, Control-F forward
        bool beeps;
        const char* tree;
    };
    // The steps build on each other: the fourth turns 6 - 3 into 3 - 6 and the fifth turns it
    // back, so reordering them changes the expected texts.
    const Step steps[] = {
        {left.get(), 'b', true, "6 - 3"},  // the first cannot go back
        {right.get(), 'f', true, "6 - 3"}, // the last cannot go forward
        {root.get(), 'b', true, "6 - 3"},  // the root has no siblings
        {right.get(), 'b', false, "3 - 6"}, {right.get(), 'f', false, "6 - 3"},
    };
    for (const Step& step : steps) {
        o.select(step.selected);
        int beeps = ns::BeepCount();
        o.harness.typeKey(o.window.get(), step.key, ns::ControlKeyMask);
        EXPECT_EQ(ns::BeepCount() - beeps, step.beeps ? 1 : 0) << step.tree;
        EXPECT_EQ(o.tree(), step.tree);
        // The selection has to follow the node, not the row number. Moving 3 backward takes it
        // from row 2 to row 1, and row 1 must then be the selected one.
        EXPECT_EQ(o.outline->selectedRow(), o.outline->rowForItem(step.selected)) << step.tree;
        EXPECT_EQ(o.outline->numberOfSelectedRows(), 1);
    }
    // Paragraph keys are taken without a beep and leave the selection.
    o.select(left.get());
    int beeps = ns::BeepCount();
    o.harness.typeKey(o.window.get(), 'a', ns::ControlKeyMask);
    o.harness.typeKey(o.window.get(), 'e', ns::ControlKeyMask);
    EXPECT_EQ(ns::BeepCount(), beeps);
    EXPECT_EQ(o.outline->selectedRow(), o.outline->rowForItem(left.get()));
}

TEST(KLTExpressionOutlineView, ADelegateThatTakesTheTermCommandsGetsThemInstead) {
    auto root = arrayOf<KLTArraySumOperation>({constant("1"), constant("2"), constant("3")});
    auto editor = ns::make<CommandTakingEditor>();
    Outline o(root, editor);
    // The middle one of three terms is chosen because the outline could delete it or move it
    // either way itself. The unchanged tree below therefore shows that the outline left the work
    // to the delegate.
    o.select(root->termAtIndex(1));
    o.harness.typeKey(o.window.get(), ns::BackspaceCharacter);
    o.harness.typeKey(o.window.get(), 'b', ns::ControlKeyMask);
    o.harness.typeKey(o.window.get(), 'f', ns::ControlKeyMask);
    EXPECT_EQ(editor->taken, 3);
    EXPECT_EQ(o.tree(), "sum(1, 2, 3)");
}

TEST(KLTExpressionOutlineView, ClickingATokensArrowOpensItsOperationMenuElsewhereSelects) {
    auto root = binary<KLTBinaryAddOperation>(constant("6"), constant("3"));
    Outline o(root);
    // The menu layer: pick "Divide" from whatever menu is shown.
    static std::vector<std::string>* shown = nullptr;
    std::vector<std::string> menus;
    // The replacement below is a plain function pointer and can't capture anything, so it reaches
    // this test's list through the static pointer. It has to be set before the first click.
    shown = &menus;
    // Takes the place of the menu call, so no menu waits for a user. It notes the class of the
    // asking view and the number of items, then performs the item that stands for the divide
    // operation, recognised by its represented object and not by its title.
    ns::Category<ns::Menu>().classMethod(
        "popUpContextMenu:withEvent:forView:", +[](ns::Class*, ns::Menu* menu, ns::Event*, ns::View* view) {
            shown->push_back(view->isa()->name() + ":" + std::to_string(menu->numberOfItems()));
            for (long i = 0; i < menu->numberOfItems(); ++i)
                if (menu->itemAtIndex(i)->representedObject() ==
                    KLTSharedOperation<KLTBinaryDivideOperation>())
                    menu->performActionForItemAtIndex(i);
        });
    auto observer = ns::make<ns::Object>();
    int posted = 0;
    // Registered for root alone, so a post about another node would not be counted.
    ns::NotificationCenter::defaultCenter()->addObserver(observer.get(), KLTExpressionDidSelectOperation,
                                                         root.get(), [&](ns::Notification*) { ++posted; });

    // Starts with nothing selected, so the later count of 0 shows that the arrow click itself
    // selected nothing.
    o.outline->deselectAll(nullptr);
    o.harness.click(o.window.get(), o.arrowOf(0));
    EXPECT_EQ(menus, std::vector<std::string>{"KLTExpressionOutlineView:7"});
    // Choosing an operation keeps the terms: 6 and 3 stay in their places and only the operator
    // between them changes.
    EXPECT_EQ(o.tree(), "6 ÷ 3");
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(o.outline->numberOfSelectedRows(), 0); // the arrow does not select

    // A leaf has no arrow: the click selects its row; so does a click on the token's name.
    o.harness.click(o.window.get(), o.arrowOf(1));
    EXPECT_EQ(o.outline->selectedRow(), 1);
    o.harness.click(o.window.get(), o.rowMiddle(0));
    EXPECT_EQ(o.outline->selectedRow(), 0);
    // Still the one menu from the first click; neither of the two selecting clicks opened another.
    EXPECT_EQ(menus.size(), 1u);
    // The observer's block refers to posted and the static pointer to menus, both locals, so both
    // ties are cut before the test ends.
    ns::NotificationCenter::defaultCenter()->removeObserver(observer.get());
    shown = nullptr;
}

TEST(KLTExpressionOutlineView, DropsAreValidatedByItemChildIndexAndOrigin) {
    // The two targets hold the same terms but differ in room: a binary node is full with two,
    // while a sum can take more.
    auto full = binary<KLTBinaryAddOperation>(constant("1"), constant("2"));
    auto list = arrayOf<KLTArraySumOperation>({constant("1"), constant("2")});
    auto root = arrayOf<KLTArraySumOperation>({full, list});
    Outline o(root);
    auto dropped = constant("7");
    struct Case {
        KLTExpression* expression;
        KLTExpression* item;
        // An index of -1 means onto the item; 0 or more means an insertion before the term at that
        // index. For list, 2 is the place after its last term.
        int index;
        bool internal;
        ns::DragOperation answer;
    };
    const Case cases[] = {
        {nullptr, full.get(), -1, false, ns::DragOperationNone},
        {dropped.get(), nullptr, 0, false, ns::DragOperationNone},
        {dropped.get(), full.get(), 1, false, ns::DragOperationNone},  // between the terms of a full node
        {dropped.get(), full.get(), -1, false, ns::DragOperationCopy}, // onto it, whatever its terms
        {dropped.get(), full.get(), -1, true, ns::DragOperationMove},
        {dropped.get(), list.get(), 1, false, ns::DragOperationCopy},
        {dropped.get(), list.get(), 2, true, ns::DragOperationMove},
    };
    // The answer has two parts: whether the place can take the expression at all, and then Move
    // for a drag from this outline or Copy for one from elsewhere.
    for (const Case& c : cases)
        EXPECT_EQ(o.outline->validateExpressionDrop(c.expression, c.item, c.index, c.internal), c.answer)
            << (c.item ? c.item->expressionDescription() : "nil") << "@" << c.index;
}

TEST(KLTExpressionOutlineView, ADroppedNodeReplacesWrapsOrTakesOverWhatItWasDroppedOn) {
    struct Case {
        const char* name;
        // A factory rather than a node, since an accepted drop puts the node into a tree and each
        // case needs one that is still free.
        std::function<ns::Ref<KLTExpression>()> dropped;
        bool internal;
        const char* tree;
    };
    // All four drops land on the 5 in sum(1, 5). A new 0 + 0 takes the 5 as its first term and
    // becomes 5 + 0, whereas the same node moved within the outline pushes the 5 out and stays 0 +
    // 0.
    const Case cases[] = {
        {"new operation wraps", [] { return binary<KLTBinaryAddOperation>(constant("0"), constant("0")); },
         false, "sum(1, (5 + 0))"},
        {"new leaf takes the definition", [] { return keyPath("description"); }, false, "sum(1, 5)"},
        {"moved operation replaces",
         [] { return binary<KLTBinaryAddOperation>(constant("0"), constant("0")); }, true, "sum(1, (0 + 0))"},
        {"moved leaf replaces", [] { return keyPath("description"); }, true, "sum(1, description)"},
    };
    for (const Case& c : cases) {
        auto five = constant("5");
        Outline o(arrayOf<KLTArraySumOperation>({constant("1"), five}));
        auto dropped = c.dropped();
        int reloads = o.editor->reloads;
        EXPECT_TRUE(o.outline->acceptExpressionDrop(dropped.get(), five.get(), -1, c.internal)) << c.name;
        EXPECT_EQ(o.tree(), c.tree) << c.name;
        // In each case the dropped object itself ends up in the tree, even where it prints as 5.
        // Comparing texts alone would not show that.
        EXPECT_EQ(o.root()->termAtIndex(1), dropped.get()) << c.name;
        EXPECT_GT(o.editor->reloads, reloads) << c.name;
        EXPECT_TRUE(o.outline->isItemExpanded(dropped.get()) || dropped->numberOfTerms() == 0) << c.name;
        if (std::string(c.name) == "new leaf takes the definition") {
            // Only the definition passes over. The node keeps its own class, so it prints as 5
            // without being a constant.
            EXPECT_EQ(dropped->isa(), KLTKeyPathValueExpression::classObject()); // the key path "5"
        }
    }
}

TEST(KLTExpressionOutlineView, DroppingOnTheRootReplacesItThroughTheDataSource) {
    auto oldRoot = constant("5");
    Outline o(oldRoot);
    auto negate = unary<KLTUnaryNegateOperation>(constant("0"));
    EXPECT_TRUE(o.outline->acceptExpressionDrop(negate.get(), oldRoot.get(), -1, false));
    // The root has no parent whose term could be replaced, so the outline hands the new root to
    // the data source through rootExpression.
    EXPECT_EQ(o.root(), negate.get());
    // The wrapping rule holds here too: the old root moves into the place of the negation's 0.
    EXPECT_EQ(negate->termAtIndex(0), oldRoot.get());
    EXPECT_EQ(o.outline->numberOfRows(), 2);
    EXPECT_EQ(o.outline->itemAtRow(1), oldRoot.get());
}

TEST(KLTExpressionOutlineView, InsertionsGoBetweenTermsWhileTheNodeHasRoomAndNothingEntersItsOwnSubtree) {
    auto full = binary<KLTBinaryAddOperation>(constant("1"), constant("2"));
    auto root = arrayOf<KLTArraySumOperation>({constant("1"), full});
    Outline o(root);
    auto seven = constant("7");
    // Index 1 lies between the terms of a binary node that already has its two, so there is no
    // room.
    EXPECT_FALSE(o.outline->acceptExpressionDrop(seven.get(), full.get(), 1, false));
    EXPECT_TRUE(o.outline->acceptExpressionDrop(seven.get(), root.get(), 1, false));
    EXPECT_EQ(o.tree(), "sum(1, 7, (1 + 2))");
    // The rows are the sum at 0, 1 at row 1 and 7 at row 2, which also shows that the outline has
    // reloaded after the insertion.
    EXPECT_EQ(o.outline->rowForItem(seven.get()), 2);
    // A node moved onto, or into, its own subtree would have to contain itself.
    EXPECT_FALSE(o.outline->acceptExpressionDrop(root.get(), full.get(), -1, true));
    EXPECT_FALSE(o.outline->acceptExpressionDrop(root.get(), root.get(), 0, true));
    EXPECT_FALSE(o.outline->acceptExpressionDrop(full.get(), full->termAtIndex(0), -1, true));
    EXPECT_EQ(o.tree(), "sum(1, 7, (1 + 2))");
    // A missing expression or a missing target item is refused, not treated as a drop on the root.
    EXPECT_FALSE(o.outline->acceptExpressionDrop(nullptr, root.get(), 0, false));
    EXPECT_FALSE(o.outline->acceptExpressionDrop(seven.get(), nullptr, 0, false));

    // Without the root operations on the data source, nothing is taken.
    auto bare = ns::make<ns::Object>();
    o.outline->setDataSource(bare.get());
    EXPECT_FALSE(o.outline->acceptExpressionDrop(constant("8").get(), root.get(), 0, false));
    // The bare object goes out of scope before the outline does, so the editor is put back first.
    o.outline->setDataSource(o.editor.get());
    EXPECT_EQ(o.tree(), "sum(1, 7, (1 + 2))");
}

TEST(KLTExpressionOutlineView, ANodeDraggedFromAWellLandsWhereItIsDropped) {
    auto five = constant("5");
    Outline o(arrayOf<KLTArraySumOperation>({constant("1"), five}));
    // Lies to the right of the outline, which ends at x 300, so the two don't overlap and the drag
    // has to travel between them.
    auto well = ns::make<KLTExpressionDragWell>(ns::MakeRect(310, 10, 60, 30));
    o.window->contentView()->addSubview(well.get());
    auto cell = KLTDragExpressionCell::textCell("");
    cell->setExpression(binary<KLTBinaryMultiplyOperation>(constant("1"), constant("1")).get());
    well->setImageFromExpressionCell(cell.get());
    well->setDelegate(o.editor.get());

    ns::DragOperation done = ns::DragOperationNone;
    // Must be set before the drag starts, because the callback steers the session from inside it:
    // it goes to the target row and drops there.
    o.harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(o.window.get(), o.rowMiddle(2)); // the row of 5
        done = session->drop();
    });
    // Starts inside the well and leaves it, which begins the drag. Where the drop lands is settled
    // by the callback above, not by this end point.
    o.harness.drag(o.window.get(), {330, 25}, {320, 60});
    // The source is the well and not the outline, so the drop is a copy and follows the rules for
    // new nodes: 1 × 1 wraps the 5 and becomes 5 × 1.
    EXPECT_EQ(done, ns::DragOperationCopy);
    ASSERT_FALSE(o.editor->proposals.empty());
    EXPECT_EQ(o.editor->proposals.back(), "5@-1");
    EXPECT_EQ(o.tree(), "sum(1, (5 × 1))");
    // The well's own node is untouched: each drag carries a copy.
    EXPECT_EQ(well->expressionCell()->expression()->rootExpressionDescription(), "1 × 1");
}

TEST(KLTExpressionOutlineView, EveryReloadIsToldToTheDelegate) {
    auto root = binary<KLTBinaryAddOperation>(constant("1"), constant("2"));
    Outline o(root);
    int reloads = o.editor->reloads;
    o.outline->reloadData();
    o.outline->reloadItem(root.get());
    o.outline->reloadItem(root.get(), true);
    o.outline->performSelector(ns::SEL("reloadItem:"), root.get());
    // One notice for each of the four calls, including the reload with children, which must not
    // add one per term, and the call made by selector.
    EXPECT_EQ(o.editor->reloads - reloads, 4);
}

TEST(KLTExpressionOutlineView, TheOptionsColumnOffersTheValueClassesOnce) {
    Outline o(constant("5"));
    auto options = ns::TableColumn::withIdentifier(ns::String::with("options").get());
    auto popUp = ns::make<ns::PopUpButtonCell>("", false);
    options->setDataCell(popUp.get());
    o.outline->addTableColumn(options.get());
    // Called by hand because this outline is built in code and no nib wakes it. The column has to
    // be added first, as this call fills its pop-up cell.
    o.outline->awakeFromNib();
    // Stops the test on a wrong count, since the loop below reads items 0 to 3.
    ASSERT_EQ(popUp->numberOfItems(), 4);
    const std::pair<const char*, ns::Class*> expected[] = {{"Decimal", ns::DecimalNumber::classObject()},
                                                           {"Integer", ns::Number::classObject()},
                                                           {"String", ns::String::classObject()},
                                                           {"Date", ns::CalendarDate::classObject()}};
    for (long i = 0; i < 4; ++i) {
        EXPECT_EQ(popUp->itemAtIndex(i)->title(), expected[i].first);
        EXPECT_EQ(popUp->itemAtIndex(i)->representedObject(), expected[i].second);
    }
    EXPECT_EQ(popUp->font()->pointSize(), ns::Font::smallSystemFontSize());
    // A cell the nib filled is left as it is.
    o.outline->awakeFromNib();
    // Filling the cell a second time would have given eight items.
    EXPECT_EQ(popUp->numberOfItems(), 4);
}
