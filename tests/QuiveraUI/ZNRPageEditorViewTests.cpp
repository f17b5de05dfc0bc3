// The page editor view in a document view: what reaches the tool box, the
// key bindings a tool declines, page selection by click, the context menu,
// the page frame and the repainted rectangle.
#include "PageEditorFixture.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/FontManager.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/ScrollView.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <functional>

using namespace ns;

// A window that counts requests to renew its shadow. The counter is registered under the selector
// invalidateShadow, so a call sent by that name lands here and not in Window. The unary plus turns
// the captureless lambda into the plain function pointer that is registered.
class ShadowWatchingWindow : public Window {
    NS_OBJECT(ShadowWatchingWindow, Window)
    static void describeClass(ClassBuilder<ShadowWatchingWindow>& b) {
        b.method("invalidateShadow", +[](ShadowWatchingWindow* self) { ++self->invalidations; });
    }

public:
    int invalidations = 0;

protected:
    ShadowWatchingWindow() : Window({{0, 0}, {400, 400}}, TitledWindowMask, BackingStoreType::Buffered, false) {}
};

NS_DEFINE_CLASS(ShadowWatchingWindow)

namespace {

// Makes an event for handing straight to a view method. The location is fixed at (10, 10), so
// tests in which the place of the click decides the page post their events through the harness
// with windowPoint instead.
Ref<Event> mouse(EventType type, Window* window) {
    return Event::mouseEvent(type, {10, 10}, 0, window, 1);
}

} // namespace

// The link must hold both ways: the document view makes an editor for each of its two pages, and
// each page knows the view that shows it.
TEST_F(PageEditorFixture, EveryPageViewIsAPageEditorThatJoinsItsPage) {
    ASSERT_EQ(documentView->pageViews().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_NE(view(i), nullptr);
        EXPECT_TRUE(view(i)->isEditor());
        EXPECT_TRUE(page(i)->hasPageView(view(i)));
        EXPECT_TRUE(view(i)->shouldDrawControlPointsForGraphics());
    }
}

// Calls the view's handlers directly and reads what the recording tool received. Most events keep
// their name and gain the view as an argument, but a plain character arrives as insertText:, and
// copyCommand reaches the tool as copyAction:.
TEST_F(PageEditorFixture, EventsGoToTheToolWithTheView) {
    struct Case {
        void (*send)(ZNRPageEditorView*, Window*);
        const char* reaches;
    };
    const Case cases[] = {
        {[](ZNRPageEditorView* v, Window* w) { v->mouseDown(mouse(EventType::LeftMouseDown, w).get()); },
         "mouseDown:inPageView:"},
        {[](ZNRPageEditorView* v, Window* w) { v->mouseUp(mouse(EventType::LeftMouseUp, w).get()); },
         "mouseUp:inPageView:"},
        {[](ZNRPageEditorView* v, Window* w) { v->mouseMoved(mouse(EventType::MouseMoved, w).get()); },
         "mouseMoved:inPageView:"},
        {[](ZNRPageEditorView* v, Window* w) { v->flagsChanged(mouse(EventType::FlagsChanged, w).get()); },
         "flagsChanged:inPageView:"},
        {[](ZNRPageEditorView* v, Window* w) { v->keyDown(Event::keyEvent(U'a', 0, w).get()); },
         "insertText:inPageView:"},
        {[](ZNRPageEditorView* v, Window*) { v->copyCommand(nullptr); }, "copyAction:"},
    };
    for (const Case& c : cases) {
        // Clearing the record first makes the size check strict: the event must cause exactly one
        // call, with nothing left over from the row before.
        tool->calls.clear();
        c.send(view(0), window.get());
        ASSERT_EQ(tool->calls.size(), 1u) << c.reaches;
        EXPECT_EQ(tool->calls[0], c.reaches);
        EXPECT_EQ(tool->lastView, view(0)) << c.reaches;
    }
    tool->calls.clear();
    view(0)->keyUp(Event::keyEvent(U'a', 0, window.get(), EventType::KeyUp).get());
    view(0)->mouseEntered(mouse(EventType::MouseEntered, window.get()).get());
    EXPECT_TRUE(tool->calls.empty()) << "key-up and entering reach no tool";
}

