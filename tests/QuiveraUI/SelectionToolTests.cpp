// The selection tool driven through the window: how each kind of press
// changes the selection and whom it hands the press to, right presses, the
// rubber band (plain, Shift toggling, Option centring), dragging graphics
// out onto the drag pasteboard, and the band's pixel-centred outline.
#include "PageEditorFixture.h"

#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"
#include "QuiveraUI/tools/QVSelectionTool.h"
#include "QuiveraUI/tools/QVTemporaryRectangle.h"

#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "appkit/AffineTransform.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/DragSession.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>
#include <map>
#include <optional>

using namespace ns;

namespace {

// Stands in for the tool that edits rectangles: records what is handed to it.
class HandOffTool : public QVTool {
    NS_OBJECT(HandOffTool, QVTool)
    struct Meta : QVTool::Meta {
        std::string toolName() const override { return "HandOffFixture"; }
        std::string toolDisplayName() const override { return "HandOffFixture"; }
    };
    static void describeClass(ClassBuilder<HandOffTool>&) {}

    std::map<const ZNRGraphic*, std::string> names;
    std::vector<std::string> calls;

    // Records the call with the letter place() gave the graphic, or ? for one the test did not
    // place, so a wrong target shows up in the comparison.
    void note(const char* what, const ZNRGraphic* graphic) {
        auto found = names.find(graphic);
        calls.push_back(std::string(what) + " " + (found == names.end() ? "?" : found->second));
    }
    void mouseDownGraphicInPageView(Event*, ZNRGraphic* graphic, ZNRPageView*) override {
        note("mouseDown", graphic);
    }
    // false says the press did not become a move, and the caller then tries
    // selectControlPointInPageView; the expected "move C, select C" rests on this order.
    bool moveControlPointInPageView(Event*, ZNRControlPoint* point, ZNRPageView*) override {
        note("move", point->graphic());
        return false;
    }
    bool selectControlPointInPageView(Event*, ZNRControlPoint* point, ZNRPageView*) override {
        note("select", point->graphic());
        return false;
    }
    void rightMouseDownControlPointInPageView(Event*, ZNRControlPoint* point, ZNRPageView*) override {
        note("rightMouseDown", point->graphic());
    }

protected:
    HandOffTool() = default;
};
NS_DEFINE_CLASS(HandOffTool)

// The window controller of the main window, as far as the drag image asks it.
class ZoomingController : public Object, public QVPageWindowController {
    NS_OBJECT(ZoomingController, Object)
    static void describeClass(ClassBuilder<ZoomingController>&) {}
    float documentZoom() const override { return zoom; }
    ZNRDocumentView* documentView() const override { return nullptr; }
    ZNRPageView* selectedPageView() const override { return nullptr; }
    void setDocumentZoomToCenter(float, Point) override {}
    void setDocumentZoomPercentage(unsigned) override {}
    bool canZoomIn() const override { return false; }
    bool canZoomOut() const override { return false; }
    float zoom = 1;

protected:
    ZoomingController() = default;
};
NS_DEFINE_CLASS(ZoomingController)

constexpr unsigned Shift = ShiftKeyMask, Option = AlternateKeyMask, Command = CommandKeyMask;

struct SelectionToolFixture : PageEditorFixture {
    Ref<QVSelectionTool> selection = make<QVSelectionTool>();
    Ref<HandOffTool> handOff = make<HandOffTool>();
    std::string rectangleToolName;
    Ref<Object> previousRectangleTool;
    std::map<char, Ref<ZNRGraphic>> graphics;

    SelectionToolFixture() {
        QVToolBox* box = QVToolBox::toolBox();
        box->registerTool("Selection", selection.get());
        box->selectSelectionTool();
        // The tool a rectangle's press is handed to is found by this name, so registering handOff
        // under it diverts the press. The tool registered before is read first, for the destructor
        // to put back.
        rectangleToolName = metaclassCast<ZNRGraphic>(ZNRRectangle::classObject())->toolName();
        previousRectangleTool = Ref<Object>(box->toolNamed(rectangleToolName));
        box->registerTool(rectangleToolName, handOff.get());
        harness.duringDrags(nullptr);
        // The first press on a page names its own step ("click page %d").
        window->makeFirstResponder(view(0));
    }
    // The toolbox is shared, so the tool found at the start goes back under its name; the drag
    // callback goes because it may refer to locals of the finished test.
    ~SelectionToolFixture() override {
        harness.duringDrags(nullptr);
        QVToolBox::toolBox()->registerTool(rectangleToolName, previousRectangleTool.get());
    }

