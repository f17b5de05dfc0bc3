#pragma once
#include "foundation/runtime/Object.h"

// A class of the test framework, so that the tests can find its bundle.
class NS_EXPORT QVTestFrameworkThing : public ns::Object {
    NS_OBJECT(QVTestFrameworkThing, ns::Object)
};
