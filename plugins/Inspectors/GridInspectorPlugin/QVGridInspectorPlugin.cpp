/*
 * Defines the runtime class behind the grid pane's bundle.
 */
#include "QVGridInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVGridInspectorPlugin)
