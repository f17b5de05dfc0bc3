#pragma once

#include "QuiveraEngine/tokens/ZNRMergeToken.h"

// A merge token of the "Customer" data set, as the engine's tests bind text to it.
inline ns::Ref<ZNRMergeToken> token(const char* keyPath, const char* valueClass = ZNRValueClassNameString) {
    return ZNRMergeToken::mergeToken("Customer", keyPath, valueClass);
}
