/*
 * Defines the class through which the plugin's bundle is found.
 */
#include "QVConditionalGroupInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVConditionalGroupInspectorPlugin)
