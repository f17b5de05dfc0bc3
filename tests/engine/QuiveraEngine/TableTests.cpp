/*
 * Exercises a table and its columns through layout, selection, undo, cell settings, columns made
 * from tokens, and archives. The fixture places a table of five columns under an undo root and
 * notes their order. Changes collect in the undo group of the current run loop turn, so a test
 * ends the turn to close a step before it undoes anything. Heights build up from the header, three
 * template rows, their spacing and any room kept below. The last test stands outside the fixture
 * and checks that reading an archive refuses cell text that refers back to its own cell or column.
 */
#include "GraphicTestSupport.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/ParagraphStyle.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The plain pointers are for comparing identity and order: a test that undoes a removal expects
// the very same column objects back, not equal ones. The table still owns them.
std::vector<ZNRTableColumn*> order(const ZNRTable* table) {
    std::vector<ZNRTableColumn*> columns;
    for (const auto& c : table->columns()) columns.push_back(c.get());
    return columns;
}

struct TableFixture : ::testing::Test {
    ns::Ref<UndoRoot> root = ns::make<UndoRoot>();
    ns::Ref<ZNRTable> table = ZNRTable::tableWithColumns(5);
    std::vector<ZNRTableColumn*> original;
    void SetUp() override {
        // Every change of a test is one step, unless the test groups its own.
        root->undoManager()->setGroupsByEvent(true);
        root->step([&] { root->addGraphic(table.get()); });
        // Drops the step that added the table, which an extra undo in a test would otherwise take
        // back.
        root->undoManager()->removeAllActions();
        original = order(table.get());
    }
    ns::UndoManager* undo() { return root->undoManager(); }
    // Ends the run loop's turn, which closes its undo group: what came before is one step.
    void endTurn() { ns::RunLoop::mainRunLoop()->runOneTurn(); }
};

TEST_F(TableFixture, ColumnsAreLaidOutSideBySide) {
    table->setColumnSpacing(10);
    float x = table->bounds().origin.x;
    for (const auto& column : table->columns()) {
        EXPECT_FLOAT_EQ(column->origin().x, x);
        x += column->width() + 10;
    }
    // Five columns of 80 with four gaps of 10 make 440; no gap follows the last column.
    EXPECT_FLOAT_EQ(table->bounds().size.width, 5 * 80 + 4 * 10);
    // A wider column pushes the ones after it.
    table->setSelectedColumn(table->columnAtIndex(1));
    // Applies to the selected column, so the selection has to be made first. Column 2 then starts
    // 80 + 10 + 120 + 10 = 220 from the table's left edge.
    table->setSelectedColumnWidth(120);
    EXPECT_FLOAT_EQ(table->columnAtIndex(2)->origin().x, table->bounds().origin.x + 80 + 10 + 120 + 10);
    EXPECT_EQ(table->tableColumnAtLocation({table->columnAtIndex(2)->origin().x + 1, table->bounds().origin.y + 1}),
              table->columnAtIndex(2));
}

TEST_F(TableFixture, MovingColumnsIsOneUndoStepEach) {
    ZNRTableColumn* third = original[2];
    table->setSelectedColumn(third);
    // Closes the step holding the selection, so that the undo below takes back the moves alone.
    endTurn();
    table->moveColumnAtIndex(2, 1);
    EXPECT_EQ(table->indexOfColumn(third), 1u);
    table->moveColumnAtIndex(1, 0);
    // The selection belongs to the column and not to its place: the third column went from index 2
    // to 1 to 0, and the selected index followed.
    EXPECT_EQ(table->indexOfSelectedColumn(), 0u);
    EXPECT_THROW(table->moveColumnAtIndex(0, 5), ns::Exception);
    endTurn();
    undo()->undo(); // both moves, one step
    EXPECT_EQ(order(table.get()), original);
    EXPECT_EQ(table->selectedColumn(), third);
}

