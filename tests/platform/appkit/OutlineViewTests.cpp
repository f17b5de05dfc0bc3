// Outline views through the harness: rows flattened from expanded items,
// the disclosure triangle, the delegate's vetoes, reloads that keep what is
// open, and drops proposed to the data source as an item and child index.
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/OutlineView.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/ToolTipManager.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

class Node : public ns::Object {
    NS_OBJECT(Node, ns::Object)
    static void describeClass(ns::ClassBuilder<Node>&) {}

public:
    std::string name;
    std::vector<ns::Ref<Node>> children;
    // Answers whether the item can be expanded. It is set once by with(), so changing children
    // afterwards does not update it.
    bool folder = false;

    static ns::Ref<Node> with(std::string name, std::vector<ns::Ref<Node>> children = {}, bool folder = true) {
        auto node = ns::make<Node>();
        node->name = std::move(name);
        // Must come before the move on the next line: it reads children, which is empty once moved
        // from, and every node would become a leaf. With the default argument, a node is a folder
        // exactly when it has children.
        node->folder = folder && !children.empty();
        node->children = std::move(children);
        return node;
    }
};
NS_DEFINE_CLASS(Node)

// Data source and delegate: a small tree, a name the delegate will not open
// and one it will not select, and a record of drops.
class OutlineTree : public ns::Object {
    NS_OBJECT(OutlineTree, ns::Object)
    static void describeClass(ns::ClassBuilder<OutlineTree>& b) {
        // The view reaches these members by selector, so a member left out of the table is never
        // asked. Each selector has as many colons as its member has parameters.
        b.method("outlineView:numberOfChildrenOfItem:", &OutlineTree::count)
            .method("outlineView:child:ofItem:", &OutlineTree::child)
            .method("outlineView:isItemExpandable:", &OutlineTree::expandable)
            .method("outlineView:objectValueForTableColumn:byItem:", &OutlineTree::value)
            .method("outlineView:shouldExpandItem:", &OutlineTree::shouldExpand)
            .method("outlineView:shouldSelectItem:", &OutlineTree::shouldSelect)
            .method("outlineViewItemDidExpand:", &OutlineTree::didExpand)
            .method("outlineView:validateDrop:proposedItem:proposedChildIndex:", &OutlineTree::validateDrop)
            .method("outlineView:acceptDrop:item:childIndex:", &OutlineTree::acceptDrop)
            .method("outlineView:toolTipForCell:rect:tableColumn:item:mouseLocation:", &OutlineTree::toolTip);
    }

public:
    // a (a1, a2 (a2x)), b (b1), c
    ns::Ref<Node> root = Node::with(
        "", {Node::with("a", {Node::with("a1"), Node::with("a2", {Node::with("a2x")})}),
             Node::with("b", {Node::with("b1")}), Node::with("c")});
    std::string unopenable, unselectable;
    std::vector<std::string> expanded, proposals, accepted;
    bool retargetToFirstChild = false;

    // A null item stands for the top level and maps to root, so the other methods need no special
    // case for it. The cast is unchecked: the items passed in must be Nodes.
    Node* node(ns::Object* item) { return item ? static_cast<Node*>(item) : root.get(); }
    int count(ns::OutlineView*, ns::Object* item) { return int(node(item)->children.size()); }
    // The index is not checked; it has to lie below what count returned for the same item.
    ns::Ref<ns::Object> child(ns::OutlineView*, int index, ns::Object* item) { return node(item)->children[index]; }
    bool expandable(ns::OutlineView*, ns::Object* item) { return node(item)->folder; }
    ns::Ref<ns::Object> value(ns::OutlineView*, ns::TableColumn*, ns::Object* item) {
        return ns::String::with(node(item)->name);
    }
    bool shouldExpand(ns::OutlineView*, ns::Object* item) { return node(item)->name != unopenable; }
    bool shouldSelect(ns::OutlineView*, ns::Object* item) { return node(item)->name != unselectable; }
    void didExpand(ns::Notification* note) {
        // The notification carries the opened item in its user info under "NSObject", not as an
        // argument.
        expanded.push_back(node(note->userInfo()->objectForKey("NSObject"))->name);
    }
    unsigned validateDrop(ns::OutlineView* view, ns::DraggingInfo*, ns::Object* item, int index) {
        // Recorded before any refusal, so a test can also see proposals that were turned down. An
        // index of -1 means on the item itself; 0 and up is a place among its children.
        proposals.push_back(node(item)->name + "@" + std::to_string(index));
        if (node(item)->name == "c") return ns::DragOperationNone;
        // Changes the target while the drop is still being validated, so acceptDrop is later
        // called with index 0 in place of the proposed one.
        if (retargetToFirstChild) view->setDropItem(item, 0);
        return ns::DragOperationCopy;
    }
    bool acceptDrop(ns::OutlineView*, ns::DraggingInfo*, ns::Object* item, int index) {
        accepted.push_back(node(item)->name + "@" + std::to_string(index));
        return true;
    }
    // The cell's text and its column's; none for "c".
    ns::Ref<ns::String> toolTip(ns::OutlineView*, ns::Cell* cell, ns::Rect, ns::TableColumn* column, ns::Object* item,
                                ns::Point) {
        if (node(item)->name == "c") return nullptr;
        // Reading the text from the cell, not the node, also shows that the cell was filled with
        // this row's value before the question was asked.
        return ns::String::with(cell->stringValue() + " in " + column->identifier()->description());
    }
};
NS_DEFINE_CLASS(OutlineTree)

