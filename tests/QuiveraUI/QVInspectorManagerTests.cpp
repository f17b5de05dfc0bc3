// The inspector manager and panel: which inspectors are registered and
// valid, how the buttons are ordered and which inspector is attached, how the
// panel grows for a view, selection by name and what the engine's
// notifications do while the panel is visible.
#include "InspectorFixture.h"

#include "QuiveraUI/inspection/inspectors/QVNoneInspector.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "appkit/Screen.h"
#include "appkit/Box.h"
#include "appkit/ButtonCell.h"
#include "appkit/Matrix.h"
#include "appkit/ScrollView.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "appkit/WindowController.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

using namespace ns;

namespace {

// Discovery makes one instance of each loaded class.
class OrderedInspector : public QVInspector {
    NS_OBJECT(OrderedInspector, QVInspector)
    static void describeClass(ClassBuilder<OrderedInspector>&) {}
    std::string inspectorName() const override { return "Ordered Inspector"; }
    // Zero is the lowest order that discovery accepts, so this class pins the boundary.
    float displayOrder() const override { return 0.0f; }

protected:
    OrderedInspector() = default;
};

// Leaves displayOrder as QVInspector defines it, -1.0, which keeps the class out of discovery.
class UnorderedInspector : public QVInspector {
    NS_OBJECT(UnorderedInspector, QVInspector)
    static void describeClass(ClassBuilder<UnorderedInspector>&) {}
    std::string inspectorName() const override { return "Unordered Inspector"; }

protected:
    UnorderedInspector() = default;
};

// Discovery has to ask for the order before it can register an inspector, so raising there makes
// this class fail in the middle of the run.
class FailingInspector : public QVInspector {
    NS_OBJECT(FailingInspector, QVInspector)
    static void describeClass(ClassBuilder<FailingInspector>&) {}
    float displayOrder() const override { raise(NSInternalInconsistencyException, "no order today"); }

protected:
    FailingInspector() = default;
};

// A plain tool with a cell of its own in the tool box.
class PlainTool : public Object {
    NS_OBJECT(PlainTool, Object)
    static void describeClass(ClassBuilder<PlainTool>& b) {
        // PlainTool derives straight from Object and has no virtual method to override, so it
        // answers through a method registered under this name.
        b.method("isToolBoxTool", +[](PlainTool*) { return true; });
    }

protected:
    PlainTool() = default;
};

} // namespace

// Its information line describes the selection.
class DescribingInspector : public TestInspector {
    NS_OBJECT(DescribingInspector, TestInspector)
    static void describeClass(ClassBuilder<DescribingInspector>&) {}
    bool informationDescribesSelection() const override { return true; }

protected:
    DescribingInspector() = default;
};

NS_DEFINE_CLASS_UNLISTED(DescribingInspector)
NS_DEFINE_CLASS_UNLISTED(PlainTool)
NS_DEFINE_CLASS_UNLISTED(OrderedInspector)
NS_DEFINE_CLASS_UNLISTED(UnorderedInspector)
NS_DEFINE_CLASS_UNLISTED(FailingInspector)

TEST(QVInspectorManagerDiscovery, RegistersEachClassOfOrderZeroOrMoreOnceAndLogsOneThatFails) {
    AppHarness harness;
    // The three classes have to be registered before the shared manager is first asked for,
    // because that call runs discovery.
    registerClass<OrderedInspector>();
    registerClass<UnorderedInspector>();
    registerClass<FailingInspector>();
    std::string splash;
    // Kept in a local for the whole test, since the notification centre is given only a raw
    // pointer to it.
    auto observer = make<Object>();
    NotificationCenter::defaultCenter()->addObserver(
        observer.get(), ZNRInitializationInformationNotification, nullptr, [&](Notification* note) {
            splash = note->userInfo()->objectForKey(ZNRInitializationInformationNotificationInformationKey)
                         ->description();
        });
    // Like the observer, the capture has to be in place before discovery, or the failing class's
    // message would be missed.
    LogCapture log;
    // Discovery happens inside this call: it posts the splash text, registers the ordered class,
    // passes over the unordered one and logs the failing one without stopping.
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    std::vector<std::string> names;
    for (const auto& inspector : manager->inspectors()) names.push_back(inspector->inspectorName());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Ordered Inspector"), 1) << "order 0.0 is registered";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Unordered Inspector"), 0) << "order -1.0 is not";
    EXPECT_EQ(std::count(names.begin(), names.end(), "None Inspector"), 0);
    EXPECT_TRUE(log.contains("***** Exception no order today while initializing FailingInspector"));
    EXPECT_EQ(splash, "Initializing Inspectors");
    EXPECT_EQ(manager->numberOfInspectors(), names.size()) << "discovery runs once";
}

