// What the tool box does with keys and commands: the routing of a command by
// its derived names to the selected tool or the selected graphics' tools,
// the space bar's temporary Pan, the tools' keys; and the tools' own
// movement helpers (grid, Shift) and Escape.
#include "PageEditorFixture.h"

#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolBoxCell.h"
#include "QuiveraUI/tools/QVToolBoxMatrix.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

using namespace ns;

namespace {

// One log shared by the tool classes in this namespace, so the order of messages across different
// tools can be compared as one sequence. Tests that compare it clear it after their set-up and
// just before the act.
std::vector<std::string> commandLog;

// Tools that log the commands they take, by the name they go under.
class LoggingTool : public QVTool {
    NS_OBJECT(LoggingTool, QVTool)
    struct Meta : QVTool::Meta {
        // The name of the class, kept apart from the instance's name below. The routing test reads
        // the counterpart on a graphic's metaclass to learn which registered tool serves that
        // graphic.
        std::string toolName() const override { return "LoggingFixture"; }
        std::string toolDisplayName() const override { return "LoggingFixture"; }
    };
    static void describeClass(ClassBuilder<LoggingTool>&) {}

    // The prefix of the log entries and, through registered(), also the name the tool is
    // registered under. One class can thus stand for several tools: a GraphicFormTool logs as
    // "Shape", "Graphic" or "Pen".
    std::string name = "tool";
    bool toolBoxTool = true;
    std::string key;
    bool isToolBoxTool() const override { return toolBoxTool; }
    std::string keyEquivalent() const override { return key; }
    // Writes the instance's name, a space and the message, so "Zoom" taking moveLeftInPageView: is
    // logged as "Zoom moveLeftInPageView:". The expected lists in the tests spell out this exact
    // form.
    void log(const std::string& what) { commandLog.push_back(name + " " + what); }

protected:
    LoggingTool() = default;
};
NS_DEFINE_CLASS(LoggingTool)

// Answers the selected tool's form of moveLeft:.
class ToolFormTool : public LoggingTool {
    NS_OBJECT(ToolFormTool, LoggingTool)
    struct Meta : LoggingTool::Meta {
        std::string toolName() const override { return "ToolFormFixture"; }
    };
    // Only the method table gets the entry; there is no C++ member for it. The name is the command
    // with its colon replaced by "InPageView:", which is how moveLeft: becomes
    // moveLeftInPageView:.
    static void describeClass(ClassBuilder<ToolFormTool>& b) {
        b.method(
            "moveLeftInPageView:", +[](ToolFormTool* t, ZNRPageView*) { t->log("moveLeftInPageView:"); });
    }

protected:
    ToolFormTool() = default;
};
NS_DEFINE_CLASS(ToolFormTool)

// Answers the graphic form of moveLeft: and names the undo step of several.
class GraphicFormTool : public LoggingTool {
    NS_OBJECT(GraphicFormTool, LoggingTool)
    struct Meta : LoggingTool::Meta {
        std::string toolName() const override { return "GraphicFormFixture"; }
    };
    // The two entries serve different moments: the first takes one graphic at a time, the second
    // is sent once for a selection of several and receives the command itself as an argument.
    static void describeClass(ClassBuilder<GraphicFormTool>& b) {
        b.method(
             "moveLeft:inPageView:",
             +[](GraphicFormTool* t, ZNRGraphic* g, ZNRPageView*) {
                 // The graphic is null when the command arrives with nothing selected, so its name
                 // may be asked for only after this check.
                 t->log(g ? "moveLeft:inPageView: " + g->localizedNameForUndo() : "moveLeft:inPageView: nil");
             })
            .method(
                "setUndoActionNameForMultipleSelection:inPageView:",
                +[](GraphicFormTool* t, SEL command, ZNRPageView*) {
                    t->log("names undo of " + command.name());
                });
    }

protected:
    GraphicFormTool() = default;
};
NS_DEFINE_CLASS(GraphicFormTool)

struct ToolDispatchFixture : PageEditorFixture {
    QVToolBox* box = QVToolBox::toolBox();

