/*
 * Picks the validator for a menu item from its action's name, sends it to the receiver, and
 * unboxes the answer to a bool.
 */
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/SelectorNames.h"

bool KLTValidateMenuItemBySelector(ns::Object* receiver, ns::MenuItem* item) {
    // A nil receiver or item counts as not valid.
    if (!receiver || !item) return false;
    if (!item->action().isNull()) {
        ns::SEL validator = ns::menuValidatorSelector(item->action());
        if (receiver->respondsToSelector(validator))
            return ns::fromObject<bool>(receiver->performSelector(validator, item).get());
    }
    // Sent as a message, not called as the function below, so that a class's own override is
    // reached.
    return ns::fromObject<bool>(receiver->performSelector("validateMenuItemFailedBySelector:", item).get());
}

bool KLTValidateMenuItemFailedBySelector(ns::Object*, ns::MenuItem*) { return true; }

NS_DEFINE_CATEGORY(KLTRegisterMenuValidation) {
    ns::Category<ns::Object>()
        .method("validateMenuItemBySelector:", &KLTValidateMenuItemBySelector)
        .method("validateMenuItemFailedBySelector:", &KLTValidateMenuItemFailedBySelector);
}
