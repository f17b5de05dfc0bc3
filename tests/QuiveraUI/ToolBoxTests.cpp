// The tool box's palette: cells for the engine's graphic classes and for
// tool-box tools by display order, its layout by the maximum rows, selecting
// and sticking cells by click and by name, the return to "Selection", which
// cells a document allows, and the palette's place beside the main document
// window.
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolBoxCell.h"
#include "QuiveraUI/tools/QVToolBoxMatrix.h"
#include "QuiveraUI/tools/QVToolBoxPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/ColorPanel.h"
#include "appkit/Panel.h"
#include "appkit/Color.h"
#include "appkit/Screen.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "support/AppHarness.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace ns;

// A tool as the tool box sees it: its metadata, and what it was told.
class PaletteTool : public Object {
    NS_OBJECT(PaletteTool, Object)
    static void describeClass(ClassBuilder<PaletteTool>& b) {
        // The enabling question is registered under its two-part selector, which a C++ method name
        // cannot spell.
        NS_METHODS(b, toolName, toolDisplayName, isToolBoxTool, displayOrder, toolDidBecomeCurrent,
                   toolWillResignCurrent, setGraphicClass)
            .method("isEnabledForDocument:window:", &PaletteTool::isEnabledForDocumentWindow);
    }

public:
    std::string name;
    float order = 1;
    bool boxTool = true;
    bool enabled = true;
    // The class last handed over by setGraphicClass; null until then, and null again after
    // anything that is not a class.
    Class* graphicClass = nullptr;
    // Kept in order of arrival, so that a test can compare the whole sequence and notice a notice
    // sent twice.
    std::vector<std::string> told;

    std::string toolName() const { return name; }
    std::string toolDisplayName() const { return name + " tool"; }
    bool isToolBoxTool() const { return boxTool; }
    float displayOrder() const { return order; }
    void toolDidBecomeCurrent() { told.push_back("became current"); }
    void toolWillResignCurrent() { told.push_back("resigned"); }
    // The cast turns null or an object of another kind into a null class, which is logged as
    // "makes nil" rather than skipped.
    void setGraphicClass(Object* cls) {
        graphicClass = dynamicCast<Class>(cls);
        told.push_back("makes " + (graphicClass ? graphicClass->name() : std::string("nil")));
    }
    // Both arguments are ignored: the flag alone decides, so a test can disable a tool without
    // touching the document.
    bool isEnabledForDocumentWindow(Object*, Window*) const { return enabled; }

    // Passing false for boxTool gives a tool that can be registered and found by the tool box but
    // is expected to get no cell.
    static Ref<PaletteTool> named(std::string name, float order, bool boxTool = true) {
        auto tool = make<PaletteTool>();
        tool->name = std::move(name);
        tool->order = order;
        tool->boxTool = boxTool;
        return tool;
    }

protected:
    PaletteTool() = default;
};

NS_DEFINE_CLASS(PaletteTool)

