#pragma once
// Attributed strings on a pasteboard under KLTAttributedStringBinaryEncodingPasteboardType
// (`+KLTAttributedStringBinaryEncodingPasteboardTypeFromPasteboard:zone:`,
// `-writeKLTAttributedStringBinaryEncodingPasteboardTypeToPasteboard:`).
#include "foundation/runtime/Object.h"

namespace ns {
class AttributedString;
class Pasteboard;
} // namespace ns

// Nil when the pasteboard holds no attributed string of that type, or damaged data.
NS_EXPORT ns::Ref<ns::AttributedString> KLTAttributedStringFromPasteboard(ns::Pasteboard* pasteboard);
// Adds the type to what the pasteboard holds when it is not declared yet.
NS_EXPORT bool KLTAttributedStringWriteToPasteboard(const ns::AttributedString* string, ns::Pasteboard* pasteboard);
