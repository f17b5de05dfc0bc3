// The graphic tool through the page editor view and the tool box: creating a
// graphic from a palette class, dragging control points, moving selections
// under every tool's limit, clicks on graphics and the keyboard's nudges.
#include "GraphicToolFixture.h"

#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/pages/ZNRGridLayer.h"

#include "appkit/Application.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace ns;

namespace {

// Sizes get a tolerance of 0.01 because frames converted through a group or a control-point drag
// come back with float rounding.
void expectRect(Rect actual, Rect expected) {
    expectPoint(actual.origin, expected.origin);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01);
}

struct CreationFixture : GraphicToolFixture {
    CreationFixture() { useRectangles(); }

    // Runs again for each case, not just once in the constructor, because a finished creation
    // hands the tool box back to the selection tool. It returns void since ASSERT_EQ cannot be
    // used directly in a constructor.
    void useRectangles() {
        box->selectGraphicClassNamed("ZNRRectangle");
        ASSERT_EQ(box->selectedTool(), shapeTool.get());
    }
    // Each case starts from an empty page with no prototypes or undo steps.
    void clearPage() {
        // Undoes what a case's setUp may have left: a group being edited, the grid layer as the
        // selected layer, prototypes, an enabled grid. A new setUp that changes other state needs
        // its reset here too, or the cases start to depend on their order.
        ZNRPage* first = page(0);
        first->setKeyGraphic(nullptr);
        first->setSelectedLayer(first->userLayers().front().get());
        // Passes a list of its own, so the removal does not walk the layer's list while that list
        // shrinks.
        for (const Ref<ZNRLayer>& layer : first->userLayers())
            layer->removeGraphics(ZNRGraphicList(layer->graphics()));
        document->removeAllPrototypes();
        document->setGridEnabled(false);
        // Comes after the removals so that no step they record survives. The cases that expect an
        // empty undo name rely on an empty stack.
        undo()->removeAllActions();
        useRectangles();
    }
    // A group turned by `degrees` around a rectangle, being edited.
    Ref<ZNRGraphic> enteredGroup(float degrees) {
        // The member spans 200 to 300 on both axes, so a press at (50, 50) falls outside the group
        // and one at (240, 260) falls inside it at any rotation.
        Ref<ZNRGraphic> member = add(0, {{200, 200}, {100, 100}});
        Ref<ZNRGraphic> group = page(0)->groupGraphics({member});
        group->setRotation(degrees);
        view(0)->setKeyGraphic(group.get());
        return group;
    }
    // Finds the created graphic through the selection, so it depends on a creation selecting what
    // it made. Null means that nothing outside `before` is selected. The pointer is borrowed and
    // stays good only while something else holds the graphic.
    ZNRGraphic* newGraphic(const ZNRGraphicList& before) const {
        for (const Ref<ZNRGraphic>& graphic : view(0)->selectedGraphics())
            if (std::find(before.begin(), before.end(), graphic) == before.end()) return graphic.get();
        return nullptr;
    }
};

