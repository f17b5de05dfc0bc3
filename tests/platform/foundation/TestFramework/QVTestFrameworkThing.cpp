#include "QVTestFrameworkThing.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVTestFrameworkThing)

NS_REGISTER_CLASSES(TestFramework) { ns::registerClass<QVTestFrameworkThing>(); }
