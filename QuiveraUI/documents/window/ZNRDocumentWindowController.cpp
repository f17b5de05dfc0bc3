/*
 * Builds and runs the window of one document. Loading the window creates the scroll view, the
 * document view and the toolbar delegate, then restores the saved zoom, scroll and frame, or
 * arranges a sample document by rules of its own. From then on window events and document
 * notifications arrive here and are passed to the views, the archiver or the observers of the
 * selected document. The work hangs on scrollView_: the document view and the selected page view
 * are looked up through it each time, and are null until it exists.
 */
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/window/DocumentWindowCommands.h"

#include "QuiveraUI/documents/sheets/KLTCustomPaperSize.h"
#include "QuiveraUI/documents/window/QVDocumentClipView.h"
#include "QuiveraUI/documents/sheets/QVExportGraphicsPanel.h"
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/QVDocumentScroller.h"
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/window/QVZoomHistory.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/page-editor/ZNRDocumentView+CursorRects.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QVKPreferences/KLTPreference.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentArchiver.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Color.h"
#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PageLayout.h"
#include "appkit/SavePanel.h"
#include "appkit/Screen.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationQueue.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRDocumentWindowController)

using namespace ns;

namespace {

// The first name is read once when the scroll view is built; the second is the notification that
// later changes reach the scrollers by.
constexpr const char* pageNavigatorPreference = "QVPageNavigatorInScroller";
constexpr const char* pageNavigatorChanged = "preferenceQVPageNavigatorInScrollerDidChange";

// The "ZNRDocument" nib: a document window whose delegate is its controller.
void buildDocumentWindow(NibBuilder& nib) {
    Ref<ZNRDocumentWindow> window = make<ZNRDocumentWindow>();
    // Closing the window must not release it, because the controller goes on holding it.
    window->setReleasedWhenClosed(false);
    nib.add(window);
    nib.outlet(&WindowController::setWindow, window.get());
    nib.outlet(window.get(), &Window::setDelegate, nib.owner());
}

// The fallback stands in only when there is no preference of that name; a preference that is set
// to false gives false.
bool preferenceBOOL(const char* name, bool fallback) {
    KLTPreference* preference = KLTPreferenceManager::sharedPreferenceManager()->preferenceNamed(name);
    return preference ? preference->BOOLValue() : fallback;
}

// The frame the document was saved with, when this screen can show it; a
// frame no screen could hold is said once in the log, and the window keeps
// its own.
void applyDocumentWindowSavedFrame(Window* window, const ZNRDocument* document) {
    // An empty string means that no frame was saved and ends here silently. Otherwise the call in
    // the condition already moves the window, and only its failure goes on to the log.
    std::string frame = ZNRDocumentInitialWindowFrame(document);
    if (frame.empty() || window->setFrameFromString(frame)) return;
    // At most 80 characters of the frame are logged, so that a damaged file cannot flood the log.
    Log("The saved window frame \"%@\" of the document %@ is ignored; its window opens at its default frame",
        frame.substr(0, 80), document->displayName());
}

} // namespace

