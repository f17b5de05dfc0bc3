// Documents, pages and layers: back links, page numbering, stacking and the
// undo steps every change records.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// Drives a document through its pages, layers and graphics and checks the model after each step,
// often by undoing and redoing it. Graphics are made with plain bounds, go into a page's selected
// layer or straight into a layer, and reach the document and its undo manager through that layer.
// Changes made within one event share one undo step unless a test opens its own group, and several
// expectations depend on that. Pages and layers are handled as raw pointers, so the document, or a
// reference to the page, has to outlive them.
Ref<ZNRGraphic> graphicAt(float x, float y, float w = 10, float h = 10) {
    Ref<ZNRGraphic> graphic = make<ZNRGraphic>();
    graphic->setBounds({{x, y}, {w, h}});
    return graphic;
}

// Gives the stacking from back to front: index 0 is the graphic at the bottom. The pointers are
// borrowed from the layer and serve only for comparison.
std::vector<ZNRGraphic*> modelOrder(ZNRLayer* layer) {
    std::vector<ZNRGraphic*> graphics;
    for (const auto& g : layer->graphics()) graphics.push_back(g.get());
    return graphics;
}

} // namespace

TEST(ZNRDocumentModel, GraphicsReachTheDocumentAndItsUndoManagerThroughTheirLayer) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->document(), document.get());
    ZNRLayer* layer = page->selectedLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isPermanentLayer());
    Ref<ZNRGraphic> graphic = graphicAt(0, 0);
    // A graphic added through the page lands in the page's selected layer, which is why the layer
    // fetched above is the one expected here.
    page->addGraphic(graphic.get());
    EXPECT_EQ(graphic->layer(), layer);
    EXPECT_EQ(graphic->document(), document.get());
    EXPECT_EQ(graphic->undoManager(), document->undoManager());
    // The links up are weak: a page outliving its document points nowhere.
    Ref<ZNRPage> kept(page);
    // This drops the only strong reference and ends the document. The layer can still be called
    // because the kept page holds it.
    document = nullptr;
    EXPECT_EQ(kept->document(), nullptr);
    EXPECT_EQ(layer->undoManager(), nullptr);
}

TEST(ZNRDocumentModel, AddingAndRemovingGraphicsAreUndoableSteps) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    UndoManager* undo = document->undoManager();
    ZNRLayer* layer = document->selectedPage()->selectedLayer();
    Ref<ZNRGraphic> a = graphicAt(0, 0), b = graphicAt(20, 0);
    layer->addGraphic(a.get());
    layer->addGraphic(b.get());
    undo->setActionName("Add");
    // Both adds belong to one step, so a single undo empties the layer and a single redo brings
    // both back in order.
    undo->undo();
    EXPECT_EQ(layer->numberOfGraphics(), 0u);
    EXPECT_EQ(undo->redoActionName(), "Add");
    undo->redo();
    EXPECT_EQ(modelOrder(layer), (std::vector<ZNRGraphic*>{a.get(), b.get()}));

    document->selectedPage()->setSelectedGraphic(a.get());
    layer->removeGraphic(a.get());
    EXPECT_EQ(document->selectedPage()->numberOfSelectedGraphics(), 0u) << "a removed graphic leaves the selection";
    // Only the removal is taken back here. The two adds belong to the earlier step that was undone
    // and redone above.
    undo->undo();
    EXPECT_EQ(modelOrder(layer), (std::vector<ZNRGraphic*>{a.get(), b.get()})) << "back in its old place";
    // With two graphics in the layer, index 5 lies past the end.
    EXPECT_THROW(layer->insertGraphic(b.get(), 5), Exception);
}

