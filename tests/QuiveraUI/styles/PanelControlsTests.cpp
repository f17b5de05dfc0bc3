// The small controls of panels: the panel table view's key-window rule and
// edit tracking, the line-symbol tables, the pop-up cell's value, the
// vertically aligned text cell, and the matrix and table additions.
#include "QuiveraUI/styles/controls/Matrix+QVAdditions.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolCell.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolSource.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolTableBox.h"
#include "QuiveraUI/styles/controls/QVPanelTableView.h"
#include "QuiveraUI/styles/controls/QVPopUpButtonCell.h"
#include "QuiveraUI/styles/controls/QVVerticalAlignedTextFieldCell.h"
#include "QuiveraUI/styles/controls/TableView+QVDataCellsFont.h"

#include "QuiveraEngine/styles/ZNRLineSymbol.h"
#include "appkit/Application.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MenuItem.h"
#include "appkit/TableColumn.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ns;

namespace {

// A table's data source and delegate: three rows of a name, editable where the test says.
class PanelTableOwner : public Object {
    NS_OBJECT(PanelTableOwner, Object)
    static void describeClass(ClassBuilder<PanelTableOwner>& b) {
        // The table finds these by selector, so the names have to match to the letter. Each lambda
        // gets the owner as its first argument.
        b.method("numberOfRowsInTableView:", +[](PanelTableOwner*, TableView*) { return 3; })
            .method("tableView:objectValueForTableColumn:row:",
                    +[](PanelTableOwner* self, TableView*, TableColumn*, int row) {
                        // The column is ignored, so both cells of a row show the same name.
                        return String::with(self->names[row]);
                    })
            .method("tableView:setObjectValue:forTableColumn:row:",
                    +[](PanelTableOwner* self, TableView*, Object* value, TableColumn*, int row) {
                        // A null value is stored as empty text, since there is nothing to
                        // describe.
                        self->names[row] = value ? value->description() : "";
                    })
            .method("tableView:shouldEditTableColumn:row:",
                    +[](PanelTableOwner* self, TableView*, TableColumn*, int) { return self->allowsEditing; });
    }
    std::string names[3] = {"a", "b", "c"};
    // The delegate's half of the permission, the same for every cell; the column's own editable
    // flag is the other half.
    bool allowsEditing = true;

protected:
    PanelTableOwner() = default;
};

NS_DEFINE_CLASS(PanelTableOwner)

struct PanelTable : testing::Test {
    // Declared first, as members are built in this order and the window already needs the harness;
    // it is also destroyed last.
    AppHarness harness;
    Ref<Window> window = harness.showWindow({{100, 100}, {300, 200}});
    Ref<QVPanelTableView> table = make<QVPanelTableView>(Rect{{0, 0}, {200, 100}});
    Ref<PanelTableOwner> owner = make<PanelTableOwner>();

    PanelTable() {
        for (const char* identifier : {"name", "note"}) {
            Ref<TableColumn> column = TableColumn::withIdentifier(String::with(identifier).get());
            column->setWidth(100);
            // Only "name" is editable, so "note" shows what happens when the delegate agrees but
            // the column does not.
            column->setEditable(std::string(identifier) == "name");
            table->addTableColumn(column.get());
        }
        table->setDataSource(owner.get());
        table->setDelegate(owner.get());
        window->contentView()->addSubview(table.get());
        // The rows are read once the source is in place; until then the table has no cells to
        // press.
        table->reloadData();
    }
    // Whether a press at a point of the table needs the panel to become key.
    bool needsKeyForPressAt(Point inTable) {
        // Events carry window coordinates, while the tests think in the table's.
        Point inWindow = table->convertPointToView(inTable, nullptr);
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, inWindow, 0, window.get(), 1);
        // needsPanelToBecomeKey takes no argument and learns of the press from the application's
        // current event, so the event is installed for the time of the call.
        Application::sharedApplication()->setCurrentEvent(press.get());
        bool needs = table->needsPanelToBecomeKey();
        // Cleared so that no later question is answered from this press.
        Application::sharedApplication()->setCurrentEvent(nullptr);
        return needs;
    }
};