// Makes the methods reachable by selector. Those whose selector differs from their C++ name are
// given it as a string, and that string must match the SEL used elsewhere: a sheet opened with
// "exportGraphicsPanelDidEnd:returnCode:contextInfo:" finds its end handler only through the entry
// here. The zoom commands are entered twice, without an argument for code and with a sender for
// menus and controls.
void ZNRDocumentWindowController::describeClass(ClassBuilder<ZNRDocumentWindowController>& b) {
    NS_METHODS(b, windowDidLoad, configureWindow, configureScrollView, configureWindowSize, sizeWindowToPage,
               configureSampleDocumentWindow, documentDidChangeLockStatus, scrollView, documentView,
               selectedPageView, windowDidBecomeKey, windowDidBecomeMain, windowWillMiniaturize,
               windowDidUpdate, documentScroll, setDocumentScrollTo, scrollSelectedPageViewToVisible,
               setRulersMeasurementUnits, documentDidSetMeasurementUnits, toggleVerticalRuler,
               toggleHorizontalRuler, runPageLayout, validateMenuItem, exportGraphics, documentWillArchive,
               documentDidChangeAllowsAlpha, preferenceQVPageNavigatorInScrollerDidChange,
               minimumDocumentZoom, maximumDocumentZoom, minimumDocumentZoomPercentage,
               maximumDocumentZoomPercentage, documentZoom, documentZoomPercentage, setDocumentZoomTo,
               setDocumentZoomCenteredTo, setDocumentZoomPercentage, canZoomToNext, canZoomToPrevious,
               zoomHistory, setDocumentZoom, sizeWindowToDocument, windowDidResize)
        .method("_window:contentSizeForDocumentSize:",
                &ZNRDocumentWindowController::windowContentSizeForDocumentSize)
        .method("_window:sizeForDocumentSize:", &ZNRDocumentWindowController::windowSizeForDocumentSize)
        .method("_maximumWindowSize:", &ZNRDocumentWindowController::maximumWindowSize)
        .method("_maximumPageWindowSize:", &ZNRDocumentWindowController::maximumPageWindowSize)
        .method("sizeWindow:toContentRect:", &ZNRDocumentWindowController::sizeWindowToContentRect)
        .method("windowWillResize:toSize:", &ZNRDocumentWindowController::windowWillResizeToSize)
        .method("windowWillUseStandardFrame:defaultFrame:",
                &ZNRDocumentWindowController::windowWillUseStandardFrame)
        .method("showWindow:", &ZNRDocumentWindowController::showWindow)
        .method("_configureToolbarForWindow:", &ZNRDocumentWindowController::configureToolbarForWindow)
        .method("toolbarDelegate", &ZNRDocumentWindowController::toolbarDelegate)
        .method("windowWillClose:", &ZNRDocumentWindowController::windowWillCloseNotification)
        .method("_didBecomeSelected", &ZNRDocumentWindowController::didBecomeSelected)
        .method("_willBecomeUnselected", &ZNRDocumentWindowController::willBecomeUnselected)
        .method("_setupWindowAlpha", &ZNRDocumentWindowController::setupWindowAlpha)
        .method("pageLayoutDidEnd:returnCode:contextInfo:", &ZNRDocumentWindowController::pageLayoutDidEnd)
        .method("runDocumentPageLayout:", &ZNRDocumentWindowController::runDocumentPageLayout)
        .method("documentPageLayoutDidEnd:returnCode:contextInfo:",
                &ZNRDocumentWindowController::documentPageLayoutDidEnd)
        .method("exportGraphicsPanelDidEnd:returnCode:contextInfo:",
                &ZNRDocumentWindowController::exportGraphicsPanelDidEnd)
        .property("exportGraphicsDirectory", &ZNRDocumentWindowController::exportGraphicsDirectory,
                  &ZNRDocumentWindowController::setExportGraphicsDirectory)
        .method("exportGraphicsSavePanelDidEnd:returnCode:contextInfo:",
                &ZNRDocumentWindowController::exportGraphicsSavePanelDidEnd)
        .method("setDocumentZoomTo:center:", &ZNRDocumentWindowController::setDocumentZoomToCenter)
        .method("zoomIn", overload<>(&ZNRDocumentWindowController::zoomIn))
        .method("zoomOut", overload<>(&ZNRDocumentWindowController::zoomOut))
        .method("zoomActualSize", overload<>(&ZNRDocumentWindowController::zoomActualSize))
        .method("zoomToFitPage", overload<>(&ZNRDocumentWindowController::zoomToFitPage))
        .method("zoomToFitDocument", overload<>(&ZNRDocumentWindowController::zoomToFitDocument))
        .method("zoomToNext", overload<>(&ZNRDocumentWindowController::zoomToNext))
        .method("zoomToPrevious", overload<>(&ZNRDocumentWindowController::zoomToPrevious))
        .method("zoomIn:", overload<Object*>(&ZNRDocumentWindowController::zoomIn))
        .method("zoomOut:", overload<Object*>(&ZNRDocumentWindowController::zoomOut))
        .method("zoomActualSize:", overload<Object*>(&ZNRDocumentWindowController::zoomActualSize))
        .method("zoomToFitPage:", overload<Object*>(&ZNRDocumentWindowController::zoomToFitPage))
        .method("zoomToFitDocument:", overload<Object*>(&ZNRDocumentWindowController::zoomToFitDocument))
        .method("zoomToNext:", overload<Object*>(&ZNRDocumentWindowController::zoomToNext))
        .method("zoomToPrevious:", overload<Object*>(&ZNRDocumentWindowController::zoomToPrevious))
        .method("_scrollViewContentSize", &ZNRDocumentWindowController::scrollViewContentSize)
        .method("_postDidZoomNotificationWithPercentage:",
                &ZNRDocumentWindowController::postDidZoomNotificationWithPercentage);
    // Ties the menu commands to their validators, which decide whether an item is enabled and, for
    // the rulers, what its title says.
    bindCommands(b)
        .validator(kToggleHorizontalRuler, &ZNRDocumentWindowController::validateToggleHorizontalRuler)
        .validator(kToggleVerticalRuler, &ZNRDocumentWindowController::validateToggleVerticalRuler)
        .validator(kZoomActualSize, &ZNRDocumentWindowController::validateZoomActualSize)
        .validator(kZoomIn, &ZNRDocumentWindowController::validateZoomIn)
        .validator(kZoomOut, &ZNRDocumentWindowController::validateZoomOut)
        .validator(kZoomToNext, &ZNRDocumentWindowController::validateZoomToNext)
        .validator(kZoomToPrevious, &ZNRDocumentWindowController::validateZoomToPrevious);
    describeFindAndSpelling(b);
}