using QVInspectorPanelTest = InspectorPanelFixture;

TEST_F(QVInspectorPanelTest, ListsValidInspectorsByDisplayOrderLeavingOutFailingAndSupersededOnes) {
    auto late = add("Late", 20);
    auto first = add("First", 0);
    auto tenA = add("Ten A", 10);
    auto tenB = add("Ten B", 10);
    auto raising = add("Raising", 5);
    raising->valid = [](const QVInspectorSelection&) -> bool { raise(NSInvalidArgumentException, "bad test"); };
    // Given a class of its own because superseding works by class; the other inspectors are plain
    // TestInspectors and would be superseded with it.
    auto superseded = add<OtherTestInspector>("Superseded", 1);
    auto superseding = add("Superseding", 30);
    // Valid only with a selection, so at the first update it is not listed and the inspector it
    // supersedes still is.
    superseding->valid = [](const QVInspectorSelection& selection) { return !selection.empty(); };
    superseding->supersedes = {OtherTestInspector::classObject()};

    LogCapture log;
    update();
    // The orders are 0, 1, 10, 10 and 20. Ten B was registered after Ten A and so precedes it,
    // while the raising inspector is left out as if it were invalid.
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"First", "Superseded", "Ten B", "Ten A", "Late"}))
        << "equal orders: the last registered first, as validation lists them";
    EXPECT_TRUE(log.contains("***** Exception bad test while validating inspector TestInspector"));
    EXPECT_EQ(panel->selectedInspector(), first.get()) << "nothing preferred or attached before: the first";

    rectangle(true);
    update();
    // With a rectangle selected the superseding inspector becomes valid and goes last with order
    // 30, and the one of order 1 drops out.
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"First", "Ten B", "Ten A", "Late", "Superseding"}));
    EXPECT_EQ(panel->selectedInspector(), first.get()) << "the last attached stays while it is listed";
}

TEST_F(QVInspectorPanelTest, WithoutADocumentShowsTheNoneInspectorAloneInADisabledRow) {
    add("Any", 0);
    // A null document puts the none inspector in place even though "Any" is registered and would
    // be valid.
    manager->updateInspectorPanelFromDocument(nullptr);
    QVInspector* none = panel->selectedInspector();
    ASSERT_TRUE(isa<QVNoneInspector>(none));
    Matrix* matrix = panel->modeMatrix();
    EXPECT_EQ(matrix->numberOfColumns(), 1);
    EXPECT_FALSE(matrix->cellAtRow(0, 0)->isEnabled()) << "the row is disabled";
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(matrix->cellAtRow(0, 0)->image(), none->inspectorImage());
    EXPECT_TRUE(panel->okButton()->isTransparent()) << "the none inspector wants no buttons";
    EXPECT_EQ(panel->title(), none->displayName());
}

TEST_F(QVInspectorPanelTest, AnEmptySelectionShowsThePrototypeOfTheToolBoxsGraphicClass) {
    std::vector<std::size_t> seen;
    auto inspector = add("Counting", 0);
    inspector->valid = [&](const QVInspectorSelection& selection) {
        seen.push_back(selection.size());
        return true;
    };
    Ref<ZNRGraphic> model = make<ZNRRectangle>();
    // The document needs a prototype for the class before the tool box's choice can lead to one.
    document->setPrototypesFromGraphics({model});
    ASSERT_NE(document->prototypeForGraphicWithClassName("ZNRRectangle"), nullptr);

    QVToolBox* toolBox = QVToolBox::toolBox();
    toolBox->registerGraphicClass(ZNRRectangle::classObject());
    Ref<Object> selectionTool = make<PlainTool>();
    // Gives the tool box a selection tool to switch to later; choosing it clears the current
    // graphic class.
    toolBox->registerTool("Selection", selectionTool.get());
    toolBox->setCurrentGraphicClass(ZNRRectangle::classObject());
    update();
    ASSERT_EQ(manager->currentSelection().size(), 1u);
    // Compared by pointer: what is inspected is the document's own prototype, so an edit in a pane
    // would reach it.
    EXPECT_EQ(manager->currentSelection()[0].get(), document->prototypeForGraphicWithClassName("ZNRRectangle"));

    toolBox->selectSelectionTool();
    ASSERT_EQ(toolBox->currentGraphicClass(), nullptr);
    update();
    EXPECT_TRUE(manager->currentSelection().empty()) << "the selection tool: nothing to inspect";
}

