/*
 * Pages through a document with two windows that trade places. startPresentation builds both,
 * loadPage puts the page named by pageCounter_ into the one behind, and displayPage brings that
 * one forward, swaps the two references and copies the counter to displayedPageNumber_.
 * loadNextPage then fills the window that went behind. Timer ticks, keys and clicks share these
 * steps, so their order matters. Time, loop and start page are read back from the document at each
 * use, not cached here.
 */
#include "ZNRVXPresentationManager.h"

#include "QVShowmereInspector.h"
#include "QVUIShowmerePlugin.h"
#include "ZNRVXPageView.h"
#include "ZNRVXPresentationControlView.h"
#include "ZNRVXWindow.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QVKApplication/windows/KLTTipWindow.h"
#include "appkit/Application.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/Image.h"
#include "appkit/Screen.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace ns;

NS_DEFINE_CLASS(ZNRVXPresentationManager)

void ZNRVXPresentationManager::describeClass(ClassBuilder<ZNRVXPresentationManager>& b) {
    NS_METHODS(b, presentationDocument, setPresentationDocument, presentationInspector,
               setPresentationInspector, smallWindow, setSmallWindow, onScreenHints, setOnScreenHints, setPageNumber,
               pageNumber, secondsPerPage, setSecondsPerPage, useTimer, setUseTimer, runInLoop, setRunInLoop,
               shouldUseTimer, shouldRunInLoop, backgroundColor, setBackgroundColor, totalPages, undoManager,
               startPresentation, stopPresentation, presentationRunning, displayNextPage, displayPreviousPage,
               displayFirstPage, displayLastPage, displayPageNumber, loadPageNumber, pageCounter, setPageCounter,
               displayedPageNumber, setDisplayedPageNumber, toggleTimer, toggleLoop, toggleOnScreenHints,
               toggleShowHelp, toggleCursorImage, toggleHideCursor, setSecondsPerPageAndUseTimer, loadPage,
               loadNextPage, displayPage, displayPageAndLoadNextPage, cutTransition, showNextViewAndSwap,
               startTimer, stopTimer, hideCursor, unhideCursor, setShowHelp, showHelpTipWindow,
               showTipWindowWithString, showTipWindowWithAttributedString, showTipWindowWithMessageFromFile,
               removeTipWindowAfterDelay, removeTipWindowNow, updateTipWindowPosition, sharedTipWindowAttributes,
               laserImage, windowDidMove, timer, displayWindow, nextWindow, screenRect,
               presentationScale, showHelp, cursorHidden, currentCursor, laserCursor)
        .method("removeTipWindowAfterDelay", &ZNRVXPresentationManager::removeTipWindowAfterDefaultDelay)
        NS_MEMBERS(presentationManager, sharedPresentationTipWindow);
}

Ref<ZNRVXPresentationManager> ZNRVXPresentationManager::presentationManager() {
    return make<ZNRVXPresentationManager>();
}

ZNRVXPresentationManager::ZNRVXPresentationManager() {
    setShowHelp(false);
    // Without the picture laserCursor_ stays null, and toggleCursorImage keeps to the arrow.
    if (Image* image = laserImage()) laserCursor_ = Cursor::cursorWithImage(image, {7, 7});
}

ZNRVXPresentationManager::~ZNRVXPresentationManager() {
    // The repeating timer calls this object, so it must not go on after it. A hide still in force
    // is undone as well, or the pointer would stay hidden.
    stopTimer();
    if (cursorHidden_) Cursor::unhide();
}

// ---- configuration

void ZNRVXPresentationManager::setPresentationDocument(ZNRDocument* document) {
    if (document != document_.get()) document_ = Ref<ZNRDocument>(document);
    tellInspectorToRevert();
}

void ZNRVXPresentationManager::setPresentationInspector(QVShowmereInspector* inspector) {
    presentationInspector_ = inspector;
}

void ZNRVXPresentationManager::tellInspectorToRevert() {
    if (QVShowmereInspector* inspector = presentationInspector_.get()) inspector->revertDocument(document_.get());
}

void ZNRVXPresentationManager::tellInspectorOk() {
    if (QVShowmereInspector* inspector = presentationInspector_.get()) inspector->ok(this);
}

void ZNRVXPresentationManager::setSmallWindow(bool flag) {
    smallWindow_ = flag;
    // Its sizes follow the window rectangle, which the choice changes.
    sharedTipAttributes_() = nullptr;
}

