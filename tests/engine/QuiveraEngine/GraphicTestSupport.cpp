#include "GraphicTestSupport.h"

#include "foundation/runtime/ClassBuilder.h"

// Made directly by the tests, never by name: enumerating the graphic classes leaves it out.
NS_DEFINE_CLASS_UNLISTED(UndoRoot)
