/*
 * Decides which undo manager the window's undo, redo and menu items act on, and puts a confirming
 * sheet before two of the steps. undoManager() is the hub: it is asked anew on each call and its
 * answer changes with the first responder. A sheet only starts the question; its callback looks
 * the manager up again and does the work. Apart from that, the window creates its own text editor
 * on demand, lets its delegate decide on key and main status, and works out cascaded positions.
 */
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/window/DocumentWindowCommands.h"

#include "QuiveraUI/documents/window/WindowChromeCategories.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "appkit/AlertPanels.h"
#include "appkit/CommandBinding.h"
#include "appkit/Document.h"
#include "appkit/MenuItem.h"
#include "appkit/Screen.h"
#include "appkit/StandardCommands.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(QVDocumentWindow)
NS_DEFINE_CLASS(ZNRDocumentWindow)

void QVDocumentWindow::describeClass(ClassBuilder<QVDocumentWindow>& b) {
    NS_METHODS(b, topLeftPoint, cascadeTopLeftFromPoint, editTextView, editTextUndoManager, undo, redo,
               removeAllUndoActions, validateMenuItem)
        .method("editTextUndoManager:", &QVDocumentWindow::editTextUndoManagerCreating)
        .method("validateMenuItemFailedBySelector:", &QVDocumentWindow::validateMenuItemFailedBySelector)
        .method("_undoThroughSave:", &QVDocumentWindow::undoThroughSave)
        .method("_undoThroughSave_sheetDidEnd:returnCode:contextInfo:",
                &QVDocumentWindow::undoThroughSaveSheetDidEnd)
        .method("removeAllUndoActions_sheetDidEnd:returnCode:contextInfo:",
                &QVDocumentWindow::removeAllUndoActionsSheetDidEnd);
    bindCommands(b)
        .validator(ns::kUndo, &QVDocumentWindow::validateUndo)
        .validator(ns::kRedo, &QVDocumentWindow::validateRedo)
        .validator(kRemoveAllUndoActions, &QVDocumentWindow::validateRemoveAllUndoActions);
}

QVDocumentWindow::~QVDocumentWindow() = default;

bool QVDocumentWindow::canBecomeKeyWindow() const {
    static const SEL hook("windowCanBecomeKeyWindow:");
    // A delegate that implements the hook has the final say; the base class is asked only when
    // there is none.
    if (Object* d = delegate(); d && d->respondsToSelector(hook))
        return fromObject<bool>(d->performSelector(hook, const_cast<QVDocumentWindow*>(this)).get());
    return Window::canBecomeKeyWindow();
}

bool QVDocumentWindow::canBecomeMainWindow() const {
    static const SEL hook("windowCanBecomeMainWindow:");
    if (Object* d = delegate(); d && d->respondsToSelector(hook))
        return fromObject<bool>(d->performSelector(hook, const_cast<QVDocumentWindow*>(this)).get());
    return Window::canBecomeMainWindow();
}

Point QVDocumentWindow::topLeftPoint() const {
    Rect f = frame();
    // Screen coordinates grow upward, so the top edge is the origin plus the height: y 100 with
    // height 600 gives 700.
    return {f.origin.x, f.origin.y + f.size.height};
}

// Created on first request and kept for the window's life. undoManager() tests the member
// directly, so merely asking for an undo manager never creates an editor.
ZNRMergeTokenTextView* QVDocumentWindow::editTextView() {
    if (!editTextView_) {
        Ref<ZNRMergeTokenTextEditView> editor = make<ZNRMergeTokenTextEditView>(Rect{});
        editor->standardConfiguration();
        editor->setEditable(true);
        editor->setSelectable(true);
        editor->setAllowsUndo(true);
        editTextView_ = Ref<ZNRMergeTokenTextView>(editor.get());
    }
    return editTextView_.get();
}

