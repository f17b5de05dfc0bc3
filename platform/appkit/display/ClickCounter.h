#pragma once
// Counts a mouse button's presses into clicks (1 a single click, 2 a double
// click, ...) by the times the display server stamped on them as they
// happened, not by when the program got round to reading them: a loaded
// program that reads a double click's two presses half a second apart still
// sees a double click, and two clicks a person made a second apart that it
// reads together stay single. A press continues the count when it is of the
// same button, in the same window, within the double-click interval of the
// press before it and within a few points of its place.
#include "foundation/values/Geometry.h"

#include <cstdint>

namespace ns {

class NS_EXPORT ClickCounter {
public:
    // How far apart, in the server's milliseconds, two presses of a double click may be.
    static constexpr std::uint32_t doubleClickInterval = 500;
    // How far the pointer may move between them, in points each way.
    static constexpr float doubleClickDistance = 5;

    // A press of `button` stamped `serverTime` (the server's milliseconds,
    // which wrap round) at `place` (points) in the window `window`; answers
    // its click count.
    int press(int button, std::uint32_t serverTime, Point place, std::uint32_t window);
    // The click count of the press that a release of `button` ends (1 when
    // no press of it was counted).
    int release(int button) const;

private:
    struct LastPress {
        int button;
        std::uint32_t serverTime;
        Point place;
        std::uint32_t window;
        int count;
    };
    bool counted_ = false;
    LastPress last_{};
};

} // namespace ns
