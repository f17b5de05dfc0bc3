// The layer pane over a three-page document: the list shown front first,
// flags and names changed on one page or (with Option) on every page's
// same-named layer, renames refused by their sheets, the well's proxy
// dropped where the page takes a user layer, rows moved and dragged out,
// and pastes that do not decode.
#include "InspectorFixture.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRBackgroundLayer.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Application.h"
#include "appkit/ButtonCell.h"
#include "appkit/DragOperation.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"
#include "foundation/values/Number.h"

using namespace ns;

namespace {

// Shared setup for the layer pane tests: page 2 of the document is the one shown, and the helpers
// talk to the pane through its table-view methods by selector. The table counts rows from the
// front while the page counts layers from the back, so the tests go through rowOf instead of
// writing row numbers for named layers.
struct LayerPane : InspectorPaneFixture {
    QVInspector* pane = nullptr;

    LayerPane() : InspectorPaneFixture({QUIVERA_LAYER_INSPECTOR_PLUGIN}) {
        // Three pages, each with Layer 1 and Layer 2; page 2 also has "Notes" on top.
        step([&] {
            while (document->numberOfPages() < 3) document->addPage();
            for (const auto& each : document->pages()) each->addNewLayer();
            document->pageAtIndex(1)->addNewLayer()->setLayerName("Notes");
        });
        // Page 2 is the middle page, so an edit that spreads to other pages has one before it and
        // one after it to reach.
        document->setSelectedPage(document->pageAtIndex(1));
        // The layers added above are themselves undoable; clearing them here means a later undo in
        // a test can take back nothing but that test's own edit.
        document->undoManager()->removeAllActions();
        pane = attach("Layer Inspector");
        // table() goes through the pane, so a failed attach must skip this. The tests that begin
        // with ASSERT_NE(pane, nullptr) then report it.
        if (pane) table()->window()->orderFront(nullptr);
    }
    // setCell leaves its made-up mouse event on the shared application, which outlives the
    // fixture. Without this reset a held Option could leak into the next test.
    ~LayerPane() override { Application::sharedApplication()->setCurrentEvent(nullptr); }
    ZNRPage* shown() const { return document->pageAtIndex(1); }
    KLTDragInsertionTableView* table() const { return outlet<KLTDragInsertionTableView>(pane, "layersTableView"); }
    // Sends a table-view method to the pane by name. The EXPECT_TRUE reports a selector that could
    // not be sent, and the answer then stays null.
    Ref<Object> ask(const char* selector, std::initializer_list<Object*> arguments) const {
        Ref<Object> answer;
        EXPECT_TRUE(sendWithArguments(pane, selector, arguments, &answer)) << selector;
        return answer;
    }
    TableColumn* column(const char* identifier) const {
        return table()->tableColumnWithIdentifier(String::with(identifier).get());
    }
    // Turns the page's back-to-front index into the table's front-to-back row. With 5 layers,
    // index 0 (the background) gives row 4 and index 4 gives row 0. The name must be one that page
    // 2 has, and the row goes stale once layers are added or moved.
    int rowOf(const std::string& name) const {
        return shown()->numberOfLayers() - 1 - static_cast<int>(shown()->indexOfLayerWithName(name));
    }
    // Reads the name as the table would, through the pane's data source method, so it checks the
    // pane's row order and not the page's.
    std::string nameInRow(int row) const {
        return ask("tableView:objectValueForTableColumn:row:", {table(), column("name"), toObject(row).get()})
            ->description();
    }
    // Clicks a cell of `row` in `identifier`'s column with `modifiers` held.
    std::optional<std::string> setCell(const char* identifier, int row, Object* value, unsigned modifiers = 0) {
        // The table-view method has no argument for modifier keys; they reach the pane through the
        // application's current event, so it has to be set before the value is sent.
        Application::sharedApplication()->setCurrentEvent(
            Event::mouseEvent(EventType::LeftMouseUp, {1, 1}, modifiers, table()->window()).get());
        // The answer is the name of the undo step, or nullopt when the edit recorded nothing,
        // which is how the tests tell a refused or idle click from a real one.
        return step([&] {
            ask("tableView:setObjectValue:forTableColumn:row:",
                {table(), value, column(identifier), toObject(row).get()});
        });
    }
    // The flags come in page order, so {true, false, true} means that page 2 alone does not print.
    // The name must exist on each page.
    std::vector<bool> printable(const std::string& name) const {
        std::vector<bool> flags;
        for (const auto& each : document->pages()) flags.push_back(each->layerWithName(name)->isPrintable());
        return flags;
    }
    // A drag of the well's proxy to `row`'s insertion place, dropped there.
    DragOperation dropProxyAtInsertionRow(int row) {
        Window* window = table()->window();
        // An insertion row may equal the row count, meaning below the last row. No such row has a
        // rectangle, so the last one is used instead.
        Rect rect = table()->rectOfRow(std::min(row, table()->numberOfRows() - 1));
        // Aims one point inside the row: near its top edge to insert before it, near its bottom
        // edge to insert after the last. A last row at y 80 with height 20 gives 99, and a drop
        // before a row at y 40 gives 41.
        float y = row < table()->numberOfRows() ? rect.origin.y + 1 : rect.origin.y + rect.size.height - 1;
        // Converting to a null view gives window coordinates, which the drag session's moveTo
        // takes along with the window.
        Point to = table()->convertPointToView({60, y}, nullptr);
        // The types must be declared before data is set for them. The bytes are just the word
        // "proxy", so the accepted drop in the tests rests on the pasteboard type and not on a
        // decoded layer.
        Pasteboard::pasteboardWithName(NSDragPboard)->declareTypes({QuiveraEngineLayerProxyPasteboardType}, nullptr);
        Pasteboard::pasteboardWithName(NSDragPboard)
            ->setData(Data::with(std::string_view("proxy")).get(), QuiveraEngineLayerProxyPasteboardType);
        DragOperation done = DragOperationNone;
        // Installed before the drag starts, because the move and the drop happen while
        // DragSession::run is under way. Its result comes back through the captured local.
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(window, to);
            done = session->drop();
        });
        Ref<Image> image = make<Image>(Size{8, 8});
        Ref<Event> event = Event::mouseEvent(EventType::LeftMouseDown, {1, 1}, 0, window);
        // Running the drag inside a step gathers what the drop changes into one undo group, which
        // the caller can then check by its action name.
        step([&] {
            DragSession::run(image.get(), window, {1, 1}, event.get(), Pasteboard::pasteboardWithName(NSDragPboard),
                             table(), false);
        });
        // The callback holds references to locals of this method, so it has to be taken out before
        // returning or a later drag would run it on dead variables.
        harness.duringDrags(nullptr);
        return done;
    }
};