TEST_F(TableFixture, AddingRemovingAndInsertingColumns) {
    ZNRTableColumn* added = table->addNewColumn();
    endTurn();
    EXPECT_EQ(table->numberOfColumns(), 6u);
    EXPECT_EQ(added->containingGraphic(), table.get());
    undo()->undo();
    EXPECT_EQ(order(table.get()), original);

    table->setSelectedColumn(original[3]);
    endTurn();
    // Removing the selected column also clears the selection. As the selection was made in an
    // earlier turn, one undo brings back the column at its old index and the selection with it.
    table->removeSelectedColumn();
    endTurn();
    EXPECT_EQ(table->selectedColumn(), nullptr);
    EXPECT_EQ(table->numberOfColumns(), 4u);
    undo()->undo();
    EXPECT_EQ(order(table.get()), original);
    EXPECT_EQ(table->selectedColumn(), original[3]);

    // A pasted column (a copy) goes in before the selected one.
    auto pasted = ns::dynamicCast<ZNRTableColumn>(original[0]->copy());
    // original[3] is selected, so the copy takes index 3 and pushes it to 4.
    table->insertColumn(pasted.get(), table->indexOfSelectedColumn());
    EXPECT_EQ(table->indexOfColumn(pasted.get()), 3u);
    // A column sits in one table at one place: inserting one that is already in this table raises,
    // and so does adding one that another table holds.
    EXPECT_THROW(table->insertColumn(pasted.get(), 0), ns::Exception);
    EXPECT_THROW(ZNRTable::tableWithColumns(1)->addColumn(original[0]), ns::Exception);
}

TEST_F(TableFixture, DraggingAColumnReordersByItsMiddle) {
    ZNRTableColumn* first = original[0];
    const float y = first->origin().y;
    // Dragged just past the middle of the second column.
    table->setTableColumnFrameOrigin(first, {original[1]->origin().x + 41, y});
    // The columns are 80 wide, so an offset of 41 is one past the middle at 40, and the two change
    // places during the drag itself.
    EXPECT_EQ(table->indexOfColumn(first), 1u);
    table->tileColumns();
    EXPECT_FLOAT_EQ(first->origin().x, original[1]->origin().x + 80 + table->columnSpacing());
}

TEST_F(TableFixture, SelectionWrapsAndComponentsAreCells) {
    // Both ends wrap: back goes to the last column and forward from there returns to the first.
    EXPECT_TRUE(table->selectPreviousComponent());
    EXPECT_EQ(table->selectedColumn(), original[4]);
    EXPECT_TRUE(table->selectNextComponent());
    EXPECT_EQ(table->selectedColumn(), original[0]);
    ZNRTableColumn* column = table->selectedColumn();
    ns::Rect header = column->header()->bounds();
    ZNRGraphic* hit = table->componentAtLocation({header.origin.x + 2, header.origin.y + 2});
    EXPECT_EQ(hit, column->header());
    column->setSelectedComponent(hit);
    EXPECT_EQ(column->selectedComponent(), column->header());
    // A column of another table is never selected.
    table->setSelectedColumn(ZNRTable::tableWithColumns(1)->columnAtIndex(0));
    // The other table lasts only for the statement above, so the refusal also keeps a pointer to a
    // destroyed column out of the selection.
    EXPECT_EQ(table->selectedColumn(), column);
}

TEST_F(TableFixture, ColumnTextSettingsReachTheirCells) {
    ZNRTableColumn* column = original[0];
    column->setHeaderTextColor(ns::Color::blackColor().get());
    ASSERT_EQ(column->headerTextColors()->count(), 1u);
    column->changeHeaderAlignment(ns::Number::withInt(2).get());
    EXPECT_EQ(column->headerTextAlignment(), 2);
    column->setDataCellOfTypeTextPosition(ZNRTableColumnDataCellTypeEnd, ZNRTextPositionMiddle);
    EXPECT_EQ(column->dataCellTextPositionOfType(ZNRTableColumnDataCellTypeEnd), ZNRTextPositionMiddle);
    EXPECT_EQ(column->dataCellTextPositionOfType(ZNRTableColumnDataCellTypePrimary), ZNRTextPositionTop);
    auto font = ns::Font::fontWithNameSize("Helvetica", 20);
    column->setDataCellOfTypeFont(ZNRTableColumnDataCellTypeBreak, font.get());
    // The gather methods add to a set the caller supplies, so fonts of several cells can be
    // collected in one set.
    auto fonts = ns::make<ns::MutableSet>();
    column->gatherDataCellOfTypeFontsInto(ZNRTableColumnDataCellTypeBreak, fonts.get());
    EXPECT_TRUE(fonts->containsObject(font.get()));
    EXPECT_EQ(column->dataCellTypes()->count(), 3u);
    EXPECT_THROW(column->dataCellOfType(8), ns::Exception);
    // Each setting is a step of its own on the table's undo manager.
    EXPECT_TRUE(undo()->canUndo());
}

