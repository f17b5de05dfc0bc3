// Registers the document engine's classes when the library loads, in a fixed order.
#include "QuiveraEngine/QuiveraEngineFramework.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QuiveraEngine) {
    ns::registerClass<QuiveraEngineFramework>();
}