struct Outline {
    // Declared first because members are built in order and the window below comes from it; it is
    // also destroyed last, after the views.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 300));
    ns::Ref<ns::OutlineView> outline = ns::make<ns::OutlineView>(ns::MakeRect(0, 0, 200, 200));
    ns::Ref<OutlineTree> tree = ns::make<OutlineTree>();

    Outline() {
        auto column = ns::TableColumn::withIdentifier(ns::String::with("name"));
        column->setWidth(150);
        outline->addTableColumn(column.get());
        outline->setDataSource(tree.get());
        outline->setDelegate(tree.get());
        window->contentView()->addSubview(outline.get());
    }
    Node* item(const std::string& path) {
        Node* node = tree->root.get();
        // Each digit picks a child by index, starting at the root: "010" goes to a, then a2, then
        // a2x. Paths must exist in the tree, and only indexes 0 to 9 can be written. They follow
        // the current children, so an insertion changes what a path names.
        for (char step : path) node = node->children[step - '0'].get();
        return node;
    }
    // "name/level" for every row.
    std::string rows() const {
        // Built from the view's own rows, not from the tree, so it shows what the outline has
        // flattened. Every entry ends in a space, the last one too.
        std::string text;
        for (int row = 0; row < outline->numberOfRows(); ++row)
            text += static_cast<Node*>(outline->itemAtRow(row))->name + "/" +
                    std::to_string(outline->levelForRow(row)) + " ";
        return text;
    }
    // Converting to a null view gives window coordinates, which the harness's mouse calls take.
    ns::Point inWindow(ns::Point point) const { return outline->convertPointToView(point, nullptr); }
};

} // namespace

TEST(OutlineViewTest, ExpandingFlattensChildrenIntoRowsWithLevels) {
    Outline o;
    struct Step {
        std::function<void()> change;
        const char* rows;
    };
    // The steps build on each other: each starts from the rows the one before it left, so their
    // order matters.
    const Step steps[] = {
        {[] {}, "a/0 b/0 c/0 "},
        {[&] { o.outline->expandItem(o.item("0")); }, "a/0 a1/1 a2/1 b/0 c/0 "},
        {[&] { o.outline->expandItem(o.item("2")); }, "a/0 a1/1 a2/1 b/0 c/0 "}, // a leaf does not open
        {[&] { o.outline->collapseItem(o.item("0")); }, "a/0 b/0 c/0 "},
        {[&] { o.outline->expandItem(o.item("0"), true); }, "a/0 a1/1 a2/1 a2x/2 b/0 c/0 "},
        {[&] { o.outline->collapseItem(o.item("0")); }, "a/0 b/0 c/0 "},
        // The subtree stays open beneath a closed item and shows again when it reopens.
        {[&] { o.outline->expandItem(o.item("0")); }, "a/0 a1/1 a2/1 a2x/2 b/0 c/0 "},
        {[&] { o.outline->collapseItem(o.item("0"), true); }, "a/0 b/0 c/0 "},
        {[&] { o.outline->expandItem(o.item("0")); }, "a/0 a1/1 a2/1 b/0 c/0 "},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(o.rows(), step.rows);
    }
    // The last step leaves a open and a2 closed, so the rows are a, a1, a2, b, c and a2 is row 2.
    EXPECT_EQ(o.outline->rowForItem(o.item("01")), 2);
    EXPECT_EQ(o.outline->levelForItem(o.item("01")), 1);
    EXPECT_EQ(o.outline->parentForItem(o.item("01")), o.item("0"));
    EXPECT_EQ(o.outline->parentForItem(o.item("0")), nullptr);
    EXPECT_EQ(o.outline->rowForItem(o.item("010")), -1); // under a closed item
    EXPECT_EQ(o.outline->itemAtRow(5), nullptr);
    // Outline column cells are indented by level past the triangle.
    EXPECT_EQ(o.outline->frameOfCellAtColumnRow(0, 2).origin.x - o.outline->frameOfCellAtColumnRow(0, 0).origin.x,
              16);
    // One entry per item that really opened: a; nothing for the leaf c; a and a2 for the recursive
    // expand; a alone when it reopens over a still open a2; and a again after the recursive
    // collapse.
    EXPECT_EQ(o.tree->expanded, (std::vector<std::string>{"a", "a", "a2", "a", "a"}));
}

