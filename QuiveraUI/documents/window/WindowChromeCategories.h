#pragma once
// Small additions to the platform's scroll views, screens and windows that a
// document window relies on: swapping a scroll view's clip view for one of
// another class, finding the screen under a point, printing a window.
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

namespace ns {
class Class;
class Object;
class Screen;
class ScrollView;
class Window;
} // namespace ns

// Replaces the scroll view's clip view by a new one of `clipViewClass` with
// the old one's frame, background colour, document cursor and copy-on-scroll
// setting; the document view moves into it. ("setClipViewClass:")
NS_EXPORT void KLTScrollViewSetClipViewClass(ns::ScrollView* scrollView, ns::Class* clipViewClass);
// The last screen whose frame holds `point`, else the main screen. ("+screenForPoint:")
NS_EXPORT ns::Screen* QVScreenForPoint(ns::Point point);
// Prints the window's content view. ("printWindow:")
NS_EXPORT void ZNRPrintWindow(ns::Window* window, ns::Object* sender);
