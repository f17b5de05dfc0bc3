/*
 * Loads an editor's window from a nib on first use and keeps it for later calls. The nib's name is
 * that of the runtime class unless a subclass overrides it, and awakeFromNib replaces the window
 * with what the nib check returns. An ended edit is passed to the delegate when that is a
 * QVInspector.
 */
#include "QuiveraUI/inspection/inspectors/QVInspectorSubEditor.h"

#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorNibChecks.h"

#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(QVInspectorSubEditor)

using namespace ns;

void QVInspectorSubEditor::describeClass(ClassBuilder<QVInspectorSubEditor>& b) {
    NS_METHODS(b, window, editorName, nibName, revert, ok, inspectorWillDetach, inspectorDidAttach, willDetach,
               didDetach, willAttach, didAttach, controlTextDidEndEditing, awakeFromNib)
        .property("delegate", &QVInspectorSubEditor::delegate, &QVInspectorSubEditor::setDelegate);
}

Window* QVInspectorSubEditor::window() {
    // The flag is set before the load, so a failed load is not repeated and a nested call does not
    // start a second one.
    if (!window_ && !nibLoadTried_) {
        nibLoadTried_ = true;
        KLTLoadWithAlertNibNamed(nibName(), this);
    }
    return window_.get();
}

void QVInspectorSubEditor::setWindow(Window* window) {
    // A window set before the first call of window() keeps the nib from being loaded.
    window_ = Ref<Window>(window);
}

std::string QVInspectorSubEditor::editorName() const {
    return isa()->name();
}

std::string QVInspectorSubEditor::nibName() const {
    return isa()->name();
}

void QVInspectorSubEditor::controlTextDidEndEditing(Notification* notification) {
    if (auto* host = dynamicCast<QVInspector>(delegate_.get())) host->controlTextDidEndEditing(notification);
}

void QVInspectorSubEditor::awakeFromNib() {
    window_ = QVCheckPaneNib(this, window_.get(),
                             format("*** Warning - Your editor %@ should have the window outlet connected", className()),
                             format("*** Warning - Your editor %@ should only have 1 top level view", className()));
}
