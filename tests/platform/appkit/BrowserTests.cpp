// Browsers: columns filled by a passive or an active delegate, paths, clicks
// and arrow keys that open the next column, and reloading.
#include "appkit/Browser.h"
#include "appkit/BrowserCell.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A small folder tree: names ending in "/" are folders.
using Tree = std::map<std::string, std::vector<std::string>>;
// The keys are full paths without a trailing slash, apart from the root itself, while the names in
// the lists mark folders with one. "Docs" has an entry with no children, which gives an empty
// column rather than a missing one.
Tree sampleTree() {
    return {{"/", {"Apps/", "Docs/", "readme"}}, {"/Apps", {"Mail", "Tools/"}}, {"/Apps/Tools", {"grep"}},
            {"/Docs", {}}};
}

// What both delegate forms share: the children of the column's parent path.
class TreeDelegate : public ns::Object {
    NS_OBJECT(TreeDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<TreeDelegate>& b) {
        // The browser reaches these methods by selector name, so the strings must match the ones
        // the fixture sets as action and double action.
        b.method("browserClicked:", &TreeDelegate::clicked).method("browserOpened:", &TreeDelegate::opened);
    }

public:
    Tree tree = sampleTree();
    std::vector<std::string> actions;
    // The column's contents are found from the path that leads to it. The result refers into the
    // tree, so it must not be kept across a change to that entry. A path that is not in the tree
    // gets an empty list, because the lookup adds one.
    const std::vector<std::string>& children(ns::Browser* browser, long column) {
        // The tree's keys use "/" whatever the browser's separator.
        std::string path = browser->pathToColumn(column), separator = browser->pathSeparator();
        // The step past each replacement is needed when the separator already is "/": without it
        // the search would find the same place for ever. With ":" the path ":Apps:Tools" becomes
        // "/Apps/Tools".
        for (std::size_t at = 0; (at = path.find(separator, at)) != std::string::npos; at += 1)
            path.replace(at, separator.size(), "/");
        return tree[path];
    }
    // Strips the folder mark from the title and turns it into the leaf flag, so "Apps/" is shown
    // as "Apps" and can open a column. The name must not be empty, as its last character is read,
    // and the cell must be a browser cell.
    static void fill(ns::Cell* cell, const std::string& name) {
        bool folder = name.back() == '/';
        cell->setStringValue(folder ? name.substr(0, name.size() - 1) : name);
        ns::dynamicCast<ns::BrowserCell>(cell)->setLeaf(!folder);
    }
    // The path is noted at the moment the action arrives, so these entries also show that the
    // selection was already updated by then.
    void clicked(ns::Browser* browser) { actions.push_back("click " + browser->path()); }
    void opened(ns::Browser* browser) { actions.push_back("open " + browser->path()); }
};
NS_DEFINE_CLASS(TreeDelegate)

class PassiveDelegate : public TreeDelegate {
    NS_OBJECT(PassiveDelegate, TreeDelegate)
    static void describeClass(ns::ClassBuilder<PassiveDelegate>& b) {
        // The passive form only says how many rows there are and fills in one cell when asked. The
        // browser makes the rows itself.
        b.method("browser:numberOfRowsInColumn:", &PassiveDelegate::numberOfRows)
            .method("browser:willDisplayCell:atRow:column:", &PassiveDelegate::willDisplay);
    }
    long numberOfRows(ns::Browser* browser, long column) { return long(children(browser, column).size()); }
    void willDisplay(ns::Browser* browser, ns::Cell* cell, long row, long column) {
        fill(cell, children(browser, column).at(std::size_t(row)));
    }
};
NS_DEFINE_CLASS(PassiveDelegate)