void ZNRVXPresentationManager::setPageNumber(int page) {
    setPageCounter(page);
    // The bounded counter is stored, not the argument: asked for page 9 of an idle 5-page document
    // with the timer off, it stores 5.
    if (document_) document_->setPresentationStartPage(pageCounter_);
}

int ZNRVXPresentationManager::pageNumber() const { return document_ ? document_->presentationStartPage() : 1; }

int ZNRVXPresentationManager::secondsPerPage() const {
    return document_ ? int(document_->presentationSecondsPerPage()) : 0;
}

bool ZNRVXPresentationManager::useTimer() const { return document_ && document_->presentationUseTimer(); }
bool ZNRVXPresentationManager::runInLoop() const { return document_ && document_->presentationRunInLoop(); }
// With a single page there is nothing to turn to, so the document's setting is kept but not acted
// on.
bool ZNRVXPresentationManager::shouldUseTimer() const { return useTimer() && totalPages() > 1; }
bool ZNRVXPresentationManager::shouldRunInLoop() const { return runInLoop() && totalPages() > 1; }
int ZNRVXPresentationManager::totalPages() const { return document_ ? int(document_->numberOfPages()) : 0; }
UndoManager* ZNRVXPresentationManager::undoManager() const { return document_ ? document_->undoManager() : nullptr; }

Color* ZNRVXPresentationManager::backgroundColor() const {
    return document_ ? document_->presentationBackgroundColor() : nullptr;
}

void ZNRVXPresentationManager::setBackgroundColor(Color* color) {
    if (document_) document_->setPresentationBackgroundColor(color);
}

void ZNRVXPresentationManager::setRunInLoop(bool flag) {
    if (!document_) return;
    document_->setPresentationRunInLoop(flag);
    reloadPageBehind();
}

// The page waiting behind was chosen by the loop setting of the time: at the
// last page it is the last page again, or the first. Without this, the next
// page after turning the loop on there would show the same page once more.
void ZNRVXPresentationManager::reloadPageBehind() {
    if (presentationRunning_) loadNextPage();
}

void ZNRVXPresentationManager::setUseTimer(bool flag) {
    if (!document_) return;
    // Compared before the document is written, so the hint comes only with a real change: paging
    // by hand with the timer already off stays quiet.
    if (flag != document_->presentationUseTimer() && onScreenHints_) hint(flag ? "Timer On" : "Timer Off");
    document_->setPresentationUseTimer(flag);
    if (shouldUseTimer() && presentationRunning_) {
        // Started first, so the next turn comes about a full interval after the one made here.
        // With 0 seconds no timer starts, yet the page still turns once.
        startTimer();
        // Switching the timer on pages on at once.
        displayPageAndLoadNextPage();
    } else {
        stopTimer();
    }
    tellInspectorToRevert();
    setShowHelp(false);
}

void ZNRVXPresentationManager::setSecondsPerPage(int seconds) {
    if (!document_) return;
    seconds = std::max(seconds, 0);
    document_->setPresentationSecondsPerPage(float(seconds));
    if (onScreenHints_) {
        if (seconds == 1)
            hint("Timer set to 1 second");
        else {
            showTipWindowWithString(format(QVShowmereString("Timer set to %i seconds"), seconds));
            removeTipWindowAfterDefaultDelay();
        }
    }
    if (shouldUseTimer()) {
        // A timer's interval is fixed when it is made, and startTimer does nothing while one
        // exists, so the old one has to go first.
        stopTimer();
        startTimer();
    }
    setShowHelp(false);
}

void ZNRVXPresentationManager::setSecondsPerPageAndUseTimer(int seconds) {
    // Written straight to the document, as setUseTimer would show its own hint and turn the page
    // at once. setSecondsPerPage then starts the timer with the new time.
    if (document_) document_->setPresentationUseTimer(true);
    setSecondsPerPage(seconds);
}

// ---- starting and stopping

