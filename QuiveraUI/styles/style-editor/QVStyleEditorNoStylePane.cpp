/*
 * Shows the owning editor's text for having no style each time the pane is reverted, and leaves
 * the field as it is when the field or the editor is absent.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditorNoStylePane.h"

#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVStyleEditorNoStylePane)

void QVStyleEditorNoStylePane::describeClass(ns::ClassBuilder<QVStyleEditorNoStylePane>& b) {
    b.property("noStyleText", &QVStyleEditorNoStylePane::noStyleText, &QVStyleEditorNoStylePane::setNoStyleText);
}

void QVStyleEditorNoStylePane::revertStyle(ZNRGraphicStyle*) {
    if (noStyleText_ && styleEditor()) noStyleText_->setStringValue(styleEditor()->descriptionForNoStyle());
}
