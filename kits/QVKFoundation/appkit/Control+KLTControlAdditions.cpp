#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"

#include "foundation/runtime/Category.h"

void KLTUpdateStringValue(ns::Control* control, ns::Object* value) {
    const std::string* text = value ? value->textIfString() : nullptr;
    control->setStringValue(text ? *text : value ? value->description() : std::string());
}

void KLTRegisterControlAdditions() { ns::Category<ns::Control>().method("updateStringValue:", &KLTUpdateStringValue); }
