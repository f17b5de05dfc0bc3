/*
 * Registers the margin layer class and names a new one "Margins".
 */
#include "QuiveraEngine/pages/ZNRMarginLayer.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRMarginLayer)

ZNRMarginLayer::ZNRMarginLayer() : ZNRLayer("Margins") {}
