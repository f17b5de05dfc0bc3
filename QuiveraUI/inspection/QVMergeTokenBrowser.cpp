/*
 * Defines the runtime class of the merge-token browser, adding no methods.
 */
#include "QuiveraUI/inspection/QVMergeTokenBrowser.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVMergeTokenBrowser)

void QVMergeTokenBrowser::describeClass(ns::ClassBuilder<QVMergeTokenBrowser>&) {}
