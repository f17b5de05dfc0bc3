/*
 * Defines the morph bundle's principal class, which describes no methods of its own.
 */
#include "QVMorphInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVMorphInspectorPlugin)
