#pragma once
// Every array's `makeObjectsInvoke`: a processor over the array to which one
// message is sent for all its elements (KLTArrayInvocationProcessor.h).
#include "QVKFoundation/KLTArrayInvocationProcessor.h"

#include "foundation/values/Array.h"

NS_EXPORT ns::Ref<KLTArrayInvocationProcessor> KLTArrayMakeObjectsInvoke(ns::Array* array);
