/*
 * Registers the drag well's cell class, with no table entries of its own.
 */
#include "QVKExpressionUI/KLTDragExpressionCell.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTDragExpressionCell)

void KLTDragExpressionCell::describeClass(ns::ClassBuilder<KLTDragExpressionCell>&) {}