TEST_F(PageEditorFixture, WithoutAToolMouseEventsRaiseAndCommandsFallBackToTheView) {
    // Registering null under the name of the selected tool takes the fixture's tool away, which
    // leaves the tool box with no current tool.
    QVToolBox::toolBox()->registerTool("Selection", nullptr);
    ASSERT_EQ(QVToolBox::toolBox()->selectedTool(), nullptr);
    add(0, {{10, 10}, {30, 30}});
    const struct {
        const char* operation;
        // These lambdas capture the fixture, so they need std::function; the table in the test
        // above gets by with plain function pointers.
        std::function<void()> press;
    } presses[] = {
        {"mouseDown:inPageView:", [&] { view(0)->mouseDown(mouse(EventType::LeftMouseDown, window.get()).get()); }},
        {"rightMouseDown:inPageView:",
         [&] { view(0)->rightMouseDown(mouse(EventType::RightMouseDown, window.get()).get()); }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.operation);
        // Each press gets its own capture, so a message logged by the first cannot satisfy the
        // check for the second.
        LogCapture log;
        try {
            p.press();
            ADD_FAILURE() << "a press with no tool raises";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), NSInternalInconsistencyException);
            EXPECT_EQ(e.reason(), std::string(p.operation) + " with no current tool or graphic");
        }
        EXPECT_TRUE(log.contains(std::string(p.operation) + " with no current tool or graphic"));
    }
    // From the event loop: the press is reported and dropped, and the program goes on.
    harness.postMouse(EventType::RightMouseDown, window.get(), windowPoint(0, {300, 300}));
    // The exception must not come out of this call. The same press raised when it was sent
    // straight to the view, so it is the event loop that stops it here.
    harness.runUntilIdle();
    openStep();
    // Nothing is selected yet, so Tab picks the one graphic added above.
    view(0)->keyDown(Event::keyEvent(U'\t', 0, window.get()).get());
    EXPECT_EQ(closeStep(), "select next graphic") << "a declined key command runs the view's binding";
    EXPECT_EQ(page(0)->numberOfSelectedGraphics(), 1u);

    Menu* menu =
        dynamicCast<Menu>(view(0)->menuForEvent(mouse(EventType::RightMouseDown, window.get()).get()));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Page Context Menu");
}

// The lock does not keep the click from selecting the page; it keeps the step from being named.
// The second click goes back to the first page, so both clicks really change the selection.
TEST_F(PageEditorFixture, AClickSelectsThePageAndNamesTheStepOnlyWhenUnlocked) {
    document->setLocked(true);
    openStep();
    harness.click(window.get(), windowPoint(1, {300, 300}));
    EXPECT_EQ(document->selectedPage(), page(1));
    EXPECT_EQ(closeStep(), "") << "a locked document's click names nothing";

    document->setLocked(false);
    openStep();
    harness.click(window.get(), windowPoint(0, {300, 300}));
    EXPECT_EQ(document->selectedPage(), page(0));
    EXPECT_EQ(window->firstResponder(), view(0));
    // The record is not cleared between the two clicks, so back() is the release of the second
    // click and front() is the press of the first, made while the document was locked.
    EXPECT_EQ(tool->calls.back(), "mouseUp:inPageView:");
    EXPECT_EQ(tool->calls.front(), "mouseDown:inPageView:") << "the tool still gets the press";
    EXPECT_EQ(closeStep(), "click page 1");
}

TEST_F(PageEditorFixture, ARightClickSelectsThePageEvenWhenLockedAndOpensTheContextMenu) {
    document->setLocked(true);
    openStep();
    // The Escape key is queued beforehand because the open menu takes its input while the event is
    // still being handled. An empty queue afterwards shows that a menu was there to use it up.
    harness.thenUserTypesInMenu({U'\x1b'});
    harness.postMouse(EventType::RightMouseDown, window.get(), windowPoint(1, {300, 300}));
    harness.runUntilIdle();
    EXPECT_EQ(document->selectedPage(), page(1));
    // A right click names its step "select page" where a left click says "click page", and it does
    // so even with the document locked. The number counts from one, so page(1) is page 2.
    EXPECT_EQ(closeStep(), "select page 2");
    EXPECT_EQ(harness.answersLeft(), 0u) << "the context menu was shown";
    ASSERT_FALSE(tool->calls.empty());
    EXPECT_EQ(tool->calls.front(), "rightMouseDown:inPageView:");
}

