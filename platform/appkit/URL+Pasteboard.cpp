/*
 * Reads a URL from a pasteboard and writes one to it, both under the single URL type. The writer
 * stores an array with the address first, while the reader takes either that array or a bare
 * string. Both are also registered on the URL class, so they can be called by selector.
 */
#include "appkit/URL+Pasteboard.h"

#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/Category.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/URL.h"

#include <algorithm>

namespace ns {

Ref<URL> URLFromPasteboard(Pasteboard* pasteboard) {
    if (!pasteboard || pasteboard->availableTypeFromArray({NSURLPboardType}).empty()) return nullptr;
    std::string text;
    Ref<Object> plist = pasteboard->propertyListForType(NSURLPboardType);
    // The plain string is tried only when the property list is no array; an array that does not
    // start with a string gives null.
    if (auto* list = dynamicCast<Array>(plist.get())) {
        if (auto* first = dynamicCast<String>(list->firstObject())) text = first->string();
    } else if (Ref<String> plain = pasteboard->stringForType(NSURLPboardType)) {
        text = plain->string();
    }
    return text.empty() ? nullptr : URL::URLWithString(text);
}

void URLWriteToPasteboard(const URL* url, Pasteboard* pasteboard) {
    if (!url || !pasteboard) return;
    std::vector<std::string> types = pasteboard->types();
    if (std::find(types.begin(), types.end(), NSURLPboardType) == types.end())
        pasteboard->addTypes({NSURLPboardType}, nullptr);
    pasteboard->setPropertyList(Array::withStrings({url->absoluteString(), ""}).get(), NSURLPboardType);
}

NS_DEFINE_CATEGORY(RegisterURLPasteboardAdditions) {
    Category<URL>()
        .classMethod(
            "URLFromPasteboard:",
            +[](Class*, Pasteboard* pasteboard) { return URLFromPasteboard(pasteboard); })
        .method("writeToPasteboard:", &URLWriteToPasteboard);
}

} // namespace ns
