// The grid pane: its rows and the page's selection of region graphics, the
// double click that selects the grid layer, the switches, colour and default
// region, and editing the regions in the table's cells.
#include "PageAndGridPanes.h"

#include "QuiveraUI/styles/controls/QVPanelTableView.h"

#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGridRegion.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/SelectorCall.h"
#include "appkit/ColorWell.h"
#include "appkit/TableColumn.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/IndexSet.h"

using namespace ns;

// Drives the grid pane as a user would and checks what reaches the page, its grid regions, the
// grid manager and the undo step. The helpers find the table through its outlet and send the pane
// the same selectors the table sends, so values pass through the pane's own code in both
// directions. An action run inside `step` answers with the name of the undo step it made, or
// nullopt when it made none, and most edits are judged by that answer. After the page or its
// selection is changed from outside, the tests attach the pane again before reading it.
struct GridPane : PageAndGridPanes {
    QVInspector* pane() { return attach("Grid Inspector"); }
    QVPanelTableView* table(QVInspector* inspector) const { return outlet<QVPanelTableView>(inspector, "tableView"); }
    std::vector<unsigned> selectedRows(QVInspector* inspector) const {
        std::vector<unsigned> rows;
        Ref<IndexSet> set = table(inspector)->selectedRowIndexes();
        // Walks the set upwards, so the rows come out in ascending order whatever order they were
        // selected in. An empty set gives NotFound at once and the result is an empty vector.
        for (unsigned row = set->firstIndex(); row != NotFound; row = set->indexGreaterThanIndex(row))
            rows.push_back(row);
        return rows;
    }
    // Keeps the page's own order, so comparing with a literal vector checks the order of selection
    // as well as its members.
    std::vector<ZNRGraphic*> selectedGraphics() const {
        std::vector<ZNRGraphic*> graphics;
        for (const auto& graphic : page()->selectedGraphics()) graphics.push_back(graphic.get());
        return graphics;
    }
    // Clicks (or double-clicks) rows of the table.
    void clickRows(QVInspector* inspector, std::vector<unsigned> rows, bool twice = false) {
        Ref<MutableIndexSet> set = MutableIndexSet::indexSet();
        for (unsigned row : rows) set->addIndex(row);
        QVPanelTableView* t = table(inspector);
        // Passing false replaces the table's selection instead of extending it, so an empty `rows`
        // clears it. Selecting in code does not send the action, which is why the next line sends
        // the single or double action to the table's target by hand.
        t->selectRowIndexes(set.get(), false);
        harness.app()->sendAction(twice ? t->doubleAction() : t->action(), t->target(), t);
    }
    // The text of one cell, as the table shows it.
    std::string cell(QVInspector* inspector, const char* column, int row) const {
        TableColumn* c = table(inspector)->tableColumnWithIdentifier(String::with(column).get());
        Ref<Object> value;
        // Asks the pane directly, as data source, so no drawing is needed. The row travels boxed
        // because the arguments are objects, and a missing value becomes "<nil>" to keep it apart
        // from an empty text.
        sendWithArguments(inspector, SEL("tableView:objectValueForTableColumn:row:"),
                          {table(inspector), c, toObject(row).get()}, &value);
        return value ? value->description() : "<nil>";
    }
    // Types `typed` into a cell and ends the edit, as Return does; `typing`
    // false ends an edit in which nothing was typed.
    std::optional<std::string> edit(QVInspector* inspector, const char* column, int row, const std::string& typed,
                                    bool typing = true) {
        QVPanelTableView* t = table(inspector);
        TableColumn* c = t->tableColumnWithIdentifier(String::with(column).get());
        return step([&] {
            // The order follows a real edit: open the cell, report the first keystroke, hand over
            // the value, close the editor. With `typing` false the keystroke report is left out
            // but the value is still sent, which is how the tests tell an untouched cell from a
            // changed one.
            t->editColumn(t->columnWithIdentifier(String::with(column).get()), row, nullptr, true);
            if (typing) t->textDidBeginEditing(nullptr);
            sendWithArguments(inspector, SEL("tableView:setObjectValue:forTableColumn:row:"),
                              {t, String::with(typed).get(), c, toObject(row).get()});
            // Comes after the value has been delivered, and closes the editor without having it
            // hand in its own text as well.
            t->abortEditing();
        });
    }
    void selectGridLayer() { page()->setSelectedLayer(page()->gridLayer()); }
};

