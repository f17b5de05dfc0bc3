/*
 * Ties the pane's controls to a presentation manager that holds the settings and runs the show.
 * awakeFromNib points the controls at handlers here; a handler passes its value to the manager,
 * usually follows with revert or ok, and names the undo action last where it has one.
 * revertDocument goes the other way, filling the controls from the manager and the document it is
 * given. While no show runs, revert keeps handing the current document to the manager; once one
 * runs, the presented document stays in charge.
 */
#include "QVShowmereInspector.h"

#include "QVUIShowmerePlugin.h"
#include "ZNRVXPresentationManager.h"

#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/Nib.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <string>

using namespace ns;

NS_DEFINE_CLASS(QVShowmereInspector)

void QVShowmereInspector::describeClass(ClassBuilder<QVShowmereInspector>& b) {
    NS_METHODS(b, revertDocument, pageNumber, selectNextPage, selectPreviousPage, startPresentation, stopPresentation,
               setUseTimer, setTiming, setBackgroundColor, setSmallWindow, setOnScreenHints, setRunInLoop,
               setPageNumber)
        NS_PROPERTIES((presentationManager), (nextPageButton, setNextPageButton),
                      (previousPageButton, setPreviousPageButton),
                      (startPresentationButton, setStartPresentationButton),
                      (stopPresentationButton, setStopPresentationButton),
                      (useTimerTickBox, setUseTimerTickBox), (smallWindowTickBox, setSmallWindowTickBox),
                      (timerAdjustmentSlider, setTimerAdjustmentSlider),
                      (timerAdjustmentTextField, setTimerAdjustmentTextField), (loopTickBox, setLoopTickBox),
                      (onScreenHintsTickBox, setOnScreenHintsTickBox),
                      (backgroundColorWell, setBackgroundColorWell),
                      (pageCounterTextField, setPageCounterTextField));
}

QVShowmereInspector::~QVShowmereInspector() {
    // A running show ends with the pane that controls it. The manager is still null if
    // awakeFromNib never ran.
    if (presentationManager_ && presentationManager_->presentationRunning()) presentationManager_->stopPresentation();
}

std::string QVShowmereInspector::displayName() { return QVShowmereString("Presentation Inspector"); }

void QVShowmereInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    auto wire = [this](Control* control, SEL action) {
        // An outlet that was not connected is passed over, so a pane may lack some of the
        // controls.
        if (!control) return;
        control->setTarget(this);
        control->setAction(action);
    };
    wire(nextPageButton_.get(), NS_ACTION(QVShowmereInspector::selectNextPage).selector());
    wire(previousPageButton_.get(), NS_ACTION(QVShowmereInspector::selectPreviousPage).selector());
    wire(startPresentationButton_.get(), NS_ACTION(QVShowmereInspector::startPresentation).selector());
    wire(stopPresentationButton_.get(), NS_ACTION(QVShowmereInspector::stopPresentation).selector());
    wire(useTimerTickBox_.get(), NS_ACTION(QVShowmereInspector::setUseTimer).selector());
    wire(smallWindowTickBox_.get(), NS_ACTION(QVShowmereInspector::setSmallWindow).selector());
    // The slider and the seconds field share one action, which reads either through Control's
    // intValue.
    wire(timerAdjustmentSlider_.get(), NS_ACTION(QVShowmereInspector::setTiming).selector());
    wire(timerAdjustmentTextField_.get(), NS_ACTION(QVShowmereInspector::setTiming).selector());
    wire(loopTickBox_.get(), NS_ACTION(QVShowmereInspector::setRunInLoop).selector());
    wire(onScreenHintsTickBox_.get(), NS_ACTION(QVShowmereInspector::setOnScreenHints).selector());
    wire(backgroundColorWell_.get(), NS_ACTION(QVShowmereInspector::setBackgroundColor).selector());
    wire(pageCounterTextField_.get(), NS_ACTION(QVShowmereInspector::setPageNumber).selector());
    if (timerAdjustmentTextField_) timerAdjustmentTextField_->setDelegate(this);
    if (pageCounterTextField_) pageCounterTextField_->setDelegate(this);
    // The manager is fetched once; waking again keeps the one already held. It gets its document
    // before it is told of this inspector.
    if (!presentationManager_) {
        presentationManager_ = ZNRVXPresentationManager::presentationManager();
        presentationManager_->setPresentationDocument(currentDocument());
        presentationManager_->setPresentationInspector(this);
    }
}

