/*
 * Holds what panes share whatever style they edit: creation from a class object, one-time nib
 * loading, and access to the style of the editor that owns them. paneOfClass creates an instance
 * and init completes it. The base matches no style and shows nothing, so subclasses override
 * isPaneForStyle and revertStyle.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorNibs.h"

#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVStyleEditorPane)

using namespace ns;

void QVStyleEditorPane::describeClass(ClassBuilder<QVStyleEditorPane>& b) {
    NS_METHODS(b, init, nibName, awakeFromNib, isMultipleStylePane, isPaneForStyle, editorViewDidAttach,
               editorViewWillDetach, revertStyle, endEditing, Meta::styleClass)
        NS_PROPERTIES((styleEditor, setStyleEditor), (editorView, setEditorView), (style));
}

QVStyleEditorPane::~QVStyleEditorPane() = default;

Ref<QVStyleEditorPane> QVStyleEditorPane::paneOfClass(Class* cls) {
    Ref<QVStyleEditorPane> pane = dynamicCast<QVStyleEditorPane>(cls ? cls->createInstance() : nullptr);
    if (pane) pane->init();
    return pane;
}

QVStyleEditorPane* QVStyleEditorPane::init() {
    if (initialized_) return this;
    // Set before the nib loads, so a call to init made during loading returns at once and does not
    // load it again.
    initialized_ = true;
    QVRegisterStyleEditorNibs();
    // A missing nib is the alerting loader's to report; the pane then has no view.
    KLTLoadWithAlertNibNamed(nibName(), this);
    return this;
}

bool QVStyleEditorPane::isPaneForStyle(ZNRGraphicStyle*) const { return false; }

// Nil until an editor is set, and again once the weakly held editor is gone.
ZNRGraphicStyle* QVStyleEditorPane::style() const {
    QVStyleEditor* editor = styleEditor();
    return editor ? editor->style() : nullptr;
}

void QVStyleEditorPane::revertStyle(ZNRGraphicStyle*) {}