// Only names the nib; the window itself is made in loadWindow.
ZNRDocumentWindowController::ZNRDocumentWindowController() : WindowController(windowNibName, nullptr) {}

namespace {

// One pair of functions shared by all controllers. It is a static inside a function so that it
// exists whenever it is first asked for, whatever the order of start-up.
ZNRDocumentWindowController::ToolbarMaking& toolbarMaking() {
    static ZNRDocumentWindowController::ToolbarMaking making;
    return making;
}

// Does nothing without a delegate or without an invalidate function, so callers need not check
// either.
void invalidateToolbarDelegate(Object* delegate) {
    if (delegate && toolbarMaking().invalidate) toolbarMaking().invalidate(delegate);
}

} // namespace

// Toolbars already built stay as they are; a controller uses the new functions the next time it
// configures its toolbar or drops its delegate.
void ZNRDocumentWindowController::setToolbarMaking(ToolbarMaking making) {
    toolbarMaking() = making;
}

// windowDidLoad registers this object as an observer, so it has to be removed before it is gone.
// The toolbar delegate was made with a pointer to this controller and is told to let go for the
// same reason.
ZNRDocumentWindowController::~ZNRDocumentWindowController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    invalidateToolbarDelegate(toolbarDelegate_.get());
}

// Null when there is no document or it is of another class, which is why the methods here check
// the result before use.
ZNRDocument* ZNRDocumentWindowController::znrDocument() const {
    return dynamicCast<ZNRDocument>(document());
}

// The nib is registered at the first window and found again by the later ones. It has to be known
// before the base class loads it.
void ZNRDocumentWindowController::loadWindow() {
    if (!Nib::isRegistered(windowNibName)) Nib::registerNib(windowNibName, &buildDocumentWindow);
    WindowController::loadWindow();
    // Document windows cascade by their own rule once they have their size (windowDidLoad).
    cascadesAfterSizing_ = shouldCascadeWindows();
    // The wish to cascade has just been saved in cascadesAfterSizing_, so it must be read before
    // this line. Switching it off keeps the base class from moving the window before it has its
    // size.
    setShouldCascadeWindows(false);
}

