#include "QVKApplication/additions/Control+KLTCellGeometry.h"
#include "QVKApplication/dragging/KLTCustomBrowser.h"
#include "QVKApplication/dragging/KLTCustomBrowserCell.h"
#include "QVKApplication/dragging/KLTCustomMatrix.h"

#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// A cell that stands for a word: it drags the word out as text, from
// anywhere in its body, and takes dropped text as its new word.
class WordCell : public KLTCustomBrowserCell {
    NS_OBJECT(WordCell, KLTCustomBrowserCell)
    static void describeClass(ns::ClassBuilder<WordCell>&) {}

public:
    std::string stringValue() const override {
        auto* word = ns::dynamicCast<ns::String>(representedObject());
        return word ? word->string() : std::string();
    }
    ns::Ref<ns::Array> pasteboardTypes() const override { return ns::Array::withStrings({ns::NSStringPboardType}); }
    void setDataForDragPasteboard(ns::Pasteboard* pasteboard) override {
        pasteboard->setString(stringValue(), ns::NSStringPboardType);
    }
    bool canDragIn() const override { return true; }
    unsigned draggingUpdatedControlView(ns::DraggingInfo*, ns::View*) override { return ns::DragOperationCopy; }
    bool performDragOperationControlView(ns::DraggingInfo* info, ns::View*) override {
        setRepresentedObject(info->draggingPasteboard()->stringForType(ns::NSStringPboardType).get());
        return true;
    }
    void setCellAttributesForRepresentedObject(ns::Object*) override { setLeaf(true); }
    ns::Ref<ns::Object> copy() const override { return ns::make<WordCell>(*this); }

protected:
    WordCell() {
        setCanDragOut(true);
        setCanDragOutFromCellBody(true);
    }
    WordCell(const WordCell&) = default;
};
NS_DEFINE_CLASS(WordCell)

// Records the matrix's and the browser's delegate messages.
class Recorder : public ns::Object {
    NS_OBJECT(Recorder, ns::Object)
    static void describeClass(ns::ClassBuilder<Recorder>& b) {
        b.method("cellWillPerformDragOperation:controlView:", &Recorder::willPerform)
            .method("cellDidConcludeDragOperation:controlView:", &Recorder::didConclude)
            .method("browser:numberOfRowsInColumn:", &Recorder::numberOfRows)
            .method("browser:willDisplayCell:atRow:column:", &Recorder::willDisplay)
            .method("browser:matrixInColumn:didMoveRow:toRow:", &Recorder::didMove)
            .method("browser:matrixInColumn:shouldRemoveRow:", &Recorder::shouldRemove)
            .method("browser:matrixInColumn:didRemoveRow:", &Recorder::didRemove);
    }

public:
    std::vector<std::string> journal;
    std::vector<std::string> words{"alpha", "beta", "gamma"};
    bool removable = true;

    void willPerform(ns::Cell* cell, ns::View*) { journal.push_back("will " + cell->stringValue()); }
    void didConclude(ns::Cell* cell, ns::View*) { journal.push_back("did " + cell->stringValue()); }
    int numberOfRows(ns::Browser*, long) { return static_cast<int>(words.size()); }
    void willDisplay(ns::Browser*, ns::Cell* cell, long row, long) {
        static_cast<WordCell*>(cell)->setRepresentedObject(ns::String::with(words[row]).get());
    }
    void didMove(ns::Browser*, long, long from, long to) {
        std::string word = words[from];
        words.erase(words.begin() + from);
        words.insert(words.begin() + to, word);
        journal.push_back("moved " + std::to_string(from) + " to " + std::to_string(to));
    }
    bool shouldRemove(ns::Browser*, long, long) { return removable; }
    void didRemove(ns::Browser*, long, long row) {
        journal.push_back("removed " + words[row]);
        words.erase(words.begin() + row);
    }
};
NS_DEFINE_CLASS(Recorder)

struct MatrixFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    ns::Ref<KLTCustomMatrix> matrix = ns::make<KLTCustomMatrix>(ns::MakeRect(10, 10, 100, 60));
    ns::Ref<Recorder> recorder = ns::make<Recorder>();

    MatrixFixture() {
        matrix->setCellClass(WordCell::classObject());
        matrix->setCellSize({100, 20});
        matrix->setIntercellSpacing({0, 0});
        matrix->renewRows(3, 1);
        for (long row = 0; row < 3; ++row)
            matrix->cellAtRow(row, 0)->setRepresentedObject(ns::String::with(recorder->words[row]).get());
        matrix->setDelegate(recorder.get());
        matrix->updateDraggedTypes();
        window->contentView()->addSubview(matrix.get());
    }
    ~MatrixFixture() override { harness.duringDrags(nullptr); }
    std::string word(long row) const { return matrix->cellAtRow(row, 0)->stringValue(); }
    // Row `row`'s middle in the window (the matrix is flipped: row 0 on top).
    ns::Point rowPoint(long row) const { return matrix->convertPointToView({50, row * 20.0f + 10}, nullptr); }
};