TEST_F(PanelTable, ThePanelBecomesKeyOnlyForACellTheUserMayEdit) {
    Rect nameCell = table->frameOfCellAtColumnRow(0, 1);
    Rect noteCell = table->frameOfCellAtColumnRow(1, 1);
    Point inName{MidX(nameCell), MidY(nameCell)}, inNote{MidX(noteCell), MidY(noteCell)};
    // The table takes a first click even in a panel that is not key, which is why it must decide
    // separately when key status is needed.
    EXPECT_TRUE(table->acceptsFirstMouse(nullptr));
    EXPECT_TRUE(needsKeyForPressAt(inName));
    // The delegate allows editing here, yet the column's flag is enough to refuse.
    EXPECT_FALSE(needsKeyForPressAt(inNote));
    owner->allowsEditing = false;
    // The other way round: the column is editable and the delegate refuses, so both have to agree.
    EXPECT_FALSE(needsKeyForPressAt(inName));
}

TEST_F(PanelTable, AnEditRemembersWhetherTheUserTyped) {
    table->editColumn(0, 1, nullptr, true);
    EXPECT_FALSE(table->didChangeEditedText());
    // Return ends the edit with the text as it was, which must not count as a change.
    harness.typeKey(window.get(), CarriageReturnCharacter);
    harness.runUntilIdle();
    EXPECT_FALSE(table->didChangeEditedText());
    // A second edit in another row, opened after the first has ended, so that the flag is seen to
    // follow the typing.
    table->editColumn(0, 2, nullptr, true);
    harness.typeText(window.get(), "x");
    EXPECT_TRUE(table->didChangeEditedText());
}

// A delegate that notes, at each selection change, whether the table made it.
class SelectionWatcher : public Object {
    NS_OBJECT(SelectionWatcher, Object)
    static void describeClass(ClassBuilder<SelectionWatcher>& b) {
        b.method("tableViewSelectionDidChange:", +[](SelectionWatcher* self, Object* notification) {
            auto* sent = dynamicCast<Notification>(notification);
            auto* table = sent ? dynamicCast<QVPanelTableView>(sent->object()) : nullptr;
            // The flag is read during the notification, the only time at which it can tell the two
            // kinds of change apart. A sender that is not a panel table gives false.
            self->madeByTable.push_back(table && table->isSettingSelection());
        });
    }
    std::vector<bool> madeByTable;

protected:
    SelectionWatcher() = default;
};

NS_DEFINE_CLASS(SelectionWatcher)

TEST_F(PanelTable, ItsOwnSelectionChangesAreToldFromTheUsers) {
    Ref<SelectionWatcher> watcher = make<SelectionWatcher>();
    // Takes the owner's place as delegate only; the owner remains the data source, so the rows to
    // select are still there.
    table->setDelegate(watcher.get());
    table->setSelectedRowByExtendingSelection(2, false);
    table->selectRow(1, false);
    // The first change goes through the table's own method and is marked, the second through the
    // general one and is not.
    EXPECT_EQ(watcher->madeByTable, (std::vector<bool>{true, false}));
    // The mark must not outlast the call, or the user's next selection would pass for the table's.
    EXPECT_FALSE(table->isSettingSelection());
}

