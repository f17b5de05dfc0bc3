#include "appkit/ShadowBlur.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace ns {

namespace {

// One running-sum box pass of half width `r` along a line of `count` samples
// `step` bytes apart; samples beyond the ends count as transparent.
void boxPass(std::uint8_t* line, int count, int step, int r, std::vector<std::uint8_t>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = line[i * step];
    int width = 2 * r + 1;
    int sum = 0;
    for (int i = 0; i <= r && i < count; ++i) sum += scratch[static_cast<std::size_t>(i)];
    for (int i = 0; i < count; ++i) {
        line[i * step] = static_cast<std::uint8_t>((sum + width / 2) / width);
        int entering = i + r + 1, leaving = i - r;
        if (entering < count) sum += scratch[static_cast<std::size_t>(entering)];
        if (leaving >= 0) sum -= scratch[static_cast<std::size_t>(leaving)];
    }
}

} // namespace

void boxBlurAlpha(cairo_surface_t* alphaSurface, float blurRadius) {
    double sigma = blurRadius / 2.0;
    if (sigma < 0.5) return;
    // Box width whose three passes give the variance of the Gaussian.
    int r = static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
    if (r < 1) r = 1;
    cairo_surface_flush(alphaSurface);
    std::uint8_t* data = cairo_image_surface_get_data(alphaSurface);
    int width = cairo_image_surface_get_width(alphaSurface);
    int height = cairo_image_surface_get_height(alphaSurface);
    int stride = cairo_image_surface_get_stride(alphaSurface);
    std::vector<std::uint8_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) boxPass(data + static_cast<std::size_t>(y) * stride, width, 1, r, scratch);
        for (int x = 0; x < width; ++x) boxPass(data + x, height, stride, r, scratch);
    }
    cairo_surface_mark_dirty(alphaSurface);
}

} // namespace ns
