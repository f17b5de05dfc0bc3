#pragma once
// A YES/NO preference, shown as a switch.
#include "QVKPreferences/KLTPreference.h"

class NS_EXPORT KLTBOOLPreference : public KLTPreference {
    NS_OBJECT(KLTBOOLPreference, KLTPreference)

    ns::Ref<ns::Control> makeControl(ns::Rect frame) const override;
    bool controlShowsDisplayName() const override { return true; }
    void updateControl(ns::Control* control) const override;

protected:
    KLTBOOLPreference(std::string name, bool defaultValue);
    // Any value as YES or NO (numbers, and texts such as "YES").
    ns::Ref<ns::Object> validatedValue(ns::Object* value) const override;
};
