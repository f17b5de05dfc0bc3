#include "appkit/display/sdl/SDLWindowHost.h"

#include "appkit/GraphicsContext.h"
#include "appkit/Window.h"
#include "appkit/WindowShape.h"
#include "foundation/runtime/Log.h"
#include "foundation/time/Clock.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace ns {

namespace {

Uint32 flagsForWindow(const Window* window) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    unsigned style = window->styleMask();
    int level = window->level();
    if (level >= PopUpMenuWindowLevel) return flags | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS;
    if (!(style & TitledWindowMask)) {
        // Borderless windows above the floating levels are tips and status windows.
        if (level >= StatusWindowLevel) return flags | SDL_WINDOW_TOOLTIP | SDL_WINDOW_BORDERLESS;
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (style & UtilityWindowMask) flags |= SDL_WINDOW_UTILITY;
    if (style & ResizableWindowMask) flags |= SDL_WINDOW_RESIZABLE;
    if (level > NormalWindowLevel) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

// The display's pixels are shared with cairo only in cairo's own layout: 32-bit, blue first in memory.
bool sharesCairoLayout(const SDL_Surface* surface) {
    return surface && (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                       surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

int roundDown(float v) { return static_cast<int>(std::floor(v)); }
int roundUp(float v) { return static_cast<int>(std::ceil(v)); }

// The X display and window under a display window, when it is on X.
std::optional<std::pair<::Display*, ::Window>> x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return std::make_pair(info.info.x11.display, info.info.x11.window);
}

// The same, when the X server also shapes windows.
std::optional<std::pair<::Display*, ::Window>> shapeableX11WindowOf(SDL_Window* window) {
    auto x11 = x11WindowOf(window);
    int eventBase = 0, errorBase = 0;
    if (!x11 || !XShapeQueryExtension(x11->first, &eventBase, &errorBase)) return std::nullopt;
    return x11;
}

// An X window the pointer passes through has an empty input shape; the
// default shape, its whole area, takes the pointer again. Other displays
// keep taking it.
void setPassesPointerThrough(SDL_Window* window, bool passes) {
    auto x11 = shapeableX11WindowOf(window);
    if (!x11) return;
    auto [display, xWindow] = *x11;
    if (passes)
        XShapeCombineRectangles(display, xWindow, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    else
        XShapeCombineMask(display, xWindow, ShapeInput, 0, 0, 0, ShapeSet);
    XFlush(display);
}

// The X window's bounding shape: only `rects` (x, y, width, height in its
// pixels) show; none: all of it.
void setBoundingShape(SDL_Window* window, const std::vector<std::array<int, 4>>& rects) {
    auto x11 = shapeableX11WindowOf(window);
    if (!x11) return;
    auto [display, xWindow] = *x11;
    if (rects.empty()) {
        XShapeCombineMask(display, xWindow, ShapeBounding, 0, 0, 0, ShapeSet);
    } else {
        std::vector<XRectangle> shape;
        for (const auto& [x, y, w, h] : rects)
            shape.push_back({static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                             static_cast<unsigned short>(h)});
        XShapeCombineRectangles(display, xWindow, ShapeBounding, 0, 0, shape.data(),
                                static_cast<int>(shape.size()), ShapeSet, Unsorted);
    }
    XFlush(display);
}

// A window that never takes the keyboard (the menu bar, a status window)
// tells the window manager so: one that focused it on a click, or when a
// window in front of it went, left every key typed after on it.
void refuseWindowManagerFocus(SDL_Window* window) {
    auto x11 = x11WindowOf(window);
    if (!x11) return;
    auto [display, xwindow] = *x11;
    XWMHints* hints = XGetWMHints(display, xwindow);
    XWMHints fresh{};
    XWMHints* set = hints ? hints : &fresh;
    set->flags |= InputHint;
    set->input = False;
    XSetWMHints(display, xwindow, set);
    if (hints) XFree(hints);
    XFlush(display);
}

} // namespace

SDLWindowHost::SDLWindowHost(Window* window, const ScreenCoordinates& coordinates)
    : window_(window), coordinates_(coordinates) {
    Rect place = displayContentRect();
    sdl_ = SDL_CreateWindow(window->title().c_str(), roundDown(place.origin.x), roundDown(place.origin.y),
                            std::max(1, roundUp(place.size.width)), std::max(1, roundUp(place.size.height)),
                            flagsForWindow(window));
    if (!sdl_) {
        Log("the display refused the window \"%@\" (%g by %g points at %g, %g): %s", window->title(),
            static_cast<double>(place.size.width), static_cast<double>(place.size.height),
            static_cast<double>(place.origin.x), static_cast<double>(place.origin.y), SDL_GetError());
        return;
    }
    id_ = SDL_GetWindowID(sdl_);
    if (auto x11 = x11WindowOf(sdl_)) displayWindow_ = x11->second;
    title_ = window->title();
    onTop_ = window->level() > NormalWindowLevel;
    if (!window->canBecomeKeyWindow()) refuseWindowManagerFocus(sdl_);
    syncAttributes();
}

SDLWindowHost::~SDLWindowHost() {
    if (cairoSurface_) cairo_surface_destroy(cairoSurface_);
    if (sdl_) SDL_DestroyWindow(sdl_);
}

Rect SDLWindowHost::displayContentRect() const {
    Window* window = window_.get();
    return coordinates_.toDisplay(window->contentRectForFrameRect(window->frame()));
}

float SDLWindowHost::contentHeight() const {
    Window* window = window_.get();
    return window ? window->contentRectForFrameRect(window->frame()).size.height : 0;
}

Ref<GraphicsContext> SDLWindowHost::makeContext() {
    SDL_Surface* surface = sdl_ ? SDL_GetWindowSurface(sdl_) : nullptr;
    if (cairoSurface_) cairo_surface_destroy(std::exchange(cairoSurface_, nullptr));
    if (!sharesCairoLayout(surface)) {
        sharedSurface_ = nullptr;
        sharedPixels_ = nullptr;
        return nullptr;
    }
    sharedSurface_ = surface;
    sharedPixels_ = surface->pixels;
    cairo_surface_t* pixels = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w, surface->h, surface->pitch);
    float scale = coordinates_.scale;
    Ref<GraphicsContext> context = GraphicsContext::contextWithCairoSurface(
        pixels, MakeSize(surface->w / scale, surface->h / scale), false, true, scale);
    cairoSurface_ = pixels; // kept to flush before pushing
    return context;
}

bool SDLWindowHost::contextIsStale() const {
    if (!sdl_) return false;
    // The display drops a window's pixels when its size changes.
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_);
    return surface != sharedSurface_ || (surface && surface->pixels != sharedPixels_);
}

void SDLWindowHost::push(const std::vector<Rect>& damage) {
    if (!sdl_ || !sharedSurface_ || damage.empty() || contextIsStale()) return;
    cairo_surface_flush(cairoSurface_);
    float scale = coordinates_.scale;
    float height = sharedSurface_->h / scale;
    std::vector<SDL_Rect> rects;
    rects.reserve(damage.size());
    for (const Rect& r : damage) {
        int x0 = std::max(0, roundDown(r.origin.x * scale));
        int y0 = std::max(0, roundDown((height - r.origin.y - r.size.height) * scale));
        int x1 = std::min(sharedSurface_->w, roundUp((r.origin.x + r.size.width) * scale));
        int y1 = std::min(sharedSurface_->h, roundUp((height - r.origin.y) * scale));
        if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(sdl_, rects.data(), static_cast<int>(rects.size()));
}

void SDLWindowHost::syncFrame() {
    if (!sdl_ || !window_) return;
    Rect place = displayContentRect();
    int x = roundDown(place.origin.x), y = roundDown(place.origin.y);
    int w = std::max(1, roundUp(place.size.width)), h = std::max(1, roundUp(place.size.height));
    // The display library clamps a size to the limits it was last given:
    // a window whose limits changed with its frame (a panel fitting a
    // shorter pane) would otherwise keep the size of the old limits.
    syncLimits();
    int cx, cy, cw, ch;
    SDL_GetWindowPosition(sdl_, &cx, &cy);
    SDL_GetWindowSize(sdl_, &cw, &ch);
    if (cw != w || ch != h) {
        requestedSizes_.requested(w, h, Clock::current().now());
        // The display library may clamp the size to the window's limits.
        resizingAsItMay([&] { SDL_SetWindowSize(sdl_, w, h); });
    }
    if (cx != x || cy != y) SDL_SetWindowPosition(sdl_, x, y);
    syncShape();
}

void SDLWindowHost::resizingAsItMay(const std::function<void()>& call) {
    int w0, h0, w1, h1;
    SDL_GetWindowSize(sdl_, &w0, &h0);
    call();
    SDL_GetWindowSize(sdl_, &w1, &h1);
    if (w1 != w0 || h1 != h0) requestedSizes_.requested(w1, h1, Clock::current().now());
}

bool SDLWindowHost::isStaleSizeReport(Size contentSize) {
    if (!sdl_) return false;
    float scale = coordinates_.scale;
    return requestedSizes_.isStaleEcho(static_cast<int>(std::lround(contentSize.width * scale)),
                                       static_cast<int>(std::lround(contentSize.height * scale)),
                                       Clock::current().now());
}

void SDLWindowHost::syncLimits() {
    // The limits are the frame's; the display limits the content.
    Window* window = window_.get();
    float scale = coordinates_.scale;
    Size frameExtra = window->frameRectForContentRect(MakeRect(0, 0, 0, 0)).size;
    auto limit = [&](float frameSide, float extra) {
        return std::max(1, roundUp((std::min(frameSide, 16384.0f) - extra) * scale));
    };
    int minW = limit(window->minSize().width, frameExtra.width), minH = limit(window->minSize().height, frameExtra.height);
    int maxW = limit(window->maxSize().width, frameExtra.width), maxH = limit(window->maxSize().height, frameExtra.height);
    // The display library refuses a smallest size above the largest it has,
    // and brings the window within its new limits at once.
    auto syncMinimum = [&] {
        if (minW == minWidth_ && minH == minHeight_) return;
        minWidth_ = minW, minHeight_ = minH;
        resizingAsItMay([&] { SDL_SetWindowMinimumSize(sdl_, minW, minH); });
    };
    bool minimumFirst = maxWidth_ < 0 || (minW <= maxWidth_ && minH <= maxHeight_);
    if (minimumFirst) syncMinimum();
    if (maxW != maxWidth_ || maxH != maxHeight_) {
        maxWidth_ = maxW, maxHeight_ = maxH;
        resizingAsItMay([&] { SDL_SetWindowMaximumSize(sdl_, std::max(maxW, minW), std::max(maxH, minH)); });
    }
    if (!minimumFirst) syncMinimum();
}

void SDLWindowHost::syncAttributes() {
    Window* window = window_.get();
    if (!sdl_ || !window) return;
    if (window->title() != title_) {
        title_ = window->title();
        SDL_SetWindowTitle(sdl_, title_.c_str());
    }
    syncLimits();
    bool onTop = window->level() > NormalWindowLevel;
    if (onTop != onTop_) {
        onTop_ = onTop;
        SDL_SetWindowAlwaysOnTop(sdl_, onTop ? SDL_TRUE : SDL_FALSE);
    }
    if (window->ignoresMouseEvents() != passesPointer_) {
        passesPointer_ = window->ignoresMouseEvents();
        setPassesPointerThrough(sdl_, passesPointer_);
    }
    syncShape();
    // Without a compositing window manager the display refuses, and the window stays opaque.
    if (window->alphaValue() != alpha_) {
        alpha_ = window->alphaValue();
        SDL_SetWindowOpacity(sdl_, std::clamp(alpha_, 0.0f, 1.0f));
    }
}

// The shape's pixels count from the top, so a shaped window's are made
// again when its height changes as well as when its shape does.
void SDLWindowHost::syncShape() {
    Window* window = window_.get();
    const std::uint64_t version = WindowShapeVersion(window);
    const float scale = coordinates_.scale;
    const float contentHeight = window->contentRectForFrameRect(window->frame()).size.height;
    if (version == shapeVersion_ && (version == 0 || (contentHeight == shapeHeight_ && scale == shapeScale_))) return;
    shapeVersion_ = version;
    shapeHeight_ = contentHeight;
    shapeScale_ = scale;
    std::vector<std::array<int, 4>> shape;
    for (const Rect& r : WindowShapeRects(window)) {
        const int x0 = roundDown(r.origin.x * scale), y0 = roundDown((contentHeight - MaxY(r)) * scale);
        const int x1 = roundUp(MaxX(r) * scale), y1 = roundUp((contentHeight - r.origin.y) * scale);
        if (x1 > x0 && y1 > y0) shape.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    setBoundingShape(sdl_, shape);
}

void SDLWindowHost::syncVisibility() {
    Window* window = window_.get();
    if (!sdl_ || !window) return;
    if (window->isMiniaturized()) {
        if (!minimized_) SDL_MinimizeWindow(sdl_);
        minimized_ = true;
        return;
    }
    if (minimized_) {
        minimized_ = false;
        SDL_RestoreWindow(sdl_);
    }
    if (window->isVisible() && !shown_) {
        syncFrame();
        SDL_ShowWindow(sdl_);
        shown_ = true;
    } else if (!window->isVisible() && shown_) {
        SDL_HideWindow(sdl_);
        shown_ = false;
    }
}

void SDLWindowHost::raise() {
    if (!sdl_ || !shown_) return;
    // The library's raise also asks a window manager to activate the window,
    // which then takes the keyboard: raising the windows in front of a new
    // document (the panels, the menu bar) left the keyboard on the last one
    // raised. Stacking is only stacking; the key window takes the keyboard.
    if (auto x11 = x11WindowOf(sdl_)) {
        XRaiseWindow(x11->first, x11->second);
        XFlush(x11->first);
    } else {
        SDL_RaiseWindow(sdl_);
    }
}

void SDLWindowHost::standInFrontOf(const SDLWindowHost* owner) {
    const std::uint32_t ownerID = owner && owner->sdl_ ? owner->id_ : 0;
    if (!sdl_ || ownerID == ownerID_) return;
    auto x11 = x11WindowOf(sdl_);
    if (!x11) return;
    auto [display, xwindow] = *x11;
    std::optional<std::pair<::Display*, ::Window>> ownerX11 = ownerID ? x11WindowOf(owner->sdl_) : std::nullopt;
    if (ownerX11)
        XSetTransientForHint(display, xwindow, ownerX11->second);
    else
        XDeleteProperty(display, xwindow, XInternAtom(display, "WM_TRANSIENT_FOR", False));
    XFlush(display);
    ownerID_ = ownerID;
}

// The library's idea of which window has the keyboard lags the display's
// while focus events are queued (a window manager has just focused a panel
// on its click and the program gave the keyboard back): asking only when it
// disagreed lost the keyboard to the window behind.
bool SDLWindowHost::takeKeyboard() {
    if (!sdl_ || !shown_) return false;
    SDL_SetWindowInputFocus(sdl_);
    return true;
}

} // namespace ns
