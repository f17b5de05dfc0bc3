// Arbitrary bytes as an image file: the JPEG, PNG and TIFF decoders (picked by
// the first bytes) give a bounded image or nothing.
#include "appkit/ImageDecoders.h"

#include "../FuzzFiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("images");
    std::string path = folder.write("image", data, size);
    (void)ns::imageFilePixelSize(path);
    auto image = ns::decodeImageFile(path);
    if (image && image->rgba.size() != std::size_t(image->width) * image->height * 4) std::abort();
    return 0;
}
