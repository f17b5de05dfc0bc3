// The rotation and reflection tools on a page: snapping by modifiers (also
// when they change during a drag), the common angle of a Command rotation,
// the axis marker, the fixed turns and the "Rotate..." sheet, and the
// reflection axis with Return and Option-Return reflecting and mirroring
// the selection, one undo step each.
#include "PageEditorFixture.h"

#include "QuiveraUI/tools/QVReflectionTool.h"
#include "QuiveraUI/tools/QVRotationTool.h"
#include "QuiveraUI/tools/QVRotationToolPanel.h"

#include "QuiveraEngine/graphics/ZNRPath.h"

#include "appkit/Application.h"
#include "appkit/BezierPath.h"
#include "appkit/Button.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/TextField.h"

#include <cmath>
#include <numbers>

using namespace ns;

namespace {
namespace transform_tools {

constexpr unsigned Shift = ShiftKeyMask, Option = AlternateKeyMask, Command = CommandKeyMask;

void expectPointNear(Point actual, Point expected, double tolerance = 0.05) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Puts its own rotation and reflection tools into the shared tool box, so that a test can drive
// them by events or commands and then read their axis and angle directly. The tool box outlives a
// test, so the destructor has to undo the exchange.
struct TransformToolFixture : PageEditorFixture {
    Ref<QVRotationTool> rotation = make<QVRotationTool>();
    Ref<QVReflectionTool> reflection = make<QVReflectionTool>();
    // The tools found at start-up, back in place afterwards.
    Ref<Object> foundRotation{QVToolBox::toolBox()->toolNamed("Rotate")};
    Ref<Object> foundReflection{QVToolBox::toolBox()->toolNamed("Reflect")};

