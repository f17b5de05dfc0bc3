// The page editor's commands: selection and locks decide whether the engine
// is called; the step is named, or the command refuses silently or beeps.
#include "PageEditorFixture.h"

#include "QuiveraUI/documents/toolbar/QVLayerActionMenu.h"

#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRPath.h"

#include "appkit/Application.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Format.h"

using namespace ns;

namespace {

// Puts three graphics on the first page's selected layer; graphics[0] goes in first and so lies at
// the back. The references in the vector keep the graphics alive after a command has taken them
// out of the layer, so tests can put them back or compare with them.
struct CommandFixture : PageEditorFixture {
    std::vector<Ref<ZNRGraphic>> graphics;

    CommandFixture() {
        graphics = {add(0, {{10, 10}, {30, 30}}), add(0, {{100, 50}, {50, 20}}),
                    add(0, {{200, 120}, {10, 60}})};
        // Lets the run loop finish, so the additions end up in an undo step of their own and
        // undoing a test's command leaves the three graphics in place.
        harness.runUntilIdle();
    }
    ZNRLayer* layer() const { return page(0)->selectedLayer(); }
    // The count may run from 0 to 3, as the range is built with plain iterator arithmetic; 0
    // builds an empty list and so leaves nothing selected.
    void select(int count) {
        page(0)->setSelectedGraphics(ZNRGraphicList(graphics.begin(), graphics.begin() + count));
    }
};

// Says whose undo name fills the %@ in an expected step name. Graphic is the first fixture
// graphic, fixed before the command runs; LayerAfter is the layer selected once it has run, since
// addLayer: creates the layer it names.
enum class Subject { None, Graphic, LayerAfter };

// Runs the rows against one fixture, each with a refilled layer and its own undo group. A
// placeholder name and the beep count are noted before the call, which tells three outcomes apart:
// a new name, the old name in silence, or the old name with a beep.
TEST_F(CommandFixture, EachCommandCallsTheEngineOnceAndNamesTheStepOrRefuses) {
    auto tagged = [](long tag) {
        Ref<MenuItem> item = MenuItem::itemWithTitle("item");
        item->setTag(tag);
        return item;
    };
    // The tag carries the angle that turns up in the step name: 90 becomes "90.0 deg". These local
    // references own the items, because the table holds plain pointers.
    Ref<MenuItem> ninety = tagged(90), zero = tagged(0);
    struct Case {
        const char* command;
        int selected;
        bool lockDocument, lockLayer;
        Object* sender;
        const char* name; // "%@" is the subject's undo name; nullptr: left untouched
        Subject subject;
        bool beeps;
        long graphicsAfter; // in the selected layer, -1 to skip
    };
    // The counts start from three graphics. Grouping two leaves 3 - 2 + 1 = 2, cutting two leaves
    // 1, and mirroring one adds one to give 4. addLayer: ends at 0 because the new, empty layer is
    // then the selected one.
    const Case cases[] = {
        {"group:", 2, false, false, nullptr, "group graphics", Subject::None, false, 2},
        {"group:", 1, false, false, nullptr, "group %@", Subject::Graphic, false, 3},
        {"group:", 0, false, false, nullptr, nullptr, Subject::None, false, 3},
        {"sizeToFit:", 1, false, false, nullptr, "size %@ to fit", Subject::Graphic, false, 3},
        {"sizeToFit:", 0, false, false, nullptr, nullptr, Subject::None, false, 3},
        {"moveToVisible:", 2, false, false, nullptr, "move graphics to visible", Subject::None, false, 3},
        {"sendToBack:", 1, false, false, nullptr, nullptr, Subject::None, true, 3}, // already at the back
        {"bringToFront:", 1, false, false, nullptr, "bring selection to front", Subject::None, false, 3},
        {"bringToFront:", 1, false, true, nullptr, nullptr, Subject::None, false, 3},
        {"sendBackward:", 2, false, false, nullptr, "send selection backward", Subject::None, false, 3},
        {"bringForward:", 1, false, false, nullptr, "bring selection forward", Subject::None, false, 3},
        {"alignSelectionLeftInColumn:", 2, false, false, nullptr, "align left in column", Subject::None,
         false, 3},
        {"distributeSelectionWidths:", 3, false, false, nullptr, "distribute widths", Subject::None, false,
         3},
        {"sizeSelectionToEqualSize:", 2, false, false, nullptr, "make equal size", Subject::None, false, 3},
        {"convertToPaths:", 1, false, false, nullptr, "convert to path", Subject::None, false, 3},
        {"cutAction:", 2, false, false, nullptr, "cut graphics", Subject::None, false, 1},
        {"cutAction:", 1, false, true, nullptr, nullptr, Subject::None, false, 3},
        {"matrixPrototype:", 2, false, false, nullptr, nullptr, Subject::None, true, 3},
        {"addLayer:", 0, false, false, nullptr, "add %@", Subject::LayerAfter, false, 0},
        {"addLayer:", 0, true, false, nullptr, nullptr, Subject::None, false, 3},
        {"deleteLayer:", 0, true, false, nullptr, nullptr, Subject::None, false, 3},
        {"setGraphicPrototypes:", 1, false, false, nullptr, "set graphic prototypes", Subject::None, false,
         3},
        {"rotate:", 2, false, false, ninety.get(), "Action to rotate graphics by 90.0 deg", Subject::None,
         false, 3},
        {"rotate:", 1, false, false, ninety.get(), "Action to rotate %@ by 90.0 deg", Subject::Graphic, false,
         3},
        {"mirror:", 1, false, false, zero.get(), "Action to mirror %@ about 0.0 deg", Subject::Graphic, false,
         4},
        {"reflectUsingReflectionTool:", 1, false, false, nullptr, "Action to reflect %@ about 0.0 deg",
         Subject::Graphic, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(format("%@ with %d selected", c.command, c.selected));
        // Starts from an empty undo stack and groups by hand: with grouping by event off, set-up
        // and command share the group opened here, and the name set last is the one read at the
        // end.
        undo()->removeAllActions();
        undo()->setGroupsByEvent(false);
        undo()->beginUndoGrouping();
        // The row before may have left the document or the layer locked, so both locks come off
        // before the layer is emptied and refilled.
        document->setLocked(false);
        layer()->setLocked(false);
        // Earlier rows leave groups or paths behind, so the layer is emptied completely; taking
        // index 0 works because the rest move down. Once addLayer: has run, layer() is the new
        // layer, and the following rows work there.
        while (layer()->numberOfGraphics() > 0)
            layer()->removeGraphic(layer()->graphicAtIndex(0));
        // Adding in the fixture's order puts graphics[0] at the back again, which the sendToBack:
        // row needs for its beep.
        for (const auto& g : graphics)
            layer()->addGraphic(g.get());
        select(c.selected);
        ZNRGraphic* subject = c.selected ? graphics[0].get() : nullptr;
        // Replaces any name the set-up gave the group. A command that refuses leaves this one in
        // place.
        undo()->setActionName("untouched");
        // Locks go on after the selection is made, so the locked cutAction: row refuses because of
        // the lock and not for want of a selection.
        document->setLocked(c.lockDocument);
        layer()->setLocked(c.lockLayer);
        int beeps = BeepCount();

        view(0)->performSelector(SEL(c.command), c.sender);

        undo()->endUndoGrouping();
        std::string expected = "untouched";
        if (c.name) {
            expected = c.name;
            if (c.subject == Subject::Graphic) expected = format(c.name, subject->localizedNameForUndo());
            if (c.subject == Subject::LayerAfter) expected = format(c.name, layer()->localizedNameForUndo());
        }
        EXPECT_EQ(undo()->undoActionName(), expected);
        EXPECT_EQ(BeepCount() - beeps, c.beeps ? 1 : 0);
        if (c.graphicsAfter >= 0) {
            EXPECT_EQ(long(layer()->numberOfGraphics()), c.graphicsAfter);
        }
    }
}

TEST_F(CommandFixture, GroupingIsOneStepThatUndoAndRedoTakeBackAndRepeat) {
    select(3);
    harness.runUntilIdle();
    view(0)->group(nullptr);
    // Closes the event's undo group, so the undo below takes back the grouping alone and brings
    // the count from 1 to 3.
    harness.runUntilIdle();
    EXPECT_EQ(undo()->undoActionName(), "group graphics");
    ASSERT_EQ(layer()->numberOfGraphics(), 1u);
    EXPECT_TRUE(ns::isa<ZNRGraphicGroup>(page(0)->selectedGraphic()));
    undo()->undo();
    EXPECT_EQ(layer()->numberOfGraphics(), 3u);
    EXPECT_EQ(undo()->redoActionName(), "group graphics");
    undo()->redo();
    EXPECT_EQ(layer()->numberOfGraphics(), 1u);
}

// The centres are (25, 25) and (125, 60), so their mean is (75, 42.5). The centre of the joint
// frame would be (80, 40), which tells the two rules apart. An empty list answers the origin
// instead of dividing by zero.
TEST_F(CommandFixture, RotationTurnsAboutTheMeanOfTheFrameCentres) {
    EXPECT_EQ(view(0)->rotationAxisOfGraphics({}), (Point{0, 0}));
    EXPECT_EQ(view(0)->rotationAxisOfGraphics({graphics[0]}), (Point{25, 25}));
    EXPECT_EQ(view(0)->rotationAxisOfGraphics({graphics[0], graphics[1]}), (Point{75, 42.5f}));
}

TEST_F(CommandFixture, CutLeavesThePasteOffsetAtZeroAndPasteNamesWhatItPasted) {
    select(2);
    harness.runUntilIdle();
    view(0)->copyAction(nullptr);
    view(0)->pasteAction(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(undo()->undoActionName(), "paste graphics");
    // The paste has moved the offset on, which gives the cut below something to reset.
    EXPECT_NE(view(0)->graphicPasteOffset(), (Size{0, 0}));
    view(0)->cutAction(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(view(0)->graphicPasteOffset(), (Size{0, 0}));

    // Repeats the paste with a single graphic: the step then carries that graphic's own name
    // instead of the plural "graphics".
    select(1);
    view(0)->copyAction(nullptr);
    view(0)->pasteAction(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(undo()->undoActionName(),
              format("paste %@", page(0)->selectedGraphic()->localizedNameForUndo()));
}

TEST_F(CommandFixture, APasteLandsAtThePastePointOnceAndTheNextStepsOn) {
    select(1);
    harness.runUntilIdle();
    view(0)->copyAction(nullptr);
    // The y axis points up, so the top-left corner is at MaxY. A pasted graphic 30 high therefore
    // has its origin at y = 420 - 30 = 390.
    view(0)->setPasteLocation({300, 420});
    view(0)->pasteAction(nullptr);
    harness.runUntilIdle();
    ZNRGraphic* first = page(0)->selectedGraphic();
    ASSERT_TRUE(first);
    // Bounds are in the graphic's own coordinates; converting them to base coordinates lets the
    // two pastes be compared with each other and with the paste point.
    Rect at = first->convertRectToBase(first->bounds());
    EXPECT_NEAR(at.origin.x, 300, 0.01);
    EXPECT_NEAR(MaxY(at), 420, 0.01) << "hangs from the paste point by its top-left corner";

    view(0)->pasteAction(nullptr);
    harness.runUntilIdle();
    ZNRGraphic* second = page(0)->selectedGraphic();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_NE(second->convertRectToBase(second->bounds()).origin, at.origin) << "a second paste lands elsewhere";
}

TEST_F(CommandFixture, InsertingALayerWalksUpToAnIndexThatTakesOne) {
    ZNRPage* p = page(0);
    // The background layer at index 0 takes no user layer below it: the walk goes up.
    std::size_t count = p->numberOfLayers();
    p->setSelectedLayer(p->layerAtIndex(0));
    view(0)->insertLayer(nullptr);
    harness.runUntilIdle();
    ASSERT_EQ(p->numberOfLayers(), count + 1);
    std::size_t inserted = p->indexOfLayer(p->selectedLayer());
    EXPECT_GT(inserted, 0u) << "not below the background";
    EXPECT_TRUE(p->canInsertUserLayerAtIndex(inserted));
    EXPECT_EQ(undo()->undoActionName(), format("insert %@", p->selectedLayer()->localizedNameForUndo()));
}

TEST_F(CommandFixture, DuplicatingALayerReplacesItsNamesakeOnPagesOfTheSameSizeOnly) {
    ZNRPage* first = page(0);
    ZNRPage* same = page(1);
    ZNRPage* larger = document->addPage();
    // A difference in width alone is enough to make the page one of another size.
    larger->setSize({first->size().width + 100, first->size().height});
    harness.runUntilIdle();
    ZNRLayer* source = first->selectedLayer();
    std::string name = source->layerName();
    ZNRLayer* namesake = same->layerWithName(name);
    ASSERT_NE(namesake, nullptr);
    std::size_t largerLayers = larger->numberOfLayers();

    view(0)->duplicateLayerToPages(nullptr);
    harness.runUntilIdle();
    ZNRLayer* copied = same->layerWithName(name);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, namesake) << "replaced by a copy";
    EXPECT_EQ(copied->numberOfGraphics(), 3u);
    EXPECT_EQ(larger->numberOfLayers(), largerLayers) << "a page of another size is left alone";
    // The layer count would stay the same if the namesake had been replaced, so its being empty is
    // what shows that nothing was copied here.
    EXPECT_EQ(larger->layerWithName(name)->numberOfGraphics(), 0u);
    EXPECT_EQ(undo()->undoActionName(), format("duplicate layer '%@' to pages", name));
}

TEST_F(CommandFixture, SelectingALayerByTitleWhenTheItemRepresentsNothing) {
    ZNRLayer* added = page(0)->addNewLayer();
    // Moves the selection to the layer just below the new one, so that choosing the new layer by
    // title has something to change.
    page(0)->setSelectedLayer(page(0)->layerAtIndex(page(0)->indexOfLayer(added) - 1));
    harness.runUntilIdle();
    Ref<MenuItem> item = MenuItem::itemWithTitle(added->layerName());
    openStep();
    view(0)->selectLayer(item.get());
    EXPECT_EQ(closeStep(), format("select layer '%@'", added->layerName()));
    EXPECT_EQ(page(0)->selectedLayer(), added);
}

TEST_F(CommandFixture, LayerMenusListTheUserLayersLastFirstAndEnableOnlyWhereTheSelectionCanGo) {
    ZNRLayer* base = layer();
    ZNRLayer* top = page(0)->addNewLayer();
    page(0)->setSelectedLayer(base);
    auto menu = make<QVMoveToLayerActionMenu>();
    // No nib loads this menu, so the test makes the call that sets its delegate, which is the
    // class object and not an instance.
    menu->awakeFromNib();
    EXPECT_EQ(menu->delegate(), QVMoveToLayerActionMenu::classObject());

    menu->update();
    ASSERT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "(No Document)");
    EXPECT_FALSE(menu->itemAtIndex(0)->isEnabled());

    // The menu finds its document through the shared controller, which is why it showed a
    // placeholder until now. The controller outlives the test, so the document is taken out again
    // at the end.
    ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
    page(0)->deselectAllGraphics();
    menu->update();
    auto users = page(0)->userLayers();
    ASSERT_EQ(menu->numberOfItems(), long(users.size()));
    EXPECT_EQ(menu->itemAtIndex(0)->representedObject(), users.back().get()) << "last first";
    for (const auto& item : menu->items()) {
        EXPECT_FALSE(item->isEnabled()) << "nothing selected";
        EXPECT_EQ(item->action(), SEL("moveToLayer:"));
        EXPECT_EQ(item->state(), item->representedObject() == base ? OnState : OffState);
    }

    select(2);
    menu->update();
    MenuItem* topItem = menu->itemWithRepresentedObject(top);
    ASSERT_NE(topItem, nullptr);
    EXPECT_TRUE(topItem->isEnabled());
    EXPECT_FALSE(menu->itemWithRepresentedObject(base)->isEnabled()) << "the selected layer is no target";

    openStep();
    // The target layer comes from the item's represented object, and the two selected graphics
    // move there in one step.
    view(0)->moveToLayer(topItem);
    EXPECT_EQ(closeStep(), "move selection to layer");
    EXPECT_EQ(top->numberOfGraphics(), 2u);

    auto copyMenu = make<QVCopyToLayerActionMenu>();
    copyMenu->awakeFromNib();
    top->setLocked(true);
    page(0)->setSelectedLayer(base);
    select(1);
    copyMenu->update();
    EXPECT_EQ(copyMenu->itemWithRepresentedObject(top)->action(), SEL("copyToLayer:"));
    EXPECT_FALSE(copyMenu->itemWithRepresentedObject(top)->isEnabled()) << "a locked target";
    ZNRDocumentController::sharedDocumentController()->removeDocument(document.get());
}

TEST_F(CommandFixture, LayersGoThroughThePasteboardAndAnEmptyOneBeeps) {
    ZNRPage* p = page(0);
    ZNRLayer* added = p->addNewLayer();
    p->setSelectedLayer(added);
    harness.runUntilIdle();
    std::size_t count = p->numberOfLayers();
    // The name is read before the cut, while the layer is still on the page.
    std::string name = added->localizedNameForUndo();

    view(0)->cutLayer(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(p->numberOfLayers(), count - 1);
    EXPECT_EQ(undo()->undoActionName(), format("cut %@", name));

    view(0)->pasteLayer(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(p->numberOfLayers(), count);
    EXPECT_EQ(undo()->undoActionName(), format("paste %@", name)) << "the pasted layer keeps its name";

    // Declaring an empty list of types clears what the cut left on the general pasteboard.
    Pasteboard::generalPasteboard()->declareTypes({}, nullptr);
    int beeps = BeepCount();
    view(0)->pasteLayer(nullptr);
    EXPECT_EQ(BeepCount() - beeps, 1) << "no layer on the pasteboard";
    EXPECT_EQ(p->numberOfLayers(), count);
}

TEST_F(CommandFixture, ConversionsSelectWhatTheLayerAnswersInPlaceOfTheSelection) {
    select(2);
    harness.runUntilIdle();
    view(0)->convertToPaths(nullptr);
    ZNRGraphicList selected = page(0)->selectedGraphics();
    ASSERT_EQ(selected.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(ns::isa<ZNRPath>(selected[i].get())) << i;
        // The originals have left the layer, but the fixture still holds them, so each path can be
        // checked against the frame of the graphic it replaced.
        EXPECT_EQ(selected[i]->frame(), graphics[i]->frame()) << i;
        EXPECT_EQ(layer()->graphicAtIndex(static_cast<unsigned>(i)), selected[i].get()) << "in the same place";
    }
    EXPECT_EQ(undo()->undoActionName(), "convert to path");

    // Flattening the paths keeps them; by name the layer answers them too.
    Ref<Object> flattened = layer()->performSelector("flattenGraphicsPaths:", Array::with(selected).get());
    EXPECT_EQ(fromObject<ZNRGraphicList>(flattened.get()), selected);
    view(0)->flattenPaths(nullptr);
    EXPECT_EQ(page(0)->selectedGraphics(), selected);
    EXPECT_EQ(undo()->undoActionName(), "flatten path");
}

// The offset adds up by component: (3, 4) + (2, -1) = (5, 3), then (5, 3) + (-5, 1) = (0, 4). The
// second move goes by name with a boxed size, so both ways in are covered.
TEST_F(CommandFixture, ThePasteOffsetMovesByWhatItIsGiven) {
    view(0)->setGraphicPasteOffset({3, 4});
    view(0)->movePasteOffsetBy({2, -1});
    EXPECT_EQ(view(0)->graphicPasteOffset(), (Size{5, 3}));
    view(0)->performSelector("movePasteOffsetBy:", toObject(Size{-5, 1}).get());
    EXPECT_EQ(view(0)->graphicPasteOffset(), (Size{0, 4}));
}

TEST_F(CommandFixture, ADropHandlerReadsAndPastesTheEnginesGraphicsByName) {
    // A pasteboard of its own keeps the general one out of the test; it has to be released at the
    // end.
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    view(0)->copyGraphicsToPasteboard({graphics[0], graphics[1]}, pasteboard);
    Ref<Object> location = toObject(Point{300, 300});
    Ref<Object> read = view(0)->performSelector("graphicsFromPasteboard:contextInfo:", pasteboard, nullptr);
    EXPECT_EQ(fromObject<ZNRGraphicList>(read.get()).size(), 2u);

    const unsigned before = layer()->numberOfGraphics();
    auto ask = [&](const char* selector) {
        return fromObject<bool>(view(0)->performSelector(selector, pasteboard, location.get()).get());
    };
    EXPECT_TRUE(ask("canPasteQuiveraEngineGraphicsPasteboardTypeFromPasteboard:location:"));
    EXPECT_TRUE(ask("pasteQuiveraEngineGraphicsPasteboardTypeFromPasteboard:location:"));
    // Two more graphics after both calls show that asking whether a paste is possible adds nothing
    // by itself.
    EXPECT_EQ(layer()->numberOfGraphics(), before + 2);

    // With the layer locked, the question and the paste must both answer false, and the count
    // stays where the first paste left it.
    layer()->setLocked(true);
    EXPECT_FALSE(ask("canPasteQuiveraEngineGraphicsPasteboardTypeFromPasteboard:location:"));
    EXPECT_FALSE(ask("pasteQuiveraEngineGraphicsPasteboardTypeFromPasteboard:location:"));
    EXPECT_EQ(layer()->numberOfGraphics(), before + 2);
    pasteboard->releaseGlobally();
}

} // namespace
