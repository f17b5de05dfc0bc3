/*
 * Fills in the text of the pane that stands for several styles: each revert takes the wording from
 * the editor, ignores the style passed in, and does nothing without a text field or an editor.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditorMultipleStylePane.h"

#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVStyleEditorMultipleStylePane)

void QVStyleEditorMultipleStylePane::describeClass(ns::ClassBuilder<QVStyleEditorMultipleStylePane>& b) {
    b.property("multipleStylesText", &QVStyleEditorMultipleStylePane::multipleStylesText,
               &QVStyleEditorMultipleStylePane::setMultipleStylesText);
}

void QVStyleEditorMultipleStylePane::revertStyle(ZNRGraphicStyle*) {
    if (multipleStylesText_ && styleEditor())
        multipleStylesText_->setStringValue(styleEditor()->descriptionForMultipleStyles());
}