// The order counts: the views are built first, then the window is sized and cascaded, then the
// document is recognised as a sample or not, and only then are zoom, scroll and frame restored.
// Observers are added last, so changes made during the set-up do not come back as notifications.
void ZNRDocumentWindowController::windowDidLoad() {
    // Holds the controller until the method ends, in case something called from here drops the
    // last other reference to it.
    Ref<ZNRDocumentWindowController> keep(this);
    ZNRDocument* doc = znrDocument();
    Window* win = window();
    if (doc) doc->setPostsSelectionNotifications(true);
    configureWindow(win);
    configureWindowSize(win);
    // Cascading waits for the size, as its result depends on the frame that configureWindowSize
    // leaves.
    if (cascadesAfterSizing_) cascadeWindow(win);
    // A document that has never been saved has no file name and is not tested. The mark must be
    // set before the check further down that picks the sample arrangement.
    if (doc && !doc->fileName().empty()) {
        const std::string& path = doc->fileName();
        const std::string& appPath = Bundle::mainBundle()->bundlePath();
        // Inside the bundle's folder, not merely beside it ("Quivera.app 2").
        if ((!appPath.empty() && path.starts_with(appPath + "/")) ||
            path.find(".qvui/Contents/Resources/") != std::string::npos)
            doc->setIsSampleDocument(true);
    }
    WindowController::windowDidLoad();
    if (doc && doc->isSampleDocument()) {
        configureSampleDocumentWindow();
    } else if (doc) {
        // A saved zoom of zero or less, or NaN, counts as none and opens the document at 100%.
        float zoom = ZNRDocumentInitialWindowZoom(doc);
        setDocumentZoomTo(zoom > 0 ? zoom : 1.0f);
        // Set after the zoom, because zooming scrolls the window around its own centre and would
        // overwrite a saved position. The origin is taken to mean that nothing was saved, and NaN
        // in either coordinate is skipped.
        Point scroll = ZNRDocumentInitialWindowScroll(doc);
        if (!(scroll.x == 0 && scroll.y == 0) && !std::isnan(scroll.x) && !std::isnan(scroll.y))
            setDocumentScrollTo(scroll);
        applyDocumentWindowSavedFrame(win, doc);
    }
    // Announces the document as soon as its window is loaded, without waiting for the window to
    // become main.
    didBecomeSelected();
    setupWindowAlpha();
    // The document is given as the sender to listen to, so changes in other open documents do not
    // arrive here. The preference belongs to no document and is heard from any sender.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, SEL("documentDidSetMeasurementUnits:"),
                        ZNRDocumentDidSetMeasurementUnitsNotification, doc);
    center->addObserver(this, SEL("documentWillArchive:"), ZNRDocumentWillEncodeWithArchiverNotification,
                        doc);
    center->addObserver(this, SEL("documentDidChangeAllowsAlpha:"),
                        ZNRDocumentDidChangeAllowsAlphaNotification, doc);
    center->addObserver(this, SEL("preferenceQVPageNavigatorInScrollerDidChange:"), pageNavigatorChanged,
                        nullptr);
}

// The scroll view has to be built before it can become the content view. The toolbar comes last,
// when the views it may ask for exist.
void ZNRDocumentWindowController::configureWindow(Window* win) {
    if (!win) return;
    configureScrollView();
    win->setContentView(scrollView_.get());
    configureToolbarForWindow(win);
}

void ZNRDocumentWindowController::configureScrollView() {
    ZNRDocument* doc = znrDocument();
    // A document read from a file tiles as it was saved; a new one by the preference.
    bool tileVertically = ZNRNewDocumentTilePagesVerticallyPreference();
    if (doc && !doc->fileName().empty()) tileVertically = ZNRDocumentInitialWindowTileVertically(doc);
    // Page numbers are drawn in the scrollers when the preference does not exist.
    bool numbers = preferenceBOOL(pageNavigatorPreference, true);

    // The frame is only a start; as the content view of the window the scroll view takes the
    // window's size.
    scrollView_ = make<QVDocumentScrollView>(Rect{{0, 0}, {10, 10}});
    scrollView_->setBorderType(NoBorder);
    // Chosen before the document view is set, since that is placed inside the clip view.
    scrollView_->setClipViewClass(QVDocumentClipView::classObject());
    scrollView_->setBackgroundColor(Color::controlShadowColor().get());
    scrollView_->setDocumentView(ZNRDocumentView::documentViewWithDocument(doc, tileVertically).get());

    // Turning the scroller on first gives the scroll view a standard one, whose attributes are
    // copied to the document scroller that then replaces it. Without this step there would be
    // nothing to copy from.
    scrollView_->setHasHorizontalScroller(true);
    // The shape of the frame tells a scroller its direction: wider than tall here, taller than
    // wide for the vertical one below.
    Ref<QVDocumentHScroller> horizontal = make<QVDocumentHScroller>(Rect{{0, 0}, {100, 10}});
    horizontal->copyAttributesFromScroller(scrollView_->horizontalScroller());
    horizontal->setShouldDrawPageNumbers(numbers);
    scrollView_->setHorizontalScroller(horizontal.get());
    scrollView_->setHasHorizontalRuler(true);

    scrollView_->setHasVerticalScroller(true);
    Ref<QVDocumentVScroller> vertical = make<QVDocumentVScroller>(Rect{{0, 0}, {10, 100}});
    vertical->copyAttributesFromScroller(scrollView_->verticalScroller());
    vertical->setShouldDrawPageNumbers(numbers);
    scrollView_->setVerticalScroller(vertical.get());
    scrollView_->setHasVerticalRuler(true);
    scrollView_->setRulersVisible(true);

    // Comes last because it sets the unit on the rulers, which must already be there.
    if (doc) setRulersMeasurementUnits(doc->measurementUnitName());
}

