// Page views and document views over a document: registration with the
// page, hit tests, editing through the page, layout and zoom.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRLineNode.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGridRegion.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRPage+ZNRGrid.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRMarginLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <gtest/gtest.h>

using namespace ns;

namespace {

// Counts two of the page view's notifications and then passes them on. The base calls must stay,
// as the frame is expected to follow a turned page in this subclass too. It also serves as the
// class chosen for a document view.
class CountingPageView : public ZNRPageView {
    NS_OBJECT(CountingPageView, ZNRPageView)
public:
    static void describeClass(ClassBuilder<CountingPageView>&) {}
    int orientationChanges = 0, selections = 0;
    void pageDidChangeOrientation() override {
        ++orientationChanges;
        ZNRPageView::pageDidChangeOrientation();
    }
    void documentDidSelectPage() override {
        ++selections;
        ZNRPageView::documentDidSelectPage();
    }

protected:
    CountingPageView() = default;
};
NS_DEFINE_CLASS(CountingPageView)

struct ViewFixture : ::testing::Test {
    // Declaration order matters: the page is read from the document and the view is made for that
    // page. The page is a raw pointer, while document and view are held by reference.
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);

    // Adds through the view instead of the page, so the view's own route into the selected layer
    // is used. The black fill makes the whole inside of the rectangle answer to hit tests, not
    // just its outline.
    Ref<ZNRGraphic> add(Rect bounds) {
        Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
        graphic->setBounds(bounds);
        graphic->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::blackColor().get())});
        view->addGraphic(graphic.get());
        return graphic;
    }
};

TEST_F(ViewFixture, RegistersWithItsPageAndLeavesWhenMovedOrGone) {
    EXPECT_TRUE(page->hasPageView(view.get()));
    EXPECT_EQ(view->document(), document.get());
    ZNRPage* second = document->addPage();
    view->setPage(second);
    EXPECT_FALSE(page->hasPageView(view.get()));
    EXPECT_TRUE(second->hasPageView(view.get()));
    // Kept only to compare addresses. Clearing the reference on the next line is meant to destroy
    // the view, so this pointer must not be followed afterwards.
    Object* raw = view.get();
    view = nullptr;
    EXPECT_FALSE(second->hasPageView(raw));
}

TEST_F(ViewFixture, SubclassHooksHearThePageAndDocument) {
    // A second view on the same page, next to the fixture's own. The page has to notify it as well
    // as the first.
    auto counting = make<CountingPageView>();
    counting->initWithPage(page);
    page->setOrientation(ZNRPageOrientation::Landscape);
    EXPECT_EQ(counting->orientationChanges, 1);
    EXPECT_EQ(counting->frame().size.width, page->size().width) << "the frame follows the turned page";
    // A new page is added so that there is another to choose from, then the first is selected. At
    // least one call is asked for, which leaves open whether adding a page also selects it.
    document->addPage();
    document->setSelectedPage(page);
    EXPECT_GE(counting->selections, 1);
}

TEST_F(ViewFixture, HitTestsFindTheTopmostAndClickThroughTheSelection) {
    // The two squares share x and y 50 to 110, so 60,60 is in both and the later one must win. The
    // point 20,20 is in the back one alone, and 140,140 in the front one alone, which is why
    // nothing is found behind it there.
    auto back = add({{10, 10}, {100, 100}});
    auto front = add({{50, 50}, {100, 100}});
    EXPECT_EQ(view->graphicAtLocation({60, 60}), front.get());
    EXPECT_EQ(view->graphicAtLocation({20, 20}), back.get());
    EXPECT_EQ(view->graphicAtLocation({300, 300}), nullptr);
    EXPECT_EQ(view->selectedGraphicAtLocation({60, 60}), nullptr);

    view->setSelectedGraphic(front.get());
    EXPECT_EQ(view->selectedGraphicAtLocation({60, 60}), front.get());
    EXPECT_EQ(view->graphicBehindSelectedGraphicsAtLocation({60, 60}), back.get());
    EXPECT_EQ(view->graphicBehindSelectedGraphicsAtLocation({140, 140}), nullptr);

    // The point 150,150 is the front square's outer corner and carries a handle. Its centre at
    // 100,100 does not, though it lies well inside the selected graphic.
    Ref<ZNRControlPoint> corner = view->controlPointAtLocation({150, 150});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->graphic(), front.get());
    EXPECT_FALSE(view->controlPointAtLocation({100, 100}));

    // Locking changes only what can be selected. The plain hit test still finds the graphic, so
    // callers must choose the query that suits them.
    page->selectedLayer()->setLocked(true);
    EXPECT_EQ(view->selectableGraphicAtLocation({60, 60}), nullptr) << "a locked layer's graphics are not selectable";
    EXPECT_EQ(view->graphicAtLocation({60, 60}), front.get());
}