TEST_F(PageEditorFixture, AMouseDownOnAnUnselectedPageIsLoggedAndStillHandled) {
    LogCapture log;
    // Goes straight to the second view, past the event path on which a real click selects the page
    // first. The tool still gets the press, and the first page stays selected.
    view(1)->mouseDown(mouse(EventType::LeftMouseDown, window.get()).get());
    EXPECT_TRUE(log.contains(
        "ZNRPageEditorView received mouseDown: without its page (2) being selected (selected is 1)"));
    ASSERT_EQ(tool->calls.size(), 1u);
    EXPECT_EQ(document->selectedPage(), page(0)) << "a press alone selects nothing";
}

TEST_F(PageEditorFixture, AToolsExceptionLeavesTheProgramRunning) {
    tool->throwsOnMouseDown = true;
    LogCapture log;
    harness.click(window.get(), windowPoint(0, {300, 300}));
    // The log entry gives the exception's name, its reason, the message being sent and the class
    // of the tool, which is enough to trace a failing tool although the program carries on.
    EXPECT_TRUE(log.contains(
        "NSInvalidArgumentException - the tool failed while dispatching mouseDown:inPageView: to "
        "RecordingTool"));
    tool->throwsOnMouseDown = false;
    tool->calls.clear();
    harness.click(window.get(), windowPoint(0, {300, 300}));
    EXPECT_EQ(tool->calls.front(), "mouseDown:inPageView:") << "the next event is handled as usual";
}