    ZNRGraphic* place(char name, Rect bounds) {
        graphics[name] = add(0, bounds);
        handOff->names[graphics[name].get()] = std::string(1, name);
        return graphics[name].get();
    }
    // Sets the selection on the view itself, without a press, so handOff records nothing. An empty
    // string clears it; a letter that was not placed throws from at().
    void select(const std::string& names) {
        ZNRGraphicList list;
        for (char name : names) list.push_back(graphics.at(name));
        view(0)->setSelectedGraphics(list);
    }
    std::string selected() const {
        std::string names;
        for (const auto& graphic : view(0)->selectedGraphics())
            for (const auto& [name, g] : graphics)
                if (g.get() == graphic.get()) names += name;
        return names;
    }
    void post(EventType type, Point pagePoint, unsigned flags = 0, int clicks = 1) {
        harness.postMouse(type, window.get(), windowPoint(0, pagePoint), flags, clicks);
    }
    // The change carries no position of its own; false puts it at the end of the queue, behind the
    // moves already posted.
    void postFlags(unsigned flags) {
        harness.app()->postEvent(Event::mouseEvent(EventType::FlagsChanged, {}, flags, window.get()).get(), false);
    }
    // Both events are in the queue before the loop runs. The press may start a tracking loop
    // inside the tool, which then finds the release waiting; posted only after runUntilIdle() it
    // would come too late.
    void press(Point pagePoint, unsigned flags = 0, int clicks = 1) {
        post(EventType::LeftMouseDown, pagePoint, flags, clicks);
        post(EventType::LeftMouseUp, pagePoint, flags, clicks);
        harness.runUntilIdle();
    }
    // Moves in four equal steps: from (150, 120) to (300, 400) the posts lie at (187.5, 190),
    // (225, 260), (262.5, 330) and (300, 400). The release repeats the last of them.
    void drag(Point from, Point to, unsigned flags = 0) {
        post(EventType::LeftMouseDown, from, flags);
        for (int step = 1; step <= 4; ++step)
            post(EventType::LeftMouseDragged,
                 {from.x + (to.x - from.x) * float(step) / 4, from.y + (to.y - from.y) * float(step) / 4}, flags);
        post(EventType::LeftMouseUp, to, flags);
        harness.runUntilIdle();
    }
    std::string handedOff() const {
        std::string all;
        for (const auto& call : handOff->calls) all += (all.empty() ? "" : ", ") + call;
        return all;
    }
    // A null format stands for no name expected. The graphic is looked up only if the format holds
    // %@, so 0 will do for "clear selection".
    std::string actionName(const char* format, char graphic) const {
        if (!format) return "";
        std::string text = format;
        if (auto at = text.find("%@"); at != std::string::npos)
            text.replace(at, 2, graphics.at(graphic)->localizedNameForUndo());
        return text;
    }
    Point pasteLocation() const { return view(0)->pasteLocation(); }
    // A step of its own, so that a name left by an earlier press does not show.
    void openFreshStep() {
        undo()->removeAllActions();
        openStep();
    }
    static Pasteboard* dragPasteboard() { return Pasteboard::pasteboardWithName(NSDragPboard); }
};

// A, B overlapping above it, C apart; the handle of C at its first control point.
struct PressFixture : SelectionToolFixture {
    // A and B share the square from (150, 150) to (200, 200); a point such as (150, 120) is on A
    // alone.
    PressFixture() {
        place('A', {{100, 100}, {100, 100}});
        place('B', {{150, 150}, {100, 100}});
        place('C', {{400, 100}, {100, 100}});
    }
    // The control point's location is in the graphic's own coordinates; presses are posted in page
    // coordinates, hence the conversion.
    Point handleOfC() const {
        ZNRGraphic* c = graphics.at('C').get();
        return c->convertPointToBase(c->controlPoints().front()->location());
    }
};

enum class Target { A, C, OverlapOfAAndB, HandleOfC, EmptySpace };

struct PressCase {
    const char* what;
    const char* selectedBefore;
    Target target;
    unsigned flags;
    int clicks;
    const char* selectedAfter;
    const char* handedOff;
    const char* action; // format, filled with `actionGraphic`
    char actionGraphic;
    bool movesPastePoint;
};

TEST_F(PressFixture, EachPressChangesTheSelectionAndHandsThePressOnByItsRules) {
    // Where the press lands and which keys are held decide the outcome. At (175, 175) with B
    // selected, Command passes over B and takes A behind it. Shift removes a graphic that is
    // already selected on a single click, while a double-click keeps AC. A handle counts before
    // Shift does, so the press reduces AC to C instead of removing C. Only an emptied selection or
    // a drag-out press leaves a graphic's tool without the press.
    const PressCase cases[] = {
        {"plain press on a graphic", "", Target::C, 0, 1, "C", "mouseDown C", "select %@", 'C', true},
        {"Shift press adds", "A", Target::C, Shift, 1, "AC", "mouseDown C", "add %@ to selection", 'C', true},
        {"press on a selected graphic keeps the selection", "AC", Target::C, 0, 1, "AC", "mouseDown C", nullptr,
         0, false},
        {"Shift click removes one of several and still hands over", "AC", Target::C, Shift, 1, "A",
         "mouseDown C", nullptr, 0, false},
        {"Shift click on the only selected graphic only empties", "C", Target::C, Shift, 1, "", "", nullptr, 0,
         false},
        {"Shift double-click removes nothing", "AC", Target::C, Shift, 2, "AC", "mouseDown C", nullptr, 0, false},
        {"Command selects the graphic behind", "B", Target::OverlapOfAAndB, Command, 1, "A", "mouseDown A",
         "select %@", 'A', true},
        {"Command with nothing behind is a plain press", "C", Target::C, Command, 1, "C", "mouseDown C",
         "select %@", 'C', true},
        {"a handle of one of several reduces the selection first", "AC", Target::HandleOfC, 0, 1, "C",
         "move C, select C", "select %@", 'C', true},
        {"a handle wins over Shift", "AC", Target::HandleOfC, Shift, 1, "C", "move C, select C", "select %@",
         'C', true},
        {"a handle of the only selected graphic names nothing", "C", Target::HandleOfC, 0, 1, "C",
         "move C, select C", nullptr, 0, true},
        {"empty space clears the selection", "A", Target::EmptySpace, 0, 1, "", "", "clear selection", 0, true},
        {"Shift on empty space keeps the selection", "A", Target::EmptySpace, Shift, 1, "A", "", nullptr, 0,
         true},
        {"Option click on a selected graphic drags nothing out", "AC", Target::C, Option, 1, "AC", "", nullptr, 0,
         false},
    };
    // Away from the press points, so a paste point the tool leaves alone can be told from one it
    // sets.
    const Point unset{-7, -7};
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selectedBefore);
        handOff->calls.clear();
        view(0)->setPasteLocation(unset);
        const int changes = dragPasteboard()->changeCount();
        Point at = c.target == Target::A                ? Point{150, 120}
                   : c.target == Target::C              ? Point{450, 150}
                   : c.target == Target::OverlapOfAAndB ? Point{175, 175}
                   : c.target == Target::HandleOfC      ? handleOfC()
                                                        : Point{300, 500};
        openFreshStep();
        press(at, c.flags, c.clicks);
        EXPECT_EQ(closeStep(), actionName(c.action, c.actionGraphic));
        EXPECT_EQ(selected(), c.selectedAfter);
        EXPECT_EQ(handedOff(), c.handedOff);
        Point expectedPaste = c.movesPastePoint ? at : unset;
        EXPECT_NEAR(pasteLocation().x, expectedPaste.x, 0.01);
        EXPECT_NEAR(pasteLocation().y, expectedPaste.y, 0.01);
        EXPECT_EQ(dragPasteboard()->changeCount(), changes) << "nothing is dragged out without a drag";
        EXPECT_EQ(view(0)->temporaryGraphic(), nullptr);
    }
}

