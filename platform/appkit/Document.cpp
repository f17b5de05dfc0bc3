/*
 * Ties a document's window controllers, undo manager and change count together. Notifications from
 * the undo manager move the count, and each move passes the edited state on to the loaded windows.
 * The same count decides whether canClose has to ask about unsaved changes and whether a save went
 * through. Closing detaches the controllers, closes their windows and takes the document off the
 * document controller; it does not call canClose itself.
 */
#include "appkit/Document.h"

#include "appkit/DocumentController.h"
#include "appkit/PrintInfo.h"
#include "appkit/SelectorCall.h"
#include "appkit/UnsavedChangesAlert.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(Document, "NSDocument")

namespace {

std::function<UnsavedChangesChoice(Document*)>& unsavedChangesHandler() {
    static std::function<UnsavedChangesChoice(Document*)> handler;
    return handler;
}

[[maybe_unused]] const bool documentResetRegistered = [] {
    // The handler is static and may hold captured objects, so a process reset drops it and
    // canClose goes back to the alert.
    addProcessReset([] { unsavedChangesHandler() = nullptr; });
    return true;
}();

} // namespace

void Document::describeClass(ClassBuilder<Document>& b) {
    NS_METHODS(b, addWindowController, removeWindowController, makeWindowControllers, windowNibName,
               windowControllerWillLoadNib, windowControllerDidLoadNib, showWindows, displayName, isDocumentEdited,
               close, validateMenuItem, canClose)
        .method("windowControllers", &Document::windowControllersCopy)
        .method("updateChangeCount:", &Document::updateChangeCountInt)
        .method("canCloseDocumentWithDelegate:shouldCloseSelector:contextInfo:", &Document::canCloseDocumentWithDelegate)
        NS_PROPERTIES((fileName, setFileName), (fileType, setFileType), (printInfo, setPrintInfo),
                      (undoManager, setUndoManager), (hasUndoManager, setHasUndoManager));
}

Document::~Document() {
    // The observer blocks hold a bare pointer to this document, and the undo manager may outlive
    // it, so they have to go first.
    if (undoManager_) NotificationCenter::defaultCenter()->removeObserver(this);
}

void Document::addWindowController(WindowController* controller) {
    if (!controller) return;
    if (std::none_of(windowControllers_.begin(), windowControllers_.end(),
                     [&](auto& c) { return c.get() == controller; }))
        windowControllers_.emplace_back(controller);
    // Runs for a controller already in the list too, which sets its document again without a
    // second entry.
    controller->setDocument(this);
}

void Document::removeWindowController(WindowController* controller) {
    // The list may hold the last reference, and the controller is still used after the erase.
    Ref<WindowController> keep(controller);
    std::erase_if(windowControllers_, [&](auto& c) { return c.get() == controller; });
    // A controller that already belongs to another document keeps that one.
    if (controller && controller->document() == this) controller->setDocument(nullptr);
}

void Document::makeWindowControllers() {
    std::string nib = windowNibName();
    if (nib.empty()) return;
    addWindowController(WindowController::withWindowNibName(nib, this).get());
}

void Document::showWindows() {
    // Walks a copy, so controllers added or removed while windows are being shown do not upset the
    // loop.
    for (auto& controller : windowControllersCopy()) controller->showWindow(this);
}

void Document::setFileName(std::string fileName) {
    fileName_ = std::move(fileName);
    for (auto& controller : windowControllers_) controller->synchronizeWindowTitleWithDocumentName();
}

PrintInfo* Document::printInfo() {
    // A copy keeps changes to this document's settings out of the shared ones.
    if (!printInfo_) printInfo_ = dynamicCast<PrintInfo>(PrintInfo::sharedPrintInfo()->copy());
    return printInfo_.get();
}

void Document::setPrintInfo(PrintInfo* info) { printInfo_ = Ref<PrintInfo>(info); }

// "/tmp/Plan.txt" shows as "Plan.txt", and a name without a slash shows whole. Without a file
// name, numbers 0 and 1 both give "Untitled" and 2 gives "Untitled 2".
std::string Document::displayName() const {
    if (!fileName_.empty()) {
        auto slash = fileName_.find_last_of('/');
        return slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
    }
    if (untitledNumber_ <= 1) return "Untitled";
    return "Untitled " + std::to_string(untitledNumber_);
}

// Makes the manager on first request and observes it from then on; null once hasUndoManager_ is
// off.
UndoManager* Document::undoManager() {
    if (!undoManager_ && hasUndoManager_) {
        undoManager_ = make<UndoManager>();
        observeUndoManager();
    }
    return undoManager_.get();
}