TEST_F(ViewFixture, RotatedGraphicsAreHitByTheirTurnedOutline) {
    // Upright, the bar covers x 100 to 120 and y 0 to 200. Turned about its centre at 110,100 it
    // covers x 10 to 210 and y 90 to 110. So 30,100 becomes a hit, and 110,10, inside the unturned
    // bounds, no longer is.
    auto bar = add({{100, 0}, {20, 200}});
    bar->setRotation(90);
    EXPECT_EQ(view->graphicAtLocation({30, 100}), bar.get());
    EXPECT_EQ(view->graphicAtLocation({110, 10}), nullptr);
}

TEST_F(ViewFixture, AStrokeIsHitAsFarAsItsInkReachesAndNoFurther) {
    // A frame 20 points wide, no fill: its ink runs 10 points either side of the outline.
    auto frame = add({{100, 100}, {100, 100}});
    frame->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 20, nullptr)});
    // The left ink covers x 90 to 110 and the right one 190 to 210. The point 92,92 is about 11.3
    // from the corner at 100,100, more than half the stroke's width, so it lies on ink only
    // because the corner is mitred. At 85 the point is 5 beyond the ink.
    const struct {
        Point at;
        bool hit;
    } cases[] = {
        {{91, 150}, true},    // on the ink outside the left edge
        {{209, 150}, true},   // outside the right edge
        {{92, 92}, true},     // the mitred corner
        {{150, 150}, false},  // the empty middle
        {{85, 150}, false},   // beyond the ink and the hit slack
        {{40, 150}, false},   // far out
    };
    for (const auto& c : cases)
        EXPECT_EQ(view->graphicAtLocation(c.at) == frame.get(), c.hit) << c.at.x << ", " << c.at.y;
}

TEST_F(ViewFixture, EditsGoThroughThePageAsUndoSteps) {
    UndoManager* undo = document->undoManager();
    // Automatic groups close only when the run loop turns, which does not happen here. With
    // explicit groups one undo takes back exactly the calls made between begin and end.
    undo->setGroupsByEvent(false);
    undo->beginUndoGrouping();
    auto graphic = add({{10, 10}, {20, 20}});
    auto other = add({{40, 40}, {10, 10}});
    undo->endUndoGrouping();
    EXPECT_EQ(page->selectedLayer()->numberOfGraphics(), 2u);
    undo->beginUndoGrouping();
    // The move adds to the origin, 10 + 5 and 10 + 7, so 15,17 is expected, and the undo must
    // restore 10,10 without removing the graphics added in the group before.
    view->moveGraphics({graphic}, {5, 7});
    undo->endUndoGrouping();
    EXPECT_EQ(graphic->bounds().origin, (Point{15, 17}));
    undo->undo();
    EXPECT_EQ(graphic->bounds().origin, (Point{10, 10}));

    undo->beginUndoGrouping();
    // The other graphic was added last and so lay on top of two. One step back puts it at index 0,
    // the lowest place in the layer.
    view->sendGraphicBackward(other.get());
    EXPECT_EQ(page->selectedLayer()->graphicAtIndex(0), other.get());
    view->setSelectedGraphics({graphic, other});
    // Shares an undo group with the reordering above, so the single undo below has to bring back
    // both deleted graphics as well as undo the step backward.
    view->deleteSelection();
    undo->endUndoGrouping();
    EXPECT_EQ(page->selectedLayer()->numberOfGraphics(), 0u);
    undo->undo();
    EXPECT_EQ(page->selectedLayer()->numberOfGraphics(), 2u);
}

