#pragma once
// The real display, through SDL2 (on X11, or Wayland where SDL serves it):
// windows as display windows with shared pixels, input from the display
// connection turned into the layer's events, the monitors as screens, the
// cursors, the clipboard, file drops and the pointer during drags. The run
// loop's wait for events blocks on the display connection's descriptor.
#include "appkit/EventSource.h"
#include "appkit/display/DisplayBackend.h"
#include "appkit/display/DisplayEvents.h"
#include "appkit/display/ScreenCoordinates.h"
#include "appkit/display/sdl/SDLEventTranslator.h"
#include "foundation/runtime/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace ns {

class DragSession;
class SDLCursors;
class SDLWindowHost;

class NS_EXPORT SDLDisplay final : public DisplayBackend, public EventSource {
public:
    // Nil, with the reason in `error`, when the display cannot be opened.
    static std::unique_ptr<SDLDisplay> open(std::string* error);
    ~SDLDisplay() override;

    bool isHeadless() const override { return false; }
    float scaleFactor() const override { return coordinates_.scale; }
    void attach(Application& application) override;

    Ref<GraphicsContext> makeContext(Window* window) override;
    bool contextIsStale(Window* window) const override;
    bool paintsWindowBackground() const override { return true; }
    void flush(Window* window, const std::vector<Rect>& damage) override;
    void orderChanged(Window* window) override;
    void frameChanged(Window* window) override;
    bool isStaleSizeReport(Window* window, Size contentSize) override;
    bool isStaleFocusReport(Window* window, Point value) override;
    std::optional<Point> pointerLocation() const override;
    void attributesChanged(Window* window) override;
    void keyChanged(Window* window) override;
    void windowWillDie(Window* window) override;

    void waitForEvents(EventQueue& queue, TimeInterval deadline) override;

    // The display connection's descriptor the wait blocks on; -1 where the
    // display library does not tell it (the wait then lets SDL wait).
    int connectionDescriptor() const { return descriptor_; }
    const ScreenCoordinates& coordinates() const { return coordinates_; }
    // The display window showing `window`; nil before it was shown or drawn.
    SDLWindowHost* hostFor(Window* window) const;

private:
    SDLDisplay();
    bool start(std::string* error);
    SDLWindowHost* host(Window* window, bool create);
    SDLWindowHost* hostWithID(std::uint32_t windowID) const;
    void readScreens();
    // Takes everything the display has sent; answers whether any came.
    bool drain(EventQueue& queue);
    void handle(const ::SDL_Event& event, EventQueue& queue);
    void restackFrom(Window* window);
    // Tells the window manager which window a modal panel, alert or sheet
    // stands in front of.
    void keepInFrontOfOwner(Window* window);
    void keepKeyboardWithKeyWindow(Window* changed);
    // Gives `window` the display's keyboard, when it is on screen.
    void handKeyboardTo(Window* window);
    // Shows the application's main menu in the menu bar strip once there is one.
    void syncMenuBar();
    // Drags: an outside drop, else the real pointer until release.
    void driveDrag(DragSession* session);
    // What another program dropped, gathered, as one drag where the pointer is.
    void runOutsideDrop();
    // Keeps the pointer's moves with the pressed window until its buttons are up.
    void followPress(const SDL_Event& event);

    ScreenCoordinates coordinates_;
    SDLEventTranslator translator_;
    std::unique_ptr<SDLCursors> cursors_;
    std::map<Window*, std::unique_ptr<SDLWindowHost>> hosts_;
    Ref<Window> menuBar_;
    bool syncingMenuBar_ = false;
    // The hidden window through which the display connection is reached.
    ::SDL_Window* probe_ = nullptr;
    void* x11Display_ = nullptr;
    int descriptor_ = -1;
    // A drop from another program being collected (DROPBEGIN, its files or
    // its lines of text, DROPCOMPLETE).
    std::uint32_t dropWindow_ = 0;
    DroppedData dropped_;
    unsigned heldButtons_ = 0;
    bool dropping_ = false;
    Point dropPoint_{};
};

} // namespace ns