void Document::setUndoManager(UndoManager* manager) {
    // The old manager's observers go before the reference is replaced; otherwise its changes would
    // still be counted here, through a bare pointer to a manager that may be gone.
    if (undoManager_) NotificationCenter::defaultCenter()->removeObserver(this, "", undoManager_.get());
    undoManager_ = Ref<UndoManager>(manager);
    // Setting null also turns the flag off, so undoManager() does not make a new one.
    hasUndoManager_ = manager != nullptr;
    if (manager) observeUndoManager();
}

void Document::setHasUndoManager(bool flag) {
    hasUndoManager_ = flag;
    if (!flag && undoManager_) setUndoManager(nullptr);
}

// The edited state follows the undo manager: each closed top-level group is
// a change done, each undo one undone, each redo one done again.
void Document::observeUndoManager() {
    auto* center = NotificationCenter::defaultCenter();
    UndoManager* manager = undoManager_.get();
    // Groups closed during an undo or redo are left out, since the two observers below count
    // those. Inner groups are left out by the level test: an outer group holding two inner ones
    // counts as one change.
    center->addObserver(this, NSUndoManagerDidCloseUndoGroupNotification, manager, [this, manager](Notification*) {
        if (!manager->isUndoing() && !manager->isRedoing() && manager->groupingLevel() == 0)
            updateChangeCount(DocumentChangeType::Done);
    });
    center->addObserver(this, NSUndoManagerDidUndoChangeNotification, manager,
                        [this](Notification*) { updateChangeCount(DocumentChangeType::Undone); });
    center->addObserver(this, NSUndoManagerDidRedoChangeNotification, manager,
                        [this](Notification*) { updateChangeCount(DocumentChangeType::Done); });
}

// The count is signed, and anything but 0 means edited. Two edits give 2, Cleared gives 0, an undo
// then gives -1, which is edited again, and a redo brings it back to 0.
void Document::updateChangeCount(DocumentChangeType change) {
    switch (change) {
    case DocumentChangeType::Done: ++changeCount_; break;
    case DocumentChangeType::Undone: --changeCount_; break;
    case DocumentChangeType::Cleared: changeCount_ = 0; break;
    }
    windowsFollowEditedState();
}

void Document::windowsFollowEditedState() {
    for (auto& controller : windowControllers_)
        if (controller->isWindowLoaded()) controller->window()->setDocumentEdited(isDocumentEdited());
}

bool Document::canClose() {
    if (!isDocumentEdited()) return true;
    UnsavedChangesChoice choice =
        unsavedChangesHandler() ? unsavedChangesHandler()(this) : RunUnsavedChangesAlert(this);
    switch (choice) {
    case UnsavedChangesChoice::DontSave: return true;
    case UnsavedChangesChoice::Cancel: return false;
    case UnsavedChangesChoice::Save:
        // The base class registers no saveDocument: of its own. Success is read from the change
        // count, so a subclass's save has to clear the count before it returns; a save that fails
        // or is cancelled leaves it and the document stays open.
        if (respondsToSelector(SEL("saveDocument:"))) performSelector(SEL("saveDocument:"), this);
        return !isDocumentEdited();
    }
    return false;
}

void Document::canCloseDocumentWithDelegate(Object* delegate, SEL shouldCloseSelector, Object* contextInfo) {
    // The delegate may close and release the document during the call.
    Ref<Document> keep(this);
    bool shouldClose = canClose();
    // The delegate hears the answer either way, with the flag boxed as an object.
    if (delegate && !shouldCloseSelector.isNull()) {
        auto flag = toObject(shouldClose);
        sendWithArguments(delegate, shouldCloseSelector, {this, flag.get(), contextInfo});
    }
}

void Document::setUnsavedChangesHandler(std::function<UnsavedChangesChoice(Document*)> handler) {
    unsavedChangesHandler() = std::move(handler);
}

void Document::close() {
    // Dropping the controllers and leaving the document controller may release the last references
    // to this document.
    Ref<Document> keep(this);
    // A copy is needed because removeWindowController erases from the list. Each controller is
    // detached before its window closes, so it no longer points to this document by then.
    for (auto& controller : windowControllersCopy()) {
        removeWindowController(controller.get());
        if (controller->isWindowLoaded()) controller->window()->close();
    }
    if (DocumentController* documents = DocumentController::existing()) documents->removeDocument(this);
}

bool Document::validateMenuItem(Object* item) {
    if (!item) return false;
    SEL action(fromObject<std::string>(item->valueForKey("action").get()));
    // Reverting needs both a file to go back to and changes to drop; other actions are valid when
    // the document answers them.
    if (action == SEL("revertDocumentToSaved:")) return !fileName_.empty() && isDocumentEdited();
    return respondsToSelector(action);
}

} // namespace ns