TEST(LineSymbols, TheSourceListsNoSymbolFirstThenTheRegisteredOnes) {
    Ref<QVLineSymbolSource> source = make<QVLineSymbolSource>();
    const std::vector<std::string>& names = source->symbolNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "<<NoSymbol>>");
    // The first entry stands for no symbol at all and gives null, not the engine's none symbol.
    EXPECT_EQ(source->symbolAtIndex(0), nullptr);
    EXPECT_EQ(source->indexForSymbol(nullptr), 0u);
    // Null and the none symbol share index 0, so going there and back turns the none symbol into
    // null.
    EXPECT_EQ(source->indexForSymbol(ZNRLineSymbol::noneSymbol()), 0u);
    ZNRLineSymbol* arrow = ZNRLineSymbol::symbolWithName(ZNRLineSymbolName_Arrow);
    unsigned arrowIndex = source->indexForSymbol(arrow);
    ASSERT_NE(arrowIndex, NotFound);
    EXPECT_EQ(source->symbolAtIndex(arrowIndex), arrow);
    // Made from an outline without being registered, so the list cannot contain it. Such a symbol
    // gives NotFound and not 0, which would read as no symbol.
    Ref<ZNRLineSymbol> stranger = ZNRLineSymbol::symbolWithOutline("Unregistered", {{{0, 0}, {-1, 0.4f}}, true});
    EXPECT_EQ(source->indexForSymbol(stranger.get()), NotFound);
    // Every engine symbol but the none symbol, which the first entry stands for.
    EXPECT_EQ(names.size(), ZNRLineSymbol::symbolNames().size());
    Ref<TableColumn> symbolColumn = TableColumn::withIdentifier(String::with("symbol").get());
    Ref<TableColumn> other = TableColumn::withIdentifier(String::with("other").get());
    EXPECT_EQ(source->tableViewObjectValue(nullptr, symbolColumn.get(), int(arrowIndex)).get(), arrow);
    // A column other than "symbol" gets empty text, not null.
    EXPECT_EQ(source->tableViewObjectValue(nullptr, other.get(), int(arrowIndex))->description(), "");
}

// The darkest column of a drawn cell's middle row: where the symbol was laid.
int inkedColumnsFrom(bool head, bool fromLeft) {
    // Draws an arrow cell and returns how many columns lie between the chosen side and the first
    // dark pixel of the middle row, or -1 if there is none.
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(100, 16);
    GraphicsContext::setCurrentContext(context.get());
    Ref<QVLineSymbolCell> cell = make<QVLineSymbolCell>();
    cell->setIsHead(head);
    cell->setObjectValue(ZNRLineSymbol::symbolWithName(ZNRLineSymbolName_Arrow));
    cell->drawInteriorWithFrame(Rect{{0, 0}, {100, 16}}, nullptr);
    GraphicsContext::setCurrentContext(nullptr);
    Ref<BitmapImageRep> bitmap = context->bitmapImageRep();
    for (int step = 0; step < 100; ++step) {
        int x = fromLeft ? step : 99 - step;
        // Row 8 of 16 is the middle one. The offset counts one byte per sample, and red, the first
        // sample, is enough to tell dark from light.
        std::uint8_t red = bitmap->bitmapData()[8 * bitmap->bytesPerRow() + x * bitmap->samplesPerPixel()];
        if (red < 128) return step;
    }
    // No ink at all gives a negative number, which fails the lower bounds below instead of passing
    // for a position.
    return -1;
}

TEST(LineSymbols, HeadsPointRightAtTheRightEdgeAndTailsLeftAtTheLeft) {
    // The symbol's tip lies 4 points inside its edge; the rest of the cell stays clear.
    int headFromRight = inkedColumnsFrom(true, false);
    int tailFromLeft = inkedColumnsFrom(false, true);
    // One pixel either way around the 4 points leaves room for the softened edge of the tip.
    EXPECT_GE(headFromRight, 3);
    EXPECT_LE(headFromRight, 5);
    EXPECT_GE(tailFromLeft, 3);
    EXPECT_LE(tailFromLeft, 5);
    EXPECT_EQ(inkedColumnsFrom(true, true), inkedColumnsFrom(true, true));
    // Seen from the left, the first ink must come after more than half of the 100 columns.
    EXPECT_GT(inkedColumnsFrom(true, true), 50) << "a head leaves the left half clear";
    EXPECT_GT(inkedColumnsFrom(false, false), 50) << "a tail leaves the right half clear";
}

