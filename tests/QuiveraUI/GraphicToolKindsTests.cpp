// The tools of particular graphics: grid regions change only through their
// grid manager, groups are entered by a double-click and conditional groups
// pick their displayed member from the context menu, a line keeps its length
// with Command; the 45-degree constraints; and every palette class naming a
// tool that exists.
#include "GraphicToolFixture.h"

#include "QuiveraUI/tools/QVMovementConstraint.h"
#include "QuiveraUI/tools/ZNRDocument+QVGraphicTool.h"

#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"

#include "QVKBasicApplication/KLTGeometry.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"

#include "appkit/Application.h"
#include "appkit/MenuItem.h"
#include "foundation/values/Array.h"

#include <cmath>
#include <numbers>
#include <set>

using namespace ns;

// The expected points have the length of the given ones, turned to the nearest multiple of 45
// degrees. {10, 1} is sqrt(101) = 10.0499 long and about 6 degrees off the axis, so it becomes
// {10.0499, 0}; {1, 1} is on a diagonal already and stays.
TEST(GraphicToolConstraints, ShiftKeepsTheDistanceAndSnapsTheDirectionTo45Degrees) {
    struct Case {
        Point point, expected;
    };
    const Case cases[] = {
        {{10, 1}, {10.0499f, 0}},
        {{1, 1}, {1, 1}},
        {{-3, 0.2f}, {-3.0067f, 0}},
        {{0.005f, 0.005f}, {0.005f, 0.005f}}, // too close to the origin to have a direction
        {{0.4f, -7}, {0, -7.0114f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StringFromPoint(c.point));
        expectPoint(KLTConstrainPointRelativeToPoint(c.point, {0, 0}), c.expected, 0.0001);
        // The same offset from another origin must give the same result moved along with it: the
        // direction is that of the difference, not of the point itself.
        expectPoint(KLTConstrainPointRelativeToPoint({c.point.x + 50, c.point.y - 20}, {50, -20}),
                    {c.expected.x + 50, c.expected.y - 20}, 0.001);
    }
}

TEST(GraphicToolConstraints, CommandAloneLocksADragToTheDirectionOfItsFirstMovement) {
    struct Case {
        unsigned flags;
        Point first;
        bool constrained;
        double degrees;
    };
    // Caps Lock beside Command makes no difference, while Shift beside it leaves the drag free.
    // {10, 9} points at about 42 degrees and snaps to 45. A drag to the left comes back as -180,
    // not 180, so code that compares angles must expect that sign.
    const Case cases[] = {
        {CommandKeyMask, {10, 9}, true, 45},
        {CommandKeyMask | AlphaShiftKeyMask, {-10, 1}, true, -180},
        {CommandKeyMask, {1, -10}, true, -90},
        {CommandKeyMask | ShiftKeyMask, {10, 9}, false, 0},
        {0, {10, 9}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StringFromPoint(c.first));
        Ref<QVMovementConstraint> constraint =
            QVMovementConstraint::constraintWithModifierFlags(c.flags, {100, 100}, {100 + c.first.x, 100 + c.first.y});
        EXPECT_EQ(constraint->isConstrained(), c.constrained);
        if (!c.constrained) {
            // An unconstrained object is still returned, never null, and hands points back
            // unchanged, so callers need no case of their own for it.
            expectPoint(constraint->constrainPoint({3, 4}), {3, 4});
            continue;
        }
        EXPECT_NEAR(constraint->angle() * 180 / std::numbers::pi, c.degrees, 1e-9);
        // Later points keep their distance from the start, in the locked direction.
        Point later = constraint->constrainPoint({130, 140});
        double angle = c.degrees * std::numbers::pi / 180;
        expectPoint(later, {float(100 + 50 * std::cos(angle)), float(100 + 50 * std::sin(angle))}, 0.001);
    }
}

// A graphic class refers to its tool by name only, so a misspelt name would compile. This compares
// the names with those of the tool classes known at run time.
TEST(GraphicToolNames, EveryGraphicClassWithAPaletteCellNamesARegisteredTool) {
    std::set<std::string> tools;
    for (Class* cls : KLTSubclassesOfClass(QVTool::classObject()))
        tools.insert(metaclassCast<QVTool>(cls)->toolName());
    int cells = 0;
    for (Class* cls : KLTSubclassesOfClass(ZNRGraphic::classObject())) {
        Ref<Array> offered = metaclassCast<ZNRGraphic>(cls)->toolBoxClasses();
        for (std::size_t i = 0; i < offered->count(); ++i) {
            // The class offered need not be the one that was asked, so the tool name is taken from
            // the offered class.
            auto* cell = dynamicCast<Class>(offered->objectAtIndex(i));
            std::string name = metaclassCast<ZNRGraphic>(cell)->toolName();
            ++cells;
            EXPECT_TRUE(tools.count(name)) << cell->name() << " names \"" << name << "\"";
        }
    }
    // Without a lower bound the loop would also pass if no class offered anything.
    EXPECT_GE(cells, 4);

    struct Case {
        Class* graphicClass;
        const char* toolName;
    };
    const Case named[] = {
        {ZNRRectangle::classObject(), "Shape"},      {ZNROval::classObject(), "Shape"},
        {ZNRLine::classObject(), "Line"},            {ZNRGridRegionGraphic::classObject(), "Grid"},
        {ZNRGraphicGroup::classObject(), "Group"},   {ZNRConditionalGroup::classObject(), "ConditionalGroup"},
        {ZNRMatrix::classObject(), "Graphic"},
    };
    for (const Case& c : named)
        EXPECT_EQ(metaclassCast<ZNRGraphic>(c.graphicClass)->toolName(), c.toolName) << c.graphicClass->name();
}

// One sequence whose parts build on each other: the region made first is the obstacle for the
// refused one, then is moved, and is deleted at the end. The manager's count is checked beside the
// graphics, because a region has to be known to both.
TEST_F(GraphicToolFixture, GridRegionsAreMadeMovedAndDeletedOnlyAsTheGridManagerAllows) {
    ZNRGridManager* grid = view(0)->currentGridManager();
    page(0)->setSelectedLayer(page(0)->gridLayer());
    box->selectGraphicClassNamed("ZNRGridRegionGraphic");
    ASSERT_EQ(box->selectedTool(), gridTool.get());

    // Only queued here; the region is made while the harness runs the events.
    postDrag({100, 100}, {160, 136});
    harness.runUntilIdle();
    ASSERT_EQ(grid->gridRegions()->count(), 1u);
    ZNRGraphic* region = view(0)->selectedGraphic();
    ASSERT_TRUE(region && region->gridRegion());
    EXPECT_EQ(region->bounds().origin, (Point{100, 100})) << "not snapped to a grid";
    EXPECT_EQ(undo()->undoActionName(), "create " + region->localizedNameForUndo());

    // A new region inside that one is refused with a beep; so is one on a
    // layer that takes no regions, before the grid manager ever sees it.
    for (ZNRLayer* layer : {static_cast<ZNRLayer*>(page(0)->gridLayer()), page(0)->userLayers().front().get()}) {
        page(0)->setSelectedLayer(layer);
        box->selectGraphicClassNamed("ZNRGridRegionGraphic");
        int beeps = BeepCount();
        // The first drag starts inside the existing region, the second well clear of it, so the
        // second refusal can be due only to the layer.
        postDrag(layer == page(0)->gridLayer() ? Point{110, 110} : Point{400, 400}, {450, 450});
        harness.runUntilIdle();
        EXPECT_EQ(BeepCount(), beeps + 1);
        EXPECT_EQ(grid->gridRegions()->count(), 1u);
    }
    // The loop ended on the user layer, which takes no regions.
    page(0)->setSelectedLayer(page(0)->gridLayer());

    // A second region; moving the first onto it stops the whole selection.
    Ref<ZNRGraphic> other = ZNRGridRegionGraphic::graphicWithRegion({300, 100}, {12, 12}, 4, 4);
    // Added to the manager and to the page separately, as this region was not made by the tool.
    // From here on the manager has two.
    grid->addGridRegion(other->gridRegion(), false);
    page(0)->addGraphic(other.get());
    Ref<ZNRGraphic> rectangle = add(0, {{100, 300}, {20, 20}});
    ZNRGraphicList both = {Ref<ZNRGraphic>(region), rectangle};
    view(0)->setSelectedGraphics(both);
    Point regionAt = region->bounds().origin;
    // Queued before the call because the tool takes the drag and the release from the queue
    // itself, while the press is handed to it. The single step moves by 200, which would put the
    // region from {100, 100} exactly on the other one at {300, 100}.
    postDragAfterPress({110, 110}, {310, 110}, 0, 1);
    graphicTool->moveGraphicsInPageView(mouse(EventType::LeftMouseDown, {110, 110}).get(), both, view(0));
    EXPECT_EQ(region->bounds().origin, regionAt);
    // The rectangle's way is clear, yet it stays too: a refused region holds back everything moved
    // with it.
    EXPECT_EQ(rectangle->bounds().origin, (Point{100, 300}));

    // A free move is not in grid steps, even with the grid on.
    document->setGridEnabled(true);
    view(0)->setSelectedGraphic(region);
    // A move by 7 and -7 takes the region from {100, 100} to {107, 93}.
    postDragAfterPress({110, 110}, {117, 103});
    gridTool->moveGraphicsInPageView(mouse(EventType::LeftMouseDown, {110, 110}).get(), {Ref<ZNRGraphic>(region)},
                                     view(0));
    EXPECT_EQ(region->bounds().origin, (Point{107, 93}));

    // Deleting goes through the manager, as one step.
    beginStep();
    // The count goes from two to one, and back to two on undo, so undoing restores the region in
    // the manager and not just the graphic on the page.
    EXPECT_TRUE(box->doCommandBySelectorInPageView(SEL("deleteBackward:"), view(0)));
    EXPECT_EQ(endStep(), "remove " + region->localizedNameForUndo());
    EXPECT_EQ(grid->gridRegions()->count(), 1u);
    undo()->undo();
    EXPECT_EQ(grid->gridRegions()->count(), 2u);
}

TEST_F(GraphicToolFixture, ADoubleClickEntersAGroupAndActsAsAClickInsideIt) {
    Ref<ZNRGraphic> member = add(0, {{100, 100}, {40, 40}});
    Ref<ZNRGraphic> group = page(0)->groupGraphics({member});
    view(0)->setSelectedGraphic(group.get());
    // Selecting the group may already have recorded calls; only those from the double-click should
    // be compared.
    tool->calls.clear();
    // Opens a step of its own, so the name endStep() returns is that of entering the group and not
    // of the set-up.
    beginStep();

    groupTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, {120, 120}, 0, 2).get(), group.get(),
                                          view(0));

    EXPECT_EQ(view(0)->keyGraphic(), group.get());
    EXPECT_EQ(endStep(), "enter " + group->localizedNameForUndo());
    EXPECT_EQ(tool->calls, std::vector<std::string>{"mouseDown:inPageView:"}) << "the click once more, for Selection";
}