void ZNRVXPresentationManager::startPresentation() {
    if (presentationRunning_ || !document_ || totalPages() == 0) return;
    std::vector<Ref<Screen>> screens = Screen::screens();
    Screen* screen = screens.size() >= 2 ? screens[1].get() : screens.empty() ? Screen::mainScreen() : screens[0].get();
    // 1024 by 768 serves when there is no screen to ask. From a 1200 by 900 screen the small
    // window gets a size of 400 by 300 at (120, 90).
    const Rect frame = screen ? screen->frame() : Rect{{0, 0}, {1024, 768}};
    const float w = frame.size.width, h = frame.size.height;
    // The small window's origin is in global coordinates: the screen's own origin is not added.
    screenRect_ = smallWindow_ ? Rect{{w / 10, h / 10}, {w / 3, h / 3}} : frame;
    sharedTipAttributes_() = nullptr;

    displayWindow_ = newPresentationWindow();
    nextWindow_ = newPresentationWindow();
    nextWindow_->setHasShadow(smallWindow_);

    const Size first = document_->pageWithNumber(1)->size();
    const float W = screenRect_.size.width, H = screenRect_.size.height;
    // The smaller ratio lets the whole of page 1 fit: 800 by 600 in 1200 by 800 gives 1.5 and
    // 1.33, so 1.33 is taken. Later pages use the same scale, which keeps their sizes in
    // proportion.
    presentationScale_ = std::min(first.width > 0 ? W / first.width : 1, first.height > 0 ? H / first.height : 1);
    if (!(presentationScale_ > 0)) presentationScale_ = 1;
    for (ZNRVXWindow* window : {displayWindow_.get(), nextWindow_.get()}) {
        Ref<ZNRVXPageView> view = make<ZNRVXPageView>();
        view->initWithPage(ZNRPage::blankPageWithSize({0, 0}).get());
        view->setViewScale(presentationScale_);
        window->setPageView(view.get());
    }

    // Set before the steps below, because startTimer and displayPage do nothing while it is false.
    // With the counter at 3 of 5, loadPage puts page 3 behind, the swap shows it, and page 4 is
    // loaded behind.
    presentationRunning_ = true;
    loadPage();
    if (shouldUseTimer()) startTimer();
    if (!smallWindow_) hideCursor();
    displayPageAndLoadNextPage();
    // In the small window the swap only orders the window to the front; it has to be key for the
    // keys to reach its control view.
    displayWindow_->makeKeyAndOrderFront(nullptr);
}

Ref<ZNRVXWindow> ZNRVXPresentationManager::newPresentationWindow() {
    Ref<ZNRVXWindow> window = ZNRVXWindow::windowWithContentRect(screenRect_, BorderlessWindowMask);
    window->setReleasedWhenClosed(false);
    // Full screen has to lie above even the screen saver's level, while the small window shares
    // the level of ordinary windows.
    window->setLevel(smallWindow_ ? NormalWindowLevel : ScreenSaverWindowLevel + 1);
    window->setFillsScreen(!smallWindow_);
    window->setBackgroundColor(backgroundColor());
    Ref<ZNRVXPresentationControlView> control =
        ZNRVXPresentationControlView::controlViewWithFrame(Rect{{0, 0}, screenRect_.size});
    control->setPresentationManager(this);
    window->setContentView(control.get());
    window->makeFirstResponder(control.get());
    window->setHidesOnDeactivate(!smallWindow_);
    window->setDelegate(this);
    return window;
}

// Also runs when no show is on: null windows are skipped and the other steps reset state. The
// timer goes first, so that no tick pages while the windows are being closed.
void ZNRVXPresentationManager::stopPresentation() {
    stopTimer();
    sharedPresentationTipWindow()->orderOut(nullptr);
    removeTipWindowNow();
    showHelp_ = false;
    // The key or click that stops the show is still being handled by one of
    // the windows: they go once it is done.
    std::vector<Ref<ZNRVXWindow>> closed;
    for (Ref<ZNRVXWindow>* window : {&nextWindow_, &displayWindow_}) {
        if (!*window) continue;
        (*window)->setDelegate(nullptr);
        (*window)->close();
        closed.push_back(std::exchange(*window, nullptr));
    }
    // The block does nothing itself; its copy of the references keeps the windows alive until the
    // timer has fired on a later pass of the run loop.
    if (!closed.empty()) Timer::scheduledTimer(0, false, [closed](Timer*) {});
    presentationRunning_ = false;
    setPageCounter(1);
    displayedPageNumber_ = 0;
    Cursor::arrowCursor()->set();
    currentCursor_ = 0;
    unhideCursor();
    tellInspectorToRevert();
}

// ---- paging