TEST_F(GridPane, ListsTheRegionsWithTheirValues) {
    QVInspector* inspector = pane();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->inspectorDisplayName(), "Grid Inspector");
    EXPECT_EQ(table(inspector)->numberOfRows(), 3);
    EXPECT_EQ(cell(inspector, "orgn.x", 1), measure(136));
    EXPECT_EQ(cell(inspector, "width", 0), measure(30));
    EXPECT_EQ(cell(inspector, "cellH", 2), measure(20));
    EXPECT_EQ(cell(inspector, "rows", 0), "2");
    EXPECT_EQ(cell(inspector, "cols", 0), "3");
    EXPECT_NE(cell(inspector, "region", 0), "<nil>") << "the region picture, from the bundle";

    // Turns an exception into "name: reason", so one comparison covers both parts. A call that
    // raises nothing yields "nothing" and fails as a readable mismatch.
    auto raisesWith = [&](const std::function<void()>& call) -> std::string {
        try {
            call();
        } catch (const Exception& e) {
            return e.name() + ": " + e.reason();
        }
        return "nothing";
    };
    // Three regions fill rows 0 to 2, so row 3 is the first one past the end. The reason is
    // compared letter for letter and has to change together with the pane's text.
    EXPECT_EQ(raisesWith([&] { cell(inspector, "rows", 3); }),
              "NSInternalInconsistencyException: Invalid parameter not satisfying: row >= 0 && row < (int)[gridRegions "
              "count]");
    auto* region = regions[0]->gridRegion();
    // "rows" is a column of the table but holds a count, not a length, so the lookup of lengths
    // has to refuse it.
    EXPECT_EQ(raisesWith([&] {
                  inspector->performSelector(SEL("dimensionWithIdentifier:forGridRegion:"),
                                             String::with("rows").get(), region);
              }),
              "NSInvalidArgumentException: Unknown identifer rows");
    EXPECT_EQ(raisesWith([&] { edit(inspector, "region", 0, "x"); }),
              "NSInvalidArgumentException: can't set value for column region");
}

TEST_F(GridPane, RowsAndRegionGraphicsSelectEachOther) {
    QVInspector* inspector = pane();
    // With another layer selected a click changes nothing on the page.
    clickRows(inspector, {1});
    EXPECT_TRUE(page()->selectedGraphics().empty());

    selectGridLayer();
    // Attached again so that the pane works from the newly selected layer before the rows are
    // clicked.
    inspector = pane();
    clickRows(inspector, {0, 1, 2});
    EXPECT_EQ(selectedGraphics(),
              (std::vector<ZNRGraphic*>{regions[2].get(), regions[1].get(), regions[0].get()}))
        << "added from the last row to the first";
    clickRows(inspector, {1});
    EXPECT_EQ(selectedGraphics(), (std::vector<ZNRGraphic*>{regions[1].get()}));
    clickRows(inspector, {});
    EXPECT_TRUE(page()->selectedGraphics().empty());

    // The page's selection shows in the table.
    page()->setSelectedGraphics({regions[2], regions[0]});
    inspector = pane();
    EXPECT_EQ(selectedRows(inspector), (std::vector<unsigned>{0, 2}));
    page()->deselectAllGraphics();
    inspector = pane();
    EXPECT_TRUE(selectedRows(inspector).empty());
}

TEST_F(GridPane, ADoubleClickSelectsTheGridLayerShowingTheFormerOne) {
    // Taken before the double click, because that click changes the selected layer. Unlike a
    // single click, it needs no grid layer selected beforehand.
    ZNRLayer* former = page()->selectedLayer();
    ASSERT_NE(former, page()->gridLayer());
    QVInspector* inspector = pane();
    clickRows(inspector, {2}, true);
    EXPECT_EQ(page()->selectedLayer(), page()->gridLayer());
    EXPECT_EQ(page()->gridLayer()->displayedLayer(), former);
    EXPECT_EQ(selectedGraphics(), (std::vector<ZNRGraphic*>{regions[2].get()}));
    EXPECT_EQ(inspector->informationForInspectorWindow(), page()->gridLayer()->layerName());
}

