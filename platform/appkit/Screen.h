#pragma once
// The screens: their frames and visible frames (without the menu bar and
// dock) in the global coordinates, the first holding the menu bar. Headless,
// the list is one screen of 1440 x 900, or what a test or the display
// backend sets.
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Geometry.h"

#include <vector>

namespace ns {

class NS_EXPORT Screen : public Object {
    NS_OBJECT(Screen, Object)
    static void describeClass(ClassBuilder<Screen>& b);

    static std::vector<Ref<Screen>> screens();
    // The screen of the key window, else the first one.
    static Screen* mainScreen();
    static Screen* deepestScreen() { return mainScreen(); }
    // Replaces the list; each entry is a frame and its visible frame.
    struct Geometry {
        Rect frame;
        Rect visibleFrame;
    };
    static void setScreens(const std::vector<Geometry>& screens);

    Rect frame() const { return frame_; }
    Rect visibleFrame() const { return visibleFrame_; }

protected:
    Screen() = default;

private:
    Rect frame_{};
    Rect visibleFrame_{};
};

} // namespace ns
