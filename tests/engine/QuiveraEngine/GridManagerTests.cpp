/*
 * Exercises the snapping grid at three levels: a bare manager, a single region, and the manager
 * that belongs to a document's page. A manager snaps points to its default cells, except where a
 * region covers the point and supplies its own origin and cell size. Regions reach a manager
 * through their graphics, and the two keep each other's bounds in step. The tests with undo put
 * each change in a step of its own before undoing. The later ones send the grid through an archive
 * and a saved package, then compare what comes back.
 */
#include "GraphicTestSupport.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "appkit/Color.h"
#include "support/ScratchFolder.h"

#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

namespace {
// A 10 x 20 grid of 3 x 2 cells from (100, 100).
ns::Ref<ZNRGridRegionGraphic> region() {
    // Three columns of 10 and two rows of 20 span (100, 100) to (130, 140). The points and frames
    // used below are chosen against those edges.
    return ZNRGridRegionGraphic::graphicWithRegion({100, 100}, {10, 20}, 3, 2);
}
} // namespace

TEST(ZNRGridManager, SnapsOnlyWhileEnabledOrInvertedForOneMove) {
    auto grid = ZNRGridManager::gridManager();
    // The graphic returned by region() is a temporary, yet its region is used throughout the test,
    // so the manager has to keep the region alive itself.
    grid->addGridRegion(region()->gridRegion(), false);
    struct Case {
        bool enabled, invert;
        ns::Point p, origin, expected;
    };
    // Snapping happens when exactly one of enabled and invert is true. A coordinate goes to the
    // nearest whole cell from the origin, and a half goes up: with origin 1, 7 is (7 - 1) / 12 =
    // 0.5 cells along, which gives 1 + 12 = 13. In the region, 114 is 1.4 cells of 10 along and
    // 129 is 1.45 cells of 20, hence (110, 120).
    const Case cases[] = {
        {false, false, {7, 8}, {0, 0}, {7, 8}},
        {true, false, {7, 8}, {0, 0}, {12, 12}},   // the default 12-point cells
        {true, true, {7, 8}, {0, 0}, {7, 8}},
        {false, true, {7, 8}, {0, 0}, {12, 12}},
        {true, false, {7, 8}, {1, 1}, {13, 13}},   // whole cells from the origin
        {true, false, {114, 129}, {100, 100}, {110, 120}}, // the region's cells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ns::StringFromPoint(c.p));
        grid->setEnabled(c.enabled);
        EXPECT_EQ(grid->gridPoint(c.p, c.origin, c.invert), c.expected);
    }
    grid->setEnabled(true);
    // Without an origin argument the manager picks the grid from the point. (116, 131) is 1.6 and
    // 1.55 cells into the region, so it goes up to (120, 140). (5, 19) lies outside and uses the
    // 12-point cells: 0.42 rounds to 0 and 1.58 to 2, hence 24.
    EXPECT_EQ(grid->gridPoint(ns::Point{116, 131}), (ns::Point{120, 140}));
    EXPECT_EQ(grid->gridPoint(ns::Point{5, 19}), (ns::Point{0, 24}));
}

TEST(ZNRGridManager, RegionsClaimTheirAreas) {
    auto grid = ZNRGridManager::gridManager();
    auto first = region();
    grid->addGridRegion(first->gridRegion(), false);
    EXPECT_EQ(grid->gridRegionForPoint({105, 105}), first->gridRegion());
    EXPECT_EQ(grid->gridRegionForPoint({99, 105}), nullptr);
    EXPECT_EQ(grid->cellSizeAtPoint({0, 0}), ns::metaclassCast<ZNRGridManager>(ZNRGridManager::classObject())->defaultGridCellSize());
    // A new origin may not fall inside an existing region: 110 does, while 131 is just past the
    // right edge at 130.
    EXPECT_FALSE(grid->validNewGridOrigin({110, 110}));
    EXPECT_TRUE(grid->validNewGridOrigin({131, 110}));
    // A frame that overlaps another region is refused, unless that region moves with it.
    EXPECT_FALSE(grid->allowNewFrame({{120, 120}, {50, 50}}, nullptr));
    EXPECT_TRUE(grid->allowNewFrame({{130, 100}, {50, 50}}, nullptr)); // touching is fine
    auto moving = ns::Array::with(std::vector<ns::Ref<ZNRGridRegionGraphic>>{first});
    EXPECT_TRUE(grid->allowNewFrame({{120, 120}, {50, 50}}, moving.get()));
    // A region can be in a manager only once; adding it again throws.
    EXPECT_THROW(grid->addGridRegion(first->gridRegion(), false), ns::Exception);
}