TEST_F(ViewFixture, KeyGraphicsAreOrderedOutermostFirst) {
    auto a = add({{10, 10}, {20, 20}});
    auto b = add({{40, 10}, {20, 20}});
    Ref<ZNRGraphic> group = page->groupGraphics({a, b});
    ASSERT_TRUE(group);
    // The member is passed before its group on purpose, so the result shows that ordering goes by
    // nesting and not by the order given. Both stay in the list.
    auto ordered = view->orderedKeyGraphics({a, group});
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].get(), group.get());
    // Only the member is selected, yet the root reported is the group that holds it.
    view->setSelectedGraphic(a.get());
    auto roots = view->rootGraphics();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].get(), group.get());
}

TEST_F(ViewFixture, ViewScaleSizesTheFrameAndRefusesNonsense) {
    // Zoom changes the frame, which is the view's size in its parent, while the bounds stay in
    // page points. Drawing and hit tests can then go on using page coordinates.
    view->setViewScale(2);
    EXPECT_EQ(view->frame().size, (Size{page->size().width * 2, page->size().height * 2}));
    EXPECT_EQ(view->bounds().size, page->size());
    // Both values must be refused before anything is stored, so the scale of 2 survives. NaN needs
    // its own attention because it compares false with everything, and a check for zero or less
    // alone would let it through.
    EXPECT_THROW(view->setViewScale(0), Exception);
    EXPECT_THROW(view->setViewScale(NAN), Exception);
    EXPECT_EQ(view->viewScale(), 2);
}

TEST(DocumentView, TilesPagesFollowsZoomAndThePageList) {
    auto document = make<ZNRDocument>();
    ZNRPage* first = document->selectedPage();
    ZNRPage* second = document->addPage();
    auto documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
    ASSERT_EQ(documentView->numberOfPages(), 2u);
    ZNRPageView* top = documentView->pageViewForPage(first);
    ZNRPageView* below = documentView->pageViewForPage(second);
    ASSERT_TRUE(top && below);
    float spacing = documentView->pageViewSpacing();
    // Spacing is left before the first page and again between the two, so the second starts at two
    // spacings plus one page height. Tiled sideways, the same sum applies to x with the page
    // width.
    EXPECT_EQ(documentView->rectForPageView(top).origin.y, spacing);
    EXPECT_EQ(documentView->rectForPageView(below).origin.y, spacing * 2 + first->size().height);
    EXPECT_EQ(documentView->selectedPageView(), documentView->pageViewForPage(document->selectedPage()));

    documentView->setTileVertically(false);
    EXPECT_EQ(documentView->rectForPageView(below).origin.x, spacing * 2 + first->size().width);
    Size unzoomed = documentView->frame().size;
    // The frame is halved while the bounds keep their size, as with a single page view. The new
    // scale must also reach the page views inside.
    documentView->setViewScale(0.5);
    EXPECT_FLOAT_EQ(documentView->frame().size.width, unzoomed.width / 2);
    EXPECT_EQ(documentView->bounds().size, unzoomed) << "bounds stay in page points";
    EXPECT_EQ(below->viewScale(), 0.5f);

    // The document view is not told about the new page by the test; it has to follow the document
    // itself. Comparing pointers shows that the earlier page view was kept and not replaced by an
    // equal one.
    document->addPage();
    EXPECT_EQ(documentView->numberOfPages(), 3u);
    EXPECT_EQ(documentView->pageViewForPage(first), top) << "existing page views are kept";
}