TEST(OutlineViewTest, SelectionFollowsItsItemAndTheDelegateMayRefuse) {
    Outline o;
    o.tree->unopenable = "b";
    o.outline->expandItem(o.item("1"));
    EXPECT_EQ(o.rows(), "a/0 b/0 c/0 ");
    o.outline->selectRow(2, false); // c
    o.outline->expandItem(o.item("0"));
    // Opening a puts a1 and a2 above c, moving it from row 2 to row 4, and the selection moves
    // along.
    EXPECT_EQ(o.outline->selectedRow(), 4);
    EXPECT_EQ(o.outline->itemAtRow(o.outline->selectedRow()), o.item("2"));
    o.outline->selectRow(1, false); // a1, then hidden by collapsing its parent
    o.outline->collapseItem(o.item("0"));
    // Zero shows two things: selecting a1 replaced the selection of c, and hiding a1 did not pass
    // the selection on to its parent.
    EXPECT_EQ(o.outline->numberOfSelectedRows(), 0);

    // A click on a row the delegate will not have selected leaves the selection alone.
    o.tree->unselectable = "c";
    // Starts from a selected row, so that a refused click can be told from one that clears the
    // selection.
    o.outline->selectRow(0, false);
    ns::Rect cell = o.outline->frameOfCellAtColumnRow(0, 2);
    o.harness.click(o.window.get(), o.inWindow({cell.origin.x + 5, cell.origin.y + 5}));
    EXPECT_EQ(o.outline->selectedRow(), 0);
}

TEST(OutlineViewTest, ClickingTheTriangleOpensAndOptionClickOpensTheSubtree) {
    Outline o;
    auto clickTriangle = [&](int row, unsigned modifiers = 0) {
        // Asked for anew at each click, since opening and closing items moves the rows below them.
        ns::Rect box = o.outline->frameOfOutlineCellAtRow(row);
        ASSERT_FALSE(ns::IsEmptyRect(box));
        o.harness.click(o.window.get(), o.inWindow({ns::MidX(box), ns::MidY(box)}), modifiers);
    };
    EXPECT_TRUE(ns::IsEmptyRect(o.outline->frameOfOutlineCellAtRow(2))); // c has no triangle
    clickTriangle(0);
    EXPECT_EQ(o.rows(), "a/0 a1/1 a2/1 b/0 c/0 ");
    EXPECT_EQ(o.outline->numberOfSelectedRows(), 0); // the triangle does not select
    clickTriangle(0);
    EXPECT_EQ(o.rows(), "a/0 b/0 c/0 ");
    clickTriangle(0, ns::AlternateKeyMask);
    EXPECT_EQ(o.rows(), "a/0 a1/1 a2/1 a2x/2 b/0 c/0 ");
    clickTriangle(2); // a2, one level in
    EXPECT_EQ(o.rows(), "a/0 a1/1 a2/1 b/0 c/0 ");
}

TEST(OutlineViewTest, ReloadingAnItemWithChildrenKeepsWhatIsOpen) {
    Outline o;
    o.outline->expandItem(o.item("0"), true);
    o.outline->expandItem(o.item("1"));
    // Rows are a, a1, a2, a2x, b, b1, c, which makes b1 row 5.
    o.outline->selectRow(5, false); // b1
    // Inserted at the front, so the old children change index; items must be matched by identity
    // for a2 to stay open.
    o.item("0")->children.insert(o.item("0")->children.begin(), Node::with("a0"));
    o.outline->reloadItem(o.item("0"));
    EXPECT_EQ(o.rows(), "a/0 a1/1 a2/1 a2x/2 b/0 b1/1 c/0 "); // without children nothing is asked again
    o.outline->reloadItem(o.item("0"), true);
    EXPECT_EQ(o.rows(), "a/0 a0/1 a1/1 a2/1 a2x/2 b/0 b1/1 c/0 ");
    // The new row a0 pushes b1 from row 5 to row 6; the selection has to follow the item, not the
    // number.
    EXPECT_EQ(o.outline->itemAtRow(o.outline->selectedRow()), o.item("10"));
    o.tree->root->children.pop_back();
    o.outline->reloadData();
    EXPECT_EQ(o.rows(), "a/0 a0/1 a1/1 a2/1 a2x/2 b/0 b1/1 ");
}