// Each row calls one key command on a freshly filled layer and checks name, beep and selection
// together. A command that cannot act must beep once, leave the placeholder name and select
// nothing.
TEST_F(PageEditorFixture, KeyBindingsBeepWhereTheyCannotActAndNameWhatTheyDo) {
    struct Case {
        const char* key;
        void (ZNRPageEditorView::*command)(Object*);
        int graphics;
        bool lockDocument, lockLayer;
        bool beeps;
        const char* name;
        std::size_t selectedAfter;
    };
    const Case cases[] = {
        {"select all", &ZNRPageEditorView::selectAll, 3, false, false, false, "select all", 3},
        {"select all, locked", &ZNRPageEditorView::selectAll, 3, true, false, true, "untouched", 0},
        {"select all, empty page", &ZNRPageEditorView::selectAll, 0, false, false, true, "untouched", 0},
        {"tab", &ZNRPageEditorView::insertTab, 3, false, false, false, "select next graphic", 1},
        {"tab, locked", &ZNRPageEditorView::insertTab, 3, true, false, true, "untouched", 0},
        {"tab, empty page", &ZNRPageEditorView::insertTab, 0, false, false, true, "untouched", 0},
        {"backtab", &ZNRPageEditorView::insertBacktab, 3, false, false, false, "select previous graphic", 1},
        {"delete, locked layer", &ZNRPageEditorView::deleteBackward, 3, false, true, true, "untouched", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ZNRLayer* layer = page(0)->selectedLayer();
        // Both locks may be left from the row before, so they come off ahead of the clean-up and
        // go on again after the layer is filled.
        layer->setLocked(false);
        document->setLocked(false);
        page(0)->deselectAllGraphics();
        // Loops over a copy of the list, because removing a graphic changes the layer's own list.
        for (const auto& g : ZNRGraphicList(layer->graphics()))
            layer->removeGraphic(g.get());
        // Frames 30 wide set 40 apart start at x = 10, 50 and 90, so they do not overlap.
        for (int i = 0; i < c.graphics; ++i)
            add(0, {{10.0f + 40 * i, 10}, {30, 30}});
        document->setLocked(c.lockDocument);
        layer->setLocked(c.lockLayer);
        int beeps = BeepCount();
        openStep();
        // The name is set inside the step and before the command, so a command that only beeps is
        // seen to leave it alone.
        undo()->setActionName("untouched");
        (view(0)->*c.command)(nullptr);
        EXPECT_EQ(closeStep(), c.name);
        EXPECT_EQ(BeepCount() - beeps, c.beeps ? 1 : 0);
        EXPECT_EQ(page(0)->numberOfSelectedGraphics(), c.selectedAfter);
    }
}

TEST_F(PageEditorFixture, DeleteRemovesTheSelectionAsOneNamedStep) {
    auto graphic = add(0, {{10, 10}, {30, 30}});
    add(0, {{60, 10}, {30, 30}});
    // Ends the undo step of the two additions, so that the undo further down brings the deleted
    // graphic back and touches nothing else.
    harness.runUntilIdle();
    page(0)->setSelectedGraphic(graphic.get());
    // Grouping by event is switched off first; the group opened by hand then holds the deletion
    // alone.
    undo()->setGroupsByEvent(false);
    undo()->beginUndoGrouping();
    view(0)->deleteBackward(nullptr);
    undo()->endUndoGrouping();
    EXPECT_EQ(undo()->undoActionName(), "delete selection");
    EXPECT_EQ(page(0)->selectedLayer()->numberOfGraphics(), 1u);
    undo()->undo();
    EXPECT_EQ(page(0)->selectedLayer()->numberOfGraphics(), 2u);
    undo()->redo();
    EXPECT_EQ(page(0)->selectedLayer()->numberOfGraphics(), 1u);
}

// The second recording tool becomes the current one and declines Escape. The view's own binding
// then selects the tool registered as "Selection", which is the fixture's.
TEST_F(PageEditorFixture, EscapeTheToolDeclinesSelectsTheSelectionTool) {
    auto zoom = make<RecordingTool>();
    QVToolBox::toolBox()->registerTool("Zoom", zoom.get());
    QVToolBox::toolBox()->selectToolNamed("Zoom");
    view(0)->keyDown(Event::keyEvent(U'\x1b', 0, window.get()).get());
    EXPECT_EQ(QVToolBox::toolBox()->selectedTool(), tool.get());
}

TEST_F(PageEditorFixture, TheContextMenuHasItsItemsSubmenusAndTags) {
    // The default menu does not depend on the event, so null will do here.
    Ref<Menu> menu = view(0)->defaultMenuForEvent(nullptr);
    EXPECT_EQ(menu->title(), "Page Context Menu");
    std::vector<std::string> titles;
    for (const auto& item : menu->items())
        titles.push_back(item->isSeparatorItem() ? "-" : item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Cut", "Copy", "Paste", "Paste Into", "Paste and Match Style",
                                                "-", "Delete", "-", "Font", "Text", "-", "Edit Text"}));
    EXPECT_EQ(menu->itemWithTitle("Delete")->action(), SEL("deleteBackward:"));
    EXPECT_EQ(menu->itemWithTitle("Paste Into")->action(), SEL("pasteInto:"));
    for (const auto& item : menu->items())
        EXPECT_EQ(item->keyEquivalent(), "");

    MenuItem* fontItem = menu->itemWithTitle("Font");
    ASSERT_NE(fontItem->submenu(), nullptr);
    // Attaching a submenu may give the item the action submenuAction:, so both that and no action
    // are accepted.
    EXPECT_TRUE(fontItem->action().isNull() || fontItem->action() == SEL("submenuAction:"));
    Menu* font = fontItem->submenu();
    EXPECT_EQ(font->title(), "Font");
    struct Tagged {
        const char* title;
        const char* action;
        long tag;
    };
    // The font manager reads the sender's tag to learn which change is wanted. Bigger and Smaller
    // send the same action and differ in the tag alone, so a wrong tag would make the wrong
    // change.
    for (Tagged t : {Tagged{"Bold", "addFontTrait:", 2}, Tagged{"Italic", "addFontTrait:", 1},
                     Tagged{"Bigger", "modifyFont:", 3}, Tagged{"Smaller", "modifyFont:", 4},
                     Tagged{"Heavier", "modifyFont:", 5}, Tagged{"Lighter", "modifyFont:", 6}}) {
        MenuItem* item = font->itemWithTitle(t.title);
        ASSERT_NE(item, nullptr) << t.title;
        EXPECT_EQ(item->action(), SEL(t.action)) << t.title;
        EXPECT_EQ(item->tag(), t.tag) << t.title;
        EXPECT_EQ(item->target(), FontManager::sharedFontManager()) << t.title;
    }
    // Underline has no fixed target, so its action goes along the responder chain to whatever has
    // the focus.
    EXPECT_EQ(font->itemWithTitle("Underline")->target(), nullptr);

    Menu* text = menu->itemWithTitle("Text")->submenu();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->numberOfItems(), 10);
    EXPECT_EQ(text->itemWithTitle("Justify")->action(), SEL("alignJustified:"));
    EXPECT_EQ(text->itemWithTitle("Shape Text")->action(), SEL("setShouldShapeText:"));
}

