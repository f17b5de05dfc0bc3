#include "QuiveraUI/tools/QVShapeTool.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVShapeTool)