TEST(LineSymbols, TheBoxSetsUpItsHeadAndTailTables) {
    Ref<QVLineSymbolTableBox> box = make<QVLineSymbolTableBox>(Rect{{0, 0}, {200, 200}});
    Ref<QVLineSymbolTableView> tables[2];
    for (Ref<QVLineSymbolTableView>& table : tables) {
        table = QVLineSymbolTableView::withFrame(Rect{{0, 0}, {80, 160}});
        // The box looks for a column of this name to put its cell into.
        table->addTableColumn(TableColumn::withIdentifier(String::with("symbol").get()).get());
    }
    box->setHeadTableView(tables[0].get());
    box->setTailTableView(tables[1].get());
    // Called by hand, as no interface file is loaded; both tables must be connected by then, since
    // this is where they are set up.
    box->awakeFromNib();
    for (int i = 0; i < 2; ++i) {
        TableColumn* column = tables[i]->tableColumnWithIdentifier(String::with("symbol").get());
        auto* cell = dynamicCast<QVLineSymbolCell>(column->dataCell());
        ASSERT_TRUE(cell);
        // The cell type is the same in both tables; this flag alone decides which way the symbol
        // points.
        EXPECT_EQ(cell->isHead(), i == 0);
        EXPECT_EQ(tables[i]->rowHeight(), 16.0f);
        EXPECT_EQ(column->headerCell()->stringValue(), i == 0 ? "Head" : "Tail");
        EXPECT_TRUE(tables[i]->indicatorImageInTableColumn(column));
    }
    // The text shown to the user differs from the entry "<<NoSymbol>>" that the source keeps in
    // its list.
    EXPECT_EQ(QVLineSymbolCell::symbolNameForNoSymbol(), "None");
}

TEST(PopUpButtonCell, ValueIsTitleTagOrRepresentedObjectByCellType) {
    Ref<QVPopUpButtonCell> cell = QVPopUpButtonCell::popUpCell("");
    for (const char* title : {"Less", "Equal", "More"}) cell->addItemWithTitle(title);
    Ref<String> objects[] = {String::with("<"), String::with("="), String::with(">")};
    for (long i = 0; i < 3; ++i) {
        // Tags start at 10 so that they cannot be confused with the indexes 0 to 2.
        cell->itemAtIndex(i)->setTag(10 + i);
        // The represented objects differ from the titles, so a match shows which of the two was
        // compared.
        cell->itemAtIndex(i)->setRepresentedObject(objects[i].get());
    }
    // type and represented choose what counts as the value, set is the value given, selected the
    // item it must find and read the text it must give back.
    struct Case {
        CellType type;
        bool represented;
        Ref<Object> set;
        long selected;
        std::string read;
    };
    // A text cell goes by title, or by represented object when asked to; an image cell does the
    // latter here too, and the null type goes by tag, so 10 finds item 0. Each row selects another
    // item than the row before, so a setter that did nothing would be noticed.
    const Case cases[] = {
        {TextCellType, false, String::with("More"), 2, "More"},
        {TextCellType, true, String::with("="), 1, "="},
        {NullCellType, false, Number::withInt(10), 0, "10"},
        {ImageCellType, true, String::with(">"), 2, ">"},
    };
    for (const Case& c : cases) {
        // The type and the flag come before the value, as they decide how it is looked up.
        cell->setType(c.type);
        cell->setSelectsRepresentedObject(c.represented);
        cell->setObjectValue(c.set.get());
        EXPECT_EQ(cell->indexOfSelectedItem(), c.selected) << c.read;
        Ref<Object> value = cell->objectValue();
        ASSERT_TRUE(value) << c.read;
        EXPECT_EQ(value->description(), c.read);
    }
    // A value no item has leaves the selection as it was.
    cell->setObjectValue(String::with("?").get());
    // Item 2 is left from the last row, where represented objects are compared; "?" is none of
    // them.
    EXPECT_EQ(cell->indexOfSelectedItem(), 2);
    Ref<QVPopUpButtonCell> copy = dynamicCast<QVPopUpButtonCell>(cell->copy());
    // The flag is still true from the last row and has to be carried over by the copy.
    EXPECT_TRUE(copy->selectsRepresentedObject());
}