void ZNRVXPresentationManager::loadPage() {
    if (!nextWindow_ || !document_) return;
    ZNRPage* page = document_->pageWithNumber(unsigned(std::max(pageCounter_, 0)));
    ZNRVXPageView* view = nextWindow_->pageView();
    if (!page || !view) return;
    // Taken out without a redraw of the empty window: it is drawn once, with the page.
    view->removeFromSuperview();
    view->setPage(page);
    view->deselectAllGraphics();
    const Size size = page->size();
    const float s = presentationScale_, W = screenRect_.size.width, H = screenRect_.size.height;
    view->setViewScale(s);
    // Half of the leftover space goes on each side: a 600-point page at scale 1.5 in a 1200-point
    // window is 900 wide and starts at 150. A page larger than the first can get a negative origin
    // and is then cut off evenly on both sides.
    view->setFrame(Rect{{(W - size.width * s) * 0.5f, (H - size.height * s) * 0.5f}, {size.width * s, size.height * s}});
    // Page bounds on a scaled frame let the view draw in page coordinates.
    view->setBounds(page->bounds());
    nextWindow_->insertPageView();
}

void ZNRVXPresentationManager::loadPageNumber(int page) {
    setPageCounter(page);
    loadPage();
}

// Past the end setPageCounter settles the number: on page 5 of 5 the request for 6 becomes 1 in a
// loop, and otherwise page 5 is loaded again.
void ZNRVXPresentationManager::loadNextPage() { loadPageNumber(displayedPageNumber_ + 1); }

bool ZNRVXPresentationManager::displayPage() {
    if (!presentationRunning_ || !displayWindow_) return false;
    cutTransition();
    displayedPageNumber_ = pageCounter_;
    displayWindow_->makeFirstResponder(displayWindow_->contentView());
    tellInspectorToRevert();
    return true;
}

void ZNRVXPresentationManager::cutTransition() { showNextViewAndSwap(); }

void ZNRVXPresentationManager::showNextViewAndSwap() {
    // Drawn while still behind, so that it comes forward complete.
    nextWindow_->displayIfNeeded();
    if (smallWindow_)
        nextWindow_->orderFront(nullptr);
    else
        nextWindow_->makeKeyAndOrderFront(nullptr);
    // Only the references trade roles: the window now behind still holds the old page and is the
    // one loadPage fills next.
    std::swap(displayWindow_, nextWindow_);
    tellInspectorToRevert();
}

void ZNRVXPresentationManager::displayPageAndLoadNextPage() {
    if (!displayPage()) return;
    loadNextPage();
}

void ZNRVXPresentationManager::setPageCounter(int page) {
    if (page == pageCounter_) return;
    const int pages = totalPages();
    if (presentationRunning_ && shouldRunInLoop()) {
        // Wraps both ways: of 5 pages, 6 becomes 1 and 0 becomes 5.
        pageCounter_ = page > pages ? 1 : page <= 0 ? pages : page;
        return;
    }
    // Past the last page the timer leaves the counter where it is.
    if (shouldUseTimer() && page == pages + 1) return;
    // Clamps to the page range, and to 1 when there are no pages, so the counter never falls below
    // 1.
    pageCounter_ = page <= 0 ? 1 : page > pages ? std::max(pages, 1) : page;
}

void ZNRVXPresentationManager::displayNextPage() {
    if (!presentationRunning_) return;
    const int shown = displayedPageNumber_;
    // Paging by hand switches the timer off, in the document too.
    setUseTimer(false);
    // On the last page only a loop of more than one page goes on; otherwise the beep leaves the
    // page as it is.
    if (shown != totalPages() || shouldRunInLoop())
        displayPageAndLoadNextPage();
    else
        Beep();
}

void ZNRVXPresentationManager::displayPreviousPage() {
    if (!presentationRunning_) return;
    const int shown = displayedPageNumber_;
    setUseTimer(false);
    if (shown == 1 && !shouldRunInLoop()) {
        Beep();
        return;
    }
    // Going back from 3 loads page 2 behind and swaps. The window now behind still holds page 3,
    // so setting the counter to 3 is enough and nothing is reloaded. From page 1 in a loop of 5, 0
    // wraps to 5, and the counter then wraps from 6 to 1.
    displayPageNumber(shown - 1);
    // The page that went behind.
    setPageCounter(displayedPageNumber_ + 1);
    tellInspectorOk();
}

void ZNRVXPresentationManager::displayFirstPage() {
    if (!presentationRunning_) return;
    setUseTimer(false);
    displayPageNumber(1);
    tellInspectorOk();
}

void ZNRVXPresentationManager::displayLastPage() {
    if (!presentationRunning_) return;
    setUseTimer(false);
    displayPageNumber(totalPages());
    tellInspectorOk();
}

