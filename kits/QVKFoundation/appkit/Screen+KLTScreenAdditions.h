#pragma once
// The frame around every screen.
#include "appkit/Screen.h"

// The union of the frames of every screen. Also "frameForScreens" of the screen class.
NS_EXPORT ns::Rect KLTFrameForScreens();
