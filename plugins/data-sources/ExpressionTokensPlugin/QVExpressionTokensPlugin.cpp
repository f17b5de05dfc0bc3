/*
 * Defines the runtime class through which the bundle's texts are found.
 */
#include "QVExpressionTokensPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVExpressionTokensPlugin)
