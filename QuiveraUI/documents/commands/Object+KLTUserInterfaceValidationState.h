#pragma once
// Answers an object's validators worked out once per turn of the run loop:
// a menu of many items asks the same question of the selection many times
// in one event. Each object has a table of values by selector, made on its
// first write and discarded at the next turn of the run loop; within the
// turn it does not notice later changes.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"

#include <unordered_map>

using KLTUserInterfaceValidationTable = std::unordered_map<ns::SEL, ns::Ref<ns::Object>, ns::SELHash>;

// The receiver's table; with `create`, made (and its discard scheduled) when there is none.
NS_EXPORT KLTUserInterfaceValidationTable* KLTUserInterfaceValidationStateCreate(ns::Object* receiver, bool create);
// Stores a copy of `value` under `selector`, replacing an earlier one.
NS_EXPORT void KLTSetUserInterfaceValidationValue(ns::Object* receiver, ns::Object* value, ns::SEL selector);
NS_EXPORT void KLTSetUserInterfaceValidationState(ns::Object* receiver, bool state, ns::SEL selector);
// Nil when the receiver has no table or no value there; never makes a table.
NS_EXPORT ns::Object* KLTUserInterfaceValidationValue(ns::Object* receiver, ns::SEL selector);
NS_EXPORT void KLTDiscardUserInterfaceValidationState(ns::Object* object);