TEST_F(MatrixFixture, GeometryOfCellsInTheirControl) {
    ns::Cell* middle = matrix->cellAtRow(1, 0);
    // The object was set through the plain cell type; the cell still adapted to it.
    EXPECT_TRUE(static_cast<WordCell*>(middle)->isLeaf());
    EXPECT_EQ(KLTCellFrameForCell(matrix.get(), middle), ns::MakeRect(0, 20, 100, 20));
    EXPECT_EQ(KLTPointInCellForPointInFrame(matrix.get(), {30, 25}, ns::MakeRect(0, 20, 100, 20)), ns::MakePoint(30, 5));
    EXPECT_EQ(KLTCellFrameForCell(matrix.get(), nullptr), ns::Rect{});
    // The same through the method table, as other code asks.
    auto answer = matrix->performSelector("cellFrameForCell:", middle);
    EXPECT_EQ(ns::fromObject<ns::Rect>(answer.get()), ns::MakeRect(0, 20, 100, 20));
}

TEST_F(MatrixFixture, ACellDraggedOntoAnotherGivesItsWordAndTheDelegateHearsAroundTheDrop) {
    ns::DragOperation done = ns::DragOperationNone;
    ns::Cell* destinationDuringDrag = nullptr;
    harness.duringDrags([&](ns::DragSession* session) {
        EXPECT_EQ(KLTCustomMatrix::currentDragSourceCell(), matrix->cellAtRow(0, 0));
        session->moveTo(window.get(), rowPoint(0)); // its own source: refused
        EXPECT_EQ(matrix->dragDestinationCell(), nullptr);
        session->moveTo(window.get(), rowPoint(2));
        destinationDuringDrag = matrix->dragDestinationCell();
        done = session->drop();
    });
    harness.drag(window.get(), rowPoint(0), {rowPoint(0).x + 10, rowPoint(0).y});
    EXPECT_EQ(done, ns::DragOperationCopy);
    EXPECT_EQ(destinationDuringDrag, matrix->cellAtRow(2, 0));
    EXPECT_EQ(matrix->dragDestinationCell(), nullptr);
    EXPECT_EQ(KLTCustomMatrix::currentDragSourceCell(), nullptr);
    EXPECT_EQ(word(2), "alpha");
    EXPECT_EQ(recorder->journal, (std::vector<std::string>{"will gamma", "did alpha"}));
}

TEST_F(MatrixFixture, AClickWithoutDragSelectsAsUsual) {
    int drags = 0;
    harness.duringDrags([&](ns::DragSession* session) {
        ++drags;
        session->cancel();
    });
    matrix->setMode(ns::ListModeMatrix);
    harness.click(window.get(), rowPoint(1));
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(matrix->selectedRow(), 1);
}

struct BrowserFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 400, 300));
    ns::Ref<KLTCustomBrowser> browser = ns::make<KLTCustomBrowser>(ns::MakeRect(10, 10, 200, 200));
    ns::Ref<Recorder> recorder = ns::make<Recorder>();

    BrowserFixture() {
        browser->setCellClass(WordCell::classObject());
        browser->setDelegate(recorder.get());
        window->contentView()->addSubview(browser.get());
        browser->loadColumnZero();
    }
    ~BrowserFixture() override { harness.duringDrags(nullptr); }
    ns::Point rowPoint(long row) const {
        ns::Matrix* matrix = browser->matrixInColumn(0);
        float height = matrix->cellSize().height;
        return matrix->convertPointToView({20, row * height + height / 2}, nullptr);
    }
    std::string shownWords() const {
        std::string words;
        ns::Matrix* matrix = browser->matrixInColumn(0);
        for (long row = 0; row < matrix->numberOfRows(); ++row) words += matrix->cellAtRow(row, 0)->stringValue() + " ";
        return words;
    }
};

TEST_F(BrowserFixture, DraggingARowToAnotherPlaceMovesIt) {
    ASSERT_TRUE(ns::isa<KLTCustomMatrix>(browser->matrixInColumn(0)));
    harness.duringDrags([&](ns::DragSession* session) {
        ns::Point below = rowPoint(2);
        session->moveTo(window.get(), {below.x, below.y - 8}); // the bottom edge of the last row
        EXPECT_EQ(session->drop(), ns::DragOperationMove);
    });
    harness.drag(window.get(), rowPoint(0), {rowPoint(0).x, rowPoint(0).y - 6});
    EXPECT_EQ(recorder->journal, (std::vector<std::string>{"moved 0 to 2"}));
    EXPECT_EQ(shownWords(), "beta gamma alpha ");
    EXPECT_EQ(browser->selectedRowInColumn(0), 2);
}

TEST_F(BrowserFixture, ARowDroppedOutsideIsRemovedWhenTheDelegateAgrees) {
    for (bool removable : {false, true}) {
        recorder->removable = removable;
        harness.duringDrags([&](ns::DragSession* session) {
            session->moveTo(window.get(), {350, 250});
            EXPECT_EQ(session->drop(), ns::DragOperationNone);
        });
        harness.drag(window.get(), rowPoint(1), {rowPoint(1).x, rowPoint(1).y - 6});
    }
    EXPECT_EQ(recorder->journal, (std::vector<std::string>{"removed beta"}));
    EXPECT_EQ(shownWords(), "alpha gamma ");
}

} // namespace
