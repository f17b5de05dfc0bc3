/*
 * Defines the runtime class declared by the position pane's plugin header.
 */
#include "QVPositionInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVPositionInspectorPlugin)