TEST_F(GridPane, CellEditsSetTheRegionAndNameTheStep) {
    QVInspector* inspector = pane();
    ZNRGridRegion* region = regions[1]->gridRegion();
    // `undo` is the expected step name and `rows` the count the region must hold afterwards. The
    // cases run in order on one region: the first sets 4, and the others must leave that 4 alone.
    // So "7" without typing, "0", "abc" and the empty text each make no step and still read back
    // 4.
    struct Case {
        const char* column;
        std::string typed;
        bool typing;
        std::optional<std::string> undo;
        unsigned rows;
    } counts[] = {{"rows", "4", true, "set grid row count", 4},
                  {"rows", "7", false, std::nullopt, 4},
                  {"rows", "0", true, std::nullopt, 4},
                  {"rows", "abc", true, std::nullopt, 4},
                  {"rows", "", true, std::nullopt, 4}};
    for (const Case& c : counts) {
        EXPECT_EQ(edit(inspector, c.column, 1, c.typed, c.typing), c.undo) << "'" << c.typed << "'";
        EXPECT_EQ(region->cellCountVertical(), c.rows) << "'" << c.typed << "'";
    }
    EXPECT_EQ(edit(inspector, "cols", 1, "5"), "set grid column count");
    EXPECT_EQ(region->cellCountHorizontal(), 5u);

    struct Length {
        const char* column;
        const char* undo;
    } lengths[] = {{"orgn.x", "set grid x position"}, {"orgn.y", "set grid y position"},
                   {"width", "set grid width"},       {"height", "set grid height"},
                   {"cellW", "set grid cell width"},  {"cellH", "set grid cell height"}};
    // Each column is set, read back and then given a text that is no usable length. For "orgn.x",
    // "150 pt" makes the step "set grid x position", the cell reads as measure(150), and "nan"
    // makes no step.
    for (const Length& l : lengths) {
        EXPECT_EQ(edit(inspector, l.column, 1, "150 pt"), l.undo) << l.column;
        EXPECT_EQ(cell(inspector, l.column, 1), measure(150)) << l.column;
        EXPECT_EQ(edit(inspector, l.column, 1, "nan"), std::nullopt) << l.column;
    }
    EXPECT_EQ(edit(inspector, "width", 1, "0 pt"), std::nullopt) << "a region without area";
    EXPECT_EQ(edit(inspector, "cellW", 1, "-3 pt"), std::nullopt);
}

TEST_F(GridPane, SwitchesColourAndDefaultRegion) {
    QVInspector* inspector = pane();
    ZNRGridManager* manager = ZNRPageCurrentGridManager(page());
    EXPECT_EQ(click(inspector, "enableSwitch"), "enable grid");
    EXPECT_TRUE(document->gridEnabled());
    // The second click turns the grid off again, so the display switch below is tried on a
    // disabled grid: being visible does not depend on being enabled.
    EXPECT_EQ(click(inspector, "enableSwitch"), "disable grid");
    EXPECT_EQ(click(inspector, "displaySwitch"), "show grid");
    EXPECT_TRUE(document->gridVisible());

    auto* well = outlet<ColorWell>(inspector, "colourWell");
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(well->isEnabled());
    EXPECT_EQ(well->color(), manager->gridColour());
    // Setting the well's colour does not tell the pane, so the action is sent explicitly, inside
    // the step so that its undo name is caught.
    auto pick = [&](Color* colour) {
        return step([&] {
            well->setColor(colour);
            harness.app()->sendAction(well->action(), well->target(), well);
        });
    };
    EXPECT_EQ(pick(manager->gridColour()), std::nullopt) << "the very colour the grid holds";
    Ref<Color> green = Color::colorWithCalibratedRed(0, 1, 0, 1);
    EXPECT_EQ(pick(green.get()), "set grid color");
    EXPECT_EQ(manager->gridColour(), green.get());

    EXPECT_TRUE(enabled(inspector, "makeDefaultButton"));
    EXPECT_EQ(click(inspector, "makeDefaultButton"), "make default grid region");
    EXPECT_TRUE(manager->hasDefaultGridRegion());
    EXPECT_EQ(table(inspector)->numberOfRows(), 4) << "the new region shows though the grid manager is the same";
    // The button goes off because the manager now has a default region. That region is also the
    // fourth row, next to the three the table began with.
    EXPECT_FALSE(enabled(inspector, "makeDefaultButton"));

    // No page, no grid manager: the button off, the default colour shown, the well off.
    document->setSelectedPage(nullptr);
    inspector = pane();
    ASSERT_NE(inspector, nullptr);
    EXPECT_FALSE(enabled(inspector, "makeDefaultButton"));
    // `well` was fetched before the pane was attached again, so this counts on the pane keeping
    // the same control across attachments.
    EXPECT_FALSE(well->isEnabled());
    // With no page there is no manager to ask, so the default colour comes from the class itself.
    // It is compared by value, since the well need not hold the same object.
    Ref<Color> standard = metaclassCast<ZNRGridManager>(ZNRGridManager::classObject())->defaultGridColour();
    EXPECT_TRUE(well->color()->isEqual(standard.get()));
}