TEST_F(GraphicToolFixture, AConditionalGroupsMenuChoosesItsDisplayedMember) {
    // The members overlap so that {130, 130} lies inside all three, and the right click hits the
    // group whichever member is displayed.
    ZNRGraphicList members = {add(0, {{100, 100}, {40, 40}}), add(0, {{110, 110}, {40, 40}}),
                              add(0, {{120, 120}, {40, 40}})};
    Ref<ZNRGraphic> group = page(0)->groupGraphicsUsingClass(members, ZNRConditionalGroup::classObject());
    auto* conditional = dynamicCast<ZNRConditionalGroup>(group.get());
    ASSERT_TRUE(conditional);
    conditional->setDisplayedGraphicIndex(1);
    view(0)->setSelectedGraphic(group.get());

    Ref<Menu> menu =
        conditionalGroupTool->menuForEventInPageView(mouse(EventType::RightMouseDown, {130, 130}).get(), view(0));

    ASSERT_TRUE(menu);
    const auto& items = menu->items();
    ASSERT_GE(items.size(), 3u);
    // Counted from the end, since the items before these three may vary.
    EXPECT_TRUE(items[items.size() - 3]->isSeparatorItem());
    EXPECT_EQ(items[items.size() - 2]->title(), "Ungroup");
    EXPECT_EQ(items[items.size() - 2]->action(), SEL("ungroup:"));
    MenuItem* display = items.back().get();
    EXPECT_EQ(display->title(), "Display Graphic");
    ASSERT_TRUE(display->submenu());
    const auto& choices = display->submenu()->items();
    ASSERT_EQ(choices.size(), 3u);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix. Titles count from 1 while the index counts from 0: the checked item, at index 1,
        // is the one numbered 2.
        EXPECT_EQ(choices[i]->title().rfind(std::to_string(i + 1) + ". Rectangle ", 0), 0u) << choices[i]->title();
        EXPECT_EQ(choices[i]->state(), i == 1 ? OnState : OffState);
    }

    // The action goes to the view with the item as its sender, as a real choice would. The third
    // item has to make index 2 the displayed one.
    view(0)->performSelector(choices[2]->action(), choices[2].get());
    EXPECT_EQ(conditional->displayedGraphicIndex(), 2u);
}

