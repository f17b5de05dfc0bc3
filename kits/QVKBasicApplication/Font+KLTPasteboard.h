#pragma once
// Fonts on a pasteboard under KLTFontPasteboardType (`+fontWithKLTPasteboardTypeFromPasteboard:`,
// `-writeKLTPasteboardTypeToPasteboard:`).
#include "foundation/runtime/Object.h"

namespace ns {
class Font;
class Pasteboard;
} // namespace ns

// Nil when the pasteboard holds no font of that type, or damaged data.
NS_EXPORT ns::Ref<ns::Font> KLTFontFromPasteboard(ns::Pasteboard* pasteboard);
// Adds the type to what the pasteboard holds when it is not declared yet.
NS_EXPORT bool KLTFontWriteToPasteboard(const ns::Font* font, ns::Pasteboard* pasteboard);
