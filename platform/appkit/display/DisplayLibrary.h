#pragma once
// The real display lives in a library of its own beside the windowing
// layer's, loaded the first time a display is asked for: a program that
// never shows a window on screen then never loads SDL2 and the audio,
// Wayland and X libraries that come with it (a third of a launch's shared
// objects).
#include "appkit/display/DisplayBackend.h"

#include <memory>
#include <string>

namespace ns {

// The real display opened through that library, or nullptr with the reason
// in `error` (the library is missing or broken, or the display refused).
std::unique_ptr<DisplayBackend> openDisplayFromLibrary(std::string* error);

} // namespace ns