TEST_F(TableFixture, AllDataCellKindsAreSetTogetherAndReadAsTheirCommonValue) {
    ZNRTableColumn* column = original[1];
    const int all = ZNRTableColumnDataCellAllTypes;
    column->setDataCellOfTypeTextPosition(ZNRTableColumnDataCellTypeEnd, ZNRTextPositionMiddle);
    // -1 stands for no common value; End has just been moved to the middle by itself.
    EXPECT_EQ(column->dataCellTextPositionOfType(all), -1) << "the kinds differ";
    column->setDataCellOfTypeTextPosition(all, ZNRTextPositionBottom);
    for (int kind : {ZNRTableColumnDataCellTypePrimary, ZNRTableColumnDataCellTypeBreak, ZNRTableColumnDataCellTypeEnd})
        EXPECT_EQ(column->dataCellTextPositionOfType(kind), ZNRTextPositionBottom) << kind;
    EXPECT_EQ(column->dataCellTextPositionOfType(all), ZNRTextPositionBottom);

    column->changeDataCellOfTypeTextAlignment(all, ns::Number::withInt(1).get());
    EXPECT_EQ(column->dataCellTextAlignmentOfType(all), 1);
    column->setDataCellOfTypeTextColor(ZNRTableColumnDataCellTypeBreak, ns::Color::redColor().get());
    column->setDataCellOfTypeTextColor(ZNRTableColumnDataCellTypeEnd, ns::Color::blueColor().get());
    // Colours are collected rather than reduced to one common value: red from Break and blue from
    // End make two, and Primary may add its own.
    EXPECT_GE(column->dataCellTextColorsOfType(all)->count(), 2u);
    auto font = ns::Font::fontWithNameSize("Helvetica", 17);
    column->setDataCellOfTypeFont(all, font.get());
    auto fonts = ns::make<ns::MutableSet>();
    column->gatherDataCellOfTypeFontsInto(all, fonts.get());
    // A set holds equal fonts once, so a count of 1 means all three kinds took the new font.
    EXPECT_EQ(fonts->count(), 1u);
    EXPECT_TRUE(fonts->containsObject(font.get()));
    // A kind outside the three still raises.
    EXPECT_THROW(column->setDataCellOfTypeFont(8, font.get()), ns::Exception);
}

TEST_F(TableFixture, MeasuresAreUndoneAndNeverNegative) {
    table->setRowHeight(30);
    // A negative height is held to 0 without raising. Both measures change in one turn, so a
    // single undo brings back 16 and 18.
    table->setHeaderHeight(-4);
    endTurn();
    EXPECT_EQ(table->rowHeight(), 30);
    EXPECT_EQ(table->headerHeight(), 0);
    // Header 0, then three template rows of 30 with two spacings between them; a header of no
    // height adds no spacing of its own.
    EXPECT_FLOAT_EQ(table->bounds().size.height, 0 + 3 * 30 + 2 * table->rowSpacing());
    undo()->undo();
    EXPECT_EQ(table->rowHeight(), 16);
    EXPECT_EQ(table->headerHeight(), 18);
    table->setHeaderStyle(ns::metaclassCast<ZNRTable>(ZNRTable::classObject())->defaultHeaderStyle().get());
    EXPECT_TRUE(table->headerStyle());
}

// ---- making tables from tokens

