/*
 * Defines the principal class that the page bundle's header declares.
 */
#include "QVPageInspectorPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVPageInspectorPlugin)