TEST(ZNRDocumentModel, StackingMovesOnlyTheChosenGraphicsAndUndoesInOneStep) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRLayer* layer = document->selectedPage()->selectedLayer();
    std::vector<Ref<ZNRGraphic>> g;
    for (int i = 0; i < 4; ++i) {
        g.push_back(graphicAt(i * 20.0f, 0));
        layer->addGraphic(g.back().get());
    }
    // Forgets the four adds. Otherwise the first undo in the loop would take them back together
    // with the stacking change.
    document->undoManager()->removeAllActions();
    struct Case {
        const char* name;
        // A pointer to the layer method lets one table drive all four stacking operations.
        bool (ZNRLayer::*operation)(const ZNRGraphicList&);
        ZNRGraphicList chosen;
        std::vector<int> expected;
    };
    // Numbers are indexes into g, from back to front. Sending 1 and 3 backward swaps each with the
    // graphic just below, so 0 1 2 3 becomes 1 0 3 2. Moves to the back or front keep the chosen
    // ones in their own order: 2 stays below 3. In the last case 0 is already at the bottom, and 1
    // does not pass it because 0 was chosen too.
    const Case cases[] = {
        {"to back", &ZNRLayer::sendGraphicsToBack, {g[2], g[3]}, {2, 3, 0, 1}},
        {"to front", &ZNRLayer::bringGraphicsToFront, {g[0], g[2]}, {1, 3, 0, 2}},
        {"backward", &ZNRLayer::sendGraphicsBackward, {g[1], g[3]}, {1, 0, 3, 2}},
        {"forward", &ZNRLayer::bringGraphicsForward, {g[0], g[2]}, {1, 0, 3, 2}},
        {"backward at the bottom", &ZNRLayer::sendGraphicsBackward, {g[0], g[1]}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        bool moved = (layer->*c.operation)(c.chosen);
        std::vector<ZNRGraphic*> expected;
        for (int i : c.expected) expected.push_back(g[i].get());
        EXPECT_EQ(modelOrder(layer), expected) << c.name;
        // The operation reports true only when the order really changed, so the case at the bottom
        // must give false.
        EXPECT_EQ(moved, c.expected != std::vector<int>({0, 1, 2, 3})) << c.name;
        // Each case starts from 0 1 2 3 again. After the case that moves nothing there is no step
        // left to undo, and the order must still hold.
        document->undoManager()->undo();
        EXPECT_EQ(modelOrder(layer), (std::vector<ZNRGraphic*>{g[0].get(), g[1].get(), g[2].get(), g[3].get()})) << c.name;
    }
}

TEST(ZNRDocumentModel, AlignmentAndDistributionFollowTheFirstGraphicAndTheOutermostOnes) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRLayer* layer = document->selectedPage()->selectedLayer();
    Ref<ZNRGraphic> a = graphicAt(0, 100, 10, 20), b = graphicAt(15, 0, 30, 10), c = graphicAt(90, 50, 10, 10);
    for (auto* g : {a.get(), b.get(), c.get()}) layer->addGraphic(g);
    // The first graphic in the list sets the line: the top of a is 100 + 20 = 120, and y grows
    // upward, so b and c both move to y = 110.
    layer->alignGraphicsTopInRow({a, b, c});
    EXPECT_EQ(MaxY(b->frame()), 120);
    EXPECT_EQ(MaxY(c->frame()), 120);
    // The list is given out of order because position decides, not list order. With a at 0 to 10,
    // b starts at 10 + 25 = 35 and ends at 65, and another 25 leads to c at 90.
    layer->distributeGraphicsWidths({c, a, b});
    // Outermost stay; gaps equal: (100 - 50) / 2 = 25.
    EXPECT_EQ(MinX(a->frame()), 0);
    EXPECT_EQ(MinX(b->frame()), 35);
    EXPECT_EQ(MinX(c->frame()), 90);
    // The first graphic in the list sets the size, so b goes from 30 by 10 to 10 by 20.
    layer->sizeGraphicsToEqualSize({a, b});
    EXPECT_EQ(b->bounds().size, a->bounds().size);
}