namespace {

// Gives each test a tool box with three registered PaletteTools on a screen of known size. The
// harness is declared before the tools, so it is built before them and destroyed after them. The
// tools are compared by pointer throughout, which is why the fixture keeps references to them.
class ToolBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // Tool-box creation looks at the main window; start with none.
        for (const auto& screen : Screen::screens())
            saved.push_back({screen->frame(), screen->visibleFrame()});
        // The placement tests compute their expected frames from these numbers: 1440 points wide,
        // with 878 of the 900 points of height visible.
        Screen::setScreens({{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 878}}}});
        box = QVToolBox::toolBox();
        for (PaletteTool* tool : {selection.get(), pan.get(), rectangle.get()})
            box->registerTool(tool);
        // Ordering follows registration so that the new cells take part in it, and the panel is
        // sized once the cells are in place. Selection is made current last; the first test
        // expects that to be the only notice the tool has received.
        box->orderTools();
        box->sizePanelToFit();
        box->setToolTips();
        box->selectSelectionTool();
    }
    void TearDown() override {
        // The document controller is shared, so documents left open here would still be in it for
        // the next test. They are closed while the test's screen is still set, and the saved
        // screens come back afterwards.
        for (const Ref<Document>& document : ZNRDocumentController::sharedDocumentController()->documents())
            document->close();
        Screen::setScreens(saved);
    }

    QVToolBoxMatrix* matrix() const { return box->toolMatrix(); }
    // Asked of the matrix on each call, since registering tools and laying out again change the
    // list.
    std::vector<Ref<Cell>> cells() const { return matrix()->cellList(); }
    // Matches by identity and returns the first hit, or null when nothing matches. Where one class
    // has two cells only the first is found, and a null argument would find a free cell, because
    // free cells represent nothing.
    QVToolBoxCell* cellOf(Object* represented) const {
        for (const Ref<Cell>& cell : cells())
            if (cell->representedObject() == represented) return dynamicCast<QVToolBoxCell>(cell.get());
        return nullptr;
    }
    QVToolBoxCell* selectedCell() const { return dynamicCast<QVToolBoxCell>(matrix()->selectedCell()); }

    // An untitled document in a window of its own, the main window.
    ZNRDocument* openDocument() {
        ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        // Lets the work queued by opening finish, so that callers see the window and the palette
        // settled.
        harness.runUntilIdle();
        return document;
    }
    // Null for a null document and for one without a main window controller, so callers assert on
    // the result before using it.
    Window* windowOf(ZNRDocument* document) const {
        WindowController* controller = document ? document->mainDocumentWindowController() : nullptr;
        return controller ? controller->window() : nullptr;
    }
    // A click on the cell, through the panel's events.
    void click(Cell* cell) {
        long row = 0, column = 0;
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // without the click having happened.
        ASSERT_TRUE(matrix()->getRowColumnOfCell(&row, &column, cell));
        Rect frame = matrix()->cellFrameAtRow(row, column);
        // The middle of the cell is worked out in the matrix's coordinates: a cell at {0, 20} of
        // size {30, 20} is clicked at {15, 30}. Converting to a null view then gives window
        // coordinates, which is what a click on the panel needs.
        Point center{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
        harness.click(box->panel(), matrix()->convertPointToView(center, nullptr));
    }

    AppHarness harness;
    // The screens found by SetUp, put back by TearDown.
    std::vector<Screen::Geometry> saved;
    QVToolBox* box = nullptr;
    Ref<PaletteTool> selection = PaletteTool::named("Selection", 0);
    // An order between Selection's 0 and the 1 of a default PaletteTool, which puts Pan in the
    // second cell.
    Ref<PaletteTool> pan = PaletteTool::named("Pan", 0.4f);
    // The tool the rectangle class names; it has no cell of its own.
    Ref<PaletteTool> rectangle = PaletteTool::named("Shape", 1, false);
};

// Checks the palette as SetUp leaves it: which classes and tools have cells, what those cells
// show, and that the cells run by display order with the free ones at the end.
TEST_F(ToolBoxTest, GraphicClassesAndToolBoxToolsAreCellsInDisplayOrder) {
    ASSERT_TRUE(box->panel());
    QVToolBoxCell* rectangleCell = cellOf(ZNRRectangle::classObject());
    QVToolBoxCell* ovalCell = cellOf(ZNROval::classObject());
    ASSERT_TRUE(rectangleCell && ovalCell);
    EXPECT_EQ(rectangleCell->toolType(), QVToolBoxCell::GraphicClassCell);
    // Every cell of the engine's classes and of the tool-box tools shows a
    // picture: a title cut to "Paragraph T…" tells a person nothing.
    for (Class* shipped : {ZNRRectangle::classObject(), ZNROval::classObject(), Class::named("ZNRLine"),
                           Class::named("ZNRPolyCurve"), Class::named("ZNRTable")}) {
        // The picture and the empty title are checked together: a cell showing both would fail as
        // surely as one showing only a title.
        QVToolBoxCell* cell = cellOf(shipped);
        ASSERT_TRUE(cell) << shipped->name();
        EXPECT_TRUE(cell->baseImage()) << shipped->name() << " has no picture";
        EXPECT_EQ(cell->title(), "") << shipped->name();
    }
    EXPECT_EQ(matrix()->toolTipForCell(rectangleCell), "Rectangle");
    EXPECT_EQ(cellOf(selection.get())->toolType(), QVToolBoxCell::ToolCell);
    EXPECT_EQ(matrix()->toolTipForCell(cellOf(pan.get())), "Pan tool");
    EXPECT_FALSE(cellOf(rectangle.get())) << "a tool that is no tool-box tool has no cell";
    EXPECT_FALSE(cellOf(Class::named("ZNRPlainRectangle"))) << "a class the engine does not offer";

    // Occupied cells first, by display order; the free ones after them.
    std::vector<Ref<Cell>> all = cells();
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0]->representedObject(), selection.get());
    EXPECT_EQ(all[1]->representedObject(), pan.get());
    // Starts below Selection's order of 0, so the first cell passes; from then on each order must
    // be at least the one before, as in 0, 0.4, 1. Equal orders are allowed.
    double last = -1;
    // Once set it stays set, so a single occupied cell after a gap is enough to fail.
    bool free = false;
    for (const Ref<Cell>& cell : all) {
        Object* represented = cell->representedObject();
        if (!represented) {
            free = true;
            continue;
        }
        EXPECT_FALSE(free) << "an occupied cell after a free one";
        // Sent as a selector because a cell may represent a class or a tool, and both answer
        // displayOrder without sharing a C++ type here. The answer comes back boxed and is
        // unpacked to a double.
        double order = fromObject<double>(represented->performSelector(SEL("displayOrder")).get());
        EXPECT_GE(order, last);
        last = order;
    }
    EXPECT_EQ(box->currentTool(), selection.get());
    // Comparing the whole log also shows that Selection was neither resigned nor made current a
    // second time during SetUp.
    EXPECT_EQ(selection->told, std::vector<std::string>{"became current"});
}

