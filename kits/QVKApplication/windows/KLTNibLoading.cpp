/*
 * Loads nibs into windows and builds windows from class objects. KLTNibLoading's withNibOfClass
 * builds first and then has the new window load its own nib.
 */
#include "QVKApplication/windows/KLTNibLoading.h"

#include "appkit/Nib.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

bool KLTLoadWindowNib(ns::Window* window, const std::string& nibName) {
    bool loaded = ns::Nib::loadNibNamed(nibName, window);
    if (!loaded) ns::Log("%@: can't load the nib \"%@\"", window->isa()->name(), nibName);
    return loaded;
}

ns::Ref<ns::Object> KLTMakeNibWindowOfClass(ns::Class* cls, ns::Class* base, const char* kind) {
    // A null class raises as well, and the message then says nil.
    if (!cls || !cls->isSubclassOfClass(base))
        ns::raise(ns::NSInvalidArgumentException, "%@ is no %@ class", cls ? cls->name() : "nil", kind);
    return cls->createInstance();
}