TEST(ZNRDocumentModel, PagesCountFromOneAndTheLastPageStays) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    UndoManager* undo = document->undoManager();
    EXPECT_EQ(document->selectedPageNumber(), 1u);
    ZNRPage* second = document->addPage();
    EXPECT_EQ(document->numberOfPages(), 2u);
    EXPECT_EQ(document->selectedPage(), second);
    EXPECT_EQ(second->pageNumber(), 2u);
    document->selectFirstPage();
    // The new page goes in before the selected one, so with the first page selected it becomes
    // index 0.
    ZNRPage* inserted = document->insertPage();
    EXPECT_EQ(document->indexOfPage(inserted), 0u);
    // Two steps at most lead to the last of the three pages, so at least one of these calls runs
    // past the end.
    document->selectNextPage();
    document->selectNextPage();
    document->selectNextPage();
    EXPECT_EQ(document->selectedPageNumber(), 3u) << "selecting past the end stays on the last page";
    // Page numbers run from 1 to 3 here. A number outside that range gives null and is not moved
    // to the nearest page.
    EXPECT_EQ(document->pageWithNumber(0), nullptr);
    EXPECT_EQ(document->pageWithNumber(4), nullptr);

    Ref<ZNRGraphic> graphic = graphicAt(5, 5);
    // The second page is now the last and the selected one, so duplicatePage copies it together
    // with this graphic.
    second->addGraphic(graphic.get());
    ZNRPage* copy = document->duplicatePage();
    ASSERT_NE(copy, second);
    ASSERT_EQ(copy->allGraphics().size(), 1u);
    EXPECT_NE(copy->allGraphics()[0].get(), graphic.get()) << "a duplicate holds copies";
    // The copied graphic's links must lead up to the new page, not to the page it was copied from.
    EXPECT_EQ(copy->allGraphics()[0]->layer()->page(), copy);

    while (document->numberOfPages() > 1) ASSERT_TRUE(document->removeSelectedPage());
    EXPECT_FALSE(document->removeSelectedPage());
    EXPECT_EQ(document->selectedPageNumber(), 1u);
    undo->undo();
    EXPECT_EQ(document->numberOfPages(), 1u) << "everything since the start was one event's step";
    // The count would be 1 even if undo had done nothing, so a waiting redo is what shows that a
    // step was taken back.
    EXPECT_TRUE(undo->canRedo());
}

TEST(ZNRDocumentModel, LayersOtherThanUserLayersArePermanentAndAcceptTheirOwnTypes) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    EXPECT_EQ(page->userLayers().size(), 1u);
    ZNRLayer* grid = page->gridLayer();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->acceptsGraphicsOfType(ZNRGraphicTypeGrid));
    EXPECT_FALSE(grid->acceptsGraphicsOfType(ZNRGraphicTypeUser));
    EXPECT_FALSE(page->removeLayer(grid));
    EXPECT_FALSE(page->removeLayer(page->userLayers()[0].get())) << "the only user layer stays";
    ZNRLayer* added = page->addNewLayer();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->layerName(), "Layer 2");
    EXPECT_FALSE(page->canInsertUserLayerAtIndex(0)) << "nothing goes under the background";
    // The index above all layers is refused as well, so user layers stay between the permanent
    // ones.
    EXPECT_FALSE(page->canInsertUserLayerAtIndex(page->numberOfLayers()));
    EXPECT_TRUE(page->removeLayer(added));
    // Adding and removing the layer share one step, so undo takes back both. Taking back the
    // removal alone would leave two user layers.
    document->undoManager()->undo();
    EXPECT_EQ(page->userLayers().size(), 1u);
}

TEST(ZNRDocumentModel, SelectionChangesPostTheSelectionNotificationUnlessTurnedOff) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    Ref<ZNRGraphic> graphic = graphicAt(0, 0);
    page->addGraphic(graphic.get());
    int posts = 0;
    Ref<Object> observer = make<Object>();
    // Limited to this document, so selections in others are not counted. The callback writes to
    // locals of this test by reference, so it may run only while the test does.
    NotificationCenter::defaultCenter()->addObserver(
        observer.get(), ZNRDocumentDidChangeSelectionNotification, document.get(), [&](Notification* n) {
            ++posts;
            auto* info = n->userInfo();
            // Inside the callback, a failed ASSERT leaves only the callback, not the test.
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->objectForKey(ZNRDocumentSelectedPageKey), page);
        });
    page->setSelectedGraphic(graphic.get());
    page->setSelectedGraphic(graphic.get());
    EXPECT_EQ(posts, 1) << "no notification when nothing changed";
    document->setPostsSelectionNotifications(false);
    // A real change of the selection, which would post if posting were on.
    page->deselectAllGraphics();
    EXPECT_EQ(posts, 1);
    document->setPostsSelectionNotifications(true);
    document->selectedPage()->selectedLayer()->setLocked(true);
    // The deselect above left the selection empty, so a count of 0 here shows that the locked
    // layer refused the graphic.
    page->setSelectedGraphic(graphic.get());
    EXPECT_EQ(page->numberOfSelectedGraphics(), 0u) << "graphics of a locked layer cannot be selected";
}

