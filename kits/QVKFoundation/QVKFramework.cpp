#include "QVKFoundation/QVKFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVKFramework)
