/*
 * Joins the screens' frames into one enclosing rectangle, for C++ callers and, through a category,
 * for callers by selector.
 */
#include "QVKFoundation/appkit/Screen+KLTScreenAdditions.h"

#include "foundation/runtime/Category.h"

ns::Rect KLTFrameForScreens() {
    ns::Rect frame{};
    bool first = true;
    for (const auto& screen : ns::Screen::screens()) {
        // The first frame replaces the start value instead of being joined to it, so the result
        // does not depend on how UnionRect treats an empty rectangle.
        frame = first ? screen->frame() : ns::UnionRect(frame, screen->frame());
        first = false;
    }
    return frame;
}

namespace {
ns::Rect frameForScreensBySelector(ns::Class*) { return KLTFrameForScreens(); }
} // namespace

NS_DEFINE_CATEGORY(KLTRegisterScreenAdditions) { ns::Category<ns::Screen>().classMethod("frameForScreens", &frameForScreensBySelector); }
