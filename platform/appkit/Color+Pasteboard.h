#pragma once
// Colours on a pasteboard, under the colour type (`+colorFromPasteboard:`,
// `-writeToPasteboard:`).
#include "foundation/runtime/Object.h"

namespace ns {

class Color;
class Pasteboard;

// Nil when the pasteboard holds no colour.
NS_EXPORT Ref<Color> ColorFromPasteboard(Pasteboard* pasteboard);
// Adds the colour type to what the pasteboard holds when it is not declared yet.
NS_EXPORT void ColorWriteToPasteboard(const Color* color, Pasteboard* pasteboard);

} // namespace ns
