#pragma once
// Shows tool tips: once the pointer has rested over a view with a tip (its
// own, or a tool-tip rectangle's) for the delay, the text appears in a small
// window of its own just below the pointer; any move, press, key or scroll
// hides it. The delay runs on a run-loop timer, so the clock drives it.
#include "appkit/Window.h"
#include "foundation/runloop/Timer.h"

#include <string>

namespace ns {

class NS_EXPORT ToolTipManager {
public:
    static ToolTipManager& shared();
    static constexpr TimeInterval initialDelay = 1.0;

    // The pointer moved to a point of `window`: a tip showing goes, and the
    // text under the new point (if any) is shown after the delay.
    void pointerMoved(Window* window, Point pointInWindow);
    void hide();

    // The tip shown now: its window (nil when none) and text.
    Window* shownWindow() const { return shown_.get(); }
    const std::string& shownText() const { return shownText_; }

private:
    ToolTipManager() = default;
    void show();
    static std::string textAt(Window* window, Point pointInWindow);

    Weak<Window> window_;
    Point point_{};
    std::string pending_;
    Ref<Timer> timer_;
    Ref<Window> shown_;
    std::string shownText_;
};

} // namespace ns
