#pragma once
// What the display tells the application besides input: a window moved,
// resized, uncovered or asked to close by the window manager, the program
// activated or deactivated. The display backend posts these as AppKitDefined
// events into the application's queue, so they arrive in order with the
// input and inside modal sessions and tracking loops like any other event;
// the application applies them when it sends them.
#include "appkit/Event.h"

#include <string>
#include <vector>

namespace ns {

enum class DisplayEventSubtype : short {
    WindowExposed = 0,
    ApplicationActivated = 1,
    ApplicationDeactivated = 2,
    WindowMoved = 4,
    WindowResized = 20,
    WindowCloseRequested = 21,
    WindowFocused = 22,
    WindowMinimized = 23,
    WindowRestored = 24,
    DataDropped = 25,
};

// `value`: the frame's new origin (moved, global points) or the content's new size (resized);
// `modifierFlags`: the keys held (a resize's Command or Option reaches the window's delegate).
NS_EXPORT Ref<Event> MakeDisplayEvent(DisplayEventSubtype subtype, Window* window, Point value = {},
                                      unsigned modifierFlags = 0);
// What another program dropped: file paths, a text, or both.
struct NS_EXPORT DroppedData {
    std::vector<std::string> paths;
    std::string text;
    bool empty() const { return paths.empty() && text.empty(); }
};
// Data another program dropped at `point` (base coordinates) of `window`.
NS_EXPORT Ref<Event> MakeDataDropEvent(Window* window, Point point, DroppedData data);
// Applies an AppKitDefined event the display posted; others are left alone.
// A drop runs as one drag whose pasteboard holds the file-names type for
// the paths and the string type for the text.
NS_EXPORT void ApplyDisplayEvent(Event* event);

// While a file drop runs: where it lands, for the display's drag driver.
struct NS_EXPORT OutsideDrop {
    Window* window;
    Point point;
};
NS_EXPORT const OutsideDrop* CurrentOutsideDrop();

} // namespace ns
