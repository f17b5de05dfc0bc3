/*
 * Ties a window to the controller that loads it and to the document it shows. The window is made
 * lazily: the first request runs the will-load hooks, the nib, the cascade and the did-load hooks,
 * in that order, and later requests return the window already held. Closing takes two steps: a
 * query that may ask the document, then a notice that detaches the controller and may close the
 * document.
 */
#include "appkit/WindowController.h"

#include "appkit/Document.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ProcessReset.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(WindowController, "NSWindowController")

namespace {

// Where the next cascaded window goes; zero until the first one is shown.
Point& cascadePoint() {
    static Point point{};
    return point;
}

[[maybe_unused]] const bool windowControllerResetRegistered = [] {
    addProcessReset([] { cascadePoint() = {}; });
    return true;
}();

} // namespace

void WindowController::describeClass(ClassBuilder<WindowController>& b) {
    NS_METHODS(b, windowWillLoad, windowDidLoad, loadWindow, showWindow, close, windowNibName, owner,
               isWindowLoaded, synchronizeWindowTitleWithDocumentName, shouldCloseWindow, windowWillClose)
        .method("windowTitleForDocumentDisplayName:", &WindowController::windowTitleForDocumentDisplayName)
        NS_PROPERTIES((window, setWindow), (document, setDocument),
                      (shouldCascadeWindows, setShouldCascadeWindows),
                      (shouldCloseDocument, setShouldCloseDocument));
}

Ref<WindowController> WindowController::withWindow(Window* window) {
    auto controller = make<WindowController>();
    controller->setWindow(window);
    return controller;
}

Ref<WindowController> WindowController::withWindowNibName(std::string nibName, Object* owner) {
    return make<WindowController>(std::move(nibName), owner);
}

void WindowController::setWindow(Window* window) {
    if (window_.get() == window) return;
    // The old window's back link is cleared only while it still names this controller, since
    // another controller may have taken that window over.
    if (window_ && window_->windowController() == this) window_->setWindowController(nullptr);
    window_ = Ref<Window>(window);
    if (window) {
        window->setWindowController(this);
        window->setNextResponder(this);
    }
}

void WindowController::loadWindow() {
    if (nibName_.empty() || window_) return;
    if (!Nib::loadNibNamed(nibName_, owner()))
        raise(NSInternalInconsistencyException, "WindowController: no nib named %@", nibName_);
}

Window* WindowController::window() {
    if (window_ || nibName_.empty()) return window_.get();
    // The hooks and the nib run outside code that could release this controller or its document,
    // so both are held until the end.
    Ref<WindowController> keep(this);
    Ref<Document> document(document_.get());
    if (document) document->windowControllerWillLoadNib(this);
    windowWillLoad();
    loadWindow();
    // A nib can load without setting a window; the did-load hooks are then skipped, and the next
    // request tries the nib again.
    if (!window_) return nullptr;
    // While the point is zero the window stays where the nib put it, and only the place for the
    // next window is recorded.
    if (shouldCascade_) cascadePoint() = window_->cascadeTopLeftFromPoint(cascadePoint());
    windowDidLoad();
    if (document) document->windowControllerDidLoadNib(this);
    synchronizeWindowTitleWithDocumentName();
    return window_.get();
}

void WindowController::showWindow(Object*) {
    if (Window* w = window()) w->makeKeyAndOrderFront(this);
}

void WindowController::close() {
    if (window_) window_->close();
}

void WindowController::setDocument(Document* document) {
    document_ = document;
    synchronizeWindowTitleWithDocumentName();
}

void WindowController::synchronizeWindowTitleWithDocumentName() {
    if (!document_ || !window_) return;
    window_->setTitle(windowTitleForDocumentDisplayName(document_->displayName()));
    if (!document_->fileName().empty()) window_->setRepresentedFilename(document_->fileName());
}

bool WindowController::shouldCloseWindow() {
    Ref<Document> document(document_.get());
    if (!document) return true;
    // The count includes this controller. With two and the flag unset, the window closes without
    // asking; with one, canClose decides.
    bool last = document->windowControllers().size() <= 1;
    if (!(last || shouldCloseDocument_)) return true;
    return document->canClose();
}

void WindowController::windowWillClose() {
    // The document owns its controllers, so the removal below may drop the last other reference to
    // this one.
    Ref<WindowController> keep(this);
    Ref<Document> document(document_.get());
    if (!document) return;
    bool closeDocument = shouldCloseDocument_ || document->windowControllers().size() <= 1;
    document->removeWindowController(this);
    if (closeDocument && document->windowControllers().empty()) document->close();
}

} // namespace ns