TEST_F(CreationFixture, ACreationMakesPlacesAndShapesOneGraphicOrLeavesNothing) {
    // Makes a 30 by 20 model the prototype, then takes it off the page so that it does not count
    // as a graphic there. Its origin is (0, 0), so a frame at (100, 100) can only have got its
    // place from the click.
    auto prototype = [](CreationFixture& f) {
        Ref<ZNRGraphic> model = f.add(0, {{0, 0}, {30, 20}});
        f.document->setPrototypesFromGraphics({model});
        f.page(0)->removeGraphic(model.get());
        f.undo()->removeAllActions();
    };
    struct Case {
        const char* what;
        std::function<void(CreationFixture&)> setUp;
        Point from, to;
        int clicks;
        // The new graphic's frame on the page; none: nothing is left.
        std::optional<Rect> frame;
        // Also tells two kinds of empty result apart. With a name, the creation ran, removed its
        // graphic and ended the tool; with an empty name it never began, and the rectangle tool
        // stays selected.
        const char* undoName;
        int beeps;
    };
    const Case cases[] = {
        {"a drag shapes a fresh rectangle", nullptr, {100, 100}, {160, 140}, 1, Rect{{100, 100}, {60, 40}},
         "create Rectangle", 0},
        {"a drag down and to the left keeps the press as the far corner", nullptr, {100, 100}, {40, 60}, 1,
         Rect{{40, 60}, {60, 40}}, "create Rectangle", 0},
        {"a click keeps the prototype's size", prototype, {100, 100}, {100, 100}, 1, Rect{{100, 100}, {30, 20}},
         "create Rectangle", 0},
        {"on the page's grid",
         [&](CreationFixture& f) {
             prototype(f);
             // The press at 100 lands on 96 on both axes, which is 8 times 12, the distance an
             // arrow key nudges in the last test. The size stays 30 by 20.
             f.document->setGridEnabled(true);
         },
         {100, 100}, {100, 100}, 1, Rect{{96, 96}, {30, 20}}, "create Rectangle", 0},
        {"a click leaves a fresh rectangle empty: it is taken away again", nullptr, {100, 100}, {100, 100}, 1,
         std::nullopt, "attempt to create Rectangle", 0},
        {"the second click of a double-click makes nothing", prototype, {100, 100}, {100, 100}, 2, std::nullopt, "",
         0},
        {"a layer that takes no rectangles refuses with a beep",
         [](CreationFixture& f) { f.page(0)->setSelectedLayer(f.page(0)->gridLayer()); }, {100, 100}, {160, 140}, 1,
         std::nullopt, "", 1},
        {"a click outside the group being edited leaves it first",
         [](CreationFixture& f) { f.enteredGroup(0); }, {50, 50}, {80, 70}, 1, Rect{{50, 50}, {30, 20}},
         "create Rectangle", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearPage();
        if (c.setUp) c.setUp(*this);
        ZNRGraphicList before = view(0)->selectedGraphics();
        // Counted after setUp, so the group of the last case is included, and on whichever layer
        // setUp selected.
        std::size_t onLayer = page(0)->selectedLayer()->numberOfGraphics();
        // The counter keeps running from case to case, so only the difference belongs to this one.
        int beeps = BeepCount();

        if (c.from == c.to)
            harness.click(window.get(), at(c.from), 0, c.clicks);
        else
            postDrag(c.from, c.to, 0, 4, c.clicks);
        harness.runUntilIdle();

        EXPECT_EQ(BeepCount() - beeps, c.beeps);
        EXPECT_EQ(undo()->undoActionName(), c.undoName);
        ZNRGraphic* made = newGraphic(before);
        if (!c.frame) {
            EXPECT_FALSE(made);
            EXPECT_EQ(page(0)->selectedLayer()->numberOfGraphics(), onLayer) << "nothing is left behind";
            EXPECT_EQ(box->isSelectionToolSelected(), c.undoName[0] != 0) << "only a finished creation ends the tool";
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(made->className(), "ZNRRectangle");
        EXPECT_GT(made->numberOfStyles(), 0u) << "drawn with the prototype's or the class's styles";
        // Bounds are in the graphic's own coordinates; converting them to base makes them
        // comparable with the page frame in the table.
        expectRect(made->convertRectToBase(made->bounds()), *c.frame);
        EXPECT_FALSE(made->containingGraphic()) << "on the layer, not in a group";
        EXPECT_EQ(view(0)->keyGraphic(), nullptr);
        EXPECT_TRUE(box->isSelectionToolSelected());
        // One step, undone and redone whole.
        undo()->undo();
        // Placing and shaping must share one undo step: if the shaping were a step of its own, a
        // single undo would leave the graphic on the layer and the count one too high.
        EXPECT_EQ(page(0)->selectedLayer()->numberOfGraphics(), onLayer);
        undo()->redo();
        EXPECT_EQ(page(0)->selectedLayer()->numberOfGraphics(), onLayer + 1);
    }
}

TEST_F(CreationFixture, AGraphicMadeInATurnedGroupStandsUprightWhereTheClickWas) {
    Ref<ZNRGraphic> group = enteredGroup(30);
    // The model goes on the second page, so it can stay there without touching the group or the
    // count checked at the end.
    Ref<ZNRGraphic> model = add(1, {{0, 0}, {30, 20}});
    document->setPrototypesFromGraphics({model});
    Point click{240, 260};

    harness.click(window.get(), at(click));

    ZNRGraphic* made = view(0)->selectedGraphic();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->containingGraphic(), group.get()) << "made inside the group being edited";
    expectPoint(made->convertPointToBase(made->bounds().origin), click);
    // Adding 360 before the remainder brings a slightly negative angle into range: -0.005 becomes
    // 359.995. Upright can therefore show up at either end of the circle, and the next line
    // accepts both.
    float upright = std::fmod(made->rotationFromBase() + 360.0f, 360.0f);
    EXPECT_TRUE(upright < 0.01f || upright > 359.99f) << upright;
    EXPECT_EQ(undo()->undoActionName(), "create Rectangle");
    undo()->undo();
    EXPECT_EQ(dynamicCast<ZNRGraphicGroup>(group.get())->numberOfGraphics(), 1u);
}

TEST_F(GraphicToolFixture, AControlPointDragFollowsItsModifiers) {
    struct Case {
        const char* what;
        unsigned flags;
        Point to;
        Point topRight;
        const char* undoName;
    };
    // From the top-right corner at (120, 120), 30 right and 26 up.
    const double reach = std::sqrt(30.0 * 30 + 26 * 26) / std::sqrt(2.0);
    // The Shift case keeps the length of the drag and turns it: (30, 26) is 39.70 long at about 41
    // degrees, and at 45 degrees that is 28.07 each way. With Option the 20 by 20 square would
    // become 50 by 46, and the larger side wins, giving 50 by 50.
    const Case cases[] = {
        {"plain", 0, {150, 146}, {150, 146}, "move Rectangle control point"},
        {"Shift: the nearest 45 degrees", ShiftKeyMask, {150, 146}, {float(120 + reach), float(120 + reach)},
         "move Rectangle control point"},
        {"Shift and Command: no constraint", ShiftKeyMask | CommandKeyMask, {150, 146}, {150, 146},
         "move Rectangle control point"},
        {"Option: the alternative keeps the proportions", AlternateKeyMask, {150, 146}, {150, 150},
         "alt-move Rectangle control point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<ZNRGraphic> rectangle = add(0, {{100, 100}, {20, 20}});
        view(0)->setSelectedGraphic(rectangle.get());
        // Index 4 is the top-right corner, which the next line confirms; the later drags in this
        // test use the same index unchecked.
        Ref<ZNRControlPoint> corner = rectangle->controlPoints().at(4);
        expectPoint(corner->location(), {120, 120});
        beginStep();

        // The events are queued before the call because moveControlPointInPageView runs its own
        // event loop and returns only when it has met the mouse-up.
        postDragAfterPress({120, 120}, c.to, c.flags);
        EXPECT_TRUE(shapeTool->moveControlPointInPageView(mouse(EventType::LeftMouseDown, {120, 120}, c.flags).get(),
                                                          corner.get(), view(0)));

        EXPECT_EQ(endStep(), c.undoName);
        Rect bounds = rectangle->bounds();
        expectPoint({bounds.origin.x + bounds.size.width, bounds.origin.y + bounds.size.height}, c.topRight);
        EXPECT_FALSE(shapeTool->isHandlingEventLoop());
    }

    // The pointer over another window (the tip window follows it): its
    // events carry that window's points, which the drag takes through the screen.
    {
        Ref<ZNRGraphic> rectangle = add(0, {{100, 100}, {20, 20}});
        Ref<Window> over = harness.showWindow({{450, 300}, {80, 60}});
        Point screen = window->convertBaseToScreen(at({140, 130}));
        // The same screen point as (140, 130) on the page, written in the other window's
        // coordinates. Read as a point of the page's window it would put the corner elsewhere, not
        // at the 40 by 30 size expected below.
        harness.postMouse(EventType::LeftMouseDragged, over.get(), over->convertScreenToBase(screen));
        harness.postMouse(EventType::LeftMouseUp, window.get(), at({140, 130}));
        shapeTool->moveControlPointInPageView(mouse(EventType::LeftMouseDown, {120, 120}).get(),
                                              rectangle->controlPoints().at(4).get(), view(0));
        expectRect(rectangle->bounds(), {{100, 100}, {40, 30}});
        window->makeKeyAndOrderFront(nullptr);
    }

    // The mouse up at once: no loop event, nothing moved, no name.
    Ref<ZNRGraphic> rectangle = add(0, {{100, 100}, {20, 20}});
    beginStep();
    harness.postMouse(EventType::LeftMouseUp, window.get(), at({120, 120}));
    EXPECT_FALSE(shapeTool->moveControlPointInPageView(mouse(EventType::LeftMouseDown, {120, 120}).get(),
                                                       rectangle->controlPoints().at(4).get(), view(0)));
    EXPECT_EQ(endStep(), "");
    expectRect(rectangle->bounds(), {{100, 100}, {20, 20}});
}

// Lets one graphic move only vertically.
class VerticalOnlyTool : public QVShapeTool {
    NS_OBJECT(VerticalOnlyTool, QVShapeTool)
public:
    struct Meta : QVShapeTool::Meta {
        std::string toolName() const override { return "VerticalOnly"; }
    };
    static void describeClass(ClassBuilder<VerticalOnlyTool>&) {}
    // Not owned: the test's own list keeps the graphic alive. While it is null, no graphic is
    // limited.
    ZNRGraphic* held = nullptr;
    Size modifyMovementForGraphic(Size movement, ZNRGraphic* graphic) override {
        return graphic == held ? Size{0, movement.height} : movement;
    }

protected:
    VerticalOnlyTool() = default;
};
NS_DEFINE_CLASS(VerticalOnlyTool)

TEST_F(GraphicToolFixture, ASelectionMovesAsFarAsEveryGraphicsToolAllowsInOneStep) {
    Ref<VerticalOnlyTool> limiting = use<VerticalOnlyTool>("Shape");
    ZNRGraphicList graphics = {add(0, {{100, 100}, {20, 20}}), add(0, {{200, 100}, {20, 20}}),
                               add(0, {{300, 100}, {20, 20}})};
    // The limited graphic is the middle one, while the press lands in the first, so the limit has
    // to be gathered from the whole selection and not from the graphic under the pointer.
    limiting->held = graphics[1].get();
    view(0)->setSelectedGraphics(graphics);

    Size offset = view(0)->graphicPasteOffset();
    // Must come before the drag is posted; running the queue afterwards would use up the events
    // that moveGraphicsInPageView is to read.
    harness.runUntilIdle();
    postDragAfterPress({110, 110}, {150, 170});
    EXPECT_TRUE(graphicTool->moveGraphicsInPageView(mouse(EventType::LeftMouseDown, {110, 110}).get(), graphics,
                                                    view(0)));

    // The pointer travels (40, 60), but the held graphic allows no width, so all three keep their
    // x and rise from 100 to 160.
    for (std::size_t i = 0; i < graphics.size(); ++i)
        expectPoint(graphics[i]->bounds().origin, {100.0f + 100 * i, 160});
    EXPECT_EQ(undo()->undoActionName(), "move graphics");
    Size moved = view(0)->graphicPasteOffset();
    // The paste offset grows by the pointer's full travel, 40 and 60, although the graphics
    // themselves moved only by 0 and 60.
    expectPoint({moved.width - offset.width, moved.height - offset.height}, {40, 60});
    undo()->undo();
    for (std::size_t i = 0; i < graphics.size(); ++i)
        expectPoint(graphics[i]->bounds().origin, {100.0f + 100 * i, 100});

    // The smallest answer on each axis wins, whatever its sign.
    EXPECT_EQ(graphicTool->modifyMovementForGraphics({-8, 6}, graphics, {Ref<QVTool>(shapeTool), Ref<QVTool>(limiting)}),
              (Size{0, 6}));
}

TEST_F(GraphicToolFixture, AClickOnASelectedGraphicWithoutADragSelectsTheGraphicUnderThePointer) {
    Ref<ZNRGraphic> below = add(0, {{100, 100}, {50, 50}});
    // The two overlap from 130 to 150, so (140, 140) lies in both, with the later one on top. The
    // tool is told that `below` was pressed and has to look up the graphic under the pointer
    // itself.
    Ref<ZNRGraphic> above = add(0, {{130, 130}, {50, 50}});
    struct Case {
        const char* what;
        unsigned flags;
        ZNRGraphic* selected;
    };
    const Case cases[] = {
        {"plain: the graphic under the pointer alone", 0, above.get()},
        {"Shift leaves the selection", ShiftKeyMask, below.get()},
        {"Command leaves the selection", CommandKeyMask, below.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view(0)->setSelectedGraphic(below.get());
        beginStep();
        // Only a mouse-up is waiting, so the press ends as a click and not as a drag.
        harness.postMouse(EventType::LeftMouseUp, window.get(), at({140, 140}), c.flags);
        graphicTool->mouseDownGraphicInPageView(mouse(EventType::LeftMouseDown, {140, 140}, c.flags).get(),
                                                below.get(), view(0));
        EXPECT_EQ(view(0)->selectedGraphic(), c.selected);
        EXPECT_EQ(endStep(), c.flags ? "" : "select Rectangle");
    }
}

TEST_F(GraphicToolFixture, ArrowKeysNudgeByGridCellsAsOneNamedStep) {
    Ref<ZNRGraphic> first = add(0, {{100, 100}, {20, 20}});
    Ref<ZNRGraphic> second = add(0, {{200, 100}, {20, 20}});
    struct Case {
        const char* command;
        ZNRGraphicList selection;
        Point moveBy;
        const char* undoName;
    };
    // Up is a positive y. The last command is no nudge: it is still answered with true, but moves
    // nothing and records no step.
    const Case cases[] = {
        {"moveLeft:", {first}, {-12, 0}, "move Rectangle left"},
        {"moveUp:", {first}, {0, 12}, "move Rectangle up"},
        {"moveLeft:", {first, second}, {-12, 0}, "move graphics left"},
        {"moveDown:", {first, second}, {0, -12}, "move graphics down"},
        {"moveWordForward:", {first, second}, {0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        view(0)->setSelectedGraphics(c.selection);
        std::vector<Point> origins;
        for (const Ref<ZNRGraphic>& g : c.selection) origins.push_back(g->bounds().origin);
        beginStep();

        EXPECT_TRUE(box->doCommandBySelectorInPageView(SEL(c.command), view(0))) << "the page view never sees it";

        EXPECT_EQ(endStep(), c.undoName);
        for (std::size_t i = 0; i < c.selection.size(); ++i)
            expectPoint(c.selection[i]->bounds().origin, {origins[i].x + c.moveBy.x, origins[i].y + c.moveBy.y});
        // One undo has to bring back every graphic of the selection, which also returns them to
        // their starting places for the next case.
        undo()->undo();
        for (std::size_t i = 0; i < c.selection.size(); ++i) expectPoint(c.selection[i]->bounds().origin, origins[i]);
    }

    // On a locked layer the same kind of key moves nothing, so the origin has to stay as it was.
    page(0)->selectedLayer()->setLocked(true);
    view(0)->setSelectedGraphic(first.get());
    Point before = first->bounds().origin;
    box->doCommandBySelectorInPageView(SEL("moveRight:"), view(0));
    expectPoint(first->bounds().origin, before);
}

} // namespace
