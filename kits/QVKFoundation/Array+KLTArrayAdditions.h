#pragma once
// Sends one message with a BOOL to every element of an array, in order.
#include "foundation/values/Array.h"

// Each element receives `selector` with the flag as its one argument. Also
// answered by every array as "makeObjectsPerformSelector:withBOOL:".
NS_EXPORT void KLTMakeObjectsPerformSelectorWithBOOL(const ns::Array* array, ns::SEL selector, bool flag);
