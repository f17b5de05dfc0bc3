// Arbitrary bytes as an image file: the JPEG, PNG and TIFF decoders (picked by
// the first bytes) give a bounded image or nothing. Pixels are decoded only for
// headers of at most 2^20 pixels: a few bytes may rightly claim the largest
// accepted image (2^26 pixels), whose decoding takes seconds, not a hang.
#include "appkit/ImageDecoders.h"

#include "../FuzzFiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("images");
    std::string path = folder.write("image", data, size);
    auto pixelSize = ns::imageFilePixelSize(path);
    if (!pixelSize || static_cast<long long>(pixelSize->first) * pixelSize->second > (1LL << 20)) return 0;
    auto image = ns::decodeImageFile(path);
    if (image && image->rgba.size() != std::size_t(image->width) * image->height * 4) std::abort();
    return 0;
}
