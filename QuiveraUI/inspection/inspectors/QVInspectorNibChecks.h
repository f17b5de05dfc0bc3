#pragma once
// The checks an inspector's or sub-editor's nib gets when it loads: a pane
// is a window holding exactly one top-level view. A missing window outlet is
// reported and a small borderless window stands in; an empty window gets a
// text field naming the class; extra views are reported and the first is shown.
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {
class Window;
}

// Answers the window to keep: `window`, or the stand-in made for a missing one.
NS_EXPORT ns::Ref<ns::Window> QVCheckPaneNib(ns::Object* owner, ns::Window* window, const std::string& noWindowWarning,
                                     const std::string& manyViewsWarning);
