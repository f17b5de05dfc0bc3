#pragma once
// The predicate function names the expression framework offers.
#include "foundation/values/Array.h"

// The names of the predicate functions the platform's expressions know,
// without private names. This platform has no predicate functions, so the
// array is empty.
NS_EXPORT ns::Ref<ns::MutableArray> KLTGetPredicateFunctionNames();