// Registers far more tools than one column holds. Forty cells at no more than 16 to a column need
// at least three columns, even before the graphic classes are counted.
TEST_F(ToolBoxTest, ManyToolsAddColumnsAndLoseNoCell) {
    std::vector<Ref<PaletteTool>> tools;
    for (int i = 0; i < 40; ++i) {
        tools.push_back(PaletteTool::named("Tool " + std::to_string(i), 3));
        box->registerTool(tools.back().get());
    }
    // All forty share the display order 3, so this also shows that tools of equal order do not
    // displace each other.
    for (const auto& tool : tools)
        EXPECT_TRUE(cellOf(tool.get())) << tool->name;
    EXPECT_TRUE(cellOf(ZNRRectangle::classObject()));
    EXPECT_LE(matrix()->numberOfRows(), 16) << "past the maximum rows the palette grows a column";
    EXPECT_GT(matrix()->numberOfColumns(), 1);
    // Registering has widened the matrix, so the panel is fitted again before its width is
    // compared with the matrix's.
    box->sizePanelToFit();
    EXPECT_EQ(box->toolPanelSize().width, matrix()->frame().size.width);
}

TEST_F(ToolBoxTest, TheMaximumRowsLayTheOccupiedCellsOut) {
    // The expected grids follow from two roundings up: columns are the cells divided by the
    // maximum rows, and rows are the cells divided by those columns. For 16 cells and at most 5
    // rows, 16 / 5 gives 4 columns and 16 / 4 gives 4 rows; at most 15 rows gives 2 columns of 8.
    struct Case {
        int cells, maximumRows;
        long rows, columns;
    } cases[] = {{16, 5, 4, 4}, {16, 15, 8, 2}, {6, 15, 6, 1}, {15, 15, 15, 1}, {16, 20, 16, 1}};
    for (const Case& c : cases) {
        // Exactly `cells` occupied cells, Selection among them and a stuck Pan selected.
        std::vector<Ref<Cell>> occupied{Ref<Cell>(cellOf(selection.get())), Ref<Cell>(cellOf(pan.get()))};
        // Holds a reference to each filler tool for the length of the case, while cells represent
        // them.
        std::vector<Ref<PaletteTool>> keep;
        while (int(occupied.size()) < c.cells) {
            keep.push_back(PaletteTool::named("Filler", 5));
            auto cell = QVToolBoxCell::toolBoxCell();
            cell->setRepresentedObject(keep.back().get());
            occupied.emplace_back(cell);
        }
        // Free cells must not count towards the grid. With them the first case would have 19 cells
        // and need 5 rows in its 4 columns instead of 4.
        for (int i = 0; i < 3; ++i)
            occupied.emplace_back(QVToolBoxCell::toolBoxCell());
        // Starts every case from one long column, free cells included, so the grid checked below
        // can only come from the preference handler.
        matrix()->layOutCells(occupied, long(occupied.size()), 1);
        box->selectToolNamedStick("Pan", true);
        // The handler is called directly, with the new maximum boxed as the notification's object,
        // so neither the stored preference nor the notification center is involved.
        box->preferenceToolBoxMaximumRowsDidChange(
            Notification::notificationWithName("preferenceToolBoxMaximumRowsDidChange",
                                               toObject(c.maximumRows).get())
                .get());
        EXPECT_EQ(matrix()->numberOfRows(), c.rows) << c.cells << " cells, at most " << c.maximumRows;
        EXPECT_EQ(matrix()->numberOfColumns(), c.columns) << c.cells << " cells, at most " << c.maximumRows;
        std::vector<Ref<Cell>> laid = cells();
        // Only the occupied cells are compared. They must be the very same cell objects in the
        // same order, not new cells for the same tools.
        for (int i = 0; i < c.cells; ++i)
            EXPECT_EQ(laid[std::size_t(i)], occupied[std::size_t(i)]) << "reading order";
        EXPECT_EQ(box->currentTool(), selection.get()) << "a new layout selects Selection";
        EXPECT_FALSE(cellOf(pan.get())->isStuck());
        // The panel's frame includes its title bar, so the content rectangle is what has to match
        // the matrix.
        EXPECT_EQ(box->panel()->contentRectForFrameRect(box->panel()->frame()).size, matrix()->frame().size);
    }
}

