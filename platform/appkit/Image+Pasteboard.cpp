/*
 * Offers TIFF and then PDF to the pasteboard and takes its answer; a null pasteboard gives an
 * empty type, which counts as no image.
 */
#include "appkit/Image+Pasteboard.h"

#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"

namespace ns {

std::vector<std::string> ImagePasteboardTypes() { return {NSTIFFPboardType, NSPDFPboardType}; }

std::string ImagePasteboardTypeOn(Pasteboard* pasteboard) {
    return pasteboard ? pasteboard->availableTypeFromArray(ImagePasteboardTypes()) : std::string();
}

bool ImageCanInitWithPasteboard(Pasteboard* pasteboard) { return !ImagePasteboardTypeOn(pasteboard).empty(); }

} // namespace ns
