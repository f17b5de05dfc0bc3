#pragma once
// One window of the layer shown as a display window: the display window of
// its kind (titled, borderless, utility, pop-up menu, tool tip) and level,
// its place and size from the window's content rectangle, and its pixels,
// which a cairo image surface shares so that the views draw straight into
// them; pushing sends only the damaged rectangles to the display.
#include "appkit/display/RequestedSizes.h"
#include "appkit/display/ScreenCoordinates.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Surface;
typedef struct _cairo_surface cairo_surface_t;

namespace ns {

class GraphicsContext;
class Window;

class NS_EXPORT SDLWindowHost {
public:
    // Made hidden; `valid()` tells whether the display made the window.
    SDLWindowHost(Window* window, const ScreenCoordinates& coordinates);
    ~SDLWindowHost();
    SDLWindowHost(const SDLWindowHost&) = delete;
    SDLWindowHost& operator=(const SDLWindowHost&) = delete;

    bool valid() const { return sdl_ != nullptr; }
    std::uint32_t windowID() const { return id_; }
    SDL_Window* sdlWindow() const { return sdl_; }
    // The server's window under it (an X window's id; 0 on other displays).
    unsigned long displayWindow() const { return displayWindow_; }
    Window* window() const { return window_.get(); }
    // The content's height in points, for converting the display's points.
    float contentHeight() const;

    Ref<GraphicsContext> makeContext();
    bool contextIsStale() const;
    // Sends the pixels under `damage` (base coordinates) to the display.
    void push(const std::vector<Rect>& damage);

    // Place, size, title, limits and level from the window.
    void syncFrame();
    // Whether the display's report of the content's size (points) echoes a
    // size this host asked for before its latest request.
    bool isStaleSizeReport(Size contentSize);
    void syncAttributes();
    // Shows, hides or iconifies the display window as the window's state says.
    void syncVisibility();
    // Stacks it above the others without giving it the keyboard.
    void raise();
    // Tells a window manager to keep it in front of `owner`'s display window
    // (an X window's transient-for hint); none: no longer.
    void standInFrontOf(const SDLWindowHost* owner);
    // Gives it the keyboard whatever the display library believes has it now;
    // false when it is not on screen to take it.
    bool takeKeyboard();

private:
    Rect displayContentRect() const;
    // The display window's smallest and largest sizes from the window's.
    void syncLimits();
    // The display window's bounding shape from the window's.
    void syncShape();
    // Makes a display library call that may resize the display window, and
    // notes the size it left as requested.
    void resizingAsItMay(const std::function<void()>& call);

    Weak<Window> window_;
    const ScreenCoordinates& coordinates_;
    SDL_Window* sdl_ = nullptr;
    std::uint32_t id_ = 0;
    unsigned long displayWindow_ = 0;
    // The display window's pixels the cairo surface was made over.
    SDL_Surface* sharedSurface_ = nullptr;
    void* sharedPixels_ = nullptr;
    cairo_surface_t* cairoSurface_ = nullptr;
    RequestedSizes requestedSizes_;
    std::string title_;
    int minWidth_ = -1, minHeight_ = -1, maxWidth_ = -1, maxHeight_ = -1;
    bool onTop_ = false;
    float alpha_ = 1;
    bool passesPointer_ = false;
    // What the display window's bounding shape was last made from: the
    // window's shape version, its content's height and the scale.
    std::uint64_t shapeVersion_ = 0;
    float shapeHeight_ = 0, shapeScale_ = 0;
    bool shown_ = false;
    bool minimized_ = false;
    // The display window it was last told to stand in front of (0: none).
    std::uint32_t ownerID_ = 0;
};

} // namespace ns
