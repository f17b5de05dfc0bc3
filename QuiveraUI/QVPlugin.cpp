/*
 * Defines the runtime class that QuiveraUIFramework names as its bundles' principal class.
 */
#include "QuiveraUI/QVPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVPlugin)