// Follows the sticking of a cell through real clicks, then checks what using a tool does to the
// selection: a stuck tool stays current, while one that is not stuck hands over to Selection.
TEST_F(ToolBoxTest, ClicksSelectAndStickCellsAndAUsedToolGivesWayToSelection) {
    openDocument();
    box->showToolPanel();
    harness.runUntilIdle();
    QVToolBoxCell* panCell = cellOf(pan.get());
    QVToolBoxCell* selectionCell = cellOf(selection.get());
    // Cells are enabled according to the document, so one is opened first; the clicks below rely
    // on Pan being enabled.
    ASSERT_TRUE(panCell->isEnabled());
    // The steps run in order and each depends on the state left by the one before. Pan's first
    // click selects it and further clicks turn sticking on, off and on again. Selection's second
    // click leaves it unstuck.
    struct Step {
        Cell* clicked;
        Object* current;
        bool stuck;
    } steps[] = {
        {panCell, pan.get(), false},
        {panCell, pan.get(), true},
        {panCell, pan.get(), false},
        {panCell, pan.get(), true},
        {selectionCell, selection.get(), false},
        {selectionCell, selection.get(), false},
    };
    int n = 0;
    for (const Step& step : steps) {
        click(step.clicked);
        EXPECT_EQ(box->currentTool(), step.current) << "click " << n;
        EXPECT_EQ(box->selectedToolIsStuck(), step.stuck) << "click " << n;
        ++n;
    }
    EXPECT_FALSE(panCell->isStuck()) << "another cell's click unsticks the one before";

    // Pan is not current here, so the first click selects it and the second sticks it. The third,
    // further down, only unsticks it, which leaves it current until the next use.
    click(panCell);
    click(panCell);
    box->toolWasUsed(nullptr);
    EXPECT_EQ(box->currentTool(), pan.get()) << "a stuck tool stays";
    click(panCell);
    box->toolWasUsed(nullptr);
    EXPECT_EQ(box->currentTool(), selection.get());

    // A graphic-class cell: its class's tool makes graphics of that class, once.
    click(cellOf(ZNRRectangle::classObject()));
    // A graphic-class cell represents a class and not a tool, so there is no current tool. The
    // selected tool is the registered one that the class names, and it has been handed the class
    // to make.
    EXPECT_EQ(box->currentTool(), nullptr);
    EXPECT_EQ(box->currentGraphicClass(), ZNRRectangle::classObject());
    EXPECT_EQ(box->selectedTool(), rectangle.get());
    EXPECT_EQ(rectangle->graphicClass, ZNRRectangle::classObject());
    box->toolWasUsed(nullptr);
    EXPECT_EQ(box->currentTool(), selection.get());
    EXPECT_EQ(box->currentGraphicClass(), nullptr);
}

