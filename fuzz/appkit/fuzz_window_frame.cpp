// Saved window frames: the preferences file's "NSWindow Frame <name>" and a
// document's saved frame text. Whatever they hold, a window keeps a finite
// frame of a positive size, and a resizable one lies whole on the screen.
#include "appkit/Screen.h"
#include "appkit/Window.h"
#include "foundation/runtime/Exception.h"

#include "../FuzzFiles.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void checkPlaced(const ns::Window* window) {
    const ns::Rect frame = window->frame();
    for (float number : {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height})
        if (!std::isfinite(number)) std::abort();
    if (frame.size.width <= 0 || frame.size.height <= 0) std::abort();
    ns::Screen* screen = ns::Screen::mainScreen();
    if (!screen || !(window->styleMask() & ns::ResizableWindowMask)) return;
    const ns::Rect visible = screen->visibleFrame();
    if (frame.size.width > visible.size.width || frame.size.height > visible.size.height) return;
    if (frame.origin.x < ns::MinX(visible) || frame.origin.y < ns::MinY(visible) ||
        ns::MaxX(frame) > ns::MaxX(visible) + 0.5f || ns::MaxY(frame) > ns::MaxY(visible) + 0.5f)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Home home("window-frame");
    home.writeDefaults(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (unsigned mask : {unsigned(ns::TitledWindowMask | ns::ResizableWindowMask), unsigned(ns::TitledWindowMask)}) {
        auto window = ns::Window::withContentRect(ns::MakeRect(100, 100, 400, 300), mask);
        (void)window->setFrameUsingName("Fuzz");
        checkPlaced(window.get());
        (void)window->setFrameFromString(text);
        checkPlaced(window.get());
        window->saveFrameUsingName("Fuzz");
        auto again = ns::Window::withContentRect(ns::MakeRect(0, 0, 200, 200), mask);
        if (!again->setFrameUsingName("Fuzz")) std::abort();
        checkPlaced(again.get());
    }
    return 0;
}
