/*
 * Emits the runtime definitions of both classes, base before subclass.
 */
#include "QVTestPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVTestPlugin)
NS_DEFINE_CLASS(QVTestPluginTool)
