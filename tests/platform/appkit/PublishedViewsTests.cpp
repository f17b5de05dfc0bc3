// What the display tests read to find controls by name: each visible window
// and its views with their names and frames in display pixels (top-left
// origin), cut to what the ancestors show; hidden and scrolled-away views and
// rows are left out.
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/ListView.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/PublishedViews.h"
#include "appkit/Screen.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "appkit/display/MenuBar.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A view that is no control but says what it shows.
class ShownFontView : public ns::View {
    NS_OBJECT(ShownFontView, ns::View)
    static void describeClass(ns::ClassBuilder<ShownFontView>& b) {
        b.method("accessibilityValue", &ShownFontView::shown);
    }
    using ns::View::View;
    std::string shown() const { return "Sans 12 pt."; }
};
NS_DEFINE_CLASS(ShownFontView)

// Ten rows of a mark column without text and a column of names.
class NamedRows : public ns::Object {
    NS_OBJECT(NamedRows, ns::Object)
    static void describeClass(ns::ClassBuilder<NamedRows>& b) {
        b.method("numberOfRowsInTableView:", +[](NamedRows*, ns::TableView*) { return 10L; })
            .method("tableView:objectValueForTableColumn:row:",
                    +[](NamedRows*, ns::TableView*, ns::TableColumn* column, long row) -> ns::Ref<ns::Object> {
                        auto* identifier = ns::dynamicCast<ns::String>(column->identifier());
                        if (identifier && identifier->string() == "mark") return nullptr;
                        return ns::String::with("Name " + std::to_string(row));
                    });
    }
};
NS_DEFINE_CLASS(NamedRows)

// A grid of untitled cells that names its places itself, as the appearance palette does.
class SelfNamedGrid : public ns::Matrix {
    NS_OBJECT(SelfNamedGrid, ns::Matrix)
    static void describeClass(ns::ClassBuilder<SelfNamedGrid>& b) { NS_METHODS(b, publishedParts); }
    using ns::Matrix::Matrix;
    ns::Ref<ns::Array> publishedParts() const {
        auto parts = ns::make<ns::MutableArray>();
        for (long column = 0; column < numberOfColumns(); ++column)
            parts->addObject(ns::Array::with(std::vector<ns::Ref<ns::Object>>{
                                                 ns::String::with("Cell " + std::to_string(column + 1)),
                                                 ns::toObject(cellFrameAtRow(0, column))})
                                 .get());
        return parts;
    }
};
NS_DEFINE_CLASS(SelfNamedGrid)

class PublishedViewsDescription : public testing::Test {
protected:
    void SetUp() override { ns::Screen::setScreens({{ns::MakeRect(0, 0, 800, 600), ns::MakeRect(0, 0, 800, 578)}}); }
    AppHarness harness_;
};

