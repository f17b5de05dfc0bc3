#pragma once
// Images on a pasteboard (`+imagePasteboardTypes`, `+canInitWithPasteboard:`):
// the types whose data an image can be made from, best first.
#include "foundation/runtime/Object.h"

#include <string>
#include <vector>

namespace ns {

class Pasteboard;

NS_EXPORT std::vector<std::string> ImagePasteboardTypes();
// The best of those types the pasteboard offers; empty when it offers none.
NS_EXPORT std::string ImagePasteboardTypeOn(Pasteboard* pasteboard);
NS_EXPORT bool ImageCanInitWithPasteboard(Pasteboard* pasteboard);

} // namespace ns
