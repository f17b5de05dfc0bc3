#pragma once
// Sends a message of any number of object arguments through the receiver's
// method table: delegate callbacks of three or four parts
// (sheetDidEnd:returnCode:contextInfo:) that performSelector cannot carry.
#include "foundation/runtime/Object.h"

#include <initializer_list>

namespace ns {

// Answers false, sending nothing, when the receiver has no such method or
// its arguments differ in number; `result` receives what the method answered.
NS_EXPORT bool sendWithArguments(Object* receiver, SEL selector, std::initializer_list<Object*> arguments,
                                 Ref<Object>* result = nullptr);

} // namespace ns
