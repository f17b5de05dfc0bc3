/*
 * Emits the runtime definition of the class declared in the header.
 */
#include "QVTestFrameworkThing.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVTestFrameworkThing)