// A locked sample keeps its saved frame size but is moved to a top corner of the screen, away from
// a Dock on the right. An unlocked one ignores what was saved and opens at its first page, with
// the window sized to that page.
void ZNRDocumentWindowController::configureSampleDocumentWindow() {
    ZNRDocument* doc = znrDocument();
    Window* win = window();
    if (!doc || !win) return;
    // A window that is not on a screen yet is placed on the main one. Without any screen the
    // visible area is empty and the sums below start from zero.
    Screen* screen = win->screen() ? win->screen() : Screen::mainScreen();
    Rect visible = screen ? screen->visibleFrame() : Rect{};
    if (doc->isLocked()) {
        Ref<Object> orientation;
        // The Dock's own settings tell which side it is on. If they cannot be read, or hold no
        // orientation, the Dock is taken not to be on the right.
        if (Ref<Dictionary> dock =
                UserDefaults::standardUserDefaults()->persistentDomainForName("com.apple.dock"))
            orientation = Ref<Object>(dock->objectForKey("orientation"));
        float zoom = ZNRDocumentInitialWindowZoom(doc);
        Point scroll = ZNRDocumentInitialWindowScroll(doc);
        setShouldCascadeWindows(false);
        // Applied before the position is worked out, because the width of the window is needed for
        // it.
        applyDocumentWindowSavedFrame(win, doc);
        auto* side = dynamicCast<String>(orientation.get());
        bool dockRight = side && side->caseInsensitiveCompare("right") == ComparisonResult::Same;
        // On a visible area starting at 0 and 1440 wide, a window 600 wide goes to x 840, flush
        // with the right edge; with the Dock on the right it goes to x 0.
        float x =
            dockRight ? visible.origin.x : visible.origin.x + visible.size.width - win->frame().size.width;
        // Screen coordinates grow upwards, so the origin plus the height is the top edge of the
        // visible area.
        win->setFrameTopLeftPoint({x, visible.origin.y + visible.size.height});
        if (scroll.x == 0 && scroll.y == 0) {
            // The window shows the document's top: its first page is the one the page field names.
            if (UndoManager* undo = doc->undoManager()) undo->disableUndoRegistration();
            // Undo registration is off around this line, so that opening the window leaves no page
            // change for the user to undo.
            doc->setSelectedPageNumber(1);
            if (UndoManager* undo = doc->undoManager()) undo->enableUndoRegistration();
            setDocumentZoomTo(zoom);
            return;
        }
        if (!std::isnan(scroll.x) && !std::isnan(scroll.y)) setDocumentScrollTo(scroll);
        setDocumentZoomTo(zoom);
        return;
    }
    // Registration stays off until the window has been sized. Each disable needs its enable, so a
    // return added in between would leave undo switched off for the document.
    UndoManager* undo = doc->undoManager();
    if (undo) undo->disableUndoRegistration();
    doc->setSelectedPageNumber(1);
    // A visible height of 980 or more gives 100%, anything less 75%. The zoom is set before the
    // window is fitted to the page.
    setDocumentZoomPercentage(visible.size.height >= 980 ? 100 : 75);
    sizeWindowToPage(nullptr);
    if (undo) undo->enableUndoRegistration();
}

// Can be called again at any time: the old delegate is invalidated while it is still held, then
// dropped, and a new one is made. Without a make function the controller is left with no delegate.
void ZNRDocumentWindowController::configureToolbarForWindow(Window* win) {
    // A window without a title bar has no room for a toolbar.
    if (!win || win->styleMask() == BorderlessWindowMask) return;
    invalidateToolbarDelegate(toolbarDelegate_.get());
    toolbarDelegate_ = nullptr;
    if (toolbarMaking().make) toolbarDelegate_ = toolbarMaking().make(this);
}