TEST(ZNRGridManager, AddingAndRemovingRegionsIsUndone) {
    auto root = ns::make<UndoRoot>();
    auto grid = ZNRGridManager::gridManager();
    grid->setUndoManager(root->undoManager());
    auto graphic = region();
    root->step([&] { grid->addGridRegion(graphic->gridRegion(), false); });
    EXPECT_EQ(graphic->gridRegion()->gridManager(), grid.get());
    root->step([&] { grid->removeGridRegion(graphic->gridRegion()); });
    EXPECT_EQ(grid->gridRegions()->count(), 0u);
    // Undo reverses just the second step, the removal, so the region added by the first step is
    // back as the same object.
    root->undoManager()->undo();
    ASSERT_EQ(grid->gridRegions()->count(), 1u);
    EXPECT_EQ(grid->gridRegions()->objectAtIndex(0), graphic->gridRegion());
}

TEST(ZNRGridManager, AddingARegionCanPutGraphicsOnItsGrid) {
    auto grid = ZNRGridManager::gridManager();
    auto inside = ns::make<ZNRRectangle>();
    inside->setBounds({{104, 113}, {5, 5}});
    auto outside = ns::make<ZNRRectangle>();
    outside->setBounds({{4, 13}, {5, 5}});
    // The manager asks this callback for the graphics to consider, and the callback may return
    // ones outside the new region.
    grid->setGraphicsToUpdate([&] { return std::vector<ns::Ref<ZNRGraphic>>{inside, outside}; });
    grid->addGridRegion(region()->gridRegion(), true);
    // Within the region, 4 / 10 rounds to 0 and 13 / 20 to 1, giving (100, 120). The other
    // rectangle must not move at all; the default cells would have taken it to (0, 12).
    EXPECT_EQ(inside->bounds().origin, (ns::Point{100, 120}));
    EXPECT_EQ(outside->bounds().origin, (ns::Point{4, 13}));
}

TEST(ZNRGridRegion, CellsAndCountsStayConsistent) {
    auto graphic = region();
    ZNRGridRegion* r = graphic->gridRegion();
    EXPECT_EQ(graphic->bounds(), (ns::Rect{{100, 100}, {30, 40}}));
    r->setCellWidthPreservingRegionSize(7); // 30 / 7 rounds to 4 cells of 7.5
    EXPECT_EQ(r->cellCountHorizontal(), 4u);
    EXPECT_FLOAT_EQ(r->cellSize().width, 7.5f);
    EXPECT_FLOAT_EQ(r->bounds().size.width, 30);
    // Setting the height keeps the two rows and stretches them to 60 / 2 = 30. Setting the row
    // count does the reverse: it keeps the 30-point cells and grows the region to 3 * 30 = 90.
    r->setBoundsHeight(60);
    EXPECT_FLOAT_EQ(r->cellSize().height, 30);
    r->setCellCountVertical(3);
    EXPECT_EQ(graphic->bounds().size.height, 90); // the graphic follows
    // Resizing the graphic keeps the cells and changes the counts.
    graphic->setBounds({{0, 0}, {31, 61}});
    // The new size need not be a whole number of cells: 31 / 7.5 is about 4.1 and 61 / 30 about
    // 2.03, so 4 columns and 2 rows remain.
    EXPECT_EQ(r->cellCountHorizontal(), 4u);
    EXPECT_EQ(r->cellCountVertical(), 2u);
    EXPECT_EQ(r->frameOrigin(), (ns::Point{0, 0}));
    EXPECT_THROW(r->setCellCountHorizontal(0), ns::Exception);
    EXPECT_THROW(r->setCellWidthPreservingRegionSize(-1), ns::Exception);
}

