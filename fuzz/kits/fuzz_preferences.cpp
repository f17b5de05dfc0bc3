// The preferences file as the program's preferences read it: yes/no, a
// limited number shown as a slider, text, a number, a list and a dictionary.
// Whatever the file holds, each reads as a value of its default's kind (a
// slider's within its limits), shows in its control, and a value taken back
// from the control is saved and read again.
#include "QVKPreferences/KLTIntSliderPreference.h"
#include "QVKPreferences/KLTPreference.h"
#include "appkit/Control.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include "../FuzzFiles.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<ns::Ref<KLTPreference>> makePreferences() {
    auto limits = ns::make<ns::MutableDictionary>();
    limits->setObjectForKey(ns::Number::withInt(2).get(), KLTPreferenceMinIntValue);
    limits->setObjectForKey(ns::Number::withInt(40).get(), KLTPreferenceMaxIntValue);
    return {
        KLTPreference::preferenceWithNameBOOLValue("startupOpenPreviousDocuments", true),
        KLTIntSliderPreference::preferenceWithNameIntegerValueExtraInfo("undoLevels", 10, limits.get()),
        KLTPreference::preferenceWithNameObject("measurementUnit", ns::String::with("Points").get()),
        KLTPreference::preferenceWithNameObject("gridSpacing", ns::Number::withDouble(8.5).get()),
        KLTPreference::preferenceWithNameObject("recentColors", ns::make<ns::Array>().get()),
        KLTPreference::preferenceWithNameObject("panelPlaces", ns::make<ns::Dictionary>().get()),
    };
}

bool sameKind(const ns::Object* value, const ns::Object* defaultValue) {
    auto scalar = [](const ns::Object* v) { return ns::dynamicCast<const ns::Number>(v) || v->textIfString(); };
    if (scalar(defaultValue)) return scalar(value);
    return (ns::dynamicCast<const ns::Array>(value) != nullptr) == (ns::dynamicCast<const ns::Array>(defaultValue) != nullptr) &&
           (ns::dynamicCast<const ns::Dictionary>(value) != nullptr) ==
               (ns::dynamicCast<const ns::Dictionary>(defaultValue) != nullptr);
}

void check(KLTPreference* preference) {
    ns::Ref<ns::Object> value = preference->object();
    if (!value || !sameKind(value.get(), preference->defaultValue())) std::abort();
    (void)preference->BOOLValue();
    (void)preference->doubleValue();
    (void)preference->stringValue();
    const int number = preference->intValue();
    if (auto* slider = ns::dynamicCast<KLTIntSliderPreference>(preference))
        if (number < slider->minIntValue() || number > slider->maxIntValue()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Home home("preferences");
    home.writeDefaults(data, size);
    for (const auto& preference : makePreferences()) {
        check(preference.get());
        ns::Ref<ns::Control> control = preference->makeControl(ns::MakeRect(0, 0, 200, 24));
        if (!control) continue;
        preference->updateControl(control.get());
        preference->takeValueFromControl(control.get());
        check(preference.get());
    }
    return 0;
}