// Fills the matrix itself, titles the columns, and selects rows itself.
class ActiveDelegate : public TreeDelegate {
    NS_OBJECT(ActiveDelegate, TreeDelegate)
    static void describeClass(ns::ClassBuilder<ActiveDelegate>& b) {
        // The active form offers no row count and no display method. It creates the rows, and
        // answering the selection selector makes it responsible for selecting as well.
        b.method("browser:createRowsForColumn:inMatrix:", &ActiveDelegate::createRows)
            .method("browser:titleOfColumn:", &ActiveDelegate::title)
            .method("browser:selectRow:inColumn:", &ActiveDelegate::selectRow);
    }
    void createRows(ns::Browser* browser, long column, ns::Matrix* matrix) {
        for (const std::string& name : children(browser, column)) {
            matrix->addRow();
            // The row just added is the last one, so its index is the new count minus one.
            fill(matrix->cellAtRow(matrix->numberOfRows() - 1, 0), name);
        }
    }
    ns::Ref<ns::String> title(ns::Browser*, long column) { return ns::String::with("Level " + std::to_string(column)); }
    // The browser leaves the selection to this method, so it must select the cell in the matrix
    // and not just return true. The pairs it records are row first, then column.
    bool selectRow(ns::Browser* browser, long row, long column) {
        selections.push_back({row, column});
        browser->matrixInColumn(column)->selectCellAtRow(row, 0);
        return true;
    }

public:
    std::vector<std::pair<long, long>> selections;
};
NS_DEFINE_CLASS(ActiveDelegate)

template <class Delegate>
struct BrowserFixture : ::testing::Test {
    // Members are built in the order they are declared, and the window is made by the harness, so
    // the harness must stay first.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 400, 300));
    ns::Ref<ns::Browser> browser = ns::make<ns::Browser>(ns::MakeRect(0, 0, 310, 250));
    ns::Ref<Delegate> delegate = ns::make<Delegate>();

    BrowserFixture() {
        window->contentView()->addSubview(browser.get());
        browser->setDelegate(delegate.get());
        browser->setTarget(delegate.get());
        browser->setAction(ns::SEL("browserClicked:"));
        browser->setDoubleAction(ns::SEL("browserOpened:"));
        // Loading the first column asks the delegate for its rows, so the delegate has to be set
        // before this call.
        browser->loadColumnZero();
    }
    std::vector<std::string> titles(long column) const {
        std::vector<std::string> names;
        ns::Matrix* matrix = browser->matrixInColumn(column);
        // A column that is not loaded has no matrix and gives an empty list rather than a crash.
        for (long row = 0; matrix && row < matrix->numberOfRows(); ++row)
            names.push_back(matrix->cellAtRow(row, 0)->stringValue());
        return names;
    }
    ns::Point rowPoint(long row, long column) const {
        ns::Matrix* matrix = browser->matrixInColumn(column);
        ns::Rect cell = matrix->cellFrameAtRow(row, 0);
        // Converting to a null view gives window coordinates, which is what a click sent to the
        // window needs.
        return matrix->convertPointToView({ns::MidX(cell), ns::MidY(cell)}, nullptr);
    }
};
using PassiveBrowser = BrowserFixture<PassiveDelegate>;
using ActiveBrowser = BrowserFixture<ActiveDelegate>;

TEST_F(PassiveBrowser, PathRoundTripsThroughTheColumns) {
    EXPECT_EQ(titles(0), (std::vector<std::string>{"Apps", "Docs", "readme"}));
    EXPECT_EQ(browser->path(), "/");
    // Each component selects a row and opens the next column: "Apps" in column 0, "Tools" in
    // column 1 and "grep" in column 2. As "grep" is a leaf, no further column follows and the last
    // index is 2.
    ASSERT_TRUE(browser->setPath("/Apps/Tools/grep"));
    EXPECT_EQ(browser->path(), "/Apps/Tools/grep");
    EXPECT_EQ(browser->lastColumn(), 2);
    EXPECT_EQ(browser->selectedColumn(), 2);
    EXPECT_EQ(browser->selectedCell()->stringValue(), "grep");
    EXPECT_EQ(browser->selectedRowInColumn(1), 1);
    // The path to a column stops before that column's own selection, so "Tools" is not part of it.
    EXPECT_EQ(browser->pathToColumn(1), "/Apps");
    // Without titles from the delegate, a column is titled by its parent.
    EXPECT_EQ(browser->titleOfColumn(2), "Tools");
    auto* cell = ns::dynamicCast<ns::BrowserCell>(browser->selectedCell());
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isLeaf());
    EXPECT_TRUE(cell->isLoaded());
    // A branch selected last opens its (here empty) column.
    ASSERT_TRUE(browser->setPath("/Docs"));
    EXPECT_EQ(browser->lastColumn(), 1);
    EXPECT_EQ(browser->matrixInColumn(1)->numberOfRows(), 0);
    EXPECT_EQ(browser->path(), "/Docs");

    browser->setPathSeparator(":");
    // Only the browser's separator has changed. The tree still uses "/", so finding "grep" below
    // depends on the delegate translating the path.
    ASSERT_TRUE(browser->setPath(":Apps:Tools"));
    EXPECT_EQ(browser->path(), ":Apps:Tools");
    EXPECT_EQ(titles(2), std::vector<std::string>{"grep"});
}