TEST(ZNRGridManager, ArchivesItsRegions) {
    auto grid = ZNRGridManager::gridManager();
    grid->setEnabled(true);
    grid->addGridRegion(region()->gridRegion(), false);
    grid->setGridColour(ns::Color::blackColor().get());
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(grid.get());
    auto back = ns::dynamicCast<ZNRGridManager>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEnabled());
    ASSERT_EQ(back->gridRegions()->count(), 1u);
    auto* r = ns::dynamicCast<ZNRGridRegion>(back->gridRegions()->objectAtIndex(0));
    EXPECT_EQ(r->bounds(), (ns::Rect{{100, 100}, {30, 40}}));
    // The link from region to manager must lead to the unarchived manager, not the one that was
    // archived.
    EXPECT_EQ(r->gridManager(), back.get());
    EXPECT_EQ(archiveOf(back.get()), archiveOf(grid.get()));
}

TEST(ZNRGridManager, APagesGridLivesOnItsGridLayerAndSnapsItsGraphics) {
    auto document = ns::make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    ZNRGridManager* grid = ZNRPageCurrentGridManager(page);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(page->respondsToSelector(ns::SEL("currentGridManager")));
    EXPECT_EQ(grid->undoManager(), document->undoManager());

    auto regionGraphic = region();
    grid->addGridRegion(regionGraphic->gridRegion(), false);
    page->gridLayer()->addGraphic(regionGraphic.get());
    // Putting the graphic on the layer after its region was added must not register the region a
    // second time.
    EXPECT_EQ(grid->gridRegions()->count(), 1u);

    auto r = ns::make<ZNRRectangle>();
    page->addGraphic(r.get());
    EXPECT_EQ(r->gridPoint({114, 129}), (ns::Point{114, 129})); // the document's grid is off
    document->setGridEnabled(true);
    // The rectangle finds its grid through the page it was added to, and the document's switch
    // reaches that grid.
    EXPECT_EQ(r->gridPoint({114, 129}), (ns::Point{110, 120}));

    // Removing the region takes its graphic off the layer, as one undoable step.
    ns::RunLoop::mainRunLoop()->runOneTurn();
    grid->removeGridRegion(regionGraphic->gridRegion());
    EXPECT_FALSE(page->gridLayer()->containsGraphic(regionGraphic.get()));
    EXPECT_EQ(grid->gridRegions()->count(), 0u);
    // Each turn of the run loop closes the open undo group. Without the turn before the removal,
    // undo would also take back the earlier addition and the count would stay 0.
    ns::RunLoop::mainRunLoop()->runOneTurn();
    document->undoManager()->undo();
    EXPECT_EQ(grid->gridRegions()->count(), 1u);
}

// The grid's colour is the page's: it is saved and reopened with the
// document and undone like any other change (it used to live on the page's
// grid manager only, which is made afresh for every page that is opened).
TEST(ZNRGridManager, APagesGridColourIsSavedUndoneAndReopened) {
    auto document = ns::make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    ZNRGridManager* grid = ZNRPageCurrentGridManager(page);
    // Held by a Ref so that the colour outlives its replacement and can be compared by address
    // after the undo.
    ns::Ref<ns::Color> defaultColour(grid->gridColour());
    ns::Ref<ns::Color> red = ns::Color::colorWithCalibratedRed(1, 0, 0, 1);
    ns::RunLoop::mainRunLoop()->runOneTurn();
    grid->setGridColour(red.get());
    EXPECT_EQ(grid->gridColour(), red.get());
    ns::RunLoop::mainRunLoop()->runOneTurn();
    document->undoManager()->undo();
    EXPECT_EQ(grid->gridColour(), defaultColour.get());
    document->undoManager()->redo();
    EXPECT_EQ(grid->gridColour(), red.get());

    ScratchFolder folder;
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), folder / "Grid.qvdoc", &error)) << error;
    auto reopened = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), folder / "Grid.qvdoc", &error)) << error;
    ns::Color* kept = ZNRPageCurrentGridManager(reopened->selectedPage())->gridColour();
    ASSERT_TRUE(kept);
    // Reading the package builds a new colour object, so this compares values, where the undo
    // checks above compare addresses.
    EXPECT_TRUE(kept->isEqual(red.get()));
}
