#pragma once
// Menu validation by action: an object's `validateMenuItem:` hands the item
// here, and the item goes to the object's validator named after its action
// ("validateMenuItem_closeDocument:" for "closeDocument:") when it has one,
// else to "validateMenuItemFailedBySelector:".
#include "appkit/MenuItem.h"

// The validator's answer, or that of "validateMenuItemFailedBySelector:".
// Also answered by every object as "validateMenuItemBySelector:".
NS_EXPORT bool KLTValidateMenuItemBySelector(ns::Object* receiver, ns::MenuItem* item);
// The default for actions without a validator: YES, as the platform enables
// an item whose target answers no validation at all. Classes override the
// selector "validateMenuItemFailedBySelector:" to answer otherwise.
NS_EXPORT bool KLTValidateMenuItemFailedBySelector(ns::Object* receiver, ns::MenuItem* item);
