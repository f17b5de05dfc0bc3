/*
 * Defines the content view's runtime class, for which describeClass registers no methods.
 */
#include "QuiveraUI/inspection/inspectors/QVInspectorContentView.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVInspectorContentView)

void QVInspectorContentView::describeClass(ns::ClassBuilder<QVInspectorContentView>&) {}
