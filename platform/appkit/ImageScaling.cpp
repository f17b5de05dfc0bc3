// Scaled drawing of one image into a new one, through cairo.
#include "appkit/Image.h"

#include "foundation/runtime/Exception.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace ns {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

} // namespace

// A fractional size is rounded up to whole pixels, while the image and its representation keep the
// size asked for: 10.2 by 5 gives 11 by 5 pixels.
Ref<Image> Image::imageByDrawingScaled(const Image* source, Size size) {
    int width = static_cast<int>(std::ceil(size.width));
    int height = static_cast<int>(std::ceil(size.height));
    auto target = make<BitmapImageRep>(width, height, 8, 4, true, false, NSCalibratedRGBColorSpace, width * 4, 32);
    target->setSize(size);
    auto image = make<Image>(size);
    image->setCachedSeparately(true);
    image->addRepresentation(target.get());
    const BitmapImageRep* rep = source ? source->bestRepresentation() : nullptr;
    // Nothing to draw, or nowhere to draw it: the image goes back without a copy into its
    // representation.
    if (!rep || rep->pixelsWide() == 0 || rep->pixelsHigh() == 0 || width == 0 || height == 0) return image;

    Surface from(rep->newCairoSurface(), cairo_surface_destroy);
    Surface to(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(to.get()), cairo_destroy);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    // The scale comes before the source is set, because cairo ties the source to the
    // transformation in force at that moment; 50 source pixels over a width of 100 give a factor
    // of 2.
    cairo_scale(cr.get(), static_cast<double>(width) / rep->pixelsWide(), static_cast<double>(height) / rep->pixelsHigh());
    cairo_set_source_surface(cr.get(), from.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    target->copyFromCairoSurface(to.get());
    return image;
}

} // namespace ns
