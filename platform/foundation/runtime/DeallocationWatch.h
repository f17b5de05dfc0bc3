#pragma once
// Registries that keep links to objects without retaining them (the
// notification center's observers, the undo manager's targets) forget an
// object when it is destroyed, so that no link to a dead object is ever
// followed, whether or not the object unregistered itself.
#include "foundation/runtime/Export.h"
#include <memory>

namespace ns {

class Object;

class NS_EXPORT DeallocationListener {
public:
    // `object` is being destroyed: its own destructors have run, so only its
    // address may be used, to find and drop the links to it.
    virtual void objectWillDeallocate(Object* object) = 0;

protected:
    // Out of line, so the interface's type information lives once, in this library.
    virtual ~DeallocationListener();
};

// Tells `listener` when `object` is destroyed, unless the listener is gone by
// then. Watching again with the same listener changes nothing.
NS_EXPORT void watchDeallocation(Object* object, const std::weak_ptr<DeallocationListener>& listener);

} // namespace ns