TEST(OutlineViewTest, DropsAreProposedAsAnItemAndAChildIndex) {
    Outline o;
    const char* type = "outline test item";
    o.outline->registerForDraggedTypes({type});
    o.outline->expandItem(o.item("0"));
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
    pasteboard->declareTypes({type}, nullptr);
    pasteboard->setString("x", type);
    // Points in the rows: the middle of a row is on its item, its top quarter before it, its bottom after it.
    auto dropAt = [&](float x, float y) {
        ns::DragOperation result = ns::DragOperationNone;
        // The hook has to be in place before dragImage starts, because it supplies the moves and
        // the drop while the drag runs. By the time dragImage returns, result has been set.
        o.harness.duringDrags([&](ns::DragSession* session) {
            session->moveTo(o.window.get(), o.inWindow({x, y}));
            result = session->drop();
        });
        auto press = ns::Event::mouseEvent(ns::EventType::LeftMouseDown, {5, 5}, 0, o.window.get(), 1);
        o.window->contentView()->dragImage(ns::make<ns::Image>(ns::Size{8, 8}).get(), {0, 0}, {0, 0}, press.get(),
                                           pasteboard, nullptr, false);
        return result;
    };
    float pitch = o.outline->rectOfRow(0).size.height;
    struct Case {
        float y;
        const char* proposal;
        bool accepted;
    };
    // With a open the rows are a, a1, a2, b, c, numbered 0 to 4, and y divided by pitch gives the
    // row. So 3.9 lies near the bottom of row 3, which is b; b is child 1 of the top level, and
    // the place after it is index 2.
    const Case cases[] = {
        {pitch * 1.5f, "a1@-1", true},      // onto a1
        {pitch * 2 + 1, "a@1", true},       // just above a2: between a's children
        {pitch * 0.9f, "a@0", true},        // bottom of the open a: its first child
        {pitch * 3.9f, "@2", true},         // bottom of the closed b: after it among the top level
        {pitch * 4.5f, "c@-1", false},      // refused by the data source
    };
    for (const Case& c : cases) {
        o.tree->proposals.clear();
        o.tree->accepted.clear();
        ns::DragOperation result = dropAt(20, c.y);
        // Stops here if nothing was proposed, as back() on an empty vector is undefined.
        ASSERT_FALSE(o.tree->proposals.empty()) << c.proposal;
        // Only the last proposal counts, since validation may run more than once during a drag.
        EXPECT_EQ(o.tree->proposals.back(), c.proposal);
        EXPECT_EQ(result, c.accepted ? ns::DragOperationCopy : ns::DragOperationNone) << c.proposal;
        // Also checks that a refused drop never reaches acceptDrop.
        EXPECT_EQ(o.tree->accepted, c.accepted ? std::vector<std::string>{c.proposal} : std::vector<std::string>{})
            << c.proposal;
    }
    // The data source's retargeting is what the drop is made with.
    o.tree->accepted.clear();
    o.tree->retargetToFirstChild = true;
    // The middle of b would be proposed as b@-1; validateDrop turns that into b@0.
    dropAt(20, pitch * 3.5f);
    EXPECT_EQ(o.tree->accepted, std::vector<std::string>{"b@0"});
}

