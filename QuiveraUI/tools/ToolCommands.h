#pragma once
// The commands the tools add to the page editor and the document view: the
// pan tool's steps and the zoom tool's zooms, for keys and menus.
#include "appkit/Command.h"

inline constexpr ns::Command kPan{nullptr, "pan:"};
inline constexpr ns::Command kPanLeft{nullptr, "panLeft:"};
inline constexpr ns::Command kPanRight{nullptr, "panRight:"};
inline constexpr ns::Command kPanUp{nullptr, "panUp:"};
inline constexpr ns::Command kPanDown{nullptr, "panDown:"};
inline constexpr ns::Command kPanToPageCenter{nullptr, "panToPageCenter:"};
inline constexpr ns::Command kZoomInUsingZoomTool{nullptr, "zoomInUsingZoomTool:"};
inline constexpr ns::Command kZoomOutUsingZoomTool{nullptr, "zoomOutUsingZoomTool:"};
