#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"

#include "foundation/runtime/Category.h"

void KLTUpdateStringValue(ns::Control* control, ns::Object* value) {
    const std::string* text = value ? value->textIfString() : nullptr;
    const std::string shown = text ? *text : value ? value->description() : std::string();
    // Setting a value ends an edit in progress: a field the user has just
    // tabbed into keeps its edit when its text has not changed.
    if (control->stringValue() == shown) return;
    control->setStringValue(shown);
}

NS_DEFINE_CATEGORY(KLTRegisterControlAdditions) { ns::Category<ns::Control>().method("updateStringValue:", &KLTUpdateStringValue); }
