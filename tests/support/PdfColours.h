#pragma once
// The colours a printed PDF page shows, read with poppler's pdftoppm at a
// low resolution: for the tests of printed charts, whose wedges and bars
// carry no text.
#include "support/PdfTools.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

using PdfRgb = std::array<int, 3>;

// The page's pixels (from 1), left to right and top to bottom; empty when it cannot be read.
inline std::vector<PdfRgb> pdfPagePixels(const std::string& pdf, int page, int dpi = 36) {
    const std::string ppm = commandOutput("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                                          " -l " + std::to_string(page) + " '" + pdf + "'");
    // "P6\n<width> <height>\n255\n" then RGB bytes.
    std::size_t header = 0;
    for (int line = 0; line < 3 && header != std::string::npos; ++line) header = ppm.find('\n', header + !!line);
    std::vector<PdfRgb> pixels;
    if (header == std::string::npos || ppm.compare(0, 2, "P6") != 0) return pixels;
    for (std::size_t i = header + 1; i + 2 < ppm.size(); i += 3)
        pixels.push_back({static_cast<unsigned char>(ppm[i]), static_cast<unsigned char>(ppm[i + 1]),
                          static_cast<unsigned char>(ppm[i + 2])});
    return pixels;
}

// How many of `pixels` lie within `tolerance` of `colour` in each channel.
inline std::size_t pixelsNear(const std::vector<PdfRgb>& pixels, PdfRgb colour, int tolerance = 24) {
    std::size_t count = 0;
    for (const PdfRgb& p : pixels)
        if (std::abs(p[0] - colour[0]) <= tolerance && std::abs(p[1] - colour[1]) <= tolerance &&
            std::abs(p[2] - colour[2]) <= tolerance)
            ++count;
    return count;
}

} // namespace testsupport
