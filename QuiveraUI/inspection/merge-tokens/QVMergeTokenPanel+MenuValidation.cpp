// Undo and redo in the merge-token palette act on the document window: the
// main window takes them unless a text view on the palette is editing.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Application.h"
#include "appkit/TextView.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"

using namespace ns;

namespace {

// Null tells the callers to use the palette's own undo manager, either because there is no main
// window or because a text view on the palette has the focus.
Window* tokenPanelUndoTarget(const QVMergeTokenPanel* panel) {
    Application* app = Application::existing();
    Window* main = app ? app->mainWindow() : nullptr;
    if (!main || ns::isa<TextView>(panel->firstResponder())) return nullptr;
    return main;
}

} // namespace

// Follows the attached source to its document, so the result changes with the chosen page; it is
// null when no source is attached or the source has no document.
UndoManager* QVMergeTokenPanel::undoManager() {
    QVMergeTokenSource* source = selectedMergeTokenSource();
    ZNRDocument* document = source ? source->currentDocument() : nullptr;
    return document ? document->undoManager() : nullptr;
}

void QVMergeTokenPanel::undo(Object* sender) {
    if (Window* main = tokenPanelUndoTarget(this)) {
        // Sent as an action to the main window, so that window decides what is undone.
        Application::sharedApplication()->sendAction(SEL("undo:"), main, sender);
    } else if (UndoManager* manager = undoManager()) {
        manager->undo();
    }
}

void QVMergeTokenPanel::redo(Object* sender) {
    if (Window* main = tokenPanelUndoTarget(this)) {
        Application::sharedApplication()->sendAction(SEL("redo:"), main, sender);
    } else if (UndoManager* manager = undoManager()) {
        manager->redo();
    }
}

// The main window answers for the palette's menu items. Without a main window, or with one that
// does not implement the selector, the item is disabled.
bool QVMergeTokenPanel::validateMenuItem(Object* item) {
    Application* app = Application::existing();
    Window* main = app ? app->mainWindow() : nullptr;
    static const SEL validate("validateMenuItem:");
    if (!main || !main->respondsToSelector(validate)) return false;
    // The selector's answer comes back as an object and is unboxed to a bool.
    return fromObject<bool>(main->performSelector(validate, item).get());
}