// Clicking A, B, C and D in turn leaves D, C, B as the preferred list: each click goes to the
// front, and the fourth pushes A off the end.
TEST_F(QVInspectorPanelTest, ClickedButtonsBecomePreferredNewestFirstAndThreeAtMost) {
    auto a = add("A", 0), b = add("B", 1), c = add("C", 2), d = add("D", 3);
    manager->showInspectorPanel(nullptr);
    harness.runUntilIdle();
    Matrix* matrix = panel->modeMatrix();
    for (long column = 0; column < 4; ++column) {
        // The cell's frame is in the matrix's coordinates; converting its centre to a null view
        // gives the window point that the harness clicks.
        Rect cell = matrix->cellFrameAtRow(0, column);
        Point center{cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2};
        harness.click(panel, matrix->convertPointToView(center, nullptr));
    }
    ASSERT_EQ(panel->preferredInspectors().size(), 3u);
    EXPECT_EQ(panel->preferredInspectors()[0], d);
    EXPECT_EQ(panel->preferredInspectors()[1], c);
    EXPECT_EQ(panel->preferredInspectors()[2], b);
    EXPECT_EQ(panel->selectedInspector(), d.get());

    // D leaves the list: the most recent preferred one still present is shown.
    d->valid = [](const QVInspectorSelection& selection) { return selection.empty(); };
    rectangle(true);
    update();
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(panel->selectedInspector(), c.get());
}

// A person's choice is remembered for what was inspected: the kind of
// graphic, graphics at all, or the page with nothing selected.
TEST_F(QVInspectorPanelTest, ThePaneLastChosenForAKindOfSelectionIsShownForItAgain) {
    auto pagePane = add("Page", 0), metrics = add("Metrics", 1), shape = add("Shape", 2);
    // These two need a selection, while "Page" is valid in both states. It could therefore stay
    // attached when a rectangle is selected again, which is what the test rules out.
    for (TestInspector* graphicPane : {metrics.get(), shape.get()})
        graphicPane->valid = [](const QVInspectorSelection& selection) { return !selection.empty(); };
    manager->showInspectorPanel(nullptr);
    harness.runUntilIdle();
    // Selects the button and then passes the matrix to chooseInspector, so that the change counts
    // as a person's choice and is remembered. The assertion inside returns only from this lambda.
    auto choose = [&](QVInspector* inspector) {
        panel->selectButtonOfPane(inspector);
        panel->chooseInspector(panel->modeMatrix());
        ASSERT_EQ(panel->selectedInspector(), inspector);
    };
    Ref<ZNRGraphic> first = rectangle(true);
    update();
    choose(shape.get());
    // Replaces "Shape" as the remembered pane for rectangles, so the later check also shows that
    // the latest choice wins.
    choose(metrics.get());
    page()->deselectAllGraphics();
    update();
    choose(pagePane.get());

    // Back to a rectangle: the pane last chosen for rectangles, not the page's.
    page()->addGraphicToSelection(first.get());
    update();
    EXPECT_EQ(panel->selectedInspector(), metrics.get());
    // And the page's pane for the page.
    page()->deselectAllGraphics();
    update();
    EXPECT_EQ(panel->selectedInspector(), pagePane.get());
}