// The toolbar is built anew rather than changed, so its maker can look at the new lock state.
void ZNRDocumentWindowController::documentDidChangeLockStatus() {
    configureToolbarForWindow(window());
}

// A locked document's window only comes to the front: the base class is not called, and no page
// view is prepared to take the keyboard.
void ZNRDocumentWindowController::showWindow(Object* sender) {
    ZNRDocument* doc = znrDocument();
    Window* win = window();
    if (!win) return;
    if (doc && doc->isLocked()) {
        win->orderFront(sender);
        return;
    }
    // Set before the window is shown, so that the selected page has the keyboard from the start.
    if (ZNRPageView* pageView = selectedPageView()) win->setInitialFirstResponder(pageView);
    WindowController::showWindow(sender);
}

// Looked up anew on each call, so no second pointer has to be kept in step with the scroll view.
// Null before configureScrollView has run.
ZNRDocumentView* ZNRDocumentWindowController::documentView() const {
    return scrollView_ ? dynamicCast<ZNRDocumentView>(scrollView_->documentView()) : nullptr;
}

// Null as soon as the document view or its selected page is missing; one check by the caller
// covers both cases.
ZNRPageView* ZNRDocumentWindowController::selectedPageView() const {
    ZNRDocumentView* view = documentView();
    return view ? view->selectedPageView() : nullptr;
}

// ---- Window delegate and the selected document ------------------------------

void ZNRDocumentWindowController::windowDidBecomeKey(Notification*) {
    // The display may hand a clicked window the keyboard before the click
    // itself arrives, and then the click no longer makes it main: without
    // this the document behind would stay selected for everything that
    // follows the main window.
    Window* win = isWindowLoaded() ? window() : nullptr;
    // Becoming main leads on to windowDidBecomeMain and so to the selection of this document. A
    // window that is already main is left alone, and one that is not visible is not made main.
    if (win && win->isVisible() && !win->isMainWindow()) win->makeMainWindow();
}

void ZNRDocumentWindowController::windowDidBecomeMain(Notification*) {
    didBecomeSelected();
}

// Unhooks what the window's views share with others, then announces that no document is selected.
void ZNRDocumentWindowController::windowWillCloseNotification(Notification*) {
    // Closing may drop the last reference to the controller while this method still runs.
    Ref<ZNRDocumentWindowController> keep(this);
    if (scrollView_) {
        // Only a ruler that is turned on is asked for. Its client is one of the views going away
        // with the window, so the link is cut here.
        if (RulerView* ruler =
                scrollView_->hasHorizontalRuler() ? scrollView_->horizontalRulerView() : nullptr)
            if (ruler->clientView()) ruler->setClientView(nullptr);
        if (RulerView* ruler = scrollView_->hasVerticalRuler() ? scrollView_->verticalRulerView() : nullptr)
            if (ruler->clientView()) ruler->setClientView(nullptr);
    }
    // The document can outlive this window and must not keep pointing at an editor inside it.
    if (ZNRDocument* doc = znrDocument()) doc->setCurrentFieldEditor(nullptr);
    willBecomeUnselected();
}

// A window in the Dock counts as unselected, just like a closed one; coming back as the main
// window selects its document again.
void ZNRDocumentWindowController::windowWillMiniaturize(Notification*) {
    willBecomeUnselected();
}

// Sent very often, so it does no more than look at the first responder. Only a page editor that
// has the keyboard is told; any other responder is left alone.
void ZNRDocumentWindowController::windowDidUpdate(Notification*) {
    Window* win = isWindowLoaded() ? window() : nullptr;
    Responder* responder = win ? win->firstResponder() : nullptr;
    if (auto* editor = dynamicCast<ZNRPageEditorView>(responder)) editor->windowDidUpdate();
}

// A null object means that no document is selected. The notification waits until the run loop is
// idle, so observers hear of it after the current event is finished.
void ZNRDocumentWindowController::queueSelectionNotification(Object* object) {
    Ref<Notification> note =
        Notification::notificationWithName(ZNRDocumentDidBecomeSelectedNotification, object);
    // Coalescing is off, so a deselection followed by a new selection reaches the observers as two
    // notifications, in that order.
    NotificationQueue::defaultQueue()->enqueueNotification(note.get(), PostWhenIdle, NotificationNoCoalescing,
                                                           {});
}

