#pragma once
// Controls: a string value from a value that may be missing.
#include "appkit/Control.h"

// Sets the control's string value; nil shows as empty, a value that is no
// string as its description. Also "updateStringValue:".
NS_EXPORT void KLTUpdateStringValue(ns::Control* control, ns::Object* value);