UndoManager* QVDocumentWindow::editTextUndoManager() {
    if (!editTextUndoManager_) {
        editTextUndoManager_ = make<UndoManager>();
        // Changes made during one event are undone together, and a level count of 0 sets no limit.
        editTextUndoManager_->setGroupsByEvent(true);
        editTextUndoManager_->setLevelsOfUndo(0);
    }
    return editTextUndoManager_.get();
}

// With `create` false this only looks: the result is null until something has asked for the
// manager to be made.
UndoManager* QVDocumentWindow::editTextUndoManagerCreating(bool create) {
    if (editTextUndoManager_ || !create) return editTextUndoManager_.get();
    return editTextUndoManager();
}

UndoManager* QVDocumentWindow::undoManager() {
    // While the text editor has the focus and allows undo, its own history comes first, so undoing
    // typing leaves the document's history alone. Otherwise the document's manager is used, and
    // the base class's when there is no document.
    if (editTextView_ && firstResponder() == editTextView_.get() && editTextView_->allowsUndo())
        return editTextUndoManager();
    if (Document* doc = document()) return doc->undoManager();
    return Window::undoManager();
}

Document* QVDocumentWindow::document() const {
    Object* controller = windowController();
    return controller ? dynamicCast<Document>(controller->valueForKey("document").get()) : nullptr;
}

// ---- Cascading --------------------------------------------------------------

namespace {

// The part of the visible screen left for document windows: the tool box
// may take a column at its left.
Rect availableDocumentFrame(Rect visibleFrame) {
    return QVToolBox::toolBox()->availableDocumentFrameForVisibleScreenFrame(visibleFrame);
}

constexpr float cascadeStepX = 21, cascadeStepY = 23;

} // namespace

Point QVDocumentWindow::cascadeTopLeftFromPoint(Point topLeft) {
    auto* doc = dynamicCast<ZNRDocument>(document());
    // A document with an initial frame of its own is not cascaded: the window stays put and the
    // point goes back unchanged for the next window.
    if (doc && !ZNRDocumentInitialWindowFrame(doc).empty()) return topLeft;
    // A zero point asks only for the next position, reckoned from where the window stands; it is
    // not moved.
    bool fromZero = topLeft.x == 0 && topLeft.y == 0;
    Point t = fromZero ? topLeftPoint() : topLeft;
    Screen* screen = QVScreenForPoint(topLeft);
    Rect a = availableDocumentFrame(IntegralRect(screen ? screen->visibleFrame() : Rect{}));
    Size size = frame().size;
    float top = a.origin.y + a.size.height;
    // Keeps the next x from falling left of the available area, even when the starting point lies
    // there.
    float x0 = std::max(a.origin.x - cascadeStepX, t.x);
    bool xFits = a.origin.x + a.size.width > x0 + size.width + cascadeStepX;
    // Both tests ask whether a window of this size would still fit after one more step. For an
    // area of 1440 by 900 at the origin, a window of 800 by 600 at (21, 877) fits both ways and
    // yields (42, 854). At a top of 620 the bottom would be at -3, so the next window goes one
    // step right and back to the top.
    bool yFits = t.y - size.height - cascadeStepY > a.origin.y;
    bool wide = a.size.width > size.width, tall = a.size.height > size.height;
    // The fallback is the area's top left corner. It stands when the window is too large both
    // ways, or when a large enough area has no room for another step to the right. A window too
    // large one way steps along the other only.
    Point next{a.origin.x, top};
    if (wide && tall) {
        if (xFits) next = {x0 + cascadeStepX, yFits ? t.y - cascadeStepY : top};
    } else if (wide) {
        if (xFits) next.x = x0 + cascadeStepX;
    } else if (tall) {
        if (yFits) next.y = t.y - cascadeStepY;
    }
    if (!fromZero) setFrameTopLeftPoint(topLeft);
    return next;
}

// ---- Undo -------------------------------------------------------------------