TEST_F(PressFixture, AGraphicWhoseToolIsMissingIsSelectedAndThePressBeepsInsteadOfLooping) {
    QVToolBox::toolBox()->registerTool(rectangleToolName, nullptr);
    // With no tool registered for rectangles the graphic is still selected. That press() returns
    // is part of the check: a press handed round in circles would not.
    press({450, 150});
    EXPECT_EQ(selected(), "C");
    // A graphic class that names the selection tool itself must not hand the press back to it.
    QVToolBox::toolBox()->registerTool(rectangleToolName, selection.get());
    press({150, 120});
    EXPECT_EQ(selected(), "A");
    QVToolBox::toolBox()->registerTool(rectangleToolName, handOff.get());
}

TEST_F(PressFixture, InALockedDocumentAPressNeverSelectsButADragTakesTheGraphicOut) {
    document->setLocked(true);
    press({150, 120});
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(handedOff(), "");

    int drags = 0;
    harness.duringDrags([&](DragSession*) { ++drags; });
    drag({150, 120}, {300, 300});
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(selected(), "");
    // The graphic under the press is taken without being selected, so the pasteboard holds one
    // graphic.
    EXPECT_EQ(ZNRPage::graphicsFromPasteboard(dragPasteboard(), nullptr).size(), 1u);
}

