#pragma once
// Aggregates over an array's elements themselves, as the key-value aggregates
// "@min.self", "@max.self", "@sum.self" and "@avg.self" give them, with dates
// comparable among themselves as numbers and strings are. The sum and mean are
// decimal numbers; the mean of no elements is nil. Elements that cannot be
// compared or added raise NSInvalidArgumentException.
#include "foundation/decimal/Decimal.h"
#include "foundation/values/Array.h"

#include <string>

// Answered by every array as "valueForAggregateKey:".
NS_EXPORT ns::Ref<ns::Object> KLTValueForAggregateKey(ns::Array* array, const std::string& key);
// One element as "@sum.self" adds it: a text that is no number counts as zero;
// anything else that is no number raises NSInvalidArgumentException.
NS_EXPORT ns::Decimal KLTSumOperand(ns::Object* element);

// Enters the operation above in the arrays' table.
NS_EXPORT void KLTRegisterArrayAggregates();
