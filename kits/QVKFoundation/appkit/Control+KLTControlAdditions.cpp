#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"

#include "foundation/runtime/Category.h"

void KLTUpdateStringValue(ns::Control* control, ns::Object* value) {
    const std::string* text = value ? value->textIfString() : nullptr;
    control->setStringValue(text ? *text : value ? value->description() : std::string());
}

NS_DEFINE_CATEGORY(KLTRegisterControlAdditions) { ns::Category<ns::Control>().method("updateStringValue:", &KLTUpdateStringValue); }