void ZNRVXPresentationManager::displayPageNumber(int page) {
    const int shown = displayedPageNumber_;
    if (page == shown) return;
    if (page == shown - 1) {
        loadPageNumber(page);
        displayPage();
    } else if (page == shown + 1) {
        // The page after the shown one is already waiting behind, so only the counter needs
        // setting before the swap.
        setPageCounter(page);
        displayPageAndLoadNextPage();
    } else {
        loadPageNumber(page);
        displayPageAndLoadNextPage();
    }
}

// ---- timer

void ZNRVXPresentationManager::startTimer() {
    if (timer_ || !presentationRunning_) return;
    // No seconds per page: the page stays until the user pages or sets a
    // time. A timer of no interval would race through the pages unreadably
    // and crowd out the keys that could stop it.
    if (secondsPerPage() <= 0) return;
    // The timer sends the method by name, so a rename has to change this string as well as the
    // list in describeClass.
    timer_ = Timer::scheduledTimer(double(secondsPerPage()), this, SEL("displayPageAndLoadNextPage"), nullptr, true);
}

void ZNRVXPresentationManager::stopTimer() {
    if (!timer_) return;
    // The run loop holds the timer too, so dropping the reference alone would leave it firing.
    timer_->invalidate();
    timer_ = nullptr;
}

// ---- keyboard commands

void ZNRVXPresentationManager::toggleTimer() {
    setUseTimer(!useTimer());
    tellInspectorToRevert();
}

void ZNRVXPresentationManager::toggleLoop() {
    if (!document_) return;
    document_->setPresentationRunInLoop(!document_->presentationRunInLoop());
    reloadPageBehind();
    tellInspectorToRevert();
    setShowHelp(false);
    if (onScreenHints_) hint(runInLoop() ? "Loop On" : "Loop Off");
}

void ZNRVXPresentationManager::toggleOnScreenHints() {
    onScreenHints_ = !onScreenHints_;
    tellInspectorToRevert();
    setShowHelp(false);
    // Not tied to the flag, so that switching hints off is announced as well.
    hint(onScreenHints_ ? "Hints On" : "Hints Off");
}

void ZNRVXPresentationManager::toggleCursorImage() {
    if (currentCursor_ == 0 && laserCursor_) {
        laserCursor_->set();
        currentCursor_ = 1;
    } else {
        Cursor::arrowCursor()->set();
        currentCursor_ = 0;
    }
    setShowHelp(false);
    if (onScreenHints_) hint(currentCursor_ == 1 ? "Laser pointer" : "Arrow pointer");
}

void ZNRVXPresentationManager::toggleHideCursor() {
    if (cursorHidden_)
        unhideCursor();
    else
        hideCursor();
    setShowHelp(false);
    if (onScreenHints_) hint(cursorHidden_ ? "Cursor hidden" : "Cursor visible");
}

void ZNRVXPresentationManager::toggleShowHelp() { setShowHelp(!showHelp_); }

// Hiding nests in the platform: each hide of this manager is undone once.
void ZNRVXPresentationManager::hideCursor() {
    if (cursorHidden_) return;
    Cursor::hide();
    cursorHidden_ = true;
}

void ZNRVXPresentationManager::unhideCursor() {
    if (!cursorHidden_) return;
    Cursor::unhide();
    cursorHidden_ = false;
}

Image* ZNRVXPresentationManager::laserImage() const {
    // Looked up on first use and cached; a failed lookup caches nothing and is tried again at the
    // next call.
    if (!laserImage_) laserImage_ = Image::imageNamedInBundle("LaserCursor", QVShowmereBundle());
    return laserImage_.get();
}

// ---- windows

void ZNRVXPresentationManager::windowDidMove(Notification* notification) {
    auto* moved = dynamicCast<ZNRVXWindow>(notification ? notification->object() : nullptr);
    if (!moved || movingWindows_) return;
    ZNRVXWindow* other = moved == displayWindow_.get() ? nextWindow_.get()
                         : moved == nextWindow_.get()  ? displayWindow_.get()
                                                       : nullptr;
    if (!other) return;
    // Moving the other window can bring this notification again, and the flag stops the two from
    // answering each other. Sharing one origin keeps the picture in place at the next swap.
    movingWindows_ = true;
    other->setFrameOrigin(moved->frame().origin);
    movingWindows_ = false;
    updateTipWindowPosition();
}
