#include "QVKExpression/KLTPlatformAdditions.h"

ns::Ref<ns::MutableArray> KLTGetPredicateFunctionNames() { return ns::make<ns::MutableArray>(); }