TEST_F(LayerPane, ListsTheFrontLayerFirstAndShowsTheFlagsAndTheSelectedLayer) {
    ASSERT_NE(pane, nullptr);
    const int rows = table()->numberOfRows();
    ASSERT_EQ(rows, int(shown()->numberOfLayers()));
    EXPECT_EQ(nameInRow(rowOf("Notes")), "Notes");
    // A smaller row is nearer the front: Notes was added last, on top of Layer 2.
    EXPECT_LT(rowOf("Notes"), rowOf("Layer 2"));
    // The background is the rearmost layer, so it takes the last row.
    EXPECT_EQ(nameInRow(rows - 1), shown()->backgroundLayer()->layerName());
    // The page's selected layer is shown selected in the table.
    EXPECT_EQ(table()->selectedRow(), rowOf(shown()->selectedLayer()->layerName()));
    step([&] { shown()->layerWithName("Layer 2")->setVisible(false); });
    auto value = [&](const char* identifier, const std::string& name) {
        return ask("tableView:objectValueForTableColumn:row:", {table(), column(identifier), toObject(rowOf(name)).get()});
    };
    EXPECT_FALSE(fromObject<bool>(value("display", "Layer 2").get()));
    EXPECT_TRUE(fromObject<bool>(value("display", "Notes").get()));
    // For a layer that is not the selected one the column answers null, not a false number, so
    // this compares with nullptr instead of unwrapping a bool.
    EXPECT_EQ(value("selected", "Layer 2"), nullptr);
    // A permanent layer has no reorder handle and no editable name.
    EXPECT_FALSE(fromObject<bool>(ask("tableView:objectValueForTableColumn:row:",
                                      {table(), column(KLTCustomTableViewReorderRowIdentifier), toObject(rows - 1).get()})
                                      .get()));
    EXPECT_FALSE(fromObject<bool>(
        ask("tableView:shouldEditTableColumn:row:", {table(), column("name"), toObject(rows - 1).get()}).get()));
}

