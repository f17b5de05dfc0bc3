/*
 * Answers the cancel operation by ordering the panel out, which hides the window without
 * destroying it.
 */
#include "QVExpressionBuilderPanel.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVExpressionBuilderPanel)

void QVExpressionBuilderPanel::describeClass(ns::ClassBuilder<QVExpressionBuilderPanel>& b) {
    NS_METHODS(b, cancelOperation);
}

void QVExpressionBuilderPanel::cancelOperation(ns::Object*) {
    orderOut(this);
}
