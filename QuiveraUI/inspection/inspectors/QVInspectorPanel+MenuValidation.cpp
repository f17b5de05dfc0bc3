// Undo and redo in the inspector panel act on the document the inspectors
// show: the main window takes them unless a text view in the panel is editing.
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Application.h"
#include "appkit/TextView.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"

using namespace ns;

namespace {

// The main window, while the panel's first responder is no text view.
Window* undoTargetWindow(const QVInspectorPanel* panel) {
    Application* app = Application::existing();
    Window* main = app ? app->mainWindow() : nullptr;
    if (!main || isa<TextView>(panel->firstResponder())) return nullptr;
    return main;
}

} // namespace

UndoManager* QVInspectorPanel::undoManager() {
    QVInspector* inspector = selectedInspector();
    ZNRDocument* document = inspector ? inspector->currentDocument() : nullptr;
    return document ? document->undoManager() : nullptr;
}

void QVInspectorPanel::undo(Object* sender) {
    if (Window* main = undoTargetWindow(this)) {
        Application::sharedApplication()->sendAction(SEL("undo:"), main, sender);
    } else if (UndoManager* manager = undoManager()) {
        manager->undo();
    }
}

void QVInspectorPanel::redo(Object* sender) {
    if (Window* main = undoTargetWindow(this)) {
        Application::sharedApplication()->sendAction(SEL("redo:"), main, sender);
    } else if (UndoManager* manager = undoManager()) {
        manager->redo();
    }
}

bool QVInspectorPanel::validateMenuItem(Object* item) {
    Application* app = Application::existing();
    Window* main = app ? app->mainWindow() : nullptr;
    static const SEL validate("validateMenuItem:");
    if (!main || !main->respondsToSelector(validate)) return false;
    return fromObject<bool>(main->performSelector(validate, item).get());
}
