// Scaled drawing of one image into a new one, through cairo.
#include "appkit/Image.h"

#include "foundation/runtime/Exception.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace ns {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// Cairo's pixels are native-endian words of premultiplied alpha, red, green, blue.
Surface surfaceFromRep(const BitmapImageRep* rep) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rep->pixelsWide(), rep->pixelsHigh()),
                    cairo_surface_destroy);
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < rep->pixelsHigh(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < rep->pixelsWide(); ++x) {
            std::uint8_t p[4];
            rep->getRGBA(x, y, p);
            auto premultiplied = [&](std::uint8_t c) { return static_cast<std::uint32_t>((c * p[3] + 127) / 255); };
            row[x] = (static_cast<std::uint32_t>(p[3]) << 24) | (premultiplied(p[0]) << 16) |
                     (premultiplied(p[1]) << 8) | premultiplied(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

void copySurfaceToRep(cairo_surface_t* surface, BitmapImageRep* rep) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < rep->pixelsHigh(); ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* out = rep->bitmapData() + static_cast<std::size_t>(y) * rep->bytesPerRow();
        for (int x = 0; x < rep->pixelsWide(); ++x) {
            std::uint32_t word = row[x];
            std::uint32_t alpha = word >> 24;
            auto straight = [&](int shift) {
                std::uint32_t c = (word >> shift) & 0xff;
                return static_cast<std::uint8_t>(alpha ? std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha) : 0);
            };
            out[4 * x] = straight(16);
            out[4 * x + 1] = straight(8);
            out[4 * x + 2] = straight(0);
            out[4 * x + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
}

} // namespace

Ref<Image> Image::imageByDrawingScaled(const Image* source, Size size) {
    int width = static_cast<int>(std::ceil(size.width));
    int height = static_cast<int>(std::ceil(size.height));
    auto target = make<BitmapImageRep>(width, height, 8, 4, true, false, NSCalibratedRGBColorSpace, width * 4, 32);
    target->setSize(size);
    auto image = make<Image>(size);
    image->setCachedSeparately(true);
    image->addRepresentation(target.get());
    const BitmapImageRep* rep = source ? source->bestRepresentation() : nullptr;
    if (!rep || rep->pixelsWide() == 0 || rep->pixelsHigh() == 0 || width == 0 || height == 0) return image;

    Surface from = surfaceFromRep(rep);
    Surface to(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(to.get()), cairo_destroy);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    cairo_scale(cr.get(), static_cast<double>(width) / rep->pixelsWide(), static_cast<double>(height) / rep->pixelsHigh());
    cairo_set_source_surface(cr.get(), from.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    copySurfaceToRep(to.get(), target.get());
    return image;
}

} // namespace ns