    // Name and flag are set before registerTool, so the tool box meets a finished tool. The caller
    // may drop the returned Ref, as the tests do for "Graphic" and "Pen"; those tools must then
    // live on through the tool box's own reference, since messages to them are still expected
    // later.
    template <class T> Ref<T> registered(const std::string& name, bool toolBoxTool = true) {
        Ref<T> made = make<T>();
        made->name = name;
        made->toolBoxTool = toolBoxTool;
        box->registerTool(name, made.get());
        return made;
    }
    QVToolBoxCell* selectedCell() const {
        return dynamicCast<QVToolBoxCell>(box->toolMatrix()->selectedCell());
    }
    // The character is cut down to one char and serves as both texts of the event, so the helper
    // suits ASCII keys only. No modifier flags are set; tests that need them build their events
    // themselves.
    Ref<Event> key(char32_t c, bool repeat = false, EventType type = EventType::KeyDown) {
        std::string text(1, char(c));
        return Event::keyEvent(type, text, text, 0, window.get(), 0, repeat);
    }
};

// Each row sets up the selected tool, the number of selected graphics and the tool behind "Shape",
// sends one command and compares who was told. The order of preference shows in the rows: the
// selected tool's own form wins even with two graphics selected, then the graphics' tools are
// asked, and with no selection the selected tool's graphic form gets a null graphic.
TEST_F(ToolDispatchFixture, CommandsReachTheSelectedToolOrTheSelectedGraphicsTools) {
    auto toolForm = registered<ToolFormTool>("Zoom");
    auto graphicForm = registered<GraphicFormTool>("Shape", false);
    auto plain = registered<LoggingTool>("Plain");
    // Takes the undo-naming message when several graphics are handled, which is why the
    // two-graphic row ends with an entry from "Graphic" and not from "Shape".
    registered<GraphicFormTool>("Graphic", false);
    registered<GraphicFormTool>("Pen");
    auto first = add(0, {{10, 10}, {20, 20}});
    auto second = add(0, {{50, 10}, {20, 20}});
    // The rows steer the graphics' tool by replacing what is registered as "Shape". If rectangles
    // went by another tool name, that replacement would have no effect on them, so the test stops
    // here.
    ASSERT_EQ(metaclassCast<ZNRGraphic>(first->isa())->toolName(), "Shape");

    struct Case {
        const char* what;
        const char* selectedTool;
        int selectedGraphics;
        const char* graphicsTool; // registered as "Shape"
        const char* command;
        bool handled;
        // The exact messages in order; an empty list means that none of the logging tools was told
        // anything.
        std::vector<std::string> reaches;
        // Null means the log is not looked at, not that it has to be empty.
        const char* logged;
    };
    // In the second row "Plain" lacks moveLeftInPageView:, so the command goes to the graphics:
    // both rectangles share the tool "Shape", giving two equal entries, and one undo naming
    // follows. With one graphic that last entry is missing.
    const Case cases[] = {
        {"the tool form", "Zoom", 2, "GraphicForm", "moveLeft:", true, {"Zoom moveLeftInPageView:"}, nullptr},
        {"the graphic form, each graphic's tool and one undo name",
         "Plain",
         2,
         "GraphicForm",
         "moveLeft:",
         true,
         {"Shape moveLeft:inPageView: Rectangle", "Shape moveLeft:inPageView: Rectangle",
          "Graphic names undo of moveLeft:"},
         nullptr},
        {"one graphic names no undo",
         "Plain",
         1,
         "GraphicForm",
         "moveLeft:",
         true,
         {"Shape moveLeft:inPageView: Rectangle"},
         nullptr},
        {"no graphic's tool answers",
         "Plain",
         2,
         "Plain",
         "moveLeft:",
         false,
         {},
         "No response: LoggingTool moveLeft:inPageView:"},
        {"nothing selected: the tool's graphic form with no graphic",
         "Pen",
         0,
         "GraphicForm",
         "moveLeft:",
         true,
         {"Pen moveLeft:inPageView: nil"},
         nullptr},
        {"nothing selected and nothing answers", "Plain", 0, "GraphicForm", "moveRight:", false, {}, nullptr},
        {"Escape leaves another tool for Selection",
         "Zoom",
         2,
         "GraphicForm",
         "cancelOperation:",
         true,
         {},
         nullptr},
        {"the cancel key is Escape", "Zoom", 0, "GraphicForm", "_cancelKey:", true, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Registered anew in each row because the choice of the row before would otherwise still
        // stand. Both candidates are held by local Refs, so the one that is replaced stays alive
        // for a later row.
        box->registerTool("Shape",
                          std::string(c.graphicsTool) == "Plain" ? plain.get() : graphicForm.get());
        // The Escape rows end with the Selection tool selected, so a row can't rely on the tool
        // the previous one left.
        box->selectToolNamed(c.selectedTool);
        ZNRGraphicList selection;
        if (c.selectedGraphics > 0) selection.push_back(first);
        if (c.selectedGraphics > 1) selection.push_back(second);
        view(0)->setSelectedGraphics(selection);
        // Cleared after the set-up, so that only messages caused by the command are compared.
        commandLog.clear();
        LogCapture log;

        EXPECT_EQ(box->doCommandBySelectorInPageView(SEL(c.command), view(0)), c.handled);
        EXPECT_EQ(commandLog, c.reaches);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        }
        // Picks out the two Escape rows, cancelOperation: and _cancelKey:, by the letters they
        // share; the move commands don't contain them.
        if (std::string(c.command).find("ancel") != std::string::npos) {
            EXPECT_TRUE(box->isSelectionToolSelected());
        }
    }
}

// Each row presses the space bar, switches tools during the hold, sends a key repeat and then
// releases. The release gives back the tool that was selected at the press, not the one chosen in
// between: in the Selection row Zoom is current just before the key goes up, and Selection
// returns.
TEST_F(ToolDispatchFixture, TheSpaceBarPansWhileHeldAndGivesTheToolBackWithItsStuckState) {
    registered<LoggingTool>("Pan");
    registered<LoggingTool>("Zoom");
    struct Case {
        const char* selected;
        bool stuck;
    };
    for (const Case& c :
         {Case{"Selection", false}, Case{"Zoom", true}, Case{"Zoom", false}, Case{"Pan", true}}) {
        SCOPED_TRACE(std::string(c.selected) + (c.stuck ? " stuck" : ""));
        box->selectToolNamedStick(c.selected, c.stuck);
        view(0)->keyDown(key(' ').get());
        EXPECT_EQ(box->selectedTool(), box->toolNamed("Pan"));
        EXPECT_TRUE(selectedCell()->isStuck());
        // Moves away from Pan while the key is still held. If the repeat counted as a new press,
        // it would select Pan again, and this is what makes that visible.
        box->selectToolNamed("Zoom");
        view(0)->keyDown(key(' ', true).get());
        EXPECT_EQ(box->selectedTool(), box->toolNamed("Zoom")) << "a key repeat changes nothing";
        view(0)->keyUp(key(' ', false, EventType::KeyUp).get());
        EXPECT_EQ(box->selectedTool(), box->toolNamed(c.selected));
        // The stuck state from before the press has to return too, so "Zoom" comes back stuck in
        // one row and not stuck in the next.
        EXPECT_EQ(selectedCell()->isStuck(), c.stuck && std::string(c.selected) != "Selection");
    }
    EXPECT_TRUE(tool->calls.empty()) << "the space bar is never typed text";
}

// Caps Lock is the one modifier in the table that doesn't stand in the way; Shift, Control,
// Alternate and Command each leave the selection tool in place.
TEST_F(ToolDispatchFixture, ATypedToolKeySelectsItsToolStuckOnlyWithoutModifiers) {
    auto zoom = registered<LoggingTool>("Zoom");
    zoom->key = "z";
    struct Case {
        unsigned flags;
        bool selects;
    };
    const Case cases[] = {
        {0, true},
        {AlphaShiftKeyMask, true},
        {ShiftKeyMask, false},
        {ControlKeyMask, false},
        {AlternateKeyMask, false},
        {CommandKeyMask, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Starts from Selection in each row; otherwise a Zoom left from the row before would pass
        // for a new choice.
        box->selectSelectionTool();
        // The key equivalent is passed as a bare string, so the modifiers can come only from the
        // application's current event, which therefore has to be set first.
        harness.app()->setCurrentEvent(Event::keyEvent(U'z', c.flags, window.get()).get());
        box->selectToolUsingKeyEquivalent("z");
        EXPECT_EQ(box->selectedTool(), box->toolNamed(c.selects ? "Zoom" : "Selection"));
        if (c.selects) {
            EXPECT_TRUE(selectedCell()->isStuck());
        }
    }
    // Typed into the page: the selection tool takes no text, so "z" is the key.
    box->selectSelectionTool();
    // The same event is made current and handed to the view, since the key travels both ways: the
    // view offers it as text to the selected tool, and once that is refused, the tool box looks
    // for a tool with this key.
    Ref<Event> typed = Event::keyEvent(U'z', 0, window.get());
    harness.app()->setCurrentEvent(typed.get());
    view(0)->keyDown(typed.get());
    EXPECT_EQ(tool->calls, std::vector<std::string>{"insertText:inPageView:"});
    EXPECT_EQ(box->selectedTool(), zoom.get());
}

TEST_F(ToolDispatchFixture, MovementSnapsToTheGridUnlessInvertedAndShiftAloneConstrains) {
    auto mover = registered<LoggingTool>("Mover");
    Point from{10, 10};
    // Gives the tool a drag event directly, without a tracking loop, and then asks for the
    // movement from the start point. The event stays with the tool afterwards, which the Shift
    // cases below depend on.
    auto movementAt = [&](Point to, unsigned flags, bool invert) {
        Ref<Event> drag =
            Event::mouseEvent(EventType::LeftMouseDragged, windowPoint(0, to), flags, window.get());
        mover->setEventEventMaskInPageView(drag.get(), LeftMouseDraggedMask, view(0));
        return mover->pageViewMovementFromInvertGridManagerEnabled(from, invert);
    };
    struct GridCase {
        bool enabled, invert;
        Size movement;
    };
    // The grid applies when exactly one of enabled and invert is true. The raw movement from x 10
    // to x 31 is 21; with the grid it becomes 24.
    for (const GridCase& c : {GridCase{true, false, {24, 0}}, GridCase{true, true, {21, 0}},
                              GridCase{false, false, {21, 0}}, GridCase{false, true, {24, 0}}}) {
        // The setting stays on the document, so after the last row the grid is off for the Shift
        // cases.
        document->setGridEnabled(c.enabled);
        Size moved = movementAt({31, 10}, 0, c.invert);
        EXPECT_NEAR(moved.width, c.movement.width, 0.01) << c.enabled << c.invert;
        EXPECT_NEAR(moved.height, c.movement.height, 0.01) << c.enabled << c.invert;
    }

    struct ShiftCase {
        unsigned flags;
        Point point, constrained;
    };
    // Shift turns the offset to the nearest of the directions and keeps its length. From (10, 10)
    // to (40, 14) the offset is (30, 4), about 30.27 long, so the point lands near (40.26, 10).
    // For (30, 29) the offset (20, 19) is about 27.59 long; on the diagonal that is 19.5 each way,
    // hence (29.5, 29.5). Alternate, Control or Command beside Shift leaves the point alone, Caps
    // Lock doesn't.
    const ShiftCase shiftCases[] = {
        {0, {40, 14}, {40, 14}},
        {ShiftKeyMask, {40, 14}, {40.26f, 10}},
        {ShiftKeyMask | AlphaShiftKeyMask, {40, 14}, {40.26f, 10}},
        {ShiftKeyMask, {30, 29}, {29.5f, 29.5f}},
        {ShiftKeyMask, {10.005f, 10}, {10.005f, 10}},
        {ShiftKeyMask | AlternateKeyMask, {40, 14}, {40, 14}},
        {ShiftKeyMask | ControlKeyMask, {40, 14}, {40, 14}},
        {ShiftKeyMask | CommandKeyMask, {40, 14}, {40, 14}},
    };
    for (const ShiftCase& c : shiftCases) {
        // Called only to give the tool an event with these flags; the constraint takes no flags of
        // its own, and the movement returned here is not needed.
        movementAt(c.point, c.flags, false);
        Point p = mover->constrainPointRelativeToPoint(c.point, from);
        EXPECT_NEAR(p.x, c.constrained.x, 0.05) << c.flags;
        EXPECT_NEAR(p.y, c.constrained.y, 0.05) << c.flags;
    }
}

// Escape works outward one level at a time: first from inside the group to the group itself, then
// from the selected group to no selection. Each level has its own undo name.
TEST_F(ToolDispatchFixture, EscapeLeavesTheGroupBeingEditedOrClearsTheSelection) {
    auto escaping = registered<LoggingTool>("Escaping");
    auto a = add(0, {{10, 10}, {20, 20}});
    auto b = add(0, {{50, 10}, {20, 20}});
    view(0)->setSelectedGraphics({a, b});
    // Grouping takes the view's current selection, so both rectangles have to be selected first.
    // Making the group the key graphic then puts the view inside it, and one of its members
    // becomes the selection.
    Ref<ZNRGraphic> group = page(0)->groupGraphics(view(0)->selectedGraphics());
    view(0)->setKeyGraphic(group.get());
    view(0)->setSelectedGraphic(a.get());

    openStep();
    // The tool's member is called directly, because the tool box answers Escape by switching to
    // Selection when another tool is selected.
    escaping->cancelOperationInPageView(nullptr, view(0));
    EXPECT_EQ(closeStep(), "select " + group->localizedNameForUndo());
    EXPECT_EQ(view(0)->keyGraphic(), view(0)->rootGraphic());
    EXPECT_EQ(view(0)->selectedGraphic(), group.get());

    openStep();
    escaping->cancelOperationInPageView(nullptr, view(0));
    EXPECT_EQ(closeStep(), "clear selection");
    EXPECT_EQ(view(0)->numberOfSelectedGraphics(), 0u);

    openStep();
    // A marker name: if deselecting with nothing selected set a name, it would replace this one.
    undo()->setActionName("before");
    EXPECT_FALSE(escaping->deselectAllGraphicsInPageView(view(0)));
    EXPECT_EQ(closeStep(), "before") << "nothing selected: the undo name is left alone";
    EXPECT_FALSE(escaping->insertTextInPageView(toObject(std::string("x")).get(), view(0)));
}

TEST_F(ToolDispatchFixture, CursorsComeFromTheFrameworksImagesOnceAndTheXCursorIsPushedOnce) {
    auto* meta = metaclassCast<QVTool>(QVTool::classObject());
    struct Case {
        // A pointer to member lets one loop run the same checks on all the cursor methods in the
        // table.
        Cursor* (QVTool::Meta::*cursor)() const;
        Point hotSpot;
    };
    const Case cases[] = {
        {&QVTool::Meta::rotateCursor, {7, 7}},  {&QVTool::Meta::minifyCursor, {6, 6}},
        {&QVTool::Meta::magnifyCursor, {6, 6}}, {&QVTool::Meta::resizeCursorV, {7, 7}},
        {&QVTool::Meta::resizeCursorH, {7, 7}}, {&QVTool::Meta::resizeCursor, {7, 7}},
        {&QVTool::Meta::XCursor, {7, 7}},
    };
    for (const Case& c : cases) {
        Cursor* cursor = (meta->*c.cursor)();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->hotSpot(), c.hotSpot);
        EXPECT_EQ(cursor->image()->size(), (Size{16, 16}));
        EXPECT_EQ((meta->*c.cursor)(), cursor) << "made once";
    }
    // The failure line is reached only when the call returns normally, so a missing exception
    // can't go unnoticed.
    try {
        meta->cursorNamedHotSpot("NoSuchCursor", {0, 0});
        ADD_FAILURE() << "a missing image raises";
    } catch (const Exception& e) {
        EXPECT_EQ(e.reason(), "Can't find _imageForCursorNamed: NoSuchCursor - path ''");
    }

    auto marker = registered<LoggingTool>("Marker");
    // Taken before the first push, as the reference for the end. After two pushes the X is
    // current, and after two pops this cursor must be back, so repeated calls leave the cursor
    // stack balanced.
    Cursor* before = Cursor::currentCursor();
    marker->pushXCursor();
    marker->pushXCursor();
    EXPECT_EQ(Cursor::currentCursor(), meta->XCursor());
    marker->popXCursor();
    marker->popXCursor();
    EXPECT_EQ(Cursor::currentCursor(), before) << "one push, one pop";
}

// A press reaches the tool's C++ member: the override below stops compiling
// when the tool's member is renamed, and the test fails when the tool box
// stops sending to it.
class PressTracingTool : public LoggingTool {
    NS_OBJECT(PressTracingTool, LoggingTool)
    struct Meta : LoggingTool::Meta {
        std::string toolName() const override { return "PressTracingFixture"; }
    };
    static void describeClass(ClassBuilder<PressTracingTool>&) {}

public:
    // Records the press and doesn't call the inherited member, so nothing further happens to it
    // here.
    void mouseDownInPageView(Event* event, ZNRPageView* view) override {
        log("mouseDownInPageView");
        pressed = Ref<Event>(event);
        pressedIn = view;
    }
    // Holds its own reference, because the test reads the event after the click has been
    // dispatched.
    Ref<Event> pressed;
    ZNRPageView* pressedIn = nullptr;

protected:
    PressTracingTool() = default;
};
NS_DEFINE_CLASS(PressTracingTool)

// The same tool with a group's operation entered for the message: the group's
// operation replaces the class's own, as it does for any message sent
// through the table.
class GroupedPressTool : public PressTracingTool {
    NS_OBJECT(GroupedPressTool, PressTracingTool)
    struct Meta : PressTracingTool::Meta {
        std::string toolName() const override { return "GroupedPressFixture"; }
    };
    static void describeClass(ClassBuilder<GroupedPressTool>&) {}

protected:
    GroupedPressTool() = default;
};
NS_DEFINE_CLASS(GroupedPressTool)

void groupedPress(GroupedPressTool* tool, Event*, ZNRPageView*) {
    // Logged in the message's spelling with colons, which tells it apart from the entry
    // "mouseDownInPageView" of the inherited C++ member.
    tool->log("grouped mouseDown:inPageView:");
}

TEST_F(ToolDispatchFixture, APressInThePageEditorReachesTheSelectedToolsMember) {
    // Must come before the press. The operation is entered for the subclass only, so
    // PressTracingTool still answers with its own member.
    Category<GroupedPressTool>().method("mouseDown:inPageView:", &groupedPress);
    struct Case {
        Ref<PressTracingTool> tool;
        std::vector<std::string> reaches;
    };
    // The rows own their tools, so what the first one recorded can still be read after the loop.
    const Case cases[] = {
        {registered<PressTracingTool>("Traced"), {"Traced mouseDownInPageView"}},
        {registered<GroupedPressTool>("Grouped"), {"Grouped grouped mouseDown:inPageView:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reaches.front());
        box->selectToolNamedStick(c.tool->name, true);
        ASSERT_EQ(box->selectedTool(), c.tool.get());
        commandLog.clear();
        harness.click(window.get(), windowPoint(0, {300, 300}));
        // The lists hold one entry each, so the grouped row also proves that the inherited member
        // didn't run beside the group's operation.
        EXPECT_EQ(commandLog, c.reaches);
    }
    EXPECT_EQ(cases[0].tool->pressedIn, view(0)) << "with the page editor it was pressed in";
    ASSERT_NE(cases[0].tool->pressed, nullptr);
    EXPECT_EQ(cases[0].tool->pressed->type(), EventType::LeftMouseDown);
}

} // namespace