TEST_F(PassiveBrowser, PathsThatDoNotMatchAnswerNoAndKeepWhatMatched) {
    struct Case {
        const char* path;
        const char* kept;
    } cases[] = {
        {"Apps/Mail", "/"},         // no leading separator: nothing changes
        {"/Apps/Nope", "/Apps"},    // unknown name
        {"/readme/more", "/readme"}, // below a leaf
    };
    for (const Case& c : cases) {
        // Going back to the root first makes sure that what is kept afterwards was matched by this
        // case and not by the one before it.
        ASSERT_TRUE(browser->setPath("/"));
        EXPECT_FALSE(browser->setPath(c.path)) << c.path;
        EXPECT_EQ(browser->path(), c.kept) << c.path;
    }
}

TEST_F(PassiveBrowser, ClickingABranchLoadsTheNextColumnAndSendsTheAction) {
    harness.click(window.get(), rowPoint(0, 0));
    EXPECT_EQ(browser->lastColumn(), 1);
    EXPECT_EQ(titles(1), (std::vector<std::string>{"Mail", "Tools"}));
    // "Tools" is row 1 of the column that the first click opened, so this click only has a target
    // once that column is loaded.
    harness.click(window.get(), rowPoint(1, 1));
    EXPECT_EQ(browser->lastColumn(), 2);
    // A leaf opens nothing and drops the columns after its own.
    harness.click(window.get(), rowPoint(2, 0));
    EXPECT_EQ(browser->lastColumn(), 0);
    EXPECT_EQ(delegate->actions, (std::vector<std::string>{"click /Apps", "click /Apps/Tools", "click /readme"}));
    // The last argument makes this a double click. Only the newest entry is compared, so the check
    // does not depend on what the first click of the pair sends.
    harness.click(window.get(), rowPoint(2, 0), 0, 2);
    EXPECT_EQ(delegate->actions.back(), "open /readme");
}

TEST_F(PassiveBrowser, ColumnsScrollToKeepTheLastOneVisible) {
    browser->setMaxVisibleColumns(2);
    ASSERT_TRUE(browser->setPath("/Apps/Tools/grep"));
    EXPECT_EQ(browser->numberOfVisibleColumns(), 2);
    // The path opens three columns but only two may show, so the view moves on by one and column 0
    // leaves on the left.
    EXPECT_EQ(browser->firstVisibleColumn(), 1);
    EXPECT_EQ(browser->lastVisibleColumn(), 2);
    // Only the visible columns' scroll views are in the browser.
    EXPECT_EQ(browser->subviews().size(), 2u);
    // A narrower browser shows as many columns as fit at the minimum width.
    browser->setMaxVisibleColumns(5);
    browser->setMinColumnWidth(150);
    // The limit of 5 no longer decides. In a width of 310, two columns of at least 150 fit and a
    // third would need 450.
    EXPECT_EQ(browser->numberOfVisibleColumns(), 2);
    EXPECT_EQ(browser->lastVisibleColumn(), 2);
}

TEST_F(PassiveBrowser, ArrowKeysMoveWithinAndBetweenColumns) {
    ASSERT_TRUE(window->makeFirstResponder(browser.get()));
    // Nothing is selected yet, so the first press of the down arrow takes row 0, "Apps", and opens
    // its column just as a click would.
    harness.typeKey(window.get(), ns::DownArrowFunctionKey);
    EXPECT_EQ(browser->path(), "/Apps");
    EXPECT_EQ(browser->lastColumn(), 1);
    // The right arrow enters the column that is already open and selects its first row.
    harness.typeKey(window.get(), ns::RightArrowFunctionKey);
    EXPECT_EQ(browser->path(), "/Apps/Mail");
    harness.typeKey(window.get(), ns::DownArrowFunctionKey);
    EXPECT_EQ(browser->path(), "/Apps/Tools");
    EXPECT_EQ(browser->lastColumn(), 2);
    // The left arrow goes back to column 0, where "Apps" is still selected. Its own column stays
    // open, but the one that "Tools" had opened is dropped.
    harness.typeKey(window.get(), ns::LeftArrowFunctionKey);
    EXPECT_EQ(browser->path(), "/Apps");
    EXPECT_EQ(browser->selectedColumn(), 0);
    EXPECT_EQ(browser->lastColumn(), 1);
    // Four keys were pressed and each sent the action once, including the move back to the left.
    EXPECT_EQ(delegate->actions.size(), 4u);
}

