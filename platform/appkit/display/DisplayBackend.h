#pragma once
// The display a program's windows appear on, chosen once at start-up: a real
// display (SDLDisplay, in a library loaded then: DisplayLibrary.h) when the
// environment names one (DISPLAY or WAYLAND_DISPLAY) and QUIVERA_HEADLESS is
// not set, else the headless one,
// where windows only draw into memory and events come from the program. The
// windowing layer talks to whichever is current through this interface and
// never to the display library.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace ns {

class Application;
class EventSource;
class GraphicsContext;
class Window;

class NS_EXPORT DisplayBackend {
public:
    virtual ~DisplayBackend();

    // The backend in use, chosen from the environment on first use.
    static DisplayBackend& current();
    // The backend if one was chosen, else nil (for code that must not choose one).
    static DisplayBackend* existing();
    // Replaces the backend (tests of a real display install one); nullptr
    // chooses again from the environment on next use.
    static void install(std::unique_ptr<DisplayBackend> backend);
    // Whether the environment asks for a real display.
    static bool environmentWantsDisplay();

    virtual bool isHeadless() const = 0;
    // Whether views draw into their windows (a run nobody watches may skip it).
    virtual bool drawsWindows() const { return true; }
    // Device pixels per point.
    virtual float scaleFactor() const { return 1; }

    // Plugs the backend into the application: event source, screens, cursor
    // display, pasteboard server, beep.
    virtual void attach(Application& application) = 0;

    // The context a window's views draw into, sized to the window.
    virtual Ref<GraphicsContext> makeContext(Window* window) = 0;
    // True when the context made last for `window` no longer matches its pixels.
    virtual bool contextIsStale(Window*) const { return false; }
    // Whether windows paint their background under the views: a screen shows
    // every pixel, while headless images keep only what the views drew.
    virtual bool paintsWindowBackground() const { return false; }
    // Shows the drawing done inside `damage` (the window's base coordinates).
    virtual void flush(Window*, const std::vector<Rect>& damage) { (void)damage; }

    // The window was shown, hidden or moved in the order (see Application::orderWindow).
    virtual void orderChanged(Window*) {}
    virtual void frameChanged(Window*) {}
    // Whether the display's report that `window`'s content is `contentSize`
    // (points) only echoes a size the program asked for before its latest
    // request, so that applying it would undo that request.
    virtual bool isStaleSizeReport(Window*, Size contentSize) {
        (void)contentSize;
        return false;
    }
    // Whether the display's report that `window` has the keyboard (its
    // `value`) was overtaken, while it waited in the queue, by the program
    // giving the keyboard to a window of its choice: applied, it would take
    // the keyboard back from that window.
    virtual bool isStaleFocusReport(Window*, Point value) {
        (void)value;
        return false;
    }
    // Where the pointer is now (screen points), asked of the display rather
    // than read from the events, nothing when the display cannot tell. A
    // display reports the pointer leaving a window at that window's edge, not
    // where it went, so an event alone may put the pointer where it is not.
    virtual std::optional<Point> pointerLocation() const { return std::nullopt; }
    // A look of the window that the display applies changed (its alpha value).
    virtual void attributesChanged(Window*) {}
    virtual void keyChanged(Window*) {}
    virtual void windowWillDie(Window*) {}
};

} // namespace ns