// Takes the cells through a locked document, a locked layer, no document and an inactive
// application. Each time a cell that is about to be disabled is selected beforehand, so that the
// fall back to Selection is seen as well.
TEST_F(ToolBoxTest, CellsFollowTheDocumentItsLayerAndTheApplication) {
    ZNRDocument* document = openDocument();
    ASSERT_TRUE(document && document->selectedPage());
    QVToolBoxCell* rectangleCell = cellOf(ZNRRectangle::classObject());
    box->updateMatrixForDocument(document);
    EXPECT_TRUE(rectangleCell->isEnabled());
    EXPECT_TRUE(cellOf(pan.get())->isEnabled());

    box->setCurrentGraphicClass(ZNRRectangle::classObject());
    // Pan is switched off through its own flag, separately from the lock: graphic-class cells
    // follow the document, tool cells follow their tool's answer.
    pan->enabled = false;
    document->setLocked(true);
    box->updateMatrixForDocument(document);
    EXPECT_FALSE(rectangleCell->isEnabled()) << "a locked document takes no new graphics";
    EXPECT_FALSE(cellOf(pan.get())->isEnabled()) << "a tool cell is as its tool answers";
    EXPECT_TRUE(cellOf(selection.get())->isEnabled());
    EXPECT_EQ(box->currentTool(), selection.get()) << "a disabled selected cell gives way to Selection";

    document->setLocked(false);
    // The document is unlocked first, so only the layer's lock can account for the disabled cell.
    document->selectedPage()->selectedLayer()->setLocked(true);
    box->setCurrentGraphicClass(ZNROval::classObject());
    box->updateMatrixForDocument(document);
    EXPECT_FALSE(cellOf(ZNROval::classObject())->isEnabled()) << "a locked layer takes no new graphics";
    EXPECT_EQ(box->currentTool(), selection.get());
    document->selectedPage()->selectedLayer()->setLocked(false);

    // No document: every cell off. Leaving the application: every cell off and a stuck cell unstuck.
    box->updateMatrixForDocument(nullptr);
    for (const Ref<Cell>& cell : cells())
        EXPECT_FALSE(cell->isEnabled());
    // Pan has to be enabled and stuck before the application resigns, or the checks after the
    // notification would prove nothing.
    pan->enabled = true;
    box->updateMatrixForDocument(document);
    box->selectToolNamedStick("Pan", true);
    NotificationCenter::defaultCenter()->postNotificationName(NSApplicationDidResignActiveNotification,
                                                              Application::sharedApplication());
    for (const Ref<Cell>& cell : cells())
        EXPECT_FALSE(cell->isEnabled());
    EXPECT_FALSE(cellOf(pan.get())->isStuck());
    EXPECT_EQ(box->currentTool(), selection.get());
}

// Announces loaded classes by notification, as a bundle does, and checks that a graphic class
// among them gets a cell, that a class which is no tool class makes no tool, and that the panel is
// resized without being asked.
TEST_F(ToolBoxTest, APlugInLoadedLaterBringsItsGraphicClassesToThePalette) {
    auto cellsOf = [&](Object* represented) {
        // cells() returns a new vector each time, so one copy is kept for begin and end to belong
        // to the same list.
        std::vector<Ref<Cell>> all = cells();
        return std::count_if(all.begin(), all.end(),
                             [&](const Ref<Cell>& cell) { return cell->representedObject() == represented; });
    };
    long ovals = cellsOf(ZNROval::classObject());
    std::vector<Ref<Object>> names;
    for (const char* name : {"NSFramework_Plugin", "ZNROval", "PaletteTool"})
        names.emplace_back(String::with(name));
    // The class names travel as an array of strings in the notification's user info, under the key
    // NSLoadedClasses.
    auto info = make<MutableDictionary>();
    info->setObjectForKey(Array::with(names).get(), "NSLoadedClasses");
    NotificationCenter::defaultCenter()->postNotificationName(NSBundleDidLoadNotification, nullptr,
                                                              info.get());
    // Counted rather than looked up, since cellOf would find the first oval cell whether or not a
    // second was added.
    EXPECT_EQ(cellsOf(ZNROval::classObject()), ovals + 1) << "a class offered twice has two cells";
    EXPECT_EQ(box->toolNamed(""), nullptr) << "only tool classes make tools";
    EXPECT_EQ(box->panel()->contentRectForFrameRect(box->panel()->frame()).size, matrix()->frame().size);
}

// Each case runs one misuse and compares the exception's name and its whole reason, so changing
// the wording of a message means changing it here too.
TEST_F(ToolBoxTest, MistakesRaiseWithTheirReasons) {
    Class* duplicate = PaletteTool::classObject();
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* name;
        std::string reason;
    } cases[] = {
        {"an unknown tool", [&] { box->selectToolNamed("Lasso"); }, NSInvalidArgumentException,
         "QVToolBox can't selectToolNamed:stick: 'Lasso' - No such tool in the toolBox"},
        {"a class without a cell", [&] { box->setCurrentGraphicClass(nullptr); }, NSInvalidArgumentException,
         "attempt to _setCurrentGraphicClass: with a graphicClass (<Nil>) not in the toolBox"},
        {"a second tool of a name",
         [&] {
             // The first call succeeds; the second finds a tool of the same name, as both are made
             // from one class with its default name.
             box->createToolWithToolClass(duplicate);
             box->createToolWithToolClass(duplicate);
         },
         NSInternalInconsistencyException,
         "Attempt to create duplicate tool named '' from class PaletteTool"},
        {"an edge that is no side", [&] { box->setPanelPositionEdge(box->panel(), 1); },
         NSInternalInconsistencyException, "Can't setPanelPosition:edge: 1"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            // Reached only when the call returned normally; an Exception goes straight to the
            // handler below.
            ADD_FAILURE() << c.what << " raises";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), c.name) << c.what;
            EXPECT_EQ(e.reason(), c.reason) << c.what;
        }
    }
}

