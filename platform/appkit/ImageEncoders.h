#pragma once
// Encoding of 8-bit red, green, blue, alpha rows (alpha not premultiplied)
// into image files in memory: libpng, libjpeg, libtiff and giflib. JPEG has no
// alpha: pixels are laid over white. GIF has 256 colours: the pixels are
// quantised, and pixels less than half opaque become its one transparent colour.
#include "foundation/runtime/Export.h"
#include <cstdint>
#include <optional>
#include <vector>

namespace ns {

enum class ImageFileFormat { TIFF, GIF, JPEG, PNG };

// Nothing when the library fails. `quality` (0..1) is JPEG's.
NS_EXPORT std::optional<std::vector<std::uint8_t>> encodeImage(ImageFileFormat format, int width, int height,
                                                     const std::vector<std::uint8_t>& rgba, double quality = 0.9);

} // namespace ns