// A pane chosen while the page was shown, one a selected graphic is offered
// too, gives way to the graphic's own first pane, brought into view at the
// far end of a row too long for the panel.
TEST_F(QVInspectorPanelTest, ASelectedGraphicShowsItsOwnFirstPaneOverAPaneChosenForThePage) {
    std::vector<Ref<TestInspector>> general;
    // Ten panes valid for any selection, with orders 0 to 9. Together with the two graphic panes
    // they make the twelve buttons that overflow the row.
    for (int i = 0; i < 10; ++i) general.push_back(add("P" + std::to_string(i), static_cast<float>(i)));
    auto table = add("Table", 10), column = add("Column", 11);
    for (TestInspector* own : {table.get(), column.get()})
        own->valid = [](const QVInspectorSelection& selection) { return !selection.empty(); };
    manager->showInspectorPanel(nullptr);
    harness.runUntilIdle();
    // The second pane is chosen, not the first, so that its return at the end cannot be mistaken
    // for the default.
    panel->selectButtonOfPane(general[1].get());
    panel->chooseInspector(panel->modeMatrix());
    ASSERT_EQ(panel->selectedInspector(), general[1].get());

    Ref<ZNRGraphic> graphic = rectangle(true);
    update();
    // P1 is valid for the rectangle as well, but nothing has been chosen for rectangles yet, so
    // the first pane that needs a graphic takes over.
    EXPECT_EQ(panel->selectedInspector(), table.get());
    Matrix* matrix = panel->modeMatrix();
    ASSERT_LT(matrix->visibleRect().size.width, matrix->frame().size.width) << "the row overflows the panel";
    // Both rectangles are in the matrix's coordinates, so their edges compare directly; the whole
    // width of the button has to be visible.
    const Rect shown = matrix->visibleRect(), button = matrix->cellFrameAtRow(0, matrix->selectedColumn());
    EXPECT_TRUE(MinX(shown) <= MinX(button) && MaxX(button) <= MaxX(shown))
        << "the shown pane's button (from " << MinX(button) << " to " << MaxX(button) << ") is out of view (from "
        << MinX(shown) << " to " << MaxX(shown) << ")";

    // A pane chosen for this kind of graphic is its pane from then on; the page keeps its own.
    panel->selectButtonOfPane(column.get());
    panel->chooseInspector(panel->modeMatrix());
    page()->deselectAllGraphics();
    update();
    EXPECT_EQ(panel->selectedInspector(), general[1].get());
    page()->addGraphicToSelection(graphic.get());
    update();
    EXPECT_EQ(panel->selectedInspector(), column.get());
}

TEST_F(QVInspectorPanelTest, AnUnknownNameIsLoggedAMomentLaterAndChangesNothing) {
    auto a = add("A", 0), b = add("B", 1);
    update();
    // Preferring an inspector does not attach it, so "A" is still shown at the end while "B" stays
    // the only preferred one.
    panel->setPreferredInspector(b.get());
    LogCapture log;
    manager->selectInspectorNamed("x");
    // The lookup is put off by 0.01 s. The first step stops at 0.005 s and the second reaches
    // 0.015 s, and the run loop has to run after each advance for a due timer to fire.
    harness.clock().advance(0.005);
    harness.runUntilIdle();
    EXPECT_FALSE(log.contains("Can't find")) << "not before 0.01 s";
    harness.clock().advance(0.01);
    harness.runUntilIdle();
    EXPECT_TRUE(log.contains("Can't find inspectorNamed: 'x'"));
    // The failed lookup neither adds to the preferred list nor empties it.
    ASSERT_EQ(panel->preferredInspectors().size(), 1u);
    EXPECT_EQ(panel->preferredInspectors()[0], b);
    EXPECT_EQ(panel->selectedInspector(), a.get());
    try {
        // The direct lookup raises at once, unlike selectInspectorNamed, which only logs later.
        manager->inspectorNamed("x");
        ADD_FAILURE() << "an unknown name raises";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInternalInconsistencyException);
    }
}

TEST_F(QVInspectorPanelTest, ANamedInspectorWithAButtonIsAttachedAtOnceWhenTheSetStaysTheSame) {
    // Same name and same order as the next one, so both the lookup by name and the order of the
    // buttons have to fall back on which was registered last.
    auto older = add("Layer Inspector", 0);
    auto layer = add("Layer Inspector", 0);
    auto grid = add("Grid Inspector", 1);
    EXPECT_EQ(manager->inspectorNamed("Layer Inspector"), layer.get()) << "the last registered first";
    update();
    ASSERT_EQ(panel->selectedInspector(), layer.get()) << "the last registered of equal order shows first";

    manager->selectInspectorNamed("Grid Inspector");
    EXPECT_EQ(panel->selectedInspector(), layer.get()) << "not at once";
    // Past the 0.01 s delay, so the pending selection is carried out.
    harness.clock().advance(0.02);
    harness.runUntilIdle();
    EXPECT_EQ(panel->preferredInspectors()[0], grid);
    EXPECT_EQ(panel->selectedInspector(), grid.get());
    // The buttons run from the newer layer inspector through the older one to the grid inspector,
    // which puts the grid in column 2.
    EXPECT_EQ(panel->modeMatrix()->selectedColumn(), 2);
}

