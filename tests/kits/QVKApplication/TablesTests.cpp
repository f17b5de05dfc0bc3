/*
 * Runs the table classes against WordList, a list of words that is data source and delegate at
 * once and journals what it is told. TableFixture puts one table of the chosen class in a window;
 * DragTable adds the reorder column and starts row drags by the handle. Callbacks given to
 * duringDrags steer a session while it runs, and the outcome is read afterwards from the journal,
 * the words and the table. The geometry rests on rows 19 points high, so the five starting rows
 * fill the table's 95 points.
 */
#include "QVKApplication/additions/TableView+KLTScrolling.h"
#include "QVKApplication/tables/KLTCustomTableHeaderView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKApplication/tables/KLTKeyDownTableView.h"
#include "QVKApplication/tables/KLTTableButtonCell.h"

#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/IndexSet.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// A list of words as data source, drag delegate and delegate of the tables.
class WordList : public ns::Object {
    NS_OBJECT(WordList, ns::Object)
    static void describeClass(ns::ClassBuilder<WordList>& b) {
        // The tables find these handlers by selector string, so a string must keep its exact
        // wording and have one colon for each argument.
        b.method("numberOfRowsInTableView:", &WordList::numberOfRows)
            .method("tableView:objectValueForTableColumn:row:", &WordList::objectValue)
            .method("tableView:didMoveRow:toRow:", &WordList::didMove)
            .method("tableView:shouldRemoveRow:", &WordList::shouldRemove)
            .method("tableView:will:removeRow:", &WordList::willRemove)
            .method("tableView:removeRow:", &WordList::remove)
            .method("draggingUpdated:tableView:", &WordList::draggingUpdated)
            .method("performDragOperation:tableView:", &WordList::performDrag)
            .method("concludeDragOperation:tableView:", &WordList::concludeDrag)
            .method("tableView:keyDown:", &WordList::keyDown)
            .method("tableViewDeleteSelectedRows:", &WordList::deleteSelectedRows)
            .method("tableView:didClickTableColumn:", &WordList::didClickColumn);
    }

public:
    std::vector<std::string> words{"alpha", "beta", "gamma", "delta", "epsilon"};
    std::vector<std::string> journal;
    bool removable = true;

    int numberOfRows(ns::TableView*) { return static_cast<int>(words.size()); }
    ns::Ref<ns::Object> objectValue(ns::TableView*, ns::TableColumn*, int row) { return ns::String::with(words[row]); }
    // The target index counts rows after the moved one has been taken out, which is why the erase
    // comes before the insert. Moving 0 to 2 turns alpha beta gamma delta into beta gamma alpha
    // delta. The word is copied first because the erase destroys it.
    void didMove(ns::TableView*, int from, int to) {
        std::string word = words[from];
        words.erase(words.begin() + from);
        words.insert(words.begin() + to, word);
        journal.push_back("move " + std::to_string(from) + " " + std::to_string(to));
    }
    bool shouldRemove(ns::TableView*, int) { return removable; }
    // Called with true when a dragged row leaves the table and with false when it returns; the
    // words stay untouched until the drop.
    void willRemove(ns::TableView*, bool out, int row) {
        journal.push_back(std::string(out ? "out " : "back ") + std::to_string(row));
    }
    void remove(ns::TableView*, int row) {
        // Journaled before the erase, after which the same index would name the next word or none.
        journal.push_back("remove " + words[row]);
        words.erase(words.begin() + row);
    }
    unsigned draggingUpdated(ns::DraggingInfo*, KLTDragInsertionTableView*) { return ns::DragOperationGeneric; }
    bool performDrag(ns::DraggingInfo* info, KLTDragInsertionTableView* table) {
        // The dragging location is in window coordinates, hence the conversion from a null view.
        // The result is a gap between rows from 0 to the row count, so inserting at the end is
        // valid too.
        int row = table->insertionRowForLocation(table->convertPointFromView(info->draggingLocation(), nullptr));
        auto text = info->draggingPasteboard()->stringForType(ns::NSStringPboardType);
        words.insert(words.begin() + row, text->string());
        return true;
    }
    void concludeDrag(ns::DraggingInfo*, KLTDragInsertionTableView*) { journal.push_back("concluded"); }
    // True marks the key as handled, which keeps the table from acting on it.
    bool keyDown(ns::TableView*, ns::Event* event) { return event->firstCharacter() == 'x'; }
    void deleteSelectedRows(ns::TableView* table) {
        journal.push_back("delete " + table->selectedRowIndexes()->description());
    }
    void didClickColumn(ns::TableView*, ns::TableColumn* column) {
        journal.push_back("click " + column->identifier()->description());
    }
};
NS_DEFINE_CLASS(WordList)