// Works on a bare cell, without the tool box. Titles of up to 11 characters are shown whole, and
// longer ones keep their first 11 followed by three dots: "ConditionalGroup" has 16 and becomes
// "Conditional...".
TEST(ToolBoxCell, LongTitlesAreCutAndOnlyStickingCellsStick) {
    auto cell = QVToolBoxCell::toolBoxCell();
    EXPECT_FALSE(cell->isEnabled());
    for (auto [title, shown] : {std::pair{"Rectangle", "Rectangle"},
                                {"ElevenChars", "ElevenChars"},
                                {"TwelveCharss", "TwelveChars..."},
                                {"ConditionalGroup", "Conditional..."}}) {
        cell->setTitle(title);
        EXPECT_EQ(cell->title(), shown);
    }
    // Sticking is refused without an error until the cell is allowed to stick, and withdrawing the
    // permission also unsticks a stuck cell.
    cell->setIsStuck(true);
    EXPECT_FALSE(cell->isStuck()) << "a cell that cannot stick";
    cell->setCanStick(true);
    cell->setIsStuck(true);
    EXPECT_TRUE(cell->isStuck());
    cell->setCanStick(false);
    EXPECT_FALSE(cell->isStuck());
}

// ---- Placement

TEST_F(ToolBoxTest, DocumentsHaveTheRoomThePanelLeaves) {
    // The panel's 60 points of width are what a following tool box takes from a document: 1440 -
    // 60 leaves 1380, starting at x 60.
    box->panel()->setFrame(Rect{{500, 500}, {60, 200}}, false);
    ASSERT_EQ(box->toolPanelSize().width, 60);
    box->setFollowsDocument(true);
    EXPECT_EQ(box->availableDocumentFrameForVisibleScreenFrame({{0, 0}, {1440, 878}}),
              (Rect{{60, 0}, {1380, 878}}));
    // The largest window frame is also raised one point from the bottom, from 0 to 1, and loses
    // that point in height, so its top stays at 878.
    EXPECT_EQ(box->maximumScreenFrameForWindow(nullptr), (Rect{{60, 1}, {1380, 877}}));
    box->setFollowsDocument(false);
    EXPECT_EQ(box->availableDocumentFrameForVisibleScreenFrame({{0, 0}, {1440, 878}}),
              (Rect{{0, 0}, {1440, 878}}));
}

// Follows one panel through attaching, switching windows, moving, resizing, a locked document and
// closing. Attachment is put off until the run loop turns, so the harness is run after each step
// before the result is checked.
TEST_F(ToolBoxTest, ThePanelStandsAtTheLeftOfTheMainDocumentWindowAndMovesWithIt) {
    ZNRDocument* first = openDocument();
    ZNRDocument* second = openDocument();
    Window* one = windowOf(first);
    Window* two = windowOf(second);
    ASSERT_TRUE(one && two);
    box->showToolPanel();
    harness.runUntilIdle();
    QVToolBoxPanel* panel = box->panel();
    // At the window's left edge, the contents' tops level (the title bars
    // a window manager draws are alike).
    auto besideLeftEdge = [&](Window* window) {
        // The panel's right edge must meet the window's left edge exactly: beside a window at x
        // 300, a panel 60 wide stands at x 240. Heights are compared by content rectangles, so
        // differing title bars do not matter.
        Rect w = window->frame(), p = panel->frame();
        return p.origin.x + p.size.width == w.origin.x &&
               MaxY(panel->contentRectForFrameRect(p)) == MaxY(window->contentRectForFrameRect(w));
    };
    EXPECT_TRUE(panel->isVisible());
    // The second document was opened last, so its window is the main one.
    EXPECT_EQ(panel->parentWindow(), two);
    EXPECT_TRUE(besideLeftEdge(two));
    EXPECT_FALSE(panel->isKeyWindow()) << "the palette never takes the keyboard";

    // The requests of one event give one attachment, to the last window given.
    box->followDocumentWindow(two);
    box->followDocumentWindow(one);
    EXPECT_EQ(panel->parentWindow(), two) << "nothing happens before the loop turns";
    harness.runUntilIdle();
    EXPECT_EQ(panel->parentWindow(), one);
    EXPECT_TRUE(besideLeftEdge(one));

    one->setFrameOrigin({300, 200});
    harness.runUntilIdle();
    EXPECT_TRUE(besideLeftEdge(one)) << "it moves with the window";
    one->setFrame(Rect{{300, 100}, {500, 400}}, true);
    harness.runUntilIdle();
    EXPECT_TRUE(besideLeftEdge(one)) << "it stays at the top left of a resized window";

    // A locked document's window leaves it detached where it stands.
    second->setLocked(true);
    // Taken before the request, to show that detaching does not move the panel.
    Rect before = panel->frame();
    box->followDocumentWindow(two);
    harness.runUntilIdle();
    EXPECT_EQ(panel->parentWindow(), nullptr);
    EXPECT_EQ(panel->frame(), before);

    // Closing the followed window detaches the panel, which stays on screen.
    box->followDocumentWindow(one);
    // The lock has left the panel detached, so it must be attached to the first window again
    // before closing that window can show anything.
    harness.runUntilIdle();
    ASSERT_EQ(panel->parentWindow(), one);
    first->close();
    harness.runUntilIdle();
    EXPECT_NE(panel->parentWindow(), one);
    EXPECT_TRUE(panel->isVisible());
}

