/*
 * Holds an integer preference to limits taken once from the extra information at construction. The
 * base class calls validatedValue both when a value is set and when a stored one is read, so a
 * number stored under wider limits is also held to the present ones. The slider made here spans
 * the same range.
 */
#include "QVKPreferences/KLTIntSliderPreference.h"

#include "appkit/Slider.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Number.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTIntSliderPreference)

void KLTIntSliderPreference::describeClass(ns::ClassBuilder<KLTIntSliderPreference>& b) {
    NS_METHODS(b, minIntValue, maxIntValue, zeroIsValid);
    b.classMethod("preferenceWithName:integerValue:extraInfo:",
                  &KLTIntSliderPreference::preferenceWithNameIntegerValueExtraInfo);
}

KLTIntSliderPreference::KLTIntSliderPreference(std::string name, long defaultValue, ns::Dictionary* extraInfo)
    : KLTPreference(std::move(name), ns::Number::withInt(defaultValue).get(), extraInfo) {
    // Without extra information the limits stay at the full range of long, so no value is changed.
    if (!extraInfo) return;
    if (ns::Object* min = extraInfo->objectForKey(KLTPreferenceMinIntValue)) min_ = ns::fromObject<long>(min);
    if (ns::Object* max = extraInfo->objectForKey(KLTPreferenceMaxIntValue)) max_ = ns::fromObject<long>(max);
    zeroIsValid_ = ns::fromObject<bool>(extraInfo->objectForKey(KLTPreferenceZeroIsValid));
}

ns::Ref<KLTIntSliderPreference>
KLTIntSliderPreference::preferenceWithNameIntegerValueExtraInfo(std::string name, long defaultValue,
                                                                ns::Dictionary* extraInfo) {
    return ns::make<KLTIntSliderPreference>(std::move(name), defaultValue, extraInfo);
}

ns::Ref<ns::Object> KLTIntSliderPreference::validatedValue(ns::Object* value) const {
    long number = ns::fromObject<long>(value);
    // Zero is let through before the limits apply: with limits 5 to 10, 0 stays 0 while 3 becomes
    // 5 and 12 becomes 10.
    if (number == 0 && zeroIsValid_) return ns::Number::withInt(0);
    // Limits given the wrong way round hold every value to the minimum, never crash.
    return ns::Number::withInt(std::max(min_, std::min(number, max_)));
}

ns::Ref<ns::Control> KLTIntSliderPreference::makeControl(ns::Rect frame) const {
    auto slider = ns::make<ns::Slider>(frame);
    // The slider must reach down to 0 when zero is valid: a minimum of 5 starts it at 0, a minimum
    // of -3 leaves it at -3.
    slider->setMinValue(static_cast<double>(zeroIsValid_ ? std::min(0L, min_) : min_));
    slider->setMaxValue(static_cast<double>(max_));
    return slider;
}

void KLTIntSliderPreference::updateControl(ns::Control* control) const { control->setIntValue(intValue()); }