namespace {

// Answers the outline's own forms of the row-drag and edit questions.
class ItemAskingTree : public OutlineTree {
    NS_OBJECT(ItemAskingTree, OutlineTree)
    static void describeClass(ns::ClassBuilder<ItemAskingTree>& b) {
        // Lists only the added selectors; the questions about rows are still answered by what
        // OutlineTree registered.
        b.method("outlineView:writeItems:toPasteboard:", &ItemAskingTree::writeItems)
            .method("outlineView:shouldEditTableColumn:item:", &ItemAskingTree::shouldEdit)
            .method("outlineView:setObjectValue:forTableColumn:byItem:", &ItemAskingTree::setValue);
    }

public:
    std::vector<std::string> written, asked;
    bool writeItems(ns::OutlineView*, ns::Array* items, ns::Pasteboard* pasteboard) {
        for (std::size_t i = 0; i < items->count(); ++i) written.push_back(node(items->objectAtIndex(i))->name);
        pasteboard->declareTypes({ns::NSStringPboardType}, nullptr);
        pasteboard->setString("dragged", ns::NSStringPboardType);
        return true;
    }
    bool shouldEdit(ns::OutlineView*, ns::TableColumn*, ns::Object* item) {
        // Noted before answering, so refused items are on record as well.
        asked.push_back(node(item)->name);
        return node(item)->name == "b";
    }
    // Discards the value: the test looks at which row is being edited, not at what an edit stores.
    void setValue(ns::OutlineView*, ns::Object*, ns::TableColumn*, ns::Object*) {}
};
NS_DEFINE_CLASS(ItemAskingTree)

} // namespace

TEST(OutlineViewTest, RowDragsAndEditsAskTheDataSourceAndDelegateAboutItems) {
    Outline o;
    auto tree = ns::make<ItemAskingTree>();
    o.outline->setDataSource(tree.get());
    o.outline->setDelegate(tree.get());
    // Makes the column editable, so that a refusal below comes from shouldEdit.
    o.outline->tableColumns()[0]->setEditable(true);
    // The new tree has its own nodes, so rows holding the old ones must be fetched again. From
    // here o.item() would still walk the old tree and is not used.
    o.outline->reloadData();

    // Rows a, b, c: a drag from b carries b.
    float pitch = o.outline->rectOfRow(0).size.height;
    bool dragged = false;
    o.harness.duringDrags([&](ns::DragSession* session) {
        if (auto text = session->info()->draggingPasteboard()->stringForType(ns::NSStringPboardType))
            dragged = text->description() == "dragged";
        session->moveTo(o.window.get(), o.inWindow({20, pitch * 2.5f}));
        session->drop();
    });
    // Starts in the middle of row 1, which is b, and ends over row 2.
    o.harness.drag(o.window.get(), o.inWindow({20, pitch * 1.5f}), o.inWindow({60, pitch * 2.5f}));
    // Removes the hook, which refers to this test's local variables and must not run after they
    // are gone.
    o.harness.duringDrags(nullptr);
    EXPECT_TRUE(dragged);
    EXPECT_EQ(tree->written, std::vector<std::string>{"b"});

    // Editing asks about the row's item: b may be edited, c may not.
    o.outline->editColumn(0, 2, nullptr, true);
    EXPECT_EQ(o.outline->editedRow(), -1);
    o.outline->editColumn(0, 1, nullptr, true);
    EXPECT_EQ(o.outline->editedRow(), 1);
    // One question per attempt, in order: the refused c first, then b.
    EXPECT_EQ(tree->asked, (std::vector<std::string>{"c", "b"}));
}

TEST(OutlineViewTest, TheDelegateGivesTheCellUnderThePointerItsToolTip) {
    Outline o;
    // The view's own text, shown where the delegate returns none, as it does for c.
    o.outline->setToolTip("The tree");
    o.outline->expandItem(o.item("0"));
    ns::ToolTipManager& tips = ns::ToolTipManager::shared();
    // Rows: a, a1, a2, b, c.
    auto tipOverRow = [&](int row) {
        ns::Rect cell = o.outline->frameOfCellAtColumnRow(0, row);
        o.harness.postMouse(ns::EventType::MouseMoved, o.window.get(), o.inWindow({ns::MidX(cell), ns::MidY(cell)}));
        // Lets the move be handled before time passes, so the wait for the tip has begun when the
        // clock is advanced; the second run then lets the tip appear.
        o.harness.runUntilIdle();
        o.harness.clock().advance(ns::ToolTipManager::initialDelay);
        o.harness.runUntilIdle();
        return tips.shownText();
    };
    // Row 0 comes after the fallback on row 4, so the test also sees a cell's own text return once
    // the view's text has been shown.
    const std::pair<int, const char*> cases[] = {
        {1, "a1 in name"}, {3, "b in name"}, {4, "The tree"}, {0, "a in name"}};
    for (auto [row, tip] : cases) EXPECT_EQ(tipOverRow(row), tip) << "row " << row;
    // The manager is shared, so a tip left showing would carry over into later tests.
    tips.hide();
}