TEST_F(GraphicToolFixture, ALineRunsFromThePressToTheRelease) {
    box->selectGraphicClassNamed("ZNRLine");
    ASSERT_EQ(box->selectedTool(), lineTool.get());
    // With the grid off, the ends can be compared with the pointer's own positions.
    document->setGridEnabled(false);
    postDrag({100, 120}, {260, 200}, 0, 4, 1);
    harness.runUntilIdle();
    auto* line = dynamicCast<ZNRLine>(view(0)->selectedGraphic());
    ASSERT_TRUE(line) << "no line was made";
    ASSERT_EQ(line->numberOfNodes(), 2u);
    // Nodes are located in the line's own coordinates and have to be converted before they are
    // compared with points on the page.
    expectPoint(line->convertPointToBase(line->nodeAtIndex(0)->location()), {100, 120});
    expectPoint(line->convertPointToBase(line->lastNode()->location()), {260, 200});
}

TEST_F(GraphicToolFixture, CommandKeepsALinesLengthWhileItsEndIsDragged) {
    Ref<ZNRLine> line = ZNRLine::lineFrom({100, 100}, {200, 100});
    page(0)->addGraphic(line.get());
    view(0)->setSelectedGraphic(line.get());
    Ref<ZNRControlPoint> end = line->controlPointForNode(line->lastNode());

    postDragAfterPress({200, 100}, {150, 150}, CommandKeyMask);
    lineTool->moveControlPointInPageView(mouse(EventType::LeftMouseDown, {200, 100}, CommandKeyMask).get(), end.get(),
                                         view(0));
    // The pointer is 50 right and 50 down from the fixed end, about 70.7 away at 45 degrees.
    // Keeping the length of 100 puts the end at 100 + 70.71 = 170.71 in both directions, beyond
    // the pointer.
    expectPoint(line->lastNode()->location(), {float(100 + 50 * std::sqrt(2.0)), float(100 + 50 * std::sqrt(2.0))},
                0.01);
    EXPECT_NEAR(line->lineLength(), 100, 0.01);

    // Without Command the end goes where the pointer goes.
    postDragAfterPress({170, 170}, {130, 100});
    lineTool->moveControlPointInPageView(mouse(EventType::LeftMouseDown, {170, 170}).get(), end.get(), view(0));
    EXPECT_NEAR(line->lineLength(), 30, 0.01);
}