TEST_F(PublishedViewsDescription, NamesWindowsViewsAndRowsWhereTheScreenShowsThem) {
    ns::Ref<ns::Window> window = harness_.showWindow(ns::MakeRect(100, 200, 300, 200));
    window->setTitle("Things\tand more");
    auto add = ns::make<ns::Button>(ns::MakeRect(10, 10, 80, 24));
    add->setTitle("Add");
    add->setAction(ns::SEL("addThing:"));
    window->contentView()->addSubview(add.get());
    auto field = ns::make<ns::TextField>(ns::MakeRect(100, 10, 80, 22));
    field->setStringValue("12 pt");
    window->contentView()->addSubview(field.get());
    auto hidden = ns::make<ns::Button>(ns::MakeRect(10, 50, 80, 24));
    hidden->setTitle("Hidden");
    hidden->setHidden(true);
    window->contentView()->addSubview(hidden.get());
    auto fontView = ns::make<ShownFontView>(ns::MakeRect(10, 150, 100, 20));
    window->contentView()->addSubview(fontView.get());
    // A list of ten rows of 18 points in a scroll view 60 points high.
    auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(200, 100, 90, 60));
    auto list = ns::make<ns::ListView>(ns::MakeRect(0, 0, 90, 60));
    list->setTitles({"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"});
    list->setAction(ns::SEL("rowClicked:"));
    scroll->setDocumentView(list.get());
    window->contentView()->addSubview(scroll.get());

    const std::string text = ns::PublishedViews::describe({window});
    // The content's top left is 600 - 400 = 200 pixels down from the screen's top.
    EXPECT_NE(text.find("window\t" + std::to_string(window->windowNumber()) + "\tThings and more\t100 200 300 200\tkey\n"),
              std::string::npos)
        << text;
    // The button 10 points up from the content's bottom: 200 + 200 - 34 down.
    EXPECT_NE(text.find("\tNSButton\tAdd\taddThing:\t0\t110 366 80 24\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tNSTextField\t\t\t12 pt\t200 368 80 22\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Hidden"), std::string::npos) << "a hidden view is not there to click";
    EXPECT_NE(text.find("\tShownFontView\t\t\tSans 12 pt.\t110 230 100 20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tQVListView\t\trowClicked:\t\t"), std::string::npos) << text;
    EXPECT_NE(text.find("part\tr0\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("part\tr9\t"), std::string::npos) << "a row scrolled out of sight is not there to click";

    window->orderOut(nullptr);
    EXPECT_EQ(ns::PublishedViews::describe({window}), "") << "a window off the screen shows nothing";
}

TEST_F(PublishedViewsDescription, NamesTheMenuBarsTitlesAndGivesATextViewsText) {
    ns::Ref<ns::Window> window = harness_.showWindow(ns::MakeRect(0, 578, 800, 22));
    ns::Ref<ns::Menu> main = ns::Menu::menuWithTitle("Main");
    for (const char* title : {"Quivera", "File", "Edit"}) {
        ns::MenuItem* item = main->addItemWithTitle(title, ns::SEL(), "");
        main->setSubmenuForItem(ns::Menu::menuWithTitle(title).get(), item);
    }
    main->itemWithTitle("Edit")->setHidden(true);
    auto bar = ns::make<ns::MenuBarView>(ns::MakeRect(0, 0, 800, ns::MenuBarView::height));
    bar->setMenu(main.get());
    window->contentView()->addSubview(bar.get());
    auto text = ns::make<ns::TextView>(ns::MakeRect(300, 0, 200, 20));
    text->setString("Dear\tSender");
    window->contentView()->addSubview(text.get());

    const std::string described = ns::PublishedViews::describe({window});
    const std::vector<ns::Rect> titles = bar->titleRects();
    ASSERT_EQ(titles.size(), 3u);
    // Each shown title where the bar draws it, from the screen's top edge.
    auto part = [&](const char* name, const ns::Rect& r) {
        return "part\t" + std::string(name) + "\t" + std::to_string(std::lround(r.origin.x)) + " 0 " +
               std::to_string(std::lround(r.size.width)) + " 22\n";
    };
    EXPECT_NE(described.find(part("Quivera", titles[0])), std::string::npos) << described;
    EXPECT_NE(described.find(part("File", titles[1])), std::string::npos) << described;
    EXPECT_EQ(described.find("part\tEdit"), std::string::npos) << "a hidden title is not there to click";
    EXPECT_NE(described.find("\tDear Sender\t"), std::string::npos) << "the text view's text, tab made a space";
}

// A table's rows that show are named by the first column with text, and the
// table's value names its chosen rows.
TEST_F(PublishedViewsDescription, NamesATablesShownRowsByTheirTextAndItsChosenRows) {
    ns::Ref<ns::Window> window = harness_.showWindow(ns::MakeRect(100, 200, 300, 200));
    auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(10, 10, 200, 60));
    auto table = ns::make<ns::TableView>(ns::MakeRect(0, 0, 200, 60));
    for (const char* identifier : {"mark", "name"})
        table->addTableColumn(ns::TableColumn::withIdentifier(ns::String::with(identifier).get()).get());
    table->tableColumns()[1]->headerCell()->setStringValue("Name");
    table->setRowHeight(16);
    auto rows = ns::make<NamedRows>();
    table->setDataSource(rows.get());
    scroll->setDocumentView(table.get());
    window->contentView()->addSubview(scroll.get());
    table->reloadData();
    table->selectRow(1, false);

    const std::string text = ns::PublishedViews::describe({window});
    EXPECT_NE(text.find("part\tName 0\t"), std::string::npos) << text;
    EXPECT_NE(text.find("part\tName 2\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("part\tName 9\t"), std::string::npos) << "a row scrolled out of sight is not there to click";
    EXPECT_NE(text.find("\tName 1\t"), std::string::npos) << "the chosen row names the table's value: " << text;
    // The headings: a titled column by its title, an untitled one (a picture's) by its identifier.
    EXPECT_NE(text.find("part\tName\t"), std::string::npos) << text;
    EXPECT_NE(text.find("part\tmark\t"), std::string::npos) << text;
}

// A row wider than its scroll view is stepped by its scroller's arrows,
// which a test finds by name; a row that fits has none to click.
TEST_F(PublishedViewsDescription, NamesTheArrowsOfAScrollerWhileThereIsMoreToShow) {
    ns::Ref<ns::Window> window = harness_.showWindow(ns::MakeRect(100, 200, 300, 200));
    auto scroll = ns::make<ns::ScrollView>(ns::MakeRect(10, 10, 200, 60));
    scroll->setHasHorizontalScroller(true);
    scroll->setAutohidesScrollers(true);
    auto row = ns::make<ns::View>(ns::MakeRect(0, 0, 600, 45));
    scroll->setDocumentView(row.get());
    window->contentView()->addSubview(scroll.get());

    std::string text = ns::PublishedViews::describe({window});
    EXPECT_NE(text.find("part\tLeft arrow\t"), std::string::npos) << text;
    EXPECT_NE(text.find("part\tRight arrow\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("Up arrow"), std::string::npos) << "a horizontal scroller has no up arrow";

    row->setFrameSize({150, 45});
    scroll->tile();
    text = ns::PublishedViews::describe({window});
    EXPECT_EQ(text.find("Right arrow"), std::string::npos) << "everything shows: " << text;
}

// A matrix that names its places itself is asked before its cells' titles,
// which such a grid's swatches do not have.
TEST_F(PublishedViewsDescription, AViewThatNamesItsPlacesIsAskedBeforeItsClass) {
    ns::Ref<ns::Window> window = harness_.showWindow(ns::MakeRect(100, 200, 300, 200));
    auto grid = ns::make<SelfNamedGrid>(ns::MakeRect(10, 10, 130, 40));
    grid->setPrototype(ns::ButtonCell::textCell("").get());
    grid->setCellSize({60, 40});
    grid->setIntercellSpacing({10, 0});
    grid->renewRows(1, 2);
    window->contentView()->addSubview(grid.get());

    const std::string text = ns::PublishedViews::describe({window});
    // The second cell 70 points right of the first, 10 + 40 up from the content's bottom.
    EXPECT_NE(text.find("part\tCell 1\t110 350 60 40\n"), std::string::npos) << text;
    EXPECT_NE(text.find("part\tCell 2\t180 350 60 40\n"), std::string::npos) << text;
}

} // namespace