template <class TableClass>
struct TableFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    ns::Ref<TableClass> table = ns::make<TableClass>(ns::MakeRect(0, 100, 136, 95));
    ns::Ref<WordList> list = ns::make<WordList>();

    TableFixture() {
        auto word = ns::TableColumn::withIdentifier(ns::String::with("word"));
        word->setWidth(100);
        table->addTableColumn(word.get());
        table->setDataSource(list.get());
        table->setDelegate(list.get());
        window->contentView()->addSubview(table.get());
    }
    // Drops the callback, which captures locals of a test body that has already ended.
    ~TableFixture() override { harness.duringDrags(nullptr); }
    // A point of the table (flipped: row 0 at the top) in the window.
    ns::Point at(float x, float y) const { return table->convertPointToView({x, y}, nullptr); }
    // Each word is followed by a space, the last one included, so expected strings end in a space.
    std::string words() const {
        std::string all;
        for (const auto& w : list->words) all += w + " ";
        return all;
    }
};

struct DragTable : TableFixture<KLTDragInsertionTableView> {
    // Runs after the base constructor has added the word column, which therefore moves to index 1.
    DragTable() { table->insertRowReorderTableColumnAtIndex(0); }
    // Presses the reorder handle of `row` and drags a little.
    void dragRow(int row) {
        // Aims at the middle of a 19-point row, for row 2 at y 2 * 19 + 9 = 47, and at x 8 within
        // the leading reorder column. Window y runs upwards, so the drag to y - 6 goes down the
        // table.
        ns::Point handle = at(8, row * 19.0f + 9);
        harness.drag(window.get(), handle, {handle.x, handle.y - 6});
    }
};

TEST_F(DragTable, ReorderColumnComesFirstAndDropsInsertBetweenRows) {
    EXPECT_EQ(table->columnWithIdentifier(ns::String::with(KLTCustomTableViewReorderRowIdentifier).get()), 0);
    table->insertRowReorderTableColumnAtIndex(1); // only once
    EXPECT_EQ(table->numberOfColumns(), 2);
    struct Case {
        float y;
        int row;
    };
    // A point goes to the nearest gap, with the change at half a row: 9 / 19 is under one half and
    // gives 0, 10 / 19 is over and gives 1. Points beyond either end are held to 0 and 5, where 5
    // means after the last row.
    const Case cases[] = {{-5, 0}, {0, 0}, {9, 0}, {10, 1}, {47, 2}, {48, 3}, {94, 5}, {400, 5}};
    for (const Case& c : cases) EXPECT_EQ(table->insertionRowForLocation({20, c.y}), c.row) << c.y;
    // A negative row is not stored as given but becomes the one value for no mark.
    table->setInsertionRowNo(-7);
    EXPECT_EQ(table->insertionRowNo(), KLTDragInsertionTableView::noInsertionRow);
}

TEST_F(DragTable, DraggingARowByItsHandleMovesItAndShowsWhereItGoes) {
    int markDuringDrag = 0;
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), at(60, 58)); // between rows 2 and 3
        markDuringDrag = table->insertionRowNo();
        EXPECT_EQ(session->drop(), ns::DragOperationMove);
    });
    dragRow(0);
    // The mark is a gap counted with the dragged row still in place: 58 / 19 is about 3.05, so gap
    // 3. Taking out row 0 shifts that gap down by one, which is why the journal says move 0 2. The
    // selection follows the row to 2.
    EXPECT_EQ(markDuringDrag, 3);
    EXPECT_EQ(table->insertionRowNo(), KLTDragInsertionTableView::noInsertionRow);
    EXPECT_EQ(list->journal, (std::vector<std::string>{"move 0 2"}));
    EXPECT_EQ(words(), "beta gamma alpha delta epsilon ");
    EXPECT_EQ(table->selectedRow(), 2);

    // Dropped where it was: nothing moves.
    harness.duringDrags([&](ns::DragSession* session) {
        // 45 / 19 is about 2.37, which gives gap 2, the upper edge of the dragged row 2 itself.
        session->moveTo(window.get(), at(60, 45));
        session->drop();
    });
    dragRow(2);
    EXPECT_EQ(list->journal.size(), 1u);
}