TEST_F(LayerPane, ChoosingTheSelectedLayerIsANamedStepThatUndoTakesBack) {
    ASSERT_NE(pane, nullptr);
    // A strong reference, so the check after the undo can compare the layer object itself and not
    // just its name.
    Ref<ZNRLayer> before(shown()->selectedLayer());
    // Choosing Notes has to be a real change; were it selected already, the next line would record
    // no step.
    ASSERT_NE(before->layerName(), "Notes");
    EXPECT_EQ(setCell("selected", rowOf("Notes"), toObject(true).get()), "select layer 'Notes'");
    EXPECT_EQ(shown()->selectedLayer()->layerName(), "Notes");
    document->undoManager()->undo();
    EXPECT_EQ(shown()->selectedLayer(), before.get());
    // The layer selected already: nothing to undo, and no earlier step renamed.
    EXPECT_EQ(setCell("selected", rowOf(before->layerName()), toObject(true).get()), std::nullopt);
}

// The switches are the row's own: the highlighted row draws each as it is,
// and a click on another row's switch flips it without choosing that row.
TEST_F(LayerPane, AClickOnARowsSwitchFlipsItWithoutChoosingTheRowAndTheChosenRowShowsItsSwitchesAsTheyAre) {
    ASSERT_NE(pane, nullptr);
    const int chosen = table()->selectedRow();
    ASSERT_EQ(chosen, rowOf(shown()->selectedLayer()->layerName()));
    // The switch is turned off first because a highlight would make it look on. With the flag on,
    // both drawings would look alike and the check would prove nothing.
    step([&] { shown()->selectedLayer()->setPrintable(false); });
    const int print = table()->columnWithIdentifier(String::with("print").get());
    // Asks for the cell as the table sets it up for drawing this row, since the highlight and
    // state are put on it at that point.
    auto* cell = dynamicCast<ButtonCell>(table()->preparedCellAtColumnRow(print, chosen));
    ASSERT_NE(cell, nullptr);
    // A highlighted button cell would show its "on" image whatever its state.
    EXPECT_FALSE(cell->isHighlighted()) << "the chosen row's printer shows as on";
    EXPECT_EQ(cell->state(), OffState);

    // Takes whichever of the two layers is not in the chosen row, so that a click which wrongly
    // selected its row would show in selectedRow().
    const std::string otherName = rowOf("Layer 1") != chosen ? "Layer 1" : "Layer 2";
    const int other = rowOf(otherName);
    const Rect frame = table()->frameOfCellAtColumnRow(print, other);
    const Point middle = table()->convertPointToView({MidX(frame), MidY(frame)}, nullptr);
    // A first click in a window that is not key may do no more than make it key, so the window is
    // made key before the real click.
    table()->window()->makeKeyWindow();
    // This goes through the window's mouse handling, unlike setCell, so the table's own choice
    // between tracking the switch and selecting the row is tested.
    step([&] { harness.click(table()->window(), middle); });
    EXPECT_FALSE(shown()->layerWithName(otherName)->isPrintable()) << "the click did not reach the switch";
    EXPECT_EQ(table()->selectedRow(), chosen) << "the click chose the switch's row";
}