namespace {

// A text tool's keys, so the document keeps its editing state.
class KeyedTool : public QVGraphicTool {
    NS_OBJECT(KeyedTool, QVGraphicTool)
public:
    struct Meta : QVGraphicTool::Meta {
        std::string toolName() const override { return "Keyed"; }
    };
    static void describeClass(ClassBuilder<KeyedTool>&) {}
    // The three keys differ, so that one piece of state can be changed without touching the
    // others.
    std::string editingGraphicIsNewGraphicKey() const override { return "KeyedNew"; }
    std::string editingGraphicTextIsDirtyKey() const override { return "KeyedDirty"; }
    std::string editingGraphicOriginalFrameKey() const override { return "KeyedFrame"; }

protected:
    KeyedTool() = default;
};
NS_DEFINE_CLASS(KeyedTool)

} // namespace

TEST_F(GraphicToolFixture, ADocumentKeepsATextToolsEditingStateUnderTheToolsKeys) {
    Ref<KeyedTool> keyed = make<KeyedTool>();
    ZNRDocument* doc = document.get();
    // Before anything is stored the getters answer false and an empty rectangle, so a tool may ask
    // without setting up first.
    EXPECT_FALSE(ZNRDocumentIsGraphicToolEditingNewGraphic(doc, keyed.get()));
    EXPECT_EQ(ZNRDocumentGraphicToolEditingGraphicOriginalFrame(doc, keyed.get()), Rect{});

    ZNRDocumentSetGraphicToolIsEditingNewGraphic(doc, keyed.get(), true);
    ZNRDocumentSetGraphicToolEditingTextIsDirty(doc, keyed.get(), true);
    ZNRDocumentSetGraphicToolEditingGraphicOriginalFrame(doc, keyed.get(), {{1, 2}, {3, 4}});
    EXPECT_TRUE(ZNRDocumentIsGraphicToolEditingNewGraphic(doc, keyed.get()));
    EXPECT_TRUE(ZNRDocumentGraphicToolEditingTextIsDirty(doc, keyed.get()));
    EXPECT_EQ(ZNRDocumentGraphicToolEditingGraphicOriginalFrame(doc, keyed.get()), (Rect{{1, 2}, {3, 4}}));

    ZNRDocumentSetGraphicToolIsEditingNewGraphic(doc, keyed.get(), false);
    // Looks past the functions into the document's system info, where the state is kept under the
    // tool's own key. Setting false removes the entry, and the dirty flag beside it is untouched.
    EXPECT_FALSE(doc->systemInfoObjectForKey("KeyedNew")) << "NO is no entry";
    EXPECT_TRUE(ZNRDocumentGraphicToolEditingTextIsDirty(doc, keyed.get()));
    // The plain graphic tool edits no text and has no keys.
    EXPECT_ANY_THROW(ZNRDocumentIsGraphicToolEditingNewGraphic(doc, graphicTool.get()));
}