TEST_F(PassiveBrowser, ReloadKeepsTheSelectedTitleAndEndsAtTheColumn) {
    ASSERT_TRUE(browser->setPath("/Apps/Tools"));
    // The new first entry pushes "Apps" from row 0 to row 1. Keeping the row number would now
    // select "Aardvark", so the selection has to be found again by title.
    delegate->tree["/"].insert(delegate->tree["/"].begin(), "Aardvark");
    browser->reloadColumn(0);
    EXPECT_EQ(titles(0), (std::vector<std::string>{"Aardvark", "Apps", "Docs", "readme"}));
    // Reloading a column closes everything after it, even though the selected branch is still
    // there. The path therefore shrinks from "/Apps/Tools" to "/Apps".
    EXPECT_EQ(browser->lastColumn(), 0);
    EXPECT_EQ(browser->selectedRowInColumn(0), 1);
    EXPECT_EQ(browser->path(), "/Apps");
    // A title that went away leaves the column unselected.
    delegate->tree["/"] = {"Other"};
    browser->reloadColumn(0);
    EXPECT_EQ(browser->selectedColumn(), -1);
    EXPECT_EQ(browser->path(), "/");
    // Columns that are not loaded are left alone.
    browser->reloadColumn(3);
    EXPECT_EQ(browser->lastColumn(), 0);
}

TEST_F(ActiveBrowser, TheDelegateFillsTitlesAndSelectsRows) {
    EXPECT_EQ(titles(0), (std::vector<std::string>{"Apps", "Docs", "readme"}));
    ASSERT_TRUE(browser->setPath("/Apps/Tools"));
    EXPECT_EQ(browser->path(), "/Apps/Tools");
    EXPECT_EQ(titles(2), std::vector<std::string>{"grep"});
    // Setting a path must go through the delegate too: "Apps" is row 0 of column 0 and "Tools" is
    // row 1 of column 1. No third pair appears, since nothing is selected in column 2.
    EXPECT_EQ(delegate->selections, (std::vector<std::pair<long, long>>{{0, 0}, {1, 1}}));
    // The delegate's own title takes the place of the parent's name, which would have been "Apps".
    EXPECT_EQ(browser->titleOfColumn(1), "Level 1");
    EXPECT_TRUE(ns::dynamicCast<ns::BrowserCell>(browser->loadedCellAtRow(0, 2))->isLoaded());
    // "Mail" is a leaf beside the selected "Tools", so choosing it closes column 2 and leaves
    // column 1 as the last.
    harness.click(window.get(), rowPoint(0, 1));
    EXPECT_EQ(browser->path(), "/Apps/Mail");
    EXPECT_EQ(browser->lastColumn(), 1);
}

TEST(BrowserCell, CopiesKeepLeafAndImagesAndSetResetsLoading) {
    auto cell = ns::make<ns::BrowserCell>();
    cell->setLeaf(true);
    auto image = ns::make<ns::Image>(ns::Size{8, 8});
    cell->setAlternateImage(image.get());
    // Setting the cell turns on both the highlight and the loaded flag, and the reset further down
    // clears both.
    cell->set();
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_TRUE(cell->isLoaded());
    auto copy = ns::dynamicCast<ns::BrowserCell>(cell->copy());
    EXPECT_TRUE(copy->isLeaf());
    // The pointers are compared, so the copy must share the same image object instead of making
    // another.
    EXPECT_EQ(copy->alternateImage(), image.get());
    copy->reset();
    EXPECT_FALSE(copy->isHighlighted());
    EXPECT_FALSE(copy->isLoaded());
    // The classes must be registered under their AppKit names, since a lookup by name has to find
    // the very same class object.
    EXPECT_EQ(ns::Class::named("NSBrowserCell"), ns::BrowserCell::classObject());
    EXPECT_EQ(ns::Class::named("NSBrowser"), ns::Browser::classObject());
}

} // namespace