// A delegate told before the menu shows.
class PopUpListener : public Object {
    NS_OBJECT(PopUpListener, Object)
    static void describeClass(ClassBuilder<PopUpListener>& b) {
        // The cell is kept as a bare pointer, used only to compare identity.
        b.method("popUpButtonCellWillPopUp:", +[](PopUpListener* self, Object* cell) { self->told.push_back(cell); });
    }
    std::vector<Object*> told;

protected:
    PopUpListener() = default;
};

NS_DEFINE_CLASS(PopUpListener)

TEST(PopUpButtonCell, TheDelegateHearsBeforeTheMenuShows) {
    Ref<QVPopUpButtonCell> cell = QVPopUpButtonCell::popUpCell("One");
    Ref<PopUpListener> listener = make<PopUpListener>();
    cell->setDelegate(listener.get());
    cell->attachPopUpWithFrame(Rect{{0, 0}, {80, 20}}, nullptr);
    // One entry, so the delegate is told once, and with the cell itself as the argument.
    EXPECT_EQ(listener->told, (std::vector<Object*>{cell.get()}));
}

TEST(VerticalAlignedCell, PositionsPlaceTheTextAndOthersAreRefused) {
    Ref<QVVerticalAlignedTextFieldCell> cell = QVVerticalAlignedTextFieldCell::textCell("Label");
    Rect frame{{0, 0}, {100, 60}};
    float height = cell->cellSizeForBounds(frame).height;
    // With a text as tall as the frame all positions would coincide and the checks below would
    // prove nothing.
    ASSERT_LT(height, 60.0f);
    // Position 0, the initial one, hands the frame back whole instead of cutting it to the text's
    // height.
    EXPECT_EQ(cell->alignedFrame(frame), frame);
    cell->setVerticalPosition(1);
    // The free space is halved and rounded down to a whole point: a height of 17 leaves 43 and
    // puts the text at 21.
    EXPECT_EQ(cell->alignedFrame(frame), (Rect{{0, std::floor((60 - height) / 2)}, {100, height}}));
    cell->setVerticalPosition(2);
    EXPECT_EQ(cell->alignedFrame(frame), (Rect{{0, 60 - height}, {100, height}}));
    // The neighbours of the valid range 0 to 2 on either side.
    for (int refused : {3, -1}) {
        try {
            cell->setVerticalPosition(refused);
            ADD_FAILURE() << refused << " was taken";
        } catch (const Exception& exception) {
            EXPECT_EQ(exception.name(), NSInvalidArgumentException);
            EXPECT_EQ(exception.reason(), "unknown verticalPosition " + std::to_string(refused));
        }
        // The value is checked before it is stored, so a refused position leaves 2 in force.
        EXPECT_EQ(cell->verticalPosition(), 2);
        EXPECT_EQ(cell->alignedFrame(frame), (Rect{{0, 60 - height}, {100, height}}));
    }
    Ref<QVVerticalAlignedTextFieldCell> copy = dynamicCast<QVVerticalAlignedTextFieldCell>(cell->copy());
    EXPECT_EQ(copy->verticalPosition(), 2);
}

// Makes one row of button cells titled "a", "b" and so on, each with its text as represented
// object; a null entry leaves the cell without one.
Ref<Matrix> matrixOfRepresented(const std::vector<const char*>& represented) {
    Ref<Matrix> matrix = make<Matrix>(Rect{{0, 0}, {200, 20}});
    // Set before the cells are made, because renewRows creates them from this class.
    matrix->setCellClass(ButtonCell::classObject());
    matrix->renewRows(1, long(represented.size()));
    for (long i = 0; i < long(represented.size()); ++i) {
        Cell* cell = matrix->cellAtRow(0, i);
        cell->setTitle(std::string(1, char('a' + i)));
        if (represented[i]) cell->setRepresentedObject(String::with(represented[i]).get());
    }
    return matrix;
}