TEST_F(DragTable, ARowDraggedOutIsRemovedUnlessItComesBack) {
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), at(60, 30));
        // The table spans x 0 to 136 of the window, so x 250 is outside it and triggers the out
        // message.
        session->moveTo(window.get(), {250, 20}); // out of the table
        session->moveTo(window.get(), at(60, 90)); // back, below the last row
        EXPECT_EQ(session->drop(), ns::DragOperationMove);
    });
    dragRow(1);
    // y 90 gives gap 5, after the last row, and taking out row 1 makes that index 4. The words are
    // now alpha gamma delta epsilon beta, the order the next drag starts from.
    EXPECT_EQ(list->journal, (std::vector<std::string>{"out 1", "back 1", "move 1 4"}));

    list->journal.clear();
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), at(60, 30));
        session->moveTo(window.get(), {250, 20});
        // No destination takes the row, so the session reports no operation; the table removes the
        // row on exactly that outcome.
        EXPECT_EQ(session->drop(), ns::DragOperationNone);
    });
    dragRow(0);
    EXPECT_EQ(list->journal, (std::vector<std::string>{"out 0", "remove alpha"}));
    EXPECT_EQ(words(), "gamma delta epsilon beta ");

    // A row the data source keeps stays, wherever it is dropped.
    list->journal.clear();
    // With shouldRemove answering false, not even the out message may be sent, so the journal has
    // to stay empty.
    list->removable = false;
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), at(60, 30));
        session->moveTo(window.get(), {250, 20});
        session->drop();
    });
    dragRow(0);
    EXPECT_TRUE(list->journal.empty());
}

TEST_F(DragTable, OtherDropsGoToTheDragDelegate) {
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
    pasteboard->declareTypes({ns::NSStringPboardType}, nullptr);
    pasteboard->setString("new", ns::NSStringPboardType);
    // Without this the table would not be offered a drag that carries only plain text.
    table->registerForDraggedTypes({ns::NSStringPboardType});
    ns::DragOperation done = ns::DragOperationNone;
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), at(60, 20)); // between rows 0 and 1
        done = session->drop();
    });
    // This drag begins outside the table and carries text instead of a row, so the table hands it
    // to its delegate. The pointer at y 20 gives gap 1, and the new word lands between alpha and
    // beta. The result is the operation draggingUpdated answered.
    ns::DragSession::run(ns::make<ns::Image>(ns::Size{8, 8}).get(), window.get(), {250, 20}, nullptr, pasteboard,
                         nullptr, true);
    EXPECT_EQ(done, ns::DragOperationGeneric);
    EXPECT_EQ(words(), "alpha new beta gamma delta epsilon ");
    EXPECT_EQ(list->journal, (std::vector<std::string>{"concluded"}));
}

using KeyTable = TableFixture<KLTKeyDownTableView>;

TEST_F(KeyTable, ArrowsMoveTheSelectionAndTheDelegateHasKeysFirst) {
    // Needed for the Shift step below, which must extend the selection from row 1 to rows 1 and 2.
    table->setAllowsMultipleSelection(true);
    window->makeFirstResponder(table.get());
    // With nothing selected yet, the down arrow starts at row 0.
    harness.typeKey(window.get(), ns::DownArrowFunctionKey);
    EXPECT_EQ(table->selectedRow(), 0);
    harness.typeKey(window.get(), ns::DownArrowFunctionKey);
    harness.typeKey(window.get(), ns::DownArrowFunctionKey, ns::ShiftKeyMask);
    EXPECT_EQ(table->selectedRowIndexes()->description(), ns::IndexSet::indexSetWithIndexesInRange({1, 2})->description());
    // Up goes above the topmost selected row, and stops at the first.
    harness.typeKey(window.get(), ns::UpArrowFunctionKey);
    EXPECT_EQ(table->selectedRow(), 0);
    EXPECT_EQ(table->numberOfSelectedRows(), 1);
    harness.typeKey(window.get(), ns::UpArrowFunctionKey);
    EXPECT_EQ(table->selectedRow(), 0);

    harness.typeKey(window.get(), 'x'); // the delegate's
    harness.typeKey(window.get(), ns::BackspaceCharacter);
    // Only the backspace left an entry: the delegate claimed x, while it declined the backspace
    // and so let the table ask for the deletion.
    EXPECT_EQ(list->journal, (std::vector<std::string>{"delete " + table->selectedRowIndexes()->description()}));
}

