#pragma once
// An object a class keeps by reference and hands out as a plain pointer: a
// nib's outlet, a pane's control. NS_OUTLET(Type, name, setName) declares
// `Type* name() const` and `void setName(Type*)` over the member
// `ns::Ref<Type> name_`, which the class declares itself. The setter is a
// member like any other, so nibs and method tables bind it by address.
#include "foundation/runtime/Ref.h"

#define NS_OUTLET(Type, name, setter)                                                                          \
    Type* name() const { return name##_.get(); }                                                               \
    void setter(Type* value) { name##_ = ::ns::Ref<Type>(value); }
