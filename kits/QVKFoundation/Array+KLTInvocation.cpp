/*
 * Answers the array message with a fresh processor bound to the receiver, and enters that function
 * in the arrays' table.
 */
#include "QVKFoundation/Array+KLTInvocation.h"

#include "foundation/runtime/Category.h"

ns::Ref<KLTArrayInvocationProcessor> KLTArrayMakeObjectsInvoke(ns::Array* array) {
    return KLTArrayInvocationProcessor::arrayInvocationWithArray(array);
}

NS_DEFINE_CATEGORY(KLTRegisterArrayInvocation) {
    ns::Category<ns::Array>().method("makeObjectsInvoke", &KLTArrayMakeObjectsInvoke);
}
