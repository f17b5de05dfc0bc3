// The one name the windowing layer looks up after loading this library for a
// real display (see DisplayLibrary.cpp).
#include "appkit/display/sdl/SDLDisplay.h"

#include <string>

extern "C" NS_EXPORT ns::DisplayBackend* ns_openDisplay(std::string* error) {
    return ns::SDLDisplay::open(error).release();
}