TEST_F(LayerPane, OptionReachesTheSameNamedLayerOfEveryPageAndShiftKeepsItToThisPage) {
    const struct {
        const char* name;
        unsigned modifiers;
        // The expected flags of pages 1, 2 and 3 after the click on page 2. Plain gives {true,
        // false, true}; Option alone clears the other two as well; Shift added to Option brings it
        // back to page 2.
        std::vector<bool> after;
    } cases[] = {
        {"plain", 0, {true, false, true}},
        {"option", AlternateKeyMask, {false, false, false}},
        {"option and shift", AlternateKeyMask | ShiftKeyMask, {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the flag on for the three pages before the click, so a case does not depend on what
        // the one before it left.
        step([&] {
            for (const auto& each : document->pages()) each->layerWithName("Layer 2")->setPrintable(true);
        });
        // The step has the same name whether one page or three were changed.
        EXPECT_EQ(setCell("print", rowOf("Layer 2"), toObject(false).get(), c.modifiers), "clear Layer should print");
        EXPECT_EQ(printable("Layer 2"), c.after);
        // One undo must restore the three pages together, so the Option click has to record its
        // changes as a single step.
        document->undoManager()->undo();
        EXPECT_EQ(printable("Layer 2"), (std::vector<bool>{true, true, true}));
    }
    EXPECT_EQ(setCell("locked", rowOf("Layer 2"), toObject(true).get(), AlternateKeyMask), "lock Layer");
    for (const auto& each : document->pages()) EXPECT_TRUE(each->layerWithName("Layer 2")->isLocked());
    // The background cannot be hidden: nothing changes and nothing is named.
    EXPECT_EQ(setCell("display", table()->numberOfRows() - 1, toObject(false).get()), std::nullopt);
    EXPECT_TRUE(shown()->backgroundLayer()->isVisible());
}

TEST_F(LayerPane, RenamesRefuseBlankAndUsedNamesWithTheirSheets) {
    // "Spare" is free on this page but taken on page 1.
    step([&] { document->pageAtIndex(0)->addNewLayer()->setLayerName("Spare"); });
    const int row = rowOf("Layer 2");
    // Selects the row that is about to be renamed, so the last check can show that the selection
    // stays on the layer under its new name.
    table()->selectRow(row, false);
    const struct {
        const char* name;
        const char* typed;
        unsigned modifiers;
        const char* title;
        const char* message;
    } refused[] = {
        {"spaces only", "   ", 0, "Set Blank Layer Name", "Can't change the layer name from 'Layer 2' to blank."},
        {"a name on this page", "Layer 1", 0, "Set Duplicate Layer Name",
         "You can't change the layer name from 'Layer 2' to 'Layer 1'. You must use different names for each layer."},
        {"with Option, a name on another page", "Spare", AlternateKeyMask, "Set Duplicate Layer Name",
         "You can't change the layer name from 'Layer 2' to 'Spare'. You must use different names for each layer."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        std::string title, message;
        // Set up before the edit because the sheet is raised and answered while setCell runs;
        // title and message are read right after it.
        harness.thenUser([&](Window* alert) {
            title = alert ? alert->title() : "";
            // Finds the message field by its first six characters, "Can't " or "You ca", and takes
            // its whole text, so a wrong ending still shows up in the comparison below.
            message = AppHarness::fieldTextStartingWith(alert, std::string(c.message).substr(0, 6));
            harness.pressButton(alert, "OK");
        });
        EXPECT_EQ(setCell("name", row, String::with(c.typed).get(), c.modifiers), std::nullopt);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(message, c.message);
        // A refusal leaves the name alone on the three pages. This matters for "Spare" with
        // Option, where the clash is on page 1 and a rename stopped halfway would leave the pages
        // with different names.
        for (const auto& each : document->pages()) EXPECT_NE(each->layerWithName("Layer 2"), nullptr);
    }
    // The blanks around the typed name are dropped, so "  Ink " is stored as "Ink", and Option
    // carries the rename to the other pages.
    EXPECT_EQ(setCell("name", row, String::with("  Ink ").get(), AlternateKeyMask), "set Layer name");
    for (const auto& each : document->pages()) EXPECT_NE(each->layerWithName("Ink"), nullptr);
    EXPECT_EQ(table()->selectedRow(), rowOf("Ink"));
}

TEST_F(LayerPane, TheWellsProxyInsertsWhereThePageTakesAUserLayerAndItsNameOpens) {
    const int rows = table()->numberOfRows();
    // Below the background the insertion moves up to just above it.
    EXPECT_EQ(fromObject<int>(ask("layerInsertionIndexForRow:", {toObject(rows).get()}).get()), 1);
    EXPECT_EQ(dropProxyAtInsertionRow(rows), DragOperationGeneric);
    // userLayers() runs from the back, so its front is the layer just above the background, which
    // is insertion index 1. The page had three user layers before the drop added this one.
    ASSERT_EQ(shown()->userLayers().front()->layerName(), "Layer 4");
    EXPECT_EQ(document->undoManager()->undoActionName(), "drop Layer");
    EXPECT_EQ(table()->selectedRow(), rowOf("Layer 4"));
    // The name opens for editing a tenth of a second later.
    harness.clock().advance(0.2);
    // Lets the delayed opening of the name field run, now that the test clock is past its due
    // time.
    harness.runUntilIdle();
    EXPECT_EQ(table()->editedRow(), rowOf("Layer 4"));
    // Closes the name field, so the next drop does not start with an edit still open.
    table()->abortEditing();

    // Above the permanent layers on top there is no place further up: refused.
    const std::size_t count = shown()->numberOfLayers();
    EXPECT_EQ(dropProxyAtInsertionRow(0), DragOperationNone);
    EXPECT_EQ(shown()->numberOfLayers(), count);
}

TEST_F(LayerPane, RowsMoveOnlyAmongUserLayersAndADraggedOutLayerIsNeverLost) {
    // These rows stay valid for the first three requests, because neither the question nor the
    // move to -1 changes the order.
    const int notes = rowOf("Notes"), first = rowOf("Layer 1"), background = table()->numberOfRows() - 1;
    EXPECT_FALSE(fromObject<bool>(
        ask("tableView:shouldMoveRow:toRow:", {table(), toObject(notes).get(), toObject(background).get()}).get()));
    // A destination of -1 is no row: the pane must ignore it and record no step.
    EXPECT_EQ(step([&] { ask("tableView:didMoveRow:toRow:", {table(), toObject(notes).get(), toObject(-1).get()}); }),
              std::nullopt);
    // Moving Notes down to the row of Layer 1 makes it the rearmost user layer, hence the front of
    // userLayers().
    EXPECT_EQ(step([&] {
                  ask("tableView:didMoveRow:toRow:", {table(), toObject(notes).get(), toObject(first).get()});
              }),
              "reorder Layer");
    EXPECT_EQ(shown()->userLayers().front()->layerName(), "Notes");

    // Held aside with an empty layer in its place; the pane detaching puts it back.
    Ref<ZNRLayer> held(shown()->layerWithName("Layer 2"));
    step([&] { held->addGraphic(make<ZNRRectangle>().get()); });
    // First half of a drag out of the table: the pane takes the layer off the page and keeps it.
    // The later half either removes it for good or puts it back.
    ask("tableView:will:removeRow:", {table(), toObject(true).get(), toObject(rowOf("Layer 2")).get()});
    EXPECT_EQ(shown()->layerWithName("Layer 2"), nullptr);
    EXPECT_EQ(ask("removingLayer", {}).get(), held.get());
    // One layer can be held at a time. A second request must throw, since overwriting the held
    // layer would lose it.
    try {
        Ref<Object> ignored;
        sendWithArguments(pane, "tableView:will:removeRow:", {table(), toObject(true).get(), toObject(0).get()},
                          &ignored);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.reason(), "Still have an old layer ready for removal");
    }
    // Clears what the test has recorded so far, so that canUndo() below tells whether putting the
    // layer back added a step of its own.
    document->undoManager()->removeAllActions();
    // As the panel does when it lets go of the pane.
    pane->willDetach();
    // The very same layer object returns, not a copy under the same name.
    EXPECT_EQ(shown()->layerWithName("Layer 2"), held.get());
    EXPECT_EQ(held->numberOfGraphics(), 1u);
    EXPECT_FALSE(document->undoManager()->canUndo());

    // Dropped outside: removed as one step that Undo reverses with the layer itself.
    const int row = rowOf("Layer 2");
    ask("tableView:will:removeRow:", {table(), toObject(true).get(), toObject(row).get()});
    // The step wraps just the second half, and that half alone must record the named removal.
    EXPECT_EQ(step([&] { ask("tableView:removeRow:", {table(), toObject(row).get()}); }), "remove Layer");
    EXPECT_EQ(shown()->layerWithName("Layer 2"), nullptr);
    document->undoManager()->undo();
    EXPECT_EQ(shown()->layerWithName("Layer 2"), held.get());
}

TEST_F(LayerPane, CopyTakesThePagesSelectedLayerAndAPasteThatDoesNotDecodeBeeps) {
    Pasteboard* general = Pasteboard::generalPasteboard();
    // The page's selected layer and the table's row are set apart on purpose, so the name on the
    // pasteboard shows which of the two Copy follows.
    shown()->setSelectedLayer(shown()->layerWithName("Layer 1"));
    table()->selectRow(rowOf("Notes"), false);
    pane->performSelector("copyLayer:", nullptr);
    EXPECT_EQ(ZNRLayer::layerFromPasteboard(general)->layerName(), "Layer 1");
    EXPECT_EQ(step([&] { pane->performSelector("pasteLayer:", nullptr); }), "paste Layer");
    // Layer names are unique on a page, so pasting next to the original yields "Layer 1 copy".
    EXPECT_NE(shown()->layerWithName("Layer 1 copy"), nullptr);

    const std::size_t count = shown()->numberOfLayers();
    // The type is the one Paste looks for but the bytes are no archive, so the failure comes from
    // decoding and not from a missing type.
    general->declareTypes({QuiveraEngineLayerPasteboardType}, nullptr);
    general->setData(Data::with(std::string_view("not an archive")).get(), QuiveraEngineLayerPasteboardType);
    EXPECT_EQ(step([&] { pane->performSelector("pasteLayer:", nullptr); }), std::nullopt);
    EXPECT_EQ(shown()->numberOfLayers(), count);
    // The count covers the whole test, so the good paste earlier made no beep.
    EXPECT_EQ(beeps(), 1);

    // Duplicate and Remove act on the table's row.
    table()->selectRow(rowOf("Notes"), false);
    EXPECT_EQ(step([&] { pane->performSelector("duplicateLayer:", nullptr); }), "duplicate Layer");
    EXPECT_NE(shown()->layerWithName("Notes copy"), nullptr);
    // The duplicate shifts rows and may take the selection, so the row of Notes is worked out and
    // selected again before the removal.
    table()->selectRow(rowOf("Notes"), false);
    EXPECT_EQ(step([&] { pane->performSelector("removeCurrentLayer:", nullptr); }), "remove Layer");
    EXPECT_EQ(shown()->layerWithName("Notes"), nullptr);
}

} // namespace