// Panels opening beside a document leave the tool box its place at the
// document's left edge, whether it shows yet or comes up after them, and
// stand clear of each other where the screen has room: the colours too.
TEST_F(ToolBoxTest, PanelsOpeningBesideADocumentLeaveTheToolBoxItsPlace) {
    box->panel()->setFrame(Rect{{500, 500}, {60, 200}}, false);
    box->setFollowsDocument(true);
    Window* window = windowOf(openDocument());
    ASSERT_TRUE(window);
    // Against the screen's right edge: no room on its right.
    window->setFrame(Rect{{640, 478}, {800, 400}}, false);
    // The place touches the window's left edge and shares its top: x is 640 - 60 = 580, and y is
    // 478 + 400 - 200 = 678.
    const Rect toolBoxPlace = box->frameBesideWindow(window);
    ASSERT_EQ(toolBoxPlace, (Rect{{580, 678}, {60, 200}}));
    // Grows as panels open, and the check below reads it by reference, so each panel is tested
    // against the document, the tool box's place and all panels opened before it.
    std::vector<Rect> taken{window->frame(), toolBoxPlace};
    auto clearOfTheOthers = [&](Window* panel) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const Rect& other) { return !IsEmptyRect(IntersectionRect(panel->frame(), other)); });
    };
    struct Case {
        const char* name;
        Size size;
    };
    std::vector<Ref<Panel>> panels;
    // The two content widths add up to 500, within the 580 points left of the tool box's place, so
    // there is room for both without overlap.
    for (const Case& each : {Case{"Beside Palette", {260, 400}}, Case{"Beside Inspector", {240, 300}}}) {
        Ref<Panel> panel =
            Panel::withContentRect({{0, 0}, each.size}, TitledWindowMask | ClosableWindowMask | UtilityWindowMask);
        panel->setFrameAutosaveName(each.name);
        panel->orderFront(nullptr);
        EXPECT_TRUE(clearOfTheOthers(panel.get())) << each.name << " at " << StringFromRect(panel->frame());
        taken.push_back(panel->frame());
        panels.push_back(panel);
    }
    ColorPanel* colours = ColorPanel::sharedColorPanel();
    colours->placeBesideWindow(window);
    EXPECT_TRUE(clearOfTheOthers(colours)) << "the colours at " << StringFromRect(colours->frame());
    // Only the names matter in this loop. The autosaved frames are removed so that a later run
    // places the panels afresh instead of restoring them.
    for (const Case& each : {Case{"Beside Palette", {}}, Case{"Beside Inspector", {}}})
        Window::removeFrameUsingName(each.name);
    for (const Ref<Panel>& panel : panels) panel->orderOut(nullptr);
}