TEST(ZNRDocumentModel, EveryChangeOfTheEditedCountIsAnnounced) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    int posts = 0;
    bool editedWhenPosted = false;
    Ref<Object> observer = make<Object>();
    NotificationCenter::defaultCenter()->addObserver(observer.get(), ZNRDocumentDidUpdateChangeCountNotification,
                                                     document.get(), [&](Notification*) {
                                                         ++posts;
                                                         editedWhenPosted = document->isDocumentEdited();
                                                     });
    UndoManager* undo = document->undoManager();
    // An explicit group ends the step right here, so the grid change is counted and announced
    // before the expectations below.
    undo->beginUndoGrouping();
    document->setGridEnabled(true);
    undo->endUndoGrouping();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(editedWhenPosted) << "the count is current when the notification comes";
    // Undo brings the count back to where it began, so the document must read as unedited by the
    // time the notification arrives.
    undo->undo();
    EXPECT_EQ(posts, 2);
    EXPECT_FALSE(editedWhenPosted);
    // No group is opened for this change, yet its announcement is expected at once.
    document->setSystemInfoValueForKey(Number::withInt(1).get(), "k");
    EXPECT_EQ(posts, 3);
}

TEST(ZNRDocumentModel, MeasurementsFollowTheDocumentsUnitAndRefuseText) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    std::string initial = document->measurementUnitName();
    // The starting unit is not fixed, so the test switches to whichever of the two is not in use.
    document->setMeasurementUnitName(initial == "Picas" ? "Points" : "Picas");
    // A pica is 12 points: in Picas "2" gives 24, and in Points the factor 1/12 turns the expected
    // 24 into 2.
    EXPECT_EQ(document->naturalMeasurementFromString("2"), 24.0f * (initial == "Picas" ? 1.0f / 12 : 1));
    EXPECT_EQ(document->naturalMeasurementFromString("1 in"), 72.0f) << "a typed unit wins";
    document->setMeasurementUnitName("Inches");
    // At 72 points to the inch, 108 / 72 = 1.5.
    EXPECT_EQ(document->stringFromNaturalMeasurement(108), "1.5 in");
    EXPECT_THROW(document->naturalMeasurementFromString("wide"), Exception);
    EXPECT_THROW(document->setMeasurementUnitName("Furlongs"), Exception);
    // One undo must go straight back to the first unit, not to the one set in between.
    document->undoManager()->undo();
    EXPECT_EQ(document->measurementUnitName(), initial) << "both changes were one event's step";
}

TEST(ZNRDocumentModel, TheGridSnapsOnlyWhileTheDocumentsGridIsEnabledOnEveryPage) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    Ref<ZNRGraphic> graphic = graphicAt(0, 0);
    page->addGraphic(graphic.get());
    ASSERT_TRUE(page->respondsToSelector("currentGridManager"));
    // While the grid is off, the point comes back unchanged.
    EXPECT_EQ(graphic->gridPoint({13, 25}), (Point{13, 25}));
    document->setGridEnabled(true);
    Point snapped = graphic->gridPoint({13, 25});
    // The grid's spacing is left open here. It is enough that at least one coordinate moved.
    EXPECT_TRUE(snapped.x != 13 || snapped.y != 25) << "snaps once enabled";
    ZNRPage* copy = document->duplicatePage();
    // The copied page must follow the document's switch and snap to the same point as its source.
    EXPECT_EQ(copy->allGraphics()[0]->gridPoint({13, 25}), snapped);
}

namespace {
AssociationKey<int> dragHandlerKey;
// The counter is kept with the document under the key and comes back by reference, so the
// increment stays from one call to the next.
int dragHandlerCalls(ZNRDocument* document) { return ++document->associated(dragHandlerKey); }
} // namespace

// The layers above add operations and state to engine classes without the engine knowing them.
TEST(ZNRDocumentModel, CategoriesOfLayersAboveAddOperationsAndStateToDocuments) {
    // The method is added to the class itself, so documents made afterwards answer to it by name.
    Category<ZNRDocument>().method("dragHandlerCalls", &dragHandlerCalls);
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ASSERT_TRUE(document->respondsToSelector("dragHandlerCalls"));
    document->performSelector("dragHandlerCalls");
    // The first call gave 1. A 2 here shows that the state stayed with the document between calls.
    // The returned object is unboxed to an int.
    EXPECT_EQ(fromObject<int>(document->performSelector("dragHandlerCalls").get()), 2);
}
