#pragma once
// An integer preference with limits, shown as a slider. The extra information
// may give KLTPreferenceMinIntValue and KLTPreferenceMaxIntValue (numbers) and
// KLTPreferenceZeroIsValid (YES lets 0 through whatever the limits say);
// values outside the limits are held to them.
#include "QVKPreferences/KLTPreference.h"

#include <climits>

class NS_EXPORT KLTIntSliderPreference : public KLTPreference {
    NS_OBJECT(KLTIntSliderPreference, KLTPreference)
    static void describeClass(ns::ClassBuilder<KLTIntSliderPreference>& b);

    static ns::Ref<KLTIntSliderPreference> preferenceWithNameIntegerValueExtraInfo(std::string name, long defaultValue,
                                                                                  ns::Dictionary* extraInfo);
    long minIntValue() const { return min_; }
    long maxIntValue() const { return max_; }
    bool zeroIsValid() const { return zeroIsValid_; }

    ns::Ref<ns::Control> makeControl(ns::Rect frame) const override;
    void updateControl(ns::Control* control) const override;

protected:
    KLTIntSliderPreference(std::string name, long defaultValue, ns::Dictionary* extraInfo);
    ns::Ref<ns::Object> validatedValue(ns::Object* value) const override;

private:
    long min_ = LONG_MIN;
    long max_ = LONG_MAX;
    bool zeroIsValid_ = false;
};