TEST_F(QVInspectorPanelTest, ANamedPaneBeyondTheShownButtonsIsScrolledIntoViewAndAnArrowStepsAWholeButton) {
    for (int i = 0; i < 12; ++i) add("P" + std::to_string(i), static_cast<float>(i));
    manager->showInspectorPanel(nullptr);
    harness.runUntilIdle();
    Matrix* matrix = panel->modeMatrix();
    // Without an overflow every button would be in view and the check below would pass without any
    // scrolling.
    ASSERT_LT(matrix->visibleRect().size.width, matrix->frame().size.width) << "the row overflows the panel";
    // One line of scrolling is as wide as a cell, so an arrow never stops halfway across a button.
    EXPECT_EQ(panel->modeScrollView()->horizontalLineScroll(), matrix->cellSize().width);

    manager->selectInspectorNamed("P11");
    harness.clock().advance(0.02);
    harness.runUntilIdle();
    ASSERT_EQ(matrix->selectedColumn(), 11);
    const Rect shown = matrix->visibleRect(), button = matrix->cellFrameAtRow(0, 11);
    EXPECT_TRUE(MinX(shown) <= MinX(button) && MaxX(button) <= MaxX(shown))
        << "the named pane's button (from " << MinX(button) << " to " << MaxX(button) << ") is out of view (from "
        << MinX(shown) << " to " << MaxX(shown) << ")";
}

TEST_F(QVInspectorPanelTest, AttachingFitsThePanelToTheViewKeepingItsTopEdgeItsOpeningSizeAndAWidthAPersonGave) {
    auto small = add("Small", 0);
    update();
    const Rect visible = panel->screen()->visibleFrame();
    // Attaches a view grown by `grow` over the box's content from the small
    // one, on a panel with room on every side; the panel's frames before and after.
    auto attachGrown = [&](Size grow) {
        // Starting each time from the small view gives all the cases the same base size.
        panel->selectInspector(small.get());
        // The panel is centred on the screen so that its edges do not limit the growth; the corner
        // case is tested separately below.
        panel->setFrameOrigin({MidX(visible) - panel->frame().size.width / 2, MidY(visible) - panel->frame().size.height / 2});
        const Rect before = panel->frame();
        // Measured with the small view attached, so that `grow` is exactly the difference between
        // the new view and the room it finds.
        Size box = panel->inspectorBox()->contentView()->frame().size;
        Ref<TestInspector> sized = make<TestInspector>();
        sized->setViewSize({box.width + grow.width, box.height + grow.height});
        panel->selectInspector(sized.get());
        return std::make_pair(before, panel->frame());
    };
    struct Case {
        Size grow;     // the view's size less the box content's
        Size expected; // the panel's change
    };
    // A view larger in either direction grows the panel to it; the panel is
    // never smaller than it opens.
    const Case cases[] = {{{50, 50}, {50, 50}}, {{50, -50}, {50, 0}}, {{-50, 50}, {0, 50}}, {{-50, -50}, {0, 0}}};
    std::optional<Size> opened;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view grown by " << c.grow.width << " x " << c.grow.height);
        auto [before, after] = attachGrown(c.grow);
        // Back to the small view after a larger one, the panel shrinks back: no empty band below it.
        if (!opened) opened = before.size;
        EXPECT_EQ(before.size, *opened);
        EXPECT_EQ(after.size.width - before.size.width, c.expected.width);
        EXPECT_EQ(after.size.height - before.size.height, c.expected.height);
        // The y axis points up, so the top edge is MaxY, and a taller panel has to move its origin
        // down by as much as it grows.
        EXPECT_EQ(MaxY(after), MaxY(before)) << "the top edge stays";
        // The minimum follows the view even where the panel does not shrink: for a view 50 smaller
        // each way the frame stays and the minimum drops by 50 in both directions.
        EXPECT_EQ(panel->minSize().width, before.size.width + c.grow.width);
        EXPECT_EQ(panel->minSize().height, before.size.height + c.grow.height);
    }
    // Widened by a person, the panel keeps that width for a narrower view.
    panel->selectInspector(small.get());
    Rect widened = panel->frame();
    widened.size.width += 120;
    panel->setFrame(widened, false);
    // The manager is told of the resize directly, which makes it take the 120 points as a width a
    // person gave.
    manager->windowDidResize(nullptr);
    const float given = panel->frame().size.width;
    // The view is 50 narrower and 50 taller than the box's content, so the kept width and the
    // growth in height are checked in one step.
    auto [before, after] = attachGrown({-50, 50});
    EXPECT_EQ(after.size.width, given) << "the pane narrowed the panel a person had widened";
    EXPECT_EQ(after.size.height - before.size.height, 50);
    // Against the screen's bottom right corner it grows leftwards and upwards instead, staying on the screen.
    panel->selectInspector(small.get());
    // The panel touches the right and bottom edges of the visible frame, so keeping the top edge
    // would push 50 points of it off the screen.
    panel->setFrameOrigin({MaxX(visible) - panel->frame().size.width, MinY(visible)});
    Size box = panel->inspectorBox()->contentView()->frame().size;
    Ref<TestInspector> larger = make<TestInspector>();
    larger->setViewSize({box.width + 50, box.height + 50});
    panel->selectInspector(larger.get());
    EXPECT_EQ(MaxX(panel->frame()), MaxX(visible));
    EXPECT_EQ(MinY(panel->frame()), MinY(visible));
}

