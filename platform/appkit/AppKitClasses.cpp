// Registers the appkit's classes when the library loads, in a fixed order.
#include "appkit/BitmapImageRep.h"
#include "appkit/Image.h"
#include "appkit/Workspace.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(nsappkit) {
    using ns::registerClass;
    registerClass<ns::BitmapImageRep>();
    registerClass<ns::Image>();
    registerClass<ns::Workspace>();
}
