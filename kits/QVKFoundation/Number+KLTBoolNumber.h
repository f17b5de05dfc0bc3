#pragma once
// The shared YES and NO numbers by a flag, and the arrays' aggregate keys on request.
#include "foundation/values/Number.h"

// Also answered by the number class as "boolNumber:".
NS_EXPORT ns::Ref<ns::Number> KLTBoolNumber(bool flag);