TEST_F(TableFixture, ColumnsMadeFromTokensLineUpByValueClassAndTakeFonts) {
    struct Case {
        const char* valueClass;
        ns::TextAlignment alignment;
        bool autoSize;
    };
    const Case cases[] = {
        {ZNRValueClassNameString, ns::TextAlignment::Left, true},
        {ZNRValueClassNameNumber, ns::TextAlignment::Right, false},
        {ZNRValueClassNameDecimalNumber, ns::TextAlignment::Right, false},
        {ZNRValueClassNameDate, ns::TextAlignment::Right, false},
        {ZNRValueClassNameBoolean, ns::TextAlignment::Center, false},
        {ZNRValueClassNameImage, ns::TextAlignment::Center, false},
        {ZNRValueClassNameData, ns::TextAlignment::Left, false},
    };
    for (const auto& c : cases) {
        auto token = ZNRMergeToken::mergeToken("Order", "unitPrice", c.valueClass);
        // Called by name, the factory takes its width as a boxed number, since performSelector
        // passes objects.
        auto made = ZNRTableColumn::classObject()->performSelector(ns::SEL("tableColumnWithMergeToken:width:"),
                                                                    token.get(), ns::Number::withFloat(120).get());
        auto column = ns::dynamicCast<ZNRTableColumn>(made);
        ASSERT_TRUE(column) << c.valueClass;
        EXPECT_FLOAT_EQ(column->width(), 120);
        // The heading is made from the token's key: unitPrice is split before its capital and
        // capitalised.
        EXPECT_EQ(column->header()->attributedString()->string(), "Unit Price");
        ASSERT_EQ(column->dataCell()->mergeTokens()->count(), 1u) << "the primary cell holds the token";
        EXPECT_TRUE(column->dataCell()->mergeTokens()->objectAtIndex(0)->isEqual(token.get()));
        EXPECT_EQ(column->dataCellOfType(ZNRTableColumnDataCellTypeEnd)->attributedString()->string(), "");
        // One call by value class covers the primary cells, the header and the autoSize flag, for
        // example Right, Right and false for a number.
        column->setAutoSizeForValueClassName(c.valueClass);
        EXPECT_EQ(column->dataCellTextAlignmentOfType(ZNRTableColumnDataCellTypePrimary), static_cast<int>(c.alignment))
            << c.valueClass;
        EXPECT_EQ(column->headerTextAlignment(), static_cast<int>(c.alignment)) << c.valueClass;
        EXPECT_EQ(column->autoSize(), c.autoSize) << c.valueClass;
    }
    // Without a width the column is as wide as a value of the class usually is.
    auto narrow = ZNRTableColumn::tableColumnWithMergeToken(ZNRMergeToken::mergeToken("Order", "paid", ZNRValueClassNameBoolean).get());
    auto wide = ZNRTableColumn::tableColumnWithMergeToken(ZNRMergeToken::mergeToken("Order", "note", ZNRValueClassNameString).get());
    EXPECT_LT(narrow->width(), wide->width());
    EXPECT_THROW(ZNRTableColumn::tableColumnWithMergeToken(nullptr), ns::Exception);

    auto font = ns::Font::fontWithNameSize("Helvetica", 21);
    table->columnAtIndex(0)->setHeaderFont(font.get());
    table->columnAtIndex(0)->setDataCellOfTypeFont(ZNRTableColumnDataCellTypeEnd, font.get());
    // Copies fonts part by part. Header and End cells gathered into one set give a count of 1 only
    // if both took the font of size 21.
    wide->setComponentFontsFromColumn(table->columnAtIndex(0));
    auto fonts = ns::make<ns::MutableSet>();
    wide->gatherHeaderFontsInto(fonts.get());
    wide->gatherDataCellOfTypeFontsInto(ZNRTableColumnDataCellTypeEnd, fonts.get());
    EXPECT_EQ(fonts->count(), 1u);
    EXPECT_TRUE(fonts->containsObject(font.get()));
}

