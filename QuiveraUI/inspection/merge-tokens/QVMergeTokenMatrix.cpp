/*
 * Registers the token matrix class with the runtime, adding no methods.
 */
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenMatrix.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVMergeTokenMatrix)

void QVMergeTokenMatrix::describeClass(ns::ClassBuilder<QVMergeTokenMatrix>&) {}
