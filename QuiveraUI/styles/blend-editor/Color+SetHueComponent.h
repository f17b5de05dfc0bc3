#pragma once
// Operation group "SetHueComponent" of the platform's colour class: the same
// colour with another hue.
#include "appkit/Color.h"

// The receiver in calibrated RGB with `hue` in place of its own and its
// saturation, brightness and alpha kept; the receiver itself when it cannot
// be converted (a pattern). Also "colorWithHueComponent:" of every colour.
NS_EXPORT ns::Ref<ns::Color> QVColorWithHueComponent(const ns::Color* color, float hue);