TEST(MatrixAdditions, EquivalentRepresentedObjectsFindTheLaterCellAndNilNone) {
    Ref<Matrix> matrix = matrixOfRepresented({"x", nullptr, "x", "y"});
    // The text passed in is a new object, so cells are compared by equality and not by identity.
    // Cells 0 and 2 both match and the later one wins.
    EXPECT_EQ(QVMatrixCellWithEquivalentRepresentedObject(matrix.get(), String::with("x").get()),
              matrix->cellAtRow(0, 2));
    // Cell 1 has no represented object, yet null must not match it.
    EXPECT_EQ(QVMatrixCellWithEquivalentRepresentedObject(matrix.get(), nullptr), nullptr);
    EXPECT_EQ(QVMatrixCellWithEquivalentRepresentedObject(matrix.get(), String::with("z").get()), nullptr);
    matrix->selectCellAtRow(0, 3);
    EXPECT_FALSE(QVMatrixSelectCellWithEquivalentRepresentedObject(matrix.get(), String::with("z").get()));
    // A search that finds nothing must not clear the selection.
    EXPECT_EQ(matrix->selectedCell(), matrix->cellAtRow(0, 3));
    EXPECT_TRUE(QVMatrixSelectCellWithEquivalentRepresentedObject(matrix.get(), String::with("x").get()));
    EXPECT_EQ(matrix->selectedCell(), matrix->cellAtRow(0, 2));
    // By selector too, as the tool box reaches it.
    EXPECT_TRUE(matrix->respondsToSelector(SEL("cellWithEquivalentRepresentedObject:")));
}

// Cells that compare by title, reversed.
int compareTitlesReversed(const Cell* cell, Object* other) {
    // The other object has to be a cell, as its title is read without a check.
    std::string mine = cell->title(), theirs = dynamicCast<Cell>(other)->title();
    // A negative result places this cell first, so "c" against "a" gives -1 and "c" leads.
    return mine > theirs ? -1 : mine < theirs ? 1 : 0;
}

TEST(MatrixAdditions, SortingKeepsTheSelectedCellSelected) {
    // Added to the class at run time, so that the sort can send it to the matrix's button cells by
    // selector.
    Category<ButtonCell>().method("compareTitlesReversed:", &compareTitlesReversed);
    Ref<Matrix> matrix = matrixOfRepresented({"1", "2", "3"});
    Cell* first = matrix->cellAtRow(0, 0);
    matrix->selectCellAtRow(0, 0);
    QVMatrixSortCellsUsingSelector(matrix.get(), SEL());
    // An empty selector leaves the order alone.
    EXPECT_EQ(matrix->cellAtRow(0, 0), first);
    QVMatrixSortCellsUsingSelector(matrix.get(), SEL("compareTitlesReversed:"));
    EXPECT_EQ(matrix->cellAtRow(0, 0)->title(), "c");
    EXPECT_EQ(matrix->cellAtRow(0, 2), first);
    // The selection belongs to the cell and not to its place: it moves with the cell from column 0
    // to column 2.
    EXPECT_EQ(matrix->selectedCell(), first);
}

TEST(TableViewAdditions, EveryColumnsDataCellTakesTheFont) {
    Ref<TableView> table = make<TableView>(Rect{{0, 0}, {200, 100}});
    for (const char* identifier : {"a", "b"})
        table->addTableColumn(TableColumn::withIdentifier(String::with(identifier).get()).get());
    // Both columns are already in the table, since the font goes to the data cells of the columns
    // present at the call.
    QVTableViewSetDataCellsFontSize(table.get(), ControlSize::Small);
    for (const Ref<TableColumn>& column : table->tableColumns())
        EXPECT_EQ(column->dataCell()->font()->pointSize(), Font::systemFontSizeForControlSize(ControlSize::Small));
}

} // namespace
