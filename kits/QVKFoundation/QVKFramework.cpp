#include "QVKFoundation/QVKFramework.h"

#include "foundation/ClassBuilder.h"

NS_DEFINE_CLASS(QVKFramework)
