#pragma once
// Decoding of image files into 8-bit red, green, blue, alpha rows (alpha not
// premultiplied), by format: libjpeg for JPEG, libpng for PNG, libtiff for
// TIFF, giflib for GIF (its first frame), chosen by the file's first bytes,
// not its name.
#include "foundation/runtime/Export.h"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ns {

struct NS_EXPORT DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Nothing for a missing, unknown, damaged or oversized file.
NS_EXPORT std::optional<DecodedImage> decodeImageFile(const std::string& path);
// The same for bytes in memory.
NS_EXPORT std::optional<DecodedImage> decodeImageData(std::span<const std::uint8_t> bytes);
// Only the pixel size, without decoding the pixels (JPEG and PNG read their
// headers; TIFF its directory).
NS_EXPORT std::optional<std::pair<int, int>> imageFilePixelSize(const std::string& path);

} // namespace ns
