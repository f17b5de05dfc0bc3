/*
 * Defines the principal class that the bundle's header declares.
 */
#include "QVOrientationInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVOrientationInspectorPlugin)
