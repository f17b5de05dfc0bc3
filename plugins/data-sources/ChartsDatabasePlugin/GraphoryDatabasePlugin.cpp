/*
 * Defines the chart binding's principal class for the runtime.
 */
#include "GraphoryDatabasePlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(GraphoryDatabasePlugin)
