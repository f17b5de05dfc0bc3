// Arbitrary bytes as an image file: the JPEG, PNG and TIFF decoders (picked by
// the first bytes) give a bounded image or nothing. Pixels are always decoded
// for headers of at most 2^20 pixels. Larger ones, up to the largest accepted
// image (2^26 pixels, whose decoding rightly takes seconds), are decoded for
// one input in sixteen (those whose size is a multiple of 16), so the
// decoders' own bounds on large images (progressive scans, sizes) are
// searched too without every input costing seconds.
#include "appkit/ImageDecoders.h"

#include "../FuzzFiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("images");
    std::string path = folder.write("image", data, size);
    auto pixelSize = ns::imageFilePixelSize(path);
    if (!pixelSize) return 0;
    const long long pixels = static_cast<long long>(pixelSize->first) * pixelSize->second;
    if (pixels > (1LL << 20) && size % 16 != 0) return 0;
    auto image = ns::decodeImageFile(path);
    if (image && image->rgba.size() != std::size_t(image->width) * image->height * 4) std::abort();
    return 0;
}