void QVDocumentWindow::undo(Object* sender) {
    UndoManager* manager = undoManager();
    // Tested before the saved-state check, so no sheet opens when there is nothing to undo.
    if (!manager || !manager->canUndo()) return;
    Document* doc = document();
    // With no changes since the save, one more step of the document's undo
    // would leave the saved state behind; the field editor's own steps never do.
    if (doc && !doc->isDocumentEdited() && manager == doc->undoManager()) {
        undoThroughSave(sender);
        return;
    }
    manager->undo();
}

void QVDocumentWindow::redo(Object*) {
    if (UndoManager* manager = undoManager(); manager && manager->canRedo()) manager->redo();
}

namespace {

std::string cancelTitle() {
    return metaclassCast<QuiveraEngineFramework>(QuiveraEngineFramework::classObject())
        ->localizedString("Cancel", "Cancel", "");
}

std::string menuTitle(const char* key) {
    return QVLocalizedString(key, "CoreClassMenuTitles", key);
}

} // namespace

void QVDocumentWindow::undoThroughSave(Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    // From a menu the sheet carries the item's title, which validateUndo sets to name the action;
    // other senders get the plain one.
    std::string title = item ? item->title() : menuTitle("Undo");
    // Returns without waiting for an answer. Cancel is the default button and continuing the
    // alternate, so the callback acts on the alternate code alone.
    BeginAlertSheet(title, cancelTitle(), "Continue with undo", {}, this, this,
                    SEL("_undoThroughSave_sheetDidEnd:returnCode:contextInfo:"), SEL(), nullptr,
                    "You are attempting to undo past the last point at which this document was saved.");
}

void QVDocumentWindow::undoThroughSaveSheetDidEnd(Object*, int returnCode, Object*) {
    if (returnCode != AlertAlternateReturn) return;
    // Looked up and tested again, since the history may have changed while the sheet was open. It
    // calls the manager directly because undo() would find the document still unedited and open
    // the sheet again.
    if (UndoManager* manager = undoManager(); manager && manager->canUndo()) manager->undo();
}

void QVDocumentWindow::removeAllUndoActions(Object*) {
    BeginAlertSheet("Discard All Undo Actions", cancelTitle(), "Discard Undos", {}, this, this,
                    SEL("removeAllUndoActions_sheetDidEnd:returnCode:contextInfo:"), SEL(), nullptr,
                    "Unsurprisingly, this can't be undone - Are you sure?");
}

void QVDocumentWindow::removeAllUndoActionsSheetDidEnd(Object*, int returnCode, Object*) {
    if (returnCode != AlertAlternateReturn) return;
    // Clears undo and redo alike, for whichever manager is current when the sheet is answered.
    if (UndoManager* manager = undoManager()) manager->removeAllActions();
}

// ---- Menu validation --------------------------------------------------------

bool QVDocumentWindow::validateMenuItem(MenuItem* item) {
    return KLTValidateMenuItemBySelector(this, item);
}

bool QVDocumentWindow::validateMenuItemFailedBySelector(MenuItem* item) {
    KLTValidateMenuItemFailedBySelector(this, item);
    // The base class gives the answer; the helper's result is not used.
    return Window::validateMenuItem(item);
}

bool QVDocumentWindow::validateUndo(MenuItem* item) {
    UndoManager* manager = undoManager();
    if (manager && manager->canUndo()) {
        item->setTitleWithMnemonic(manager->undoMenuItemTitle());
        return true;
    }
    // Resets the title so that the name of an earlier action does not linger on the disabled item.
    item->setTitle(menuTitle("Undo"));
    return false;
}

bool QVDocumentWindow::validateRedo(MenuItem* item) {
    UndoManager* manager = undoManager();
    if (manager && manager->canRedo()) {
        item->setTitleWithMnemonic(manager->redoMenuItemTitle());
        return true;
    }
    item->setTitle(menuTitle("Redo"));
    return false;
}

bool QVDocumentWindow::validateRemoveAllUndoActions(MenuItem*) {
    UndoManager* manager = undoManager();
    // Either history is enough, as the command discards both.
    return manager && (manager->canUndo() || manager->canRedo());
}
