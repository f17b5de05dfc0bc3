#pragma once
// URLs on a pasteboard under the URL type (`+URLFromPasteboard:`,
// `-writeToPasteboard:`): a property list array of the URL's text and its
// base's ("" for none). Plain text under the type reads as well, since other
// programs' drags put it there.
#include "foundation/runtime/Object.h"

namespace ns {

class Pasteboard;
class URL;

// Nil when the pasteboard holds no URL, or text that is none.
NS_EXPORT Ref<URL> URLFromPasteboard(Pasteboard* pasteboard);
// Adds the URL type to what the pasteboard holds when it is not declared yet.
NS_EXPORT void URLWriteToPasteboard(const URL* url, Pasteboard* pasteboard);

} // namespace ns
