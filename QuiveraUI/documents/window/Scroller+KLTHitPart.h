#pragma once
// Lets a scroller report a part as hit without a click, so that a value set
// in code scrolls its scroll view as a click in that part would.
#include "foundation/runtime/Export.h"

namespace ns {
class Scroller;
}

// Raises NSInvalidArgumentException for a part above the knob slot (6); the
// scroller is then unchanged.
NS_EXPORT void KLTScrollerSetHitPart(ns::Scroller* scroller, int part);