TEST_F(TableFixture, TheDropCodesTableOperationsAreReachableByName) {
    // Only checks that the names resolve; none of these methods is called here. After a renaming,
    // code that looks a method up by name would still compile and fail only when run.
    for (const char* selector : {"removeAllColumns", "addColumn:", "insertColumn:atIndex:", "setSelectedColumn:",
                                 "setHeaderHeight:", "setRowHeight:", "setRowSpacing:", "sizeToGrid",
                                 "setMergeDataSource:", "setBoundsSize:", "setOriginOnGrid:"})
        EXPECT_TRUE(ZNRTable::classObject()->instancesRespondToSelector(ns::SEL(selector))) << selector;
    for (const char* selector : {"setAutoSizeForValueClassName:", "setComponentFontsFromColumn:", "setWidth:",
                                 "updateWithMergeToken:", "header", "dataCell"})
        EXPECT_TRUE(ZNRTableColumn::classObject()->instancesRespondToSelector(ns::SEL(selector))) << selector;

    table->removeAllColumns();
    endTurn();
    EXPECT_EQ(table->numberOfColumns(), 0u);
    undo()->undo();
    EXPECT_EQ(order(table.get()), original) << "one step puts every column back in its place";
}

TEST_F(TableFixture, AHeaderRowGrowsToItsWrappedHeadingAndTheRowsStartBelowIt) {
    ZNRTableColumn* column = table->columnAtIndex(1);
    const float oneLineTable = table->bounds().size.height;
    auto heading = ns::AttributedString::with("(amount + amount) \u00f7 100");
    column->header()->setAttributedString(heading.get());
    const float line = heading->size().height;
    ASSERT_LT(line, 18.0f);

    table->setSelectedColumn(column);
    // At 1/2.5 of its one-line width the heading needs at least two lines; a heading 100 wide
    // would get a column of 40. The check below allows one point for rounding.
    table->setSelectedColumnWidth(std::ceil(heading->size().width / 2.5f));
    EXPECT_GE(table->headerHeight(), 2 * line - 1) << "the wrapped heading has no room";
    const ns::Rect header = column->header()->bounds();
    EXPECT_FLOAT_EQ(header.size.height, table->headerHeight());
    // Y runs upward, so the top of the first data cell must meet the bottom edge of the header
    // with no gap or overlap.
    EXPECT_FLOAT_EQ(ns::MaxY(column->dataCell()->bounds()), header.origin.y) << "the first row overlaps the heading";
    // Only the header's growth beyond its 18 points is added to the table.
    EXPECT_FLOAT_EQ(table->bounds().size.height, oneLineTable - 18 + table->headerHeight());
    // The other columns' headings share the taller row.
    EXPECT_FLOAT_EQ(table->columnAtIndex(0)->header()->bounds().size.height, table->headerHeight());

    // Wide enough for one line, the row is as tall as it was set.
    table->setSelectedColumnWidth(std::ceil(heading->size().width) + 4);
    EXPECT_FLOAT_EQ(table->headerHeight(), 18);
    // A header row of no height stays hidden.
    table->setSelectedColumnWidth(std::ceil(heading->size().width / 2.5f));
    // The column was just narrowed so that the heading would ask for a taller row; the 0 set by
    // hand has to win over that.
    table->setHeaderHeight(0);
    EXPECT_EQ(table->headerHeight(), 0);
}

TEST_F(TableFixture, AskedForLessThanItsRowsItHangsFromTheTopAskedFor) {
    // A drag down the page shorter than the rows: the table's top stays at the drag's top.
    const float width = table->bounds().size.width;
    // The box asked for has its top at 300 + 10 = 310. The rows need more than 10, so the height
    // rises to the template's and the origin goes down instead of the top going up.
    table->setBounds({{100, 300}, {width, 10}});
    EXPECT_FLOAT_EQ(MaxY(table->bounds()), 310);
    EXPECT_FLOAT_EQ(table->bounds().size.height, table->templateHeight());
    EXPECT_FLOAT_EQ(MaxY(table->columnAtIndex(0)->bounds()), 310) << "the columns hang with it";
}