TEST(DocumentView, MakesPageViewsOfTheChosenClass) {
    // A class that is not a page view must be refused when it is set, not later when a view is
    // made from it.
    EXPECT_THROW(ZNRDocumentView::setPageViewClass(ZNRDocument::classObject()), Exception);
    ZNRDocumentView::setPageViewClass(CountingPageView::classObject());
    auto document = make<ZNRDocument>();
    auto documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
    // The chosen class is shared by all document views, so it is put back straight after this one
    // is built. That comes before the assertion, because a failed assertion leaves the test at
    // once and later tests would get counting views.
    ZNRDocumentView::setPageViewClass(nullptr);
    ASSERT_EQ(documentView->numberOfPages(), 1u);
    EXPECT_TRUE(ns::isa<CountingPageView>(documentView->pageViews()[0].get()));
}

// Undo and redo change graphics with no tool or view to redraw them: the
// page's views must redraw where each graphic was and where it goes, or the
// old picture stays on screen (a rectangle drawn by dragging out its corner,
// undone, left its outline behind).
TEST_F(ViewFixture, UndoAndRedoRedrawWhereTheGraphicWasAndWhereItGoes) {
    UndoManager* undo = document->undoManager();
    undo->setGroupsByEvent(false);
    struct Case {
        const char* name;
        std::function<void(ZNRGraphic*)> change;
    } cases[] = {
        {"resize", [](ZNRGraphic* g) { g->setBounds({{100, 100}, {200, 150}}); }},
        {"move", [](ZNRGraphic* g) { g->moveBy({300, 250}); }},
        {"rotation", [](ZNRGraphic* g) { g->rotateByDegrees(45); }},
        {"inside a group", [](ZNRGraphic* g) { g->setBounds({{60, 60}, {300, 40}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
        graphic->setBounds({{100, 100}, {20, 20}});
        // The graphic that changes and the one added to the view are the same except in the group
        // case. There the group is added and its member changed, so the change has to reach the
        // view through the container.
        Ref<ZNRGraphic> shown = graphic;
        if (std::string(c.name) == "inside a group") {
            Ref<ZNRGraphic> neighbour = make<ZNRRectangle>();
            neighbour->setBounds({{400, 400}, {10, 10}});
            shown = Ref<ZNRGraphic>(ZNRGraphicGroup::groupWithGraphics({graphic, neighbour}).get());
        }
        undo->beginUndoGrouping();
        view->addGraphic(shown.get());
        undo->endUndoGrouping();
        // The change gets an undo group apart from the adding, so undo takes back the change alone
        // and the graphic stays on the page to be measured.
        undo->beginUndoGrouping();
        c.change(graphic.get());
        undo->endUndoGrouping();
        // Asks for a single marked rectangle that holds the whole area. Several that only cover it
        // together do not count.
        auto redrawn = [&](Rect area) {
            for (const Rect& dirty : view->invalidRects())
                if (ContainsRect(dirty, area)) return true;
            return false;
        };
        for (bool undoing : {true, false}) {
            SCOPED_TRACE(undoing ? "undo" : "redo");
            // Taken in base coordinates, so the member of a group is measured on the same terms as
            // a graphic lying directly on the layer, and can be compared with the view's marked
            // areas.
            const Rect before = graphic->convertRectToBase(graphic->bounds());
            // Clears the marks left by adding and changing, so that what is found below comes from
            // the undo or redo alone.
            view->setNeedsDisplay(false);
            undoing ? undo->undo() : undo->redo();
            const Rect after = graphic->convertRectToBase(graphic->bounds());
            // Guards the two checks below: if the undo or redo changed nothing, both areas would
            // be the same and one mark could satisfy them both.
            ASSERT_NE(before, after);
            EXPECT_TRUE(redrawn(before)) << "the old picture stays at " << StringFromRect(before);
            EXPECT_TRUE(redrawn(after)) << "nothing is drawn at " << StringFromRect(after);
        }
    }
}

// Grouping, ungrouping and their undo and redo mark the group's area once on
// each side rather than for each member: every member must still be redrawn
// where it was and where it is, or its old picture stays on screen.
TEST_F(ViewFixture, GroupingAndUngroupingRedrawEveryMemberOnEachStep) {
    std::vector<Ref<ZNRGraphic>> members;
    // The members lie on a diagonal, from 0,0 to 440,360, so their areas are far apart and a mark
    // for one does not happen to cover the next.
    for (int g = 0; g < 5; ++g) members.push_back(add({{float(g) * 110, float(g) * 90}, {20, 20}}));
    // Left out of the members, so the layer holds something that the group does not.
    add({{0, 400}, {20, 20}});
    Ref<ZNRGraphic> group;
    UndoManager* undo = document->undoManager();
    undo->setGroupsByEvent(false);
    // Drops the adding of the graphics from the undo stack, so the undo steps below can reach only
    // the grouping and ungrouping.
    undo->removeAllActions();
    struct Step {
        const char* name;
        bool isUndoOrRedo;
        std::function<void()> run;
    };
    // The steps build on each other and cannot be reordered: each undo or redo acts on what the
    // step before it left. The first one also fills in the group that the fourth selects.
    const Step steps[] = {
        {"group", false, [&] { group = page->groupGraphics({members.begin(), members.end()}); }},
        {"undo the group", true, [&] { undo->undo(); }},
        {"redo the group", true, [&] { undo->redo(); }},
        {"ungroup", false, [&] { page->setSelectedGraphic(group.get()); page->ungroupSelection(); }},
        {"undo the ungroup", true, [&] { undo->undo(); }},
        {"redo the ungroup", true, [&] { undo->redo(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        view->setNeedsDisplay(false);
        // Only steps that record new changes are put in a group. Undo and redo act on groups
        // already closed and must not run inside a fresh one.
        if (!step.isUndoOrRedo) undo->beginUndoGrouping();
        step.run();
        if (!step.isUndoOrRedo) undo->endUndoGrouping();
        for (const auto& member : members) {
            // Read again after each step, since the member's container has just changed. The
            // conversion gives its place on the page whether it is in the group or directly on the
            // layer.
            const Rect shown = member->convertRectToBase(member->bounds());
            EXPECT_TRUE(std::any_of(view->invalidRects().begin(), view->invalidRects().end(),
                                    [&](const Rect& dirty) { return ContainsRect(dirty, shown); }))
                << "nothing redrawn at " << StringFromRect(shown);
        }
    }
    ASSERT_TRUE(group);
    EXPECT_EQ(members.front()->containingGraphic(), nullptr);
}

// Any caller's change to a graphic (an inspector's setter, a script, a merge)
// redraws where the graphic was and where it is, and nothing more: no tool or
// view command takes part.
TEST_F(ViewFixture, EverySetterRedrawsTheOldAndNewAreaAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(ZNRGraphic*)> change;
        // False where the change takes the graphic out of the picture. Then only the area it used
        // to cover has to be marked.
        bool shownAfter = true;
    } cases[] = {
        {"bounds", [](ZNRGraphic* g) { g->setBounds({{300, 400}, {60, 30}}); }},
        {"move", [](ZNRGraphic* g) { g->moveBy({250, 300}); }},
        {"size", [](ZNRGraphic* g) { g->setBoundsSize({120, 90}); }},
        {"rotation", [](ZNRGraphic* g) { g->setRotation(30); }},
        {"corner radius", [](ZNRGraphic* g) { static_cast<ZNRRectangle*>(g)->setCornerRadius(8); }},
        {"text", [](ZNRGraphic* g) { static_cast<ZNRShape*>(g)->setAttributedString(AttributedString::with("x").get()); }},
        {"line point", [](ZNRGraphic* g) { static_cast<ZNRLine*>(g)->moveNode(static_cast<ZNRLine*>(g)->nodeAtIndex(1), {400, 500}); }},
        {"styles", [](ZNRGraphic* g) { g->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::redColor().get(), 12, nullptr)}); }},
        {"shadow", [](ZNRGraphic* g) { g->setShadow(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({30, -30}, 6, Color::blackColor().get()).get()); }},
        {"leaves its layer", [](ZNRGraphic* g) { g->layer()->removeGraphic(g); }, false},
        {"layer hidden", [](ZNRGraphic* g) { g->layer()->setVisible(false); }, false},
    };
    const Rect start{{100, 100}, {40, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line case needs a real line because its change casts to one. It runs from 100,100 to
        // 140,120, the same 40 by 20 area as the rectangle used for the others, which suits their
        // casts too.
        Ref<ZNRGraphic> graphic = std::string(c.name) == "line point"
                                      ? Ref<ZNRGraphic>(ZNRLine::lineFrom({100, 100}, {140, 120}).get())
                                      : add(start);
        // A rectangle from the helper is already on a layer, while the line is not yet. Testing
        // for a layer avoids adding the same graphic twice.
        if (!graphic->layer()) view->addGraphic(graphic.get());
        view->setNeedsDisplay(false);
        // The framing box holds what a style draws past the outline (a mitred stroke's corners).
        const Rect before = graphic->framingBox();
        c.change(graphic.get());
        const Rect after = graphic->framingBox();
        auto dirtyOver = [&](Rect area) {
            for (const Rect& dirty : view->invalidRects())
                if (ContainsRect(dirty, area)) return true;
            return false;
        };
        EXPECT_TRUE(dirtyOver(before)) << "the old picture stays at " << StringFromRect(before);
        if (c.shownAfter) {
            EXPECT_TRUE(dirtyOver(after)) << "nothing is drawn at " << StringFromRect(after);
        }
        // Handles, highlight and the view's redraw margin reach some points further; no more.
        for (const Rect& dirty : view->invalidRects())
            EXPECT_TRUE(ContainsRect(InsetRect(before, -40, -40), dirty) || ContainsRect(InsetRect(after, -40, -40), dirty))
                << StringFromRect(dirty) << " lies beyond " << StringFromRect(before) << " and " << StringFromRect(after);
        // Undoes the hidden layer case before the next one starts. The graphic is then removed,
        // unless the change has already taken it off its layer, so cases do not disturb each
        // other.
        page->selectedLayer()->setVisible(true);
        if (graphic->layer()) view->removeGraphic(graphic.get());
    }
}

TEST_F(ViewFixture, ChangesToAGraphicNoViewShowsMarkNothing) {
    Ref<ZNRGraphic> graphic = add({{100, 100}, {40, 20}});
    view->setNeedsDisplay(false);
    ZNRPage* other = document->addPage();
    Ref<ZNRGraphic> elsewhere = make<ZNRRectangle>();
    other->addGraphic(elsewhere.get());
    // The other page's graphic covers the same coordinates as the one shown here. Marking by
    // coordinates alone, without asking which page is meant, would redraw this view.
    elsewhere->setBounds({{10, 10}, {500, 500}});
    elsewhere->setRotation(10);
    EXPECT_TRUE(view->invalidRects().empty()) << "a graphic of another page redrew this one";
}

// What belongs to the page rather than to a graphic (its margins, the grid
// and its colour and cells, the page's own layers shown or hidden) is
// redrawn over the whole page at once, by the change and by its undo.
TEST_F(ViewFixture, PageWideChangesRedrawTheWholePage) {
    ZNRGridManager* grid = ZNRPageCurrentGridManager(page);
    // The region is registered with the grid manager and its graphic is put on the grid layer, so
    // the case that changes the row count has a region that belongs to this page.
    Ref<ZNRGridRegionGraphic> region = ZNRGridRegionGraphic::graphicWithRegion({72, 500}, {12, 12}, 6, 4);
    grid->addGridRegion(region->gridRegion(), false);
    page->gridLayer()->addGraphic(region.get());
    ZNRLayer* margins = nullptr;
    for (const auto& layer : page->layers())
        if (isa<ZNRMarginLayer>(layer.get())) margins = layer.get();
    // The cases below use the layer through a captured pointer, so the test stops here if the page
    // has no margin layer.
    ASSERT_TRUE(margins);
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"top margin", [&] { page->setTopMargin(page->topMargin() + 36); }},
        {"grid shown", [&] { document->setGridVisible(!document->gridVisible()); }},
        {"grid colour", [&] { grid->setGridColour(Color::colorWithCalibratedRed(1, 0, 0, 1).get()); }},
        {"grid rows", [&] { region->gridRegion()->setCellCountVertical(int(region->gridRegion()->cellCountVertical()) - 1); }},
        {"margins hidden", [&] { margins->setVisible(!margins->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undo groups follow the run loop in this test. One turn before the change closes what
        // came earlier, and one after it closes the change's own group, so the undo below takes
        // back just that change.
        RunLoop::mainRunLoop()->runOneTurn();
        view->setNeedsDisplay(false);
        c.change();
        EXPECT_TRUE(ContainsRect(view->invalidRect(), view->bounds())) << StringFromRect(view->invalidRect());
        // Clears the marks of the change, so the second check sees only what the undo marked.
        // Otherwise it would pass even if undo redrew nothing.
        view->setNeedsDisplay(false);
        RunLoop::mainRunLoop()->runOneTurn();
        document->undoManager()->undo();
        EXPECT_TRUE(ContainsRect(view->invalidRect(), view->bounds())) << "its undo: " << StringFromRect(view->invalidRect());
        RunLoop::mainRunLoop()->runOneTurn();
    }
}


TEST_F(ViewFixture, PublishesATablesColumnsAndCellsByHeadingOrByPlace) {
    // Drawn with the tool box, each column is headed "Header"; one is given a heading of its own.
    Ref<ZNRTable> table = ZNRTable::tableWithColumns(3);
    table->setBounds({{100, 300}, {300, 120}});
    table->columnAtIndex(1)->header()->setAttributedString(AttributedString::with("Title").get());
    view->addGraphic(table.get());
    std::vector<std::string> names;
    std::vector<Rect> frames;
    // Each part is an array of a name and a frame, both boxed. They are unpacked into two lists
    // with matching indexes, so the name at 5 belongs to the frame at 5.
    Ref<Array> parts = view->publishedParts();
    for (std::size_t i = 0; i < parts->count(); ++i) {
        auto* pair = dynamicCast<Array>(parts->objectAtIndex(i));
        names.push_back(fromObject<std::string>(pair->objectAtIndex(0)));
        frames.push_back(fromObject<Rect>(pair->objectAtIndex(1)));
    }
    // Columns whose heading does not tell them apart are named by their place, the others by their heading.
    EXPECT_EQ(names, (std::vector<std::string>{"Column 1", "Column 1 header", "Column 1 row", "Column 1 break row",
                                               "Column 1 end row", "Title", "Title header", "Title row",
                                               "Title break row", "Title end row", "Column 3", "Column 3 header",
                                               "Column 3 row", "Column 3 break row", "Column 3 end row"}));
    // Three columns with five entries each: the column itself, then its header, row, break row and
    // end row. The checks below index into the frames and rely on this count, so it is an
    // assertion.
    ASSERT_EQ(frames.size(), 15u);
    // The column reaches down past its cells to the table's foot, where a click selects it instead of a cell.
    EXPECT_EQ(frames[0], table->columnAtIndex(0)->convertRectToBase(table->columnAtIndex(0)->bounds()));
    // With y running upward, a smaller origin means further down. Entry 0 is the first column and
    // 4 its end row, so the column must reach below its lowest cell. Entry 5 is the second column,
    // and the 1 point allowance lets it share an edge with the first.
    EXPECT_LT(frames[0].origin.y, frames[4].origin.y) << "the column starts below its end row";
    EXPECT_GT(frames[5].origin.x, frames[0].origin.x + frames[0].size.width - 1) << "the second column lies right of the first";
}

} // namespace
