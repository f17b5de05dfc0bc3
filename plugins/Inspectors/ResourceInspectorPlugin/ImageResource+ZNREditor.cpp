// The engine's image resources name this bundle's editor, so that the
// resource inspector, which asks every resource class by name, makes it.
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "foundation/runtime/Category.h"
#include "foundation/text/String.h"

namespace {

ns::Ref<ns::String> imageResourceEditorClassName(ns::Class*) { return ns::String::with("QVImageResourceEditor"); }

} // namespace

NS_DEFINE_CATEGORY(QVImageResourceNamesItsEditor) {
    ns::Category<ZNRImageResource>().classMethod("resourceEditorClassName", &imageResourceEditorClassName);
}