void QVShowmereInspector::revert(Object* sender) {
    // Read before the base class reverts, so the idle branch below hands over the document that
    // was current on entry.
    ZNRDocument* current = currentDocument();
    QVInspector::revert(sender);
    if (!presentationManager_) return;
    // While a show runs the pane shows the presented document, whatever is current.
    if (presentationManager_->presentationRunning())
        revertDocument(presentationManager_->presentationDocument());
    else
        presentationManager_->setPresentationDocument(current);
}

namespace {
void showmereSetState(Button* box, bool on, bool enabled) {
    if (!box) return;
    box->setState(on ? OnState : OffState);
    box->setEnabled(enabled);
}

void showmereEnable(Control* control, bool enabled) {
    if (control) control->setEnabled(enabled);
}

// Only OnState counts as on; a null sender or one that is not a Button reads as off.
bool showmereIsOn(Object* sender) {
    auto* box = dynamicCast<Button>(sender);
    return box && box->state() == OnState;
}
} // namespace

// A null document is allowed: it counts as 0 pages, which disables Start, the timer, the loop, the
// page field and the colour well.
void QVShowmereInspector::revertDocument(ZNRDocument* document) {
    ZNRVXPresentationManager* manager = presentationManager_.get();
    if (!manager) return;
    const int pages = document ? int(document->numberOfPages()) : 0;
    const bool running = manager->presentationRunning();
    const int shown = manager->displayedPageNumber();
    // Stop needs a running show and Start needs none, so the two are never enabled together. With
    // no show and no document both are disabled.
    showmereEnable(stopPresentationButton_.get(), running);
    showmereEnable(startPresentationButton_.get(), !running && document);
    // A single page leaves nothing to turn to, so the box is disabled but still shows the stored
    // setting.
    showmereSetState(useTimerTickBox_.get(), manager->useTimer(), pages > 1);
    const int seconds = manager->secondsPerPage();
    if (timerAdjustmentSlider_) timerAdjustmentSlider_->setIntValue(seconds);
    if (timerAdjustmentTextField_) KLTUpdateStringValue(timerAdjustmentTextField_.get(), String::with(std::to_string(seconds)).get());
    // With 5 pages and no loop, page 1 enables only Next, page 5 only Previous, and page 3 both.
    // Looping enables both on every page. The test here is shouldRunInLoop, while the loop box
    // below shows runInLoop.
    showmereEnable(previousPageButton_.get(), running && (shown > 1 || manager->shouldRunInLoop()));
    showmereEnable(nextPageButton_.get(), running && (shown < pages || manager->shouldRunInLoop()));
    if (pageCounterTextField_) {
        // During a show the field follows the page on display; otherwise it holds the start page.
        const int page = running ? shown : manager->pageNumber();
        KLTUpdateStringValue(pageCounterTextField_.get(), String::with(std::to_string(page)).get());
        pageCounterTextField_->setEnabled(document != nullptr);
    }
    if (backgroundColorWell_) {
        // Without a colour from the manager the well keeps the one it has.
        if (Color* colour = manager->backgroundColor()) backgroundColorWell_->setColor(colour);
        backgroundColorWell_->setEnabled(document != nullptr);
    }
    // The window choice is locked while a show runs, and the hints box below is disabled as long
    // as the small window is chosen.
    showmereSetState(smallWindowTickBox_.get(), manager->smallWindow(), !running);
    showmereSetState(loopTickBox_.get(), manager->runInLoop(), pages > 1);
    showmereSetState(onScreenHintsTickBox_.get(), manager->onScreenHints(), !manager->smallWindow());
}

int QVShowmereInspector::pageNumber() const { return pageCounterTextField_ ? pageCounterTextField_->intValue() : 0; }