TEST_F(QVInspectorPanelTest, AttachAndDetachCallTheHooksInOrder) {
    auto a = add("A", 0), b = add("B", 1);
    // This inspector wants no buttons, so switching to it from "A" shows them being hidden.
    b->buttons = false;
    update();
    // The revert comes last, when the view is already in the panel and can be filled from the
    // selection.
    EXPECT_EQ(a->calls, (std::vector<std::string>{"willAttach", "didAttach", "revert"}));
    EXPECT_EQ(panel->title(), "A Title");
    EXPECT_EQ(panel->inspectorView()->window(), panel);
    EXPECT_FALSE(panel->okButton()->isTransparent());

    // Cleared so that the next comparison holds only what detaching adds.
    a->calls.clear();
    panel->selectInspector(b.get());
    EXPECT_EQ(a->calls, (std::vector<std::string>{"willDetach", "didDetach"}));
    EXPECT_EQ(a->contentView()->window(), a->window()) << "the view went back to its own window";
    EXPECT_TRUE(panel->okButton()->isTransparent());
    EXPECT_TRUE(panel->revertButton()->isTransparent());
    // Being transparent only hides the button; it has to be disabled as well, so that it cannot be
    // pressed unseen.
    EXPECT_FALSE(panel->okButton()->isEnabled());
    // The buttons' matrix is aimed at the attached inspector, so its target changes with each
    // attachment.
    EXPECT_EQ(panel->actionMatrix()->target(), b.get());
}

