#pragma once
// Equality of collections that may share what they hold. Comparing two copies
// of a graph whose collections are shared (read from a binary property list or
// an archive) would otherwise compare each shared pair once per path to it:
// exponential work. Within one outermost comparison each pair of collections
// is compared once; a pair met again while it is being compared (a cycle) is
// taken as equal so far.
#include "foundation/runtime/Object.h"

#include <functional>

namespace ns {

NS_EXPORT bool compareCollectionsOnce(const Object* a, const Object* b, const std::function<bool()>& compareContents);

} // namespace ns