    // Member initializers run before this body, so the found tools are already held when their
    // entries are replaced. The page view becomes first responder so that keys posted to the
    // window reach it.
    TransformToolFixture() {
        QVToolBox* box = QVToolBox::toolBox();
        box->registerTool("Rotate", rotation.get());
        box->registerTool("Reflect", reflection.get());
        window->makeFirstResponder(view(0));
    }
    // The selection tool is chosen before the exchange, so neither of the test's tools is still
    // the selected one when its entry is replaced.
    ~TransformToolFixture() override {
        QVToolBox* box = QVToolBox::toolBox();
        box->selectSelectionTool();
        box->registerTool("Rotate", foundRotation.get());
        box->registerTool("Reflect", foundReflection.get());
    }
    void use(const char* tool) { QVToolBox::toolBox()->selectToolNamedStick(tool, true); }
    void post(EventType type, Point pagePoint, unsigned flags = 0) {
        harness.postMouse(type, window.get(), windowPoint(0, pagePoint), flags);
    }
    // Changes the modifiers without moving the pointer. The event has a zero location, so a tool
    // has to work from the last drag position it saw.
    void postFlags(unsigned flags) {
        harness.app()->postEvent(Event::mouseEvent(EventType::FlagsChanged, {}, flags, window.get()).get(), false);
    }
    // Degrees count anticlockwise from the right, with y growing upwards: about {150, 150} at
    // radius 100, 0 gives {250, 150} and 90 gives {150, 250}.
    static Point onCircle(Point center, float radius, float degrees) {
        const double r = degrees * std::numbers::pi / 180;
        return {static_cast<float>(center.x + radius * std::cos(r)), static_cast<float>(center.y + radius * std::sin(r))};
    }
    // A press `radius` right of `center`, swept anticlockwise by `degrees`;
    // `flagsAtEnd` are pressed or released before the button goes up.
    void sweep(Point center, float degrees, unsigned flags, unsigned flagsAtEnd, float radius = 100) {
        // The press sets the starting direction at 0 degrees. It has to land clear of the axis
        // marker, since a press on the marker moves the axis instead; the radius sees to that.
        post(EventType::LeftMouseDown, onCircle(center, radius, 0), flags);
        // A sweep of 40 is dragged through 10, 20, 30 and 40. With Option, snapping the total
        // gives 45, while snapping the steps of 10 one by one and adding them up would give 60.
        for (int step = 1; step <= 4; ++step)
            post(EventType::LeftMouseDragged, onCircle(center, radius, degrees * float(step) / 4), flags);
        if (flagsAtEnd != flags) postFlags(flagsAtEnd);
        post(EventType::LeftMouseUp, onCircle(center, radius, degrees), flagsAtEnd);
        harness.runUntilIdle();
    }
    void click(Point pagePoint, unsigned flags = 0) {
        post(EventType::LeftMouseDown, pagePoint, flags);
        post(EventType::LeftMouseUp, pagePoint, flags);
        harness.runUntilIdle();
    }
    void drag(Point from, Point to) {
        post(EventType::LeftMouseDown, from);
        for (int step = 1; step <= 4; ++step)
            post(EventType::LeftMouseDragged,
                 {from.x + (to.x - from.x) * float(step) / 4, from.y + (to.y - from.y) * float(step) / 4});
        post(EventType::LeftMouseUp, to);
        harness.runUntilIdle();
    }
    Ref<ZNRGraphic> addPath(Rect bounds) {
        Ref<ZNRPath> path = ZNRPath::pathWithBezierPath(BezierPath::bezierPathWithRect(bounds).get());
        page(0)->addGraphic(path.get());
        return path;
    }
    static Ref<MenuItem> itemWithTag(long tag) {
        Ref<MenuItem> item = MenuItem::itemWithTitle("item", SEL("rotateUsingRotationTool:"), "");
        item->setTag(tag);
        return item;
    }
    static Point centerOf(ZNRGraphic* graphic) {
        const Rect frame = graphic->frame();
        return {MidX(frame), MidY(frame)};
    }
};

// Ties go to the even multiple: 37.5 / 15 is 2.5 and gives 2 * 15 = 30, while 52.5 / 15 is 3.5 and
// gives 4 * 15 = 60. Shift alone leaves the angle as it is, and Command or Control beside Option
// changes nothing.
TEST(SnapAngleForModifierFlags, OptionSnapsTo15AndOptionShiftToWholeDegreesHalvesToEven) {
    struct Case {
        unsigned flags;
        float angle, snapped;
    } cases[] = {
        {0, 37.4f, 37.4f},          {Shift, 37.4f, 37.4f},         {Option, 37.4f, 30},
        {Option, 37.5f, 30},        {Option, 52.5f, 60},           {Option | Shift, 37.5f, 38},
        {Option | Shift, 36.5f, 36}, {Option | Command, 22.6f, 30}, {Option | ControlKeyMask | Shift, 22.6f, 23},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(snapAngleForModifierFlags(c.flags, c.angle), c.snapped) << c.flags << " " << c.angle;
}

// 40 / 15 is about 2.67, which rounds to 3 steps or 45 degrees. Letting go of Option has to bring
// back 40, so the tool must keep the unsnapped angle as well. A clockwise sweep of 30 is stored as
// 360 - 30 = 330.
TEST_F(TransformToolFixture, ADragTurnsAboutTheAxisSnappingByTheModifiersAlsoWhenTheyChangeMidway) {
    struct Case {
        const char* what;
        unsigned flags, flagsAtEnd;
        float sweep, rotation;
    } cases[] = {
        {"plain", 0, 0, 40, 40},
        {"Option", Option, Option, 40, 45},
        {"Option-Shift", Option | Shift, Option | Shift, 40.4f, 40},
        {"Option pressed before the release re-snaps", 0, Option, 40, 45},
        {"Option released before the release un-snaps", Option, 0, 40, 40},
        {"clockwise", 0, 0, -30, 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<ZNRGraphic> graphic = add(0, {{100, 100}, {100, 100}});
        view(0)->setSelectedGraphic(graphic.get());
        use("Rotate");
        sweep({150, 150}, c.sweep, c.flags, c.flagsAtEnd);
        EXPECT_NEAR(graphic->rotation(), c.rotation, 0.05);
        // Turned about its own centre, which is the default axis.
        EXPECT_NEAR(centerOf(graphic.get()).x, 150, 0.01);
        EXPECT_NEAR(centerOf(graphic.get()).y, 150, 0.01);
        page(0)->removeGraphic(graphic.get());
    }
}

// The graphic's centre lies 100 left of the axis; a quarter turn anticlockwise takes the offset
// {-100, 0} to {0, -100}, hence {250, 50}. One undo has to bring back both rotation and centre,
// although the drag had four steps.
TEST_F(TransformToolFixture, TheCentreGoesRoundAUserAxisAndTheTurnIsOneUndoStep) {
    Ref<ZNRGraphic> graphic = add(0, {{100, 100}, {100, 100}});
    view(0)->setSelectedGraphic(graphic.get());
    use("Rotate");
    rotation->setCurrentAxisInPageView({250, 150}, view(0));
    // Closes the undo group of the set-up. Otherwise the drag could share a group with it, and the
    // undo below would take back more than the turn.
    harness.runUntilIdle();
    sweep({250, 150}, 90, 0, 0, 60);
    EXPECT_NEAR(graphic->rotation(), 90, 0.05);
    expectPointNear(centerOf(graphic.get()), {250, 50});
    EXPECT_FALSE(undo()->undoActionName().empty());
    undo()->undo();
    EXPECT_NEAR(graphic->rotation(), 0, 0.01);
    expectPointNear(centerOf(graphic.get()), {150, 150});
}

// The first graphic leads: 10 + 30 = 40. The second is set to that same 40 and does not go from 50
// to 80. Both centres stay put, and the undo name is taken from the first graphic.
TEST_F(TransformToolFixture, CommandTurnsEveryGraphicAboutItsOwnCentreToTheFirstOnesAngle) {
    Ref<ZNRGraphic> first = add(0, {{100, 100}, {100, 100}});
    Ref<ZNRGraphic> second = add(0, {{300, 100}, {100, 100}});
    first->setRotation(10);
    second->setRotation(50);
    view(0)->setSelectedGraphics({first, second});
    use("Rotate");
    sweep({250, 150}, 30, Command, Command, 150);
    EXPECT_NEAR(first->rotation(), 40, 0.05);
    EXPECT_NEAR(second->rotation(), 40, 0.05);
    expectPointNear(centerOf(first.get()), {150, 150});
    expectPointNear(centerOf(second.get()), {350, 150});
    EXPECT_EQ(undo()->undoActionName(), "rotate " + first->localizedNameForUndo());
}

TEST_F(TransformToolFixture, TheMarkerIsDraggedResetByAClickAndMovedByTheArrowKeys) {
    Ref<ZNRGraphic> graphic = add(0, {{100, 100}, {100, 100}});
    view(0)->setSelectedGraphic(graphic.get());
    use("Rotate");
    drag({150, 150}, {190, 170});
    EXPECT_FALSE(rotation->usesDefaultAxisInPageView(view(0)));
    expectPointNear(rotation->currentAxisInPageView(view(0)), {190, 170}, 0.6);
    EXPECT_NEAR(graphic->rotation(), 0, 0.001) << "moving the axis turns nothing";
    Ref<Menu> menu = rotation->menuForEventInPageView(nullptr, view(0));
    EXPECT_TRUE(menu->itemAtIndex(menu->numberOfItems() - 1)->isEnabled());

    // Read back rather than assumed to be {190, 170}, because the drag is held to 0.6 while the
    // key steps of 1 are checked to 0.05.
    const Point axis = rotation->currentAxisInPageView(view(0));
    use("Rotate");
    harness.postKey(window.get(), UpArrowFunctionKey);
    harness.postKey(window.get(), LeftArrowFunctionKey);
    harness.runUntilIdle();
    expectPointNear(rotation->currentAxisInPageView(view(0)), {axis.x - 1, axis.y + 1});

    // The marker is 12 screen pixels wide at every zoom: a click 5 pixels off its centre hits it.
    click({axis.x - 1 + 5 / view(0)->viewScale(), axis.y + 1});
    EXPECT_TRUE(rotation->usesDefaultAxisInPageView(view(0)));
    menu = rotation->menuForEventInPageView(nullptr, view(0));
    EXPECT_FALSE(menu->itemAtIndex(menu->numberOfItems() - 1)->isEnabled());
}

// The tags count clockwise while rotation() counts anticlockwise, so a tag of 90 ends at 360 - 90
// = 270 and a tag of 270 ends at 90.
TEST_F(TransformToolFixture, FixedTurnsFromTheMenuAreOneUndoStepEach) {
    struct Case {
        long tag;
        float rotation;
    } cases[] = {{90, 270}, {180, 180}, {270, 90}};
    Ref<ZNRGraphic> graphic = add(0, {{100, 100}, {100, 100}});
    view(0)->setSelectedGraphic(graphic.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        view(0)->setSelectedGraphic(graphic.get());
        // A step of its own: what the set-up recorded stays.
        harness.runUntilIdle();
        openStep();
        view(0)->performSelector(SEL("rotateUsingRotationTool:"), itemWithTag(c.tag).get());
        closeStep();
        undo()->setGroupsByEvent(true);
        EXPECT_NEAR(graphic->rotation(), c.rotation, 0.01);
        // Besides checking the step, this brings the graphic back to 0, where the next case
        // expects its turn to start.
        undo()->undo();
        EXPECT_NEAR(graphic->rotation(), 0, 0.01);
    }
    graphic->setRotation(120);
    view(0)->setSelectedGraphic(graphic.get());
    view(0)->performSelector(SEL("resetRotationAngleUsingRotationTool:"), nullptr);
    EXPECT_NEAR(graphic->rotation(), 0, 0.01);
}

// An angle out of range is refused and not applied: 400 becomes the limit 360 in the field, and
// the graphic stays at 0. The limit -360 itself is accepted, a full turn that ends at 0. Unlike
// the menu tags, a positive angle here turns anticlockwise.
TEST_F(TransformToolFixture, TheRotateSheetTakesOnlyAnglesWithinItsRange) {
    struct Case {
        const char* typed;
        float rotation;    // afterwards
        const char* shown; // the field's text when the sheet stays open
    } cases[] = {
        {"400", 0, "360"}, {"-400", 0, "-360"}, {"abc", 0, "-360"}, {"45", 45, nullptr}, {"-360", 0, nullptr},
    };
    Ref<ZNRGraphic> graphic = add(0, {{100, 100}, {100, 100}});
    view(0)->setSelectedGraphic(graphic.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        graphic->setRotation(0);
        view(0)->performSelector(SEL("rotateSelectionUsingRotationTool:"), nullptr);
        auto* panel = dynamicCast<QVRotationToolPanel>(window->attachedSheet());
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->angleTextField()->stringValue(), "45");
        panel->angleTextField()->setStringValue(c.typed);
        panel->update();
        EXPECT_EQ(panel->okButton()->isEnabled(), c.shown == nullptr);
        const int beeps = BeepCount();
        // Calls the action itself, past the button, so the action has to refuse a bad angle too:
        // one beep, corrected text and a sheet that stays attached.
        panel->setUserSelectionRotation(nullptr);
        EXPECT_NEAR(graphic->rotation(), c.rotation, 0.01);
        if (c.shown) {
            EXPECT_EQ(BeepCount(), beeps + 1);
            EXPECT_EQ(panel->angleTextField()->stringValue(), c.shown);
            EXPECT_EQ(window->attachedSheet(), panel);
            panel->cancelUserSelectionRotation(nullptr);
        }
        EXPECT_EQ(window->attachedSheet(), nullptr);
        harness.runUntilIdle();
    }
}

// The view is held by the local reference and by its superview. Once both are gone the panel must
// report no page view, so it may neither keep the view alive nor hold a stale pointer. Confirming
// 30 degrees then has nothing to turn and just has to return.
TEST_F(TransformToolFixture, TheSheetOutlivingItsPageViewIsNoFault) {
    Ref<QVRotationToolPanel> panel = QVRotationToolPanel::rotationPanel();
    {
        Ref<ZNRPageEditorView> lone = make<ZNRPageEditorView>();
        lone->initWithPage(page(1));
        window->contentView()->addSubview(lone.get());
        panel->runModalWithPageView(lone.get());
        EXPECT_EQ(panel->pageView(), lone.get());
        lone->removeFromSuperview();
    }
    harness.runUntilIdle();
    EXPECT_EQ(panel->pageView(), nullptr);
    panel->angleTextField()->setStringValue("30");
    panel->setUserSelectionRotation(nullptr);
    harness.runUntilIdle();
}

// Whole turns are added or taken off until the angle lies from 0 up to but not including 360: -90
// + 360 = 270, 450 - 360 = 90 and 725.5 - 720 = 5.5.
TEST_F(TransformToolFixture, ReflectionAnglesAreKeptIn0To360AndTheMenuFollowsThem) {
    struct Case {
        float set, stored;
    } cases[] = {{-90, 270}, {450, 90}, {360, 0}, {-0.0f, 0}, {725.5f, 5.5f}};
    for (const Case& c : cases) {
        reflection->setReflectionAngleInPageView(c.set, view(0));
        EXPECT_FLOAT_EQ(reflection->reflectionAngleInPageView(view(0)), c.stored) << c.set;
    }
    auto enabled = [&] {
        Ref<Menu> menu = reflection->menuForEventInPageView(nullptr, view(0));
        std::string states;
        for (long i : {3L, 4L, 5L}) states += menu->itemAtIndex(i)->isEnabled() ? '+' : '-';
        return states;
    };
    reflection->setReflectionAngleInPageView(0, view(0));
    // At angle 0 with the default axis there is nothing to reset and the line is horizontal
    // already, which leaves vertical to choose. At 90 the last two swap.
    EXPECT_EQ(enabled(), "-+-") << "reset axis, vertical, horizontal";
    Ref<MenuItem> vertical = MenuItem::itemWithTitle("v", SEL("setReflectionAngleUsingReflectionTool:"), "");
    vertical->setTag(90);
    view(0)->performSelector(SEL("setReflectionAngleUsingReflectionTool:"), vertical.get());
    EXPECT_FLOAT_EQ(reflection->reflectionAngleInPageView(view(0)), 90);
    EXPECT_EQ(enabled(), "--+");
}

// The line takes the pointer's direction and does not add to its former angle: the last case ends
// at 200 though the line stood at 30 before. Option snaps 37 to 30, since 37 / 15 is about 2.47,
// and Shift beside it does not switch to whole degrees as in the rotation tool.
TEST_F(TransformToolFixture, DraggingTurnsTheLineTowardsThePointerInStepsOf15WithOption) {
    Ref<ZNRGraphic> path = addPath({{100, 100}, {100, 100}});
    view(0)->setSelectedGraphic(path.get());
    reflection->setReflectionAngleInPageView(0, view(0));
    const Point axis = reflection->reflectionAxisInPageView(view(0));
    struct Case {
        float towards;
        unsigned flags;
        float angle;
    } cases[] = {{37, 0, 37}, {37, Option, 30}, {37, Option | Shift, 30}, {200, 0, 200}};
    for (const Case& c : cases) {
        use("Reflect");
        sweep(axis, c.towards, c.flags, c.flags);
        EXPECT_NEAR(reflection->reflectionAngleInPageView(view(0)), c.angle, 0.05) << c.towards << " " << c.flags;
    }
}

// The line is upright through x = 300. The path's centre at 150 lies 150 to its left and lands 150
// to its right, at 450, while y stays at 125.
TEST_F(TransformToolFixture, ReturnReflectsAndOptionReturnMirrorsThroughThePage) {
    Ref<ZNRGraphic> path = addPath({{100, 100}, {100, 50}});
    view(0)->setSelectedGraphic(path.get());
    use("Reflect");
    reflection->setReflectionAngleInPageView(90, view(0));
    reflection->setCurrentAxisInPageView({300, 0}, view(0));
    harness.runUntilIdle();

    harness.postKey(window.get(), '\r');
    harness.runUntilIdle();
    expectPointNear(centerOf(path.get()), {450, 125});
    EXPECT_FALSE(undo()->undoActionName().empty());
    undo()->undo();
    expectPointNear(centerOf(path.get()), {150, 125});
    EXPECT_TRUE(QVToolBox::toolBox()->selectedToolName() == "Reflect") << "the cell is stuck";

    const std::size_t before = page(0)->selectedLayer()->graphics().size();
    harness.postKey(window.get(), '\r', Option);
    harness.runUntilIdle();
    // Mirroring adds a copy and selects it, leaving the original in place. The two assertions
    // guard the uses of selectedGraphic() below.
    ASSERT_EQ(page(0)->selectedLayer()->graphics().size(), before + 1);
    ASSERT_EQ(view(0)->numberOfSelectedGraphics(), 1u);
    EXPECT_NE(view(0)->selectedGraphic(), path.get());
    expectPointNear(centerOf(view(0)->selectedGraphic()), {450, 125});
    expectPointNear(centerOf(path.get()), {150, 125});
    undo()->undo();
    EXPECT_EQ(page(0)->selectedLayer()->graphics().size(), before);
}

// The commands go to the page view without the tool being selected, and still use the axis and
// angle set on the registered tool. The line is level at y = 200, so a centre at 125 goes to 200 +
// 75 = 275.
TEST_F(TransformToolFixture, ThePageCommandsOfTheReflectionToolNowWork) {
    Ref<ZNRGraphic> path = addPath({{100, 100}, {100, 50}});
    view(0)->setSelectedGraphic(path.get());
    reflection->setReflectionAngleInPageView(0, view(0));
    reflection->setCurrentAxisInPageView({0, 200}, view(0));
    view(0)->performSelector(SEL("reflectUsingReflectionTool:"), nullptr);
    expectPointNear(centerOf(path.get()), {150, 275});
    view(0)->performSelector(SEL("resetReflectionAxisUsingReflectionTool:"), nullptr);
    EXPECT_TRUE(reflection->usesDefaultAxisInPageView(view(0)));
    const std::size_t before = page(0)->selectedLayer()->graphics().size();
    view(0)->performSelector(SEL("mirrorUsingReflectionTool:"), nullptr);
    EXPECT_EQ(page(0)->selectedLayer()->graphics().size(), before + 1);
}

} // namespace transform_tools
} // namespace
