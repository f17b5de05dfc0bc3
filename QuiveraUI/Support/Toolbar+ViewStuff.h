#pragma once
// How much room a window's toolbar takes: window sizes computed for a
// document add its height while it shows.
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

namespace ns {
class Toolbar;
}

// The frame size of the strip that shows the toolbar in its window; zero
// while the toolbar has no window or its window no strip. ("toolbarSize")
NS_EXPORT ns::Size QVToolbarSize(ns::Toolbar* toolbar);