TEST_F(KeyTable, HeaderClicksReachTheDelegate) {
    auto header = ns::make<KLTCustomTableHeaderView>(ns::MakeRect(140, 10, 136, 17));
    table->setHeaderView(header.get());
    window->contentView()->addSubview(header.get());
    // x 20 falls within the 100-point word column, the first one here because this table has no
    // reorder column.
    harness.click(window.get(), header->convertPointToView({20, 8}, nullptr));
    EXPECT_EQ(list->journal, (std::vector<std::string>{"click word"}));
}

TEST_F(KeyTable, ScrollsARowToAChosenHeight) {
    for (int i = 0; i < 45; ++i) list->words.push_back("more");
    auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(0, 0, 150, 95));
    scroll->setHasVerticalScroller(true);
    // The table leaves the window's content view and its old origin before it becomes the scroll
    // view's document.
    table->removeFromSuperview();
    table->setFrameOrigin({0, 0});
    scroll->setDocumentView(table.get());
    window->contentView()->addSubview(scroll.get());
    // The 45 words were added behind the table's back. The reload makes it count 50 rows, 950
    // points in all, before scrolling depends on its height.
    table->reloadData();
    struct Case {
        int row;
        float proportion, top;
    };
    // 19-point rows in a view 93 points tall (less the border): the row's middle at the proportion.
    ns::ClipView* clip = scroll->contentView();
    float visible = clip->bounds().size.height;
    // Row 20 has its middle at 20 * 19 + 9.5 = 389.5, so with 93 points visible a proportion of
    // 0.5 puts the top at 343. Row 0 would need a negative top and is held at 0; row 49 would pass
    // the end and is held at 950 - 93 = 857.
    const Case cases[] = {{20, 0.5f, 20 * 19 + 9.5f - visible / 2}, {20, 0.0f, 20 * 19 + 9.5f}, {0, 0.4f, 0},
                          {49, 0.4f, 50 * 19 - visible}};
    for (const Case& c : cases) {
        KLTScrollRowToVisibleCenterProportion(table.get(), c.row, c.proportion);
        EXPECT_FLOAT_EQ(clip->bounds().origin.y, c.top) << c.row << " " << c.proportion;
    }
    EXPECT_TRUE(table->respondsToSelector("scrollRow:toVisibleCenterProportion:"));
}

TEST(KLTTableButtonCell, ShowsOneImageWhenOnAndTheOtherWhenOff) {
    AppHarness harness;
    auto on = ns::make<ns::Image>(ns::Size{8, 8});
    auto off = ns::make<ns::Image>(ns::Size{8, 8});
    // The cell looks its images up by name, so both must be named before it is made.
    on->setName("TestLockOn");
    off->setName("TestLockOff");
    ns::LogCapture log;
    auto cell = KLTTableButtonCell::buttonCellWithImagesNamed("TestLockOn", "TestLockOff", nullptr);
    // The on image serves as the alternate and the off image as the normal one, so changing the
    // state is enough to swap them.
    EXPECT_EQ(cell->alternateImage(), on.get());
    EXPECT_EQ(cell->image(), off.get());
    EXPECT_FALSE(cell->isBordered());
    int before = cell->state();
    cell->setNextState();
    EXPECT_NE(cell->state(), before);
    // Checked before the next call, which names a missing image and must log that name.
    EXPECT_TRUE(log.messages().empty());
    KLTTableButtonCell::buttonCellWithImagesNamed("NoSuchImage", "TestLockOff", nullptr);
    EXPECT_TRUE(log.contains("no image \"NoSuchImage\""));
}

} // namespace