// Where no place is free, a panel covers part of the document (which
// scrolls) rather than the tool box's place or another panel, whose controls
// it would hide.
TEST_F(ToolBoxTest, WithNoFreePlaceAPanelCoversTheDocumentRatherThanTheToolBoxOrAnotherPanel) {
    box->panel()->setFrame(Rect{{500, 500}, {60, 200}}, false);
    box->setFollowsDocument(true);
    Window* window = windowOf(openDocument());
    ASSERT_TRUE(window);
    // Leaves no gap wide enough. The window spans x 400 to 1200 over the full visible height, and
    // the tool box takes 340 to 400, so 340 points remain on the left for a palette 360 wide; the
    // right has 240, mostly under the inspector.
    window->setFrame(Rect{{400, 0}, {800, 878}}, false);
    Ref<Panel> inspector =
        Panel::withContentRect({{1210, 0}, {230, 600}}, TitledWindowMask | ClosableWindowMask | UtilityWindowMask);
    // Set by its top left corner, so the title bar ends at the top of the visible screen whatever
    // its height.
    inspector->setFrameTopLeftPoint({1210, 878});
    inspector->orderFront(nullptr);
    Ref<Panel> palette =
        Panel::withContentRect({{0, 0}, {360, 400}}, TitledWindowMask | ClosableWindowMask | UtilityWindowMask);
    palette->setFrameAutosaveName("Crowded Palette");
    palette->orderFront(nullptr);
    // The document's own frame is left out on purpose, since covering it is the accepted outcome.
    for (Rect panel : {box->frameBesideWindow(window), inspector->frame()})
        EXPECT_TRUE(IsEmptyRect(IntersectionRect(palette->frame(), panel)))
            << StringFromRect(palette->frame()) << " covers " << StringFromRect(panel);
    Window::removeFrameUsingName("Crowded Palette");
    palette->orderOut(nullptr);
    inspector->orderOut(nullptr);
}

TEST_F(ToolBoxTest, FreeThePanelKeepsItsOwnSavedFrame) {
    ZNRDocument* document = openDocument();
    box->showToolPanel();
    harness.runUntilIdle();
    QVToolBoxPanel* panel = box->panel();
    ASSERT_EQ(panel->parentWindow(), windowOf(document));

    box->preferenceToolBoxFollowsDocumentDidChange(
        Notification::notificationWithName("preferenceToolBoxFollowsDocumentDidChange", toObject(false).get())
            .get());
    harness.runUntilIdle();
    EXPECT_EQ(panel->parentWindow(), nullptr);
    EXPECT_TRUE(UserDefaults::standardUserDefaults()->stringForKey("NSWindow Frame QVToolBox"))
        << "its frame is saved when it goes free";
    panel->setFrameOrigin({700, 300});
    // Clears what the first move stored, so the value read below must have been written by the
    // second move.
    Window::removeFrameUsingName("QVToolBox");
    panel->setFrameOrigin({710, 310});
    std::string saved =
        UserDefaults::standardUserDefaults()->stringForKey("NSWindow Frame QVToolBox").value_or("");
    // The stored text begins with the frame's x and y, each followed by a space; those eight
    // characters are enough to tell 710, 310 from the earlier 700, 300.
    EXPECT_EQ(saved.substr(0, 8), "710 310 ") << "every move is kept for the next launch";

    box->setFollowsDocument(true);
    harness.runUntilIdle();
    EXPECT_EQ(panel->parentWindow(), windowOf(document));
    // Closing the attached panel detaches it first.
    panel->performClose(nullptr);
    // Checked without running the loop: closing detaches at once, unlike the requests to follow a
    // window.
    EXPECT_EQ(panel->parentWindow(), nullptr);
    EXPECT_FALSE(panel->isVisible());
}

// Kept outside the test because the category method is a plain function, which cannot capture a
// local counter.
int toolSelections = 0;
void countToolSelection(ZNRDocumentView*, Object*) {
    ++toolSelections;
}

TEST_F(ToolBoxTest, TheDocumentViewIsToldOfEachSelectedTool) {
    // Document views answer it once their cursor rectangles follow the tool.
    Category<ZNRDocumentView>().method("documentDidSelectTool:", &countToolSelection);
    openDocument();
    // Reset after the document is open, so selections made while opening it are not counted. With
    // one document view, Pan and then Selection give two.
    toolSelections = 0;
    box->selectToolNamed("Pan");
    box->selectSelectionTool();
    EXPECT_EQ(toolSelections, 2);

    int posted = 0;
    // The observer is added before posting is switched on, because switching on posts once by
    // itself: that makes 1, and selecting Pan makes 2.
    NotificationCenter::defaultCenter()->addObserver(selection.get(), QVToolBoxDidSelectToolNotification, box,
                                                     [&](Notification*) { ++posted; });
    box->setPostsToolSelectionNotifications(true);
    box->selectToolNamed("Pan");
    EXPECT_EQ(posted, 2) << "once when switched on, then once per selection";
}

} // namespace