TEST_F(TableFixture, ATallerTableKeepsItsRoomThroughMeasuresUndoAndArchives) {
    const float least = table->templateHeight();
    const ns::Rect before = table->bounds();
    table->setBoundsSize({before.size.width, least + 200});
    endTurn();
    EXPECT_FLOAT_EQ(table->bounds().size.height, least + 200);
    EXPECT_FLOAT_EQ(table->bounds().origin.y, before.origin.y) << "the origin asked for stays";
    EXPECT_FLOAT_EQ(table->columnAtIndex(2)->bounds().size.height, least + 200) << "columns reach the bottom";
    table->setRowHeight(30);
    // Taller rows raise the template height, and the 200 beyond it is kept as a difference, not
    // the old total height.
    EXPECT_FLOAT_EQ(table->bounds().size.height, table->templateHeight() + 200) << "the room below the rows is kept";
    table->setBoundsSize({table->bounds().size.width, 5});
    EXPECT_FLOAT_EQ(table->bounds().size.height, table->templateHeight()) << "never less than the template rows";
    table->setBoundsSize({table->bounds().size.width, table->templateHeight() + 120});
    endTurn();

    auto data = ns::KeyedArchiver::archivedDataWithRootObject(table.get());
    auto reopened = ns::dynamicCast<ZNRTable>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(reopened);
    // A new row height makes the reopened table work out its height again, so the 120 shows that
    // the archive carried the room and not just a total.
    reopened->setRowHeight(10);
    EXPECT_FLOAT_EQ(reopened->bounds().size.height, reopened->templateHeight() + 120);

    undo()->undo();
    undo()->undo();
    undo()->undo();
    EXPECT_EQ(table->bounds(), before);
}

// Found by fuzzing archives: a cell's text whose attributes hold the cell
// itself, or the column around it, as a key or a value, directly or inside a
// collection, would make a cycle that is never freed. Such an archive is
// refused; attributes of ordinary values still read.
TEST(ZNRTableCell, TextAttributesHoldingTheCellOrItsColumnAreRefused) {
    enum class Holds { nothing, cellAsKey, cellAsValue, cellInAList, columnInADictionary };
    struct Case {
        const char* name;
        Holds holds;
    };
    const Case cases[] = {
        {"a colour", Holds::nothing},
        {"the cell as a key", Holds::cellAsKey},
        {"the cell as a value", Holds::cellAsValue},
        {"the cell in a list", Holds::cellInAList},
        {"the column in a dictionary", Holds::columnInADictionary},
    };
    for (const Case& c : cases) {
        auto column = ns::make<ZNRTableColumn>();
        ZNRTableCell* cell = column->dataCell();
        auto attributes = ns::make<ns::MutableDictionary>();
        // Present in every case, so the ordinary case reads a real attribute and the others differ
        // from it only by the reference added in the switch.
        attributes->setObjectForKey(ns::Color::redColor().get(), ns::NSForegroundColorAttributeName);
        switch (c.holds) {
        case Holds::nothing:
            break;
        case Holds::cellAsKey:
            attributes->setObjectForKey(ns::String::with("value").get(), cell);
            break;
        case Holds::cellAsValue:
            attributes->setObjectForKey(cell, "value");
            break;
        case Holds::cellInAList:
            attributes->setObjectForKey(
                ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::Ref<ns::Object>(cell)}).get(), "value");
            break;
        case Holds::columnInADictionary: {
            auto inner = ns::make<ns::MutableDictionary>();
            inner->setObjectForKey(column.get(), "column");
            attributes->setObjectForKey(inner.get(), "value");
            break;
        }
        }
        // From here the cell holds the text, the text its attributes and, in four of the cases,
        // the attributes the cell or its column: a ring of references that would outlive the test.
        cell->setAttributedString(ns::AttributedString::with("text", attributes.get()).get());
        // Writing the ring out has to work, and it must happen before the text is replaced, or the
        // archive would hold none of it.
        ns::Ref<ns::Data> archive = ns::KeyedArchiver::archivedDataWithRootObject(column.get());
        // The cycle in the test's own cell ends here.
        cell->setAttributedString(ns::AttributedString::with("text").get());
        if (c.holds == Holds::nothing) {
            auto read =
                ns::dynamicCast<ZNRTableColumn>(ns::KeyedUnarchiver::unarchiveObjectWithData(archive.get()));
            ASSERT_TRUE(read) << c.name;
            EXPECT_TRUE(
                read->dataCell()->attributedString()->attributeAtIndex(ns::NSForegroundColorAttributeName, 0))
                << c.name;
        } else {
            EXPECT_THROW(ns::KeyedUnarchiver::unarchiveObjectWithData(archive.get()), ns::Exception)
                << c.name;
        }
    }
}

} // namespace