TEST_F(QVInspectorPanelTest, FollowsTheDocumentOnlyWhileVisibleAndRevertsWhenTheSetIsKept) {
    auto always = add("Always", 0);
    auto withSelection = add("With Selection", 1);
    withSelection->valid = [](const QVInspectorSelection& selection) { return !selection.empty(); };
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Added to the page but not selected, so the second inspector is not valid yet.
    Ref<ZNRGraphic> graphic = rectangle(false);

    update();
    center->postNotificationName(ZNRDocumentDidChangeSelectionNotification, document.get());
    // The one revert comes from update() itself; the notification posted to the hidden panel adds
    // none.
    EXPECT_EQ(always->reverts(), 1) << "hidden: notifications are ignored";

    manager->showInspectorPanel(nullptr);
    manager->updateInspectorPanelFromDocument(document.get());
    // Remembered by address: the same cell in column 0 after the notification shows that the row
    // was kept.
    Cell* cellBefore = panel->modeMatrix()->cellAtRow(0, 0);
    int reverts = always->reverts();
    center->postNotificationName(ZNRDocumentDidUpdateChangeCountNotification, document.get());
    EXPECT_EQ(always->reverts(), reverts + 1);
    EXPECT_EQ(panel->modeMatrix()->cellAtRow(0, 0), cellBefore) << "the buttons were not rebuilt";

    // Nothing calls update() here; with the panel visible, the document's own notification of the
    // changed selection brings the second button.
    page()->addGraphicToSelection(graphic.get());
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"Always", "With Selection"}));

    // No notification tells of this change. The manager finds it because it validates the
    // inspectors again at the next change count update, and a different set makes it rebuild the
    // row.
    always->valid = [](const QVInspectorSelection&) { return false; };
    center->postNotificationName(ZNRDocumentDidUpdateChangeCountNotification, document.get());
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"With Selection"})) << "no longer valid: rebuilt";
    EXPECT_EQ(panel->selectedInspector(), withSelection.get());

    withSelection->calls.clear();
    // Closing detaches the inspector, so its view does not stay in a hidden panel, and the none
    // inspector takes its place.
    panel->performClose(nullptr);
    EXPECT_EQ(withSelection->calls, (std::vector<std::string>{"willDetach", "didDetach"}));
    EXPECT_TRUE(isa<QVNoneInspector>(panel->selectedInspector()));
}

TEST_F(QVInspectorPanelTest, TheInformationLineShowsTheAttachedInspectorsWhenThePanelFirstShows) {
    // Opened through the document controller so that there is a current document when the panel is
    // shown; the assertion below makes sure it is this one.
    Ref<ZNRDocument> shown = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
        ZNRDocument::defaultDocumentType(), true);
    ASSERT_TRUE(shown);
    shown->windowControllers().front()->window()->makeKeyAndOrderFront(nullptr);
    harness.runUntilIdle();
    ASSERT_EQ(ZNRDocumentController::sharedDocumentController()->currentDocument(), shown.get());
    Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
    graphic->setBounds({{10, 10}, {20, 20}});
    shown->selectedPage()->selectedLayer()->addGraphic(graphic.get());
    shown->selectedPage()->setSelectedGraphic(graphic.get());
    add<DescribingInspector>("Describing", 0);

    // Called without an update() before it, so showing the panel has to fill in the line itself.
    manager->showInspectorPanel(nullptr);
    EXPECT_EQ(panel->informationField()->stringValue(), "Rectangle");
    panel->performClose(nullptr);
    // Closed by the test because the document was opened in the shared controller.
    shown->close();
}

TEST_F(QVInspectorPanelTest, ARevertThatRaisesIsLoggedAndTheUpdateGoesOn) {
    auto failing = add("Failing", 0);
    // The revert is the last step of attaching, so the inspector is already in the panel when it
    // raises and stays attached.
    failing->revertRaises = true;
    LogCapture log;
    update();
    EXPECT_TRUE(log.contains("Exception while reverting Failing: NSInvalidArgumentException - the revert failed"));
    EXPECT_EQ(panel->selectedInspector(), failing.get());
}

TEST_F(QVInspectorPanelTest, EscapeEndsTheEditingInAnInspectorsTextField) {
    auto inspector = add("Editing", 0);
    Ref<TextField> field = make<TextField>(Rect{{10, 10}, {80, 22}});
    inspector->contentView()->addSubview(field.get());
    // The panel is made key as well as shown, because the test goes on to type into it.
    manager->orderFrontInspectorPanelAndMakeKey(true);
    harness.runUntilIdle();
    ASSERT_TRUE(panel->makeFirstResponder(field.get()));
    // During editing the first responder is the window's field editor, a text view, and not the
    // field itself.
    ASSERT_TRUE(isa<TextView>(panel->firstResponder())) << "the field is being edited";
    harness.typeKey(panel, 0x1b);
    EXPECT_FALSE(isa<TextView>(panel->firstResponder())) << "Escape ended the editing";

    // Both commands are sent straight to the panel, without a key event. The field is made first
    // responder anew each time, because the round before ended its editing.
    for (const char* command : {"cancelOperation:", "_cancelKey:"}) {
        ASSERT_TRUE(panel->makeFirstResponder(field.get()));
        panel->doCommandBySelector(SEL(command));
        EXPECT_EQ(panel->firstResponder(), panel) << command;
    }
}
