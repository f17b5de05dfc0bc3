// Registers the metadata layer's classes when the library loads.
#include "foundation/runtime/Class.h"
#include "metadata/PlugIn.h"
#include "metadata/UUID.h"

NS_REGISTER_CLASSES(nsmetadata) {
    using namespace ns;
    registerClass<UUID>();
    registerClass<PlugIn>();
}