// At scale 4 the frame line is 1 / 4 = 0.25 wide. The test asks whether the dirty rectangle
// reaches an edge of the bounds inset by that width: a strip starting 0.25 from the right edge
// touches it, while one starting 0.1 below the top lies wholly outside it.
TEST_F(PageEditorFixture, ThePageFrameIsDrawnOnlyWhereTheDirtyRectangleReachesIt) {
    documentView->setViewScale(4);
    ZNRPageEditorView* v = view(0);
    Rect b = v->bounds();
    struct Case {
        Rect dirty;
        bool drawn;
    };
    const Case cases[] = {
        {{{100, 100}, {50, 50}}, false},                               // inside the inset rectangle
        {{{0, 100}, {50, 50}}, true},                                  // across the left edge
        {{{b.size.width - 0.25f, 100}, {0.25f, 10}}, true},            // touching the right inset edge
        {{{-10, -10}, {b.size.width + 20, b.size.height + 20}}, true}, // the whole page and more
        {{{100, b.size.height - 0.1f}, {10, 0.1f}},
         false}, // inside the band only, not reaching an inset edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(v->shouldDrawPageFrameInRect(c.dirty), c.drawn) << StringFromRect(c.dirty);

    GraphicsContext* context = window->graphicsContext();
    // Logging the context's drawing operations shows what was really painted, beyond what the
    // yes-or-no question above answers.
    context->setLogsOperations(true);
    context->clearOperationLog();
    v->setNeedsDisplay(true);
    window->displayIfNeeded();
    std::vector<std::string> frames;
    for (const auto& op : context->operationLog())
        if (op.name == "frameRect") frames.push_back(op.text());
    // Repainting the whole view must draw one frame, 0.25 wide and along the full bounds.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NE(frames[0].find(", 0.25,"), std::string::npos) << frames[0];
    EXPECT_NE(frames[0].find(StringFromRect(b)), std::string::npos) << frames[0];

    context->clearOperationLog();
    // This rectangle lies well inside the page, so repainting it must leave the frame out.
    v->setNeedsDisplayInRect({{100, 100}, {20, 20}});
    window->displayIfNeeded();
    for (const auto& op : context->operationLog())
        EXPECT_NE(op.name, "frameRect");
    context->setLogsOperations(false);
}

// At scale 1 the margin is 6 on each side: 100 - 6 = 94 and 10 + 2 * 6 = 22. At scale 4 it is 2,
// not 6 / 4 = 1.5. At the page corner the grown rectangle would start at -2 and is cut back to 0,
// which leaves 12 of its 14 units.
TEST_F(PageEditorFixture, AnUpdateRepaintsTheChangedRectangleGrownByTheHandles) {
    ZNRPageEditorView* v = view(0);
    documentView->setViewScale(1);
    EXPECT_EQ(v->updateRectForChangedRect({{100, 100}, {10, 10}}), (Rect{{94, 94}, {22, 22}}));
    documentView->setViewScale(4);
    EXPECT_EQ(v->updateRectForChangedRect({{100, 100}, {10, 10}}), (Rect{{98, 98}, {14, 14}}));
    EXPECT_EQ(v->updateRectForChangedRect({{0, 0}, {10, 10}}), (Rect{{0, 0}, {12, 12}}))
        << "kept on the page";
}

TEST(ZNRPageEditorViewDefaults, DebuggingFlagsStartFromTheDefaultsWhenTheyArePresent) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // The defaults are written before the view is made, because it takes its flags from them when
    // it is set up. One is true and one false, so the two flags cannot be mixed up unnoticed.
    defaults->setBoolForKey(true, "QuiveraDrawingDebugging");
    defaults->setBoolForKey(false, "QuiveraGlyphDebugging");
    Ref<ZNRDocument> document = make<ZNRDocument>();
    auto view = dynamicCast<ZNRPageEditorView>(ZNRPageEditorView::classObject()->createInstance());
    view->initWithPage(document->selectedPage());
    EXPECT_TRUE(view->drawingDebugging());
    EXPECT_FALSE(view->glyphDebugging());
    view->toggleGlyphDebugging(nullptr);
    auto item = MenuItem::itemWithTitle("Glyphs");
    // Validation does two things: it answers that the item is enabled, and it sets the item's
    // check mark from the flag, which the toggle has just turned from false to true.
    EXPECT_TRUE(view->validateMenuItemToggleGlyphDebugging(item.get()));
    EXPECT_EQ(item->state(), OnState);
    // The standard defaults are shared by the whole process, so both keys are removed to keep
    // later tests from starting with them.
    defaults->removeObjectForKey("QuiveraDrawingDebugging");
    defaults->removeObjectForKey("QuiveraGlyphDebugging");
}