TEST_F(PressFixture, RightPressesSelectOrClearButLeaveASelectedGraphicAlone) {
    struct Case {
        const char* what;
        const char* before;
        Point at;
        bool locked;
        const char* after;
        const char* handedOff;
    } cases[] = {
        {"empty space clears", "A", {300, 500}, false, "", ""},
        {"an unselected graphic becomes the selection", "A", {450, 150}, false, "C", ""},
        {"a selected graphic away from its handles stays as it is", "AC", {450, 150}, false, "AC", ""},
        {"a handle goes to the graphic's tool", "AC", handleOfC(), false, "AC", "rightMouseDown C"},
        {"a locked document changes nothing", "A", {300, 500}, true, "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->setLocked(c.locked);
        select(c.before);
        handOff->calls.clear();
        // The context menu follows the press as a request of its own; the user dismisses it.
        harness.thenUserTypesInMenu({U'\x1b'});
        post(EventType::RightMouseDown, c.at);
        harness.runUntilIdle();
        EXPECT_EQ(selected(), c.after);
        EXPECT_EQ(handedOff(), c.handedOff);
    }
}

// Three small squares in a row at the bottom of the page.
struct BandFixture : SelectionToolFixture {
    // The squares span x from 100 to 150, 200 to 250 and 300 to 350, at y from 100 to 150. A band
    // ending at x 260 thus meets the first two and not the third.
    BandFixture() {
        place('1', {{100, 100}, {50, 50}});
        place('2', {{200, 100}, {50, 50}});
        place('3', {{300, 100}, {50, 50}});
    }
};

TEST_F(BandFixture, ABandSelectsWhatItTouchesNamesTheStepAndGoes) {
    struct Case {
        const char* what;
        const char* before;
        Point from, to;
        unsigned flags;
        const char* after;
        const char* action;
        char actionGraphic;
    } cases[] = {
        {"two touched", "3", {80, 80}, {260, 170}, 0, "12", "select graphics", 0},
        {"dragged towards smaller coordinates", "", {260, 170}, {180, 80}, 0, "2", "select %@", '2'},
        {"one touched", "", {80, 80}, {120, 120}, 0, "1", "select %@", '1'},
        {"Shift toggles each touched graphic against the start", "23", {80, 80}, {260, 170}, Shift, "13",
         "select graphics", 0},
        {"nothing touched leaves nothing selected and names nothing", "", {80, 300}, {150, 350}, 0, "", nullptr,
         0},
    };
    // In the Shift case 2 and 3 are selected at the start and the band meets 1 and 2, so 1 joins,
    // 2 leaves and 3, untouched, stays: "13". Without Shift the band replaces the selection, as in
    // the first case, where 3 is lost. Overlap is enough: the band to (120, 120) covers a mere
    // part of 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.before);
        openFreshStep();
        drag(c.from, c.to, c.flags);
        EXPECT_EQ(closeStep(), actionName(c.action, c.actionGraphic));
        EXPECT_EQ(selected(), c.after);
        EXPECT_EQ(handedOff(), "");
        // The band must be gone from the view and from the tool, and its periodic events with it,
        // before the next case begins.
        EXPECT_EQ(view(0)->temporaryGraphic(), nullptr);
        EXPECT_EQ(selection->selectionGraphic(), nullptr);
        EXPECT_FALSE(selection->wantsPeriodicEvents());
    }
}

