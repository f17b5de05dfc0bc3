#pragma once
// Where a panel opens beside the window it serves: the one rule for every
// panel the program places (the utility panels, the colours). A window
// counts with what follows it about, which the program may say (a document
// window with the palette that stands at its edge, shown yet or not).
#include "foundation/values/Geometry.h"

#include <functional>
#include <vector>

namespace ns {

class Window;

// What follows `window` about and stands beside it (a palette at its edge),
// shown yet or not: nothing unless the program's rule says.
NS_EXPORT std::vector<Rect> FramesFollowing(Window* window);
// The program's rule for `FramesFollowing`; an empty function: nothing.
NS_EXPORT void SetFramesFollowingRule(std::function<std::vector<Rect>(Window*)> rule);

// Places `panel` beside `served`: on its right, then beside every other
// document window, then below and beside each panel already there, then on
// its left, below and above it; the first place on the screen that covers no
// document window nor another panel, else the one covering least of the
// panels (the tool box's place too) and then least of the documents, which
// scroll; then kept wholly on the screen's visible frame. False (the panel unmoved) without a
// window to serve or a screen.
NS_EXPORT bool PlacePanelBeside(Window* panel, Window* served);

} // namespace ns