TEST_F(PageEditorFixture, SelectingAPageOutOfSightBringsItIntoViewAndPageDownStopsAtItsEnd) {
    // The document view at full size in a scroll view showing half a page.
    documentView->removeFromSuperview();
    documentView->setViewScale(1);
    auto scrollView = make<ScrollView>(Rect{{0, 0}, {400, 400}});
    scrollView->setDocumentView(documentView.get());
    window->contentView()->addSubview(scrollView.get());
    harness.runUntilIdle();
    ZNRPageEditorView* second = view(1);
    // The test means something only if the second page is hidden at first; otherwise the checks
    // after selecting it would pass without any scrolling.
    ASSERT_TRUE(IsEmptyRect(second->visibleRect())) << "the second page starts out of sight";

    document->setSelectedPage(page(1));
    harness.runUntilIdle();
    EXPECT_FALSE(IsEmptyRect(second->visibleRect()));
    EXPECT_EQ(window->firstResponder(), second);

    // Five presses are more than the page needs at this size, so the last ones push against its
    // end. The y axis points up, which makes MinY the bottom edge.
    for (int i = 0; i < 5; ++i)
        second->scrollPageDown(nullptr);
    Rect visible = second->visibleRect();
    EXPECT_EQ(MinY(visible), MinY(second->bounds())) << "Page Down ends at the page's bottom edge";
    second->scrollPageUp(nullptr);
    EXPECT_GT(MinY(second->visibleRect()), MinY(visible));

    // On the first page too: the keys stop at its edges and never page on.
    document->setSelectedPage(page(0));
    // The first page is the harder case for Page Down, since another page follows it: scrolling
    // too far would bring the second page into sight or select it.
    harness.runUntilIdle();
    ZNRPageEditorView* first = view(0);
    for (int i = 0; i < 5; ++i)
        first->scrollPageDown(nullptr);
    EXPECT_EQ(MinY(first->visibleRect()), MinY(first->bounds()));
    EXPECT_EQ(document->selectedPage(), page(0));
    EXPECT_TRUE(IsEmptyRect(second->visibleRect())) << "the second page stays out of sight";
    for (int i = 0; i < 5; ++i)
        first->scrollPageUp(nullptr);
    EXPECT_EQ(MaxY(first->visibleRect()), MaxY(first->bounds()));
}

// The shadow needs renewing only when the page is see-through and the window has a shadow. The
// three rows take away one condition at a time: opaque with a shadow gives 0, see-through with one
// gives 1, see-through without one gives 0.
TEST_F(PageEditorFixture, ASeeThroughPageInvalidatesTheShadowOfAWindowThatHasOne) {
    struct Case {
        double alpha;
        bool hasShadow;
        int invalidations;
    } cases[] = {{1.0, true, 0}, {0.5, true, 1}, {0.5, false, 0}};
    for (const Case& c : cases) {
        Ref<ShadowWatchingWindow> watching = make<ShadowWatchingWindow>();
        watching->setHasShadow(c.hasShadow);
        // Builds a second editor on the first page, apart from the document view, so that it can
        // sit in the counting window. A new window for each row starts the count at 0.
        auto shown = dynamicCast<ZNRPageEditorView>(ZNRPageEditorView::classObject()->createInstance());
        shown->initWithPage(page(0));
        watching->contentView()->addSubview(shown.get());
        page(0)->setBackgroundColor(Color::colorWithCalibratedWhite(1, c.alpha).get());
        shown->doShadowUpdate();
        EXPECT_EQ(watching->invalidations, c.invalidations) << c.alpha << " " << c.hasShadow;
        shown->removeFromSuperview();
    }
}
