/*
 * Names the placeholder style for users and registers its factory; drawing a path with it falls to
 * the base class's empty `drawPath`.
 */
#include "QuiveraEngine/styles/ZNRGraphicNoStyle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRGraphicNoStyle)

void ZNRGraphicNoStyle::describeClass(ns::ClassBuilder<ZNRGraphicNoStyle>& b) { NS_METHODS(b, noStyle); }

std::string ZNRGraphicNoStyle::typeDescription() const { return QuiveraEngineLocalizedString("No Style", "No Style"); }