// The name is a key into the plug-in's texts. Callers change the setting first, so the name falls
// on the undo step of that change. Without a manager or an undo manager nothing happens.
void QVShowmereInspector::nameUndoAction(const char* name) {
    if (UndoManager* undo = presentationManager_ ? presentationManager_->undoManager() : nullptr)
        undo->setActionName(QVShowmereString(name));
}

void QVShowmereInspector::selectNextPage(Object*) {
    // The manager moves first, so that the revert finds the new page number when it enables the
    // paging buttons.
    presentationManager_->displayNextPage();
    revert(this);
}

void QVShowmereInspector::selectPreviousPage(Object*) {
    presentationManager_->displayPreviousPage();
    revert(this);
}

void QVShowmereInspector::startPresentation(Object*) {
    // A half-typed page number or time counts first.
    controlEndTextEditing();
    // Handed over again right before the start, so the show takes the document current now and not
    // one set by an earlier revert.
    presentationManager_->setPresentationDocument(currentDocument());
    presentationManager_->startPresentation();
    revert(this);
}

void QVShowmereInspector::stopPresentation(Object*) {
    presentationManager_->stopPresentation();
    revert(this);
}

void QVShowmereInspector::setUseTimer(Object* sender) {
    // Read once, so that the setting and the undo name agree.
    const bool on = showmereIsOn(sender);
    presentationManager_->setUseTimer(on);
    ok(this);
    nameUndoAction(on ? "set timer on" : "set timer off");
}

void QVShowmereInspector::setTiming(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    if (!control) return;
    // The number goes to the manager as intValue reads it; the slider's limits do not bind what is
    // typed in the field.
    presentationManager_->setSecondsPerPage(control->intValue());
    revert(this);
    nameUndoAction("set presentation timer");
}

void QVShowmereInspector::setBackgroundColor(Object* sender) {
    auto* well = dynamicCast<ColorWell>(sender);
    Color* colour = well ? well->color() : nullptr;
    // This compares objects, not colour values: it stops the very colour object the manager
    // already holds from being set again and named as an undo step.
    if (!colour || colour == presentationManager_->backgroundColor()) return;
    presentationManager_->setBackgroundColor(colour);
    ok(this);
    nameUndoAction("set background color");
}

void QVShowmereInspector::setSmallWindow(Object* sender) {
    presentationManager_->setSmallWindow(showmereIsOn(sender));
    revert(this);
}

void QVShowmereInspector::setOnScreenHints(Object* sender) {
    presentationManager_->setOnScreenHints(showmereIsOn(sender));
    ok(this);
}

void QVShowmereInspector::setRunInLoop(Object* sender) {
    const bool on = showmereIsOn(sender);
    presentationManager_->setRunInLoop(on);
    ok(this);
    nameUndoAction(on ? "set run in loop on" : "set run in loop off");
}

void QVShowmereInspector::setPageNumber(Object* sender) {
    auto* control = dynamicCast<Control>(sender);
    if (!control) return;
    ZNRVXPresentationManager* manager = presentationManager_.get();
    manager->setPageNumber(control->intValue());
    // The start page is read back from the manager, so what it stored decides the move, not the
    // text typed.
    const int start = manager->pageNumber(), shown = manager->displayedPageNumber();
    // Without a show the page is just loaded. During one, with page 4 on display, a start page of
    // 3 goes through selectPreviousPage, 5 through selectNextPage, 9 is displayed directly, and 4
    // moves nothing. The neighbouring pages thus take the same path as the buttons, with its
    // revert.
    if (!manager->presentationRunning()) {
        manager->loadPageNumber(start);
    } else if (shown == start + 1) {
        selectPreviousPage(sender);
    } else if (start == shown + 1) {
        selectNextPage(sender);
    } else if (start != shown) {
        manager->displayPageNumber(start);
    }
    if (pageCounterTextField_) {
        // The field ends up with the page really on display, even if that differs from the number
        // typed, and its text is selected so that the next number replaces it.
        KLTUpdateStringValue(pageCounterTextField_.get(), String::with(std::to_string(manager->displayedPageNumber())).get());
        pageCounterTextField_->selectText(nullptr);
    }
    nameUndoAction("set start page number");
}