TEST_F(BandFixture, ABandMeetsATurnedGraphicByItsOutlineNotItsBox) {
    // A square turned 45 degrees about its centre (450, 350): a diamond
    // whose upright box reaches to about (379, 279) in its corner.
    place('D', {{400, 300}, {100, 100}})->setRotation(45);
    // Half the diagonal of the square is about 70.7, so a point is inside when its distances from
    // the centre in x and y add up to less. The nearest corner of this band, (392, 292), gives 58
    // + 58 = 116.
    drag({381, 281}, {392, 292});
    EXPECT_EQ(selected(), "") << "the box's corner lies outside the diamond";
    // This band reaches (420, 350), where the sum is 30 + 0.
    drag({380, 350}, {420, 360});
    EXPECT_EQ(selected(), "D");
}

TEST_F(BandFixture, AReleaseWithoutDragShowsNoBandAndLeavesThePastePointAtThePress) {
    select("1");
    press({300, 500});
    EXPECT_EQ(selected(), "");
    EXPECT_NEAR(pasteLocation().x, 300, 0.01);
    EXPECT_NEAR(pasteLocation().y, 500, 0.01);
}

TEST_F(BandFixture, OptionCentresTheBandOnThePressWhetherHeldFromTheStartOrChangedMidDrag) {
    // A band from (200, 200) to (220, 220) reaches L at (185, 185) only when
    // centred, twice as large as the drag; R it reaches either way.
    place('L', {{184, 184}, {4, 4}});
    // Centred, the drag from (200, 200) to (220, 220) gives a band from (180, 180) to (220, 220),
    // which takes in L at 184 to 188. Uncentred it begins at 200 and misses L.
    place('R', {{205, 205}, {4, 4}});
    struct Case {
        const char* what;
        unsigned dragFlags;
        // No value means the keys do not change; 0 is a change of its own, the release of Option.
        std::optional<unsigned> flagsAtTheEnd;
        const char* after;
    } cases[] = {
        {"plain", 0, std::nullopt, "R"},
        {"Option held", Option, std::nullopt, "LR"},
        {"Option pressed after the last move", 0, Option, "LR"},
        {"Option released after the last move", Option, 0u, "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select("");
        post(EventType::LeftMouseDown, {200, 200}, c.dragFlags);
        post(EventType::LeftMouseDragged, {210, 210}, c.dragFlags);
        post(EventType::LeftMouseDragged, {220, 220}, c.dragFlags);
        // No move follows, so the band has to be worked out again from the change of keys alone.
        if (c.flagsAtTheEnd) postFlags(*c.flagsAtTheEnd);
        post(EventType::LeftMouseUp, {220, 220}, c.flagsAtTheEnd.value_or(c.dragFlags));
        harness.runUntilIdle();
        EXPECT_EQ(selected(), c.after);
    }
}

TEST_F(PressFixture, OptionDragPutsTheWholeSelectionOnTheDragPasteboardUnderAnEightyFivePercentImage) {
    select("AC");
    const Point at{150, 120};
    const Point pointer = windowPoint(0, at);
    Ref<Image> image;
    Point imageLocation{};
    harness.duringDrags([&](DragSession* session) {
        image = Ref<Image>(session->info()->draggedImage());
        // Moved to the press point first, so pointer and image location belong to the same moment
        // and their difference is the grip on the picture.
        session->moveTo(window.get(), pointer);
        imageLocation = session->info()->draggedImageLocation();
    });
    drag(at, {300, 400}, Option);

    EXPECT_EQ(selected(), "AC");
    EXPECT_EQ(handedOff(), "");
    EXPECT_EQ(ZNRPage::graphicsFromPasteboard(dragPasteboard(), nullptr).size(), 2u);
    ASSERT_TRUE(image);
    // Both graphics' box grown by 1: 99..501 wide, 99..201 high; drawn at zoom 1.
    EXPECT_EQ(image->bestRepresentation()->pixelsWide(), 402);
    std::uint8_t rgba[4];
    // Pixel 51 lies at 99 + 51 = 150 on the page, inside A; 0.85 * 255 is 216.75 for its alpha.
    image->bestRepresentation()->getRGBA(51, 51, rgba);
    EXPECT_NEAR(rgba[3], 0.85 * 255, 1.5) << "black fill at 85 % opacity";
    // The pointer keeps its place over the picture: as far across it as across the graphics.
    const Size size = image->size();
    // 51 of 402 is about 0.127 across, and 21 of 102 about 0.206 in height.
    EXPECT_NEAR((pointer.x - imageLocation.x) / size.width, (150.0 - 99) / 402, 0.01);
    EXPECT_NEAR((pointer.y - imageLocation.y) / size.height, (120.0 - 99) / 102, 0.01);
}

TEST_F(PressFixture, TheDragImageFollowsTheDocumentZoomHeldBetweenATenthAndTen) {
    Ref<ZoomingController> controller = make<ZoomingController>();
    window->setWindowController(controller.get());
    // The drag image asks the main window's controller for the zoom, so the cases would prove
    // nothing if another window were main.
    ASSERT_EQ(harness.app()->mainWindow(), window.get());
    struct Case {
        float zoom;
        float scale;
    } cases[] = {{20, 10}, {0.05f, 0.1f}, {2, 2}, {10, 10}, {0.1f, 0.1f}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // Checked twice: the limits by themselves, then their effect on a real drag. A zoom of 20
        // is held to 10 and gives 102 * 10 = 1020 pixels; 0.05 is raised to 0.1 and gives about
        // 10.2, whence the tolerance of one pixel.
        EXPECT_FLOAT_EQ(QVSelectionTool::dragImageScaleForZoom(c.zoom), c.scale);
        controller->zoom = c.zoom;
        Ref<Image> image;
        harness.duringDrags([&](DragSession* session) { image = Ref<Image>(session->info()->draggedImage()); });
        select("A");
        drag({150, 120}, {300, 400}, Option);
        ASSERT_TRUE(image);
        // A's box grown by 1 is 102 points wide.
        EXPECT_NEAR(image->bestRepresentation()->pixelsWide(), 102 * c.scale, 1);
        EXPECT_NEAR(image->size().width, 102 * c.scale, 0.01);
    }
    window->setWindowController(nullptr);
}

TEST(TemporaryRectangle, ItsEdgesLieOnDevicePixelCentres) {
    struct Case {
        // The expected values fit (ceil(edge * scale) - 0.5) / scale. For 10.3 at 2, 20.6 goes up
        // to 21, less a half is 20.5, and half of that 10.25. For 10.0 at 1 the edge lies on a
        // pixel boundary and falls to the pixel below, 9.5. At a scale of 0.5 one pixel is two
        // units wide, hence 11.
        float edge, scale, drawnAt;
    } cases[] = {
        {10.3f, 2, 10.25f}, {10.3f, 1, 10.5f}, {10.0f, 1, 9.5f}, {10.3f, 0.5f, 11}, {-3.2f, 4, -3.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.edge << " at " << c.scale);
        Rect outline = QVTemporaryRectangle::pixelCentredRect({{c.edge, c.edge}, {0, 0}}, c.scale);
        EXPECT_FLOAT_EQ(MinX(outline), c.drawnAt);
        EXPECT_FLOAT_EQ(MinY(outline), c.drawnAt);
        EXPECT_FLOAT_EQ(MaxX(outline), c.drawnAt);
    }
    // A band dragged towards smaller coordinates keeps its far edge where it was dragged.
    Rect reversed = QVTemporaryRectangle::pixelCentredRect({{20, 0}, {-10.3f, 5}}, 2);
    // The width stays negative, so MinX, the origin, is the larger: 20 * 2 = 40 gives 39.5 / 2 =
    // 19.75, and the far edge 9.7 * 2 = 19.4 gives 19.5 / 2 = 9.75.
    EXPECT_FLOAT_EQ(MinX(reversed), 19.75f);
    EXPECT_FLOAT_EQ(MaxX(reversed), 9.75f);
}

TEST_F(SelectionToolFixture, TheBandIsStrokedOneDevicePixelWideOnThePixelCentreNearItsEdge) {
    // At a scale of 2 an edge at 2.3 is drawn at 2.25: the device pixel
    // from 4 to 5 takes the whole line and its neighbours none of it.
    documentView->setViewScale(2);
    ASSERT_FLOAT_EQ(view(0)->viewScale(), 2);
    Ref<QVTemporaryRectangle> band = selection->selectionRectangle();
    // 2.3 * 2 = 4.6 is moved to 4.5, the centre of column 4. The right and top edges, at 12.3 and
    // 11, fall outside the 12 pixel image once doubled.
    band->setBounds({{2.3f, 1}, {10, 10}});
    auto image = make<Image>(Size{12, 12});
    image->lockFocus();
    Color::whiteColor()->set();
    RectFill(MakeRect(0, 0, 12, 12));
    // The context is scaled by hand to match the view's scale, from which the band works out its
    // device pixels; with two different scales the line could straddle two columns.
    auto scale = make<AffineTransform>();
    scale->scaleBy(2);
    scale->concat();
    band->strokePathInRect({}, ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 0, nullptr).get(),
                           nullptr, view(0));
    image->unlockFocus();
    BitmapImageRep* pixels = image->bestRepresentation();
    ASSERT_TRUE(pixels);
    // Takes the least red over rows 4 to 9, which stay clear of the band's bottom edge in row 1 or
    // 10, depending on the end rows are counted from, so only the left edge can darken a column.
    // 255 means no row was touched.
    auto darkest = [&](int column) {
        int least = 255;
        for (int y = 4; y < 10; ++y) {
            std::uint8_t rgba[4];
            pixels->getRGBA(column, y, rgba);
            least = std::min(least, int(rgba[0]));
        }
        return least;
    };
    EXPECT_EQ(darkest(3), 255) << "outside the line";
    EXPECT_EQ(darkest(4), 0) << "the line, solid";
    EXPECT_EQ(darkest(5), 255) << "inside the line";
}

TEST(TemporaryRectangle, MarchingStepsOnlyTheLastStrokesDash) {
    Ref<QVSelectionTool> tool = make<QVSelectionTool>();
    Ref<QVTemporaryRectangle> band = tool->selectionRectangle();
    ASSERT_EQ(band->styles().size(), 3u);
    auto dashOf = [&](std::size_t i) { return dynamicCast<ZNRGraphicLineStyle>(band->styles()[i].get())->dash(); };
    const float phase = dashOf(2)->phase();
    // Held in Refs, so that the same address afterwards means the same object and not a new one
    // put in its place.
    Ref<ZNRGraphicStyle> fill = band->styles()[0], solid = band->styles()[1];
    band->marchDashPattern();
    EXPECT_NE(dashOf(2)->phase(), phase);
    EXPECT_EQ(dashOf(2)->name(), ZNRDashName_3_3);
    EXPECT_EQ(band->styles()[0].get(), fill.get());
    EXPECT_EQ(band->styles()[1].get(), solid.get());
    EXPECT_EQ(band->undoManager(), nullptr);
    EXPECT_EQ(band->shadow(), nullptr);
}

} // namespace
