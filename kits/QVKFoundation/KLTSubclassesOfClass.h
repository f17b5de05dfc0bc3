#pragma once
#include "foundation/runtime/Class.h"

#include <vector>

// Every loaded class that derives from `cls` (not `cls` itself), in the
// runtime's registration order, which is stable from run to run.
NS_EXPORT std::vector<ns::Class*> KLTSubclassesOfClass(ns::Class* cls);