// The document view is told at once, while the observers hear of it only when the run loop is
// idle. Runs at loading and each time the window becomes main, so the same document may be
// announced more than once.
void ZNRDocumentWindowController::didBecomeSelected() {
    queueSelectionNotification(document());
    if (ZNRDocumentView* view = documentView()) ZNRDocumentViewDocumentDidBecomeSelected(view);
}

// Names no document, so it must come before the announcement of the window that takes over;
// otherwise the observers would end with nothing selected.
void ZNRDocumentWindowController::willBecomeUnselected() {
    queueSelectionNotification(nullptr);
}

// ---- Notifications ----------------------------------------------------------

void ZNRDocumentWindowController::documentWillArchive(Notification* notification) {
    // The archiver comes in the notification's user info. Without it, or with an object of another
    // class, nothing is written.
    Dictionary* info = notification ? notification->userInfo() : nullptr;
    auto* archiver =
        info ? dynamicCast<ZNRDocumentArchiver>(info->objectForKey(ZNRDocumentNotificationArchiverKey))
             : nullptr;
    ZNRDocument* doc = znrDocument();
    if (!archiver || !doc) return;
    // Writes the state of the window into the file: frame, scroll, zoom and tiling, the same four
    // things that are looked up when a saved document is opened.
    archiver->setMainWindowFrame(ZNRDocumentMainWindowFrame(doc));
    archiver->setMainWindowScroll(ZNRDocumentMainWindowScroll(doc));
    archiver->setMainWindowZoom(ZNRDocumentMainWindowZoom(doc));
    archiver->setMainWindowTileVertically(ZNRDocumentMainWindowTileVertically(doc));
}

void ZNRDocumentWindowController::documentDidChangeAllowsAlpha(Notification*) {
    setupWindowAlpha();
}

// A document that allows alpha in its colours gets a window just short of opaque, any other a
// fully opaque one. The value is set only when it differs, so repeated calls cost nothing. Runs at
// loading and at each change of the document's setting.
void ZNRDocumentWindowController::setupWindowAlpha() {
    ZNRDocument* doc = znrDocument();
    Window* win = isWindowLoaded() ? window() : nullptr;
    if (!doc || !win) return;
    float alpha = doc->allowsAlphaChannelColours() ? 0.999f : 1.0f;
    if (win->alphaValue() != alpha) win->setAlphaValue(alpha);
}

// The new value comes as the notification's object; a call without a notification turns the page
// numbers off. The scrollers are checked for their class, since the scroll view knows them only as
// plain scrollers.
void ZNRDocumentWindowController::preferenceQVPageNavigatorInScrollerDidChange(Notification* notification) {
    if (!scrollView_) return;
    bool flag = notification && fromObject<bool>(notification->object());
    if (auto* h = dynamicCast<QVDocumentScroller>(scrollView_->horizontalScroller()))
        h->setShouldDrawPageNumbers(flag);
    if (auto* v = dynamicCast<QVDocumentScroller>(scrollView_->verticalScroller()))
        v->setShouldDrawPageNumbers(flag);
}

// ---- Scroll -----------------------------------------------------------------

Point ZNRDocumentWindowController::documentScroll() const {
    // The scroll position is the origin of the clip view's bounds, the same coordinates that
    // setDocumentScrollTo takes, so a value read here can be set again at the same zoom.
    return scrollView_ && scrollView_->contentView() ? scrollView_->contentView()->bounds().origin
                                                     : Point{0, 0};
}

void ZNRDocumentWindowController::setDocumentScrollTo(Point point) {
    if (!scrollView_ || !scrollView_->contentView()) return;
    // Moving the clip view does not move the scrollers; the call after it brings their knobs into
    // line with the new position.
    scrollView_->contentView()->scrollToPoint(point);
    scrollView_->reflectScrolledClipView(scrollView_->contentView());
}

// Scrolls no further than needed to show the selected page. Its frame is already in the document
// view's coordinates and needs no conversion.
void ZNRDocumentWindowController::scrollSelectedPageViewToVisible() {
    ZNRDocumentView* view = documentView();
    ZNRPageView* pageView = selectedPageView();
    if (view && pageView) view->scrollRectToVisible(pageView->frame());
}
