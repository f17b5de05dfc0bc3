// A plug-in that exports a C++ name the test framework (linked into the test
// program) exports too, so the loader hands it the framework's class object
// instead of its own. Registration must notice and refuse the bundle.
#include "foundation/runtime/ClassBuilder.h"

class NS_EXPORT QVTestFrameworkThing : public ns::Object {
    NS_OBJECT(QVTestFrameworkThing, ns::Object)
};

NS_DEFINE_CLASS_NAMED(QVTestFrameworkThing, "QVInterposer")
