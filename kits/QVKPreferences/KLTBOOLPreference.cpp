/*
 * Narrows a preference to a boolean: whatever is stored or set passes through validatedValue and
 * comes out as a boolean number, which updateControl shows as the state of a switch.
 */
#include "QVKPreferences/KLTBOOLPreference.h"

#include "appkit/Button.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(KLTBOOLPreference)

KLTBOOLPreference::KLTBOOLPreference(std::string name, bool defaultValue)
    : KLTPreference(std::move(name), ns::Number::withBool(defaultValue).get(), nullptr) {}

// Runs on reading as well as on setting, so a text such as "YES" already in the defaults also
// reads as a boolean.
ns::Ref<ns::Object> KLTBOOLPreference::validatedValue(ns::Object* value) const {
    return ns::Number::withBool(ns::fromObject<bool>(value));
}

ns::Ref<ns::Control> KLTBOOLPreference::makeControl(ns::Rect frame) const {
    auto button = ns::make<ns::Button>(frame);
    button->setButtonType(ns::SwitchButton);
    button->setTitle(displayName());
    return button;
}

void KLTBOOLPreference::updateControl(ns::Control* control) const { control->setIntValue(BOOLValue() ? 1 : 0); }
