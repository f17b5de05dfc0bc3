#include "appkit/ActionDispatch.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"

namespace ns {

namespace {

// The application is found by name so that this layer does not depend on how
// (or whether) one was made: tests of menus and cells run without one.
Object* sharedApplication() {
    static const SEL sharedApplicationSel("sharedApplication");
    Class* cls = Class::named("NSApplication");
    if (!cls || !cls->respondsToSelector(sharedApplicationSel)) return nullptr;
    return cls->performSelector(sharedApplicationSel).get();
}

} // namespace

Object* targetForAction(SEL action) {
    static const SEL targetForActionSel("targetForAction:");
    if (action.isNull()) return nullptr;
    Object* app = sharedApplication();
    if (!app || !app->respondsToSelector(targetForActionSel)) return nullptr;
    return app->performSelector(targetForActionSel, toObject(action).get()).get();
}

bool sendAction(SEL action, Object* target, Object* sender) {
    if (action.isNull()) return false;
    Ref<Object> receiver(target ? target : targetForAction(action));
    if (!receiver || !receiver->respondsToSelector(action)) return false;
    if (action.arity() == 0)
        receiver->performSelector(action);
    else
        receiver->performSelector(action, sender);
    return true;
}

} // namespace ns
