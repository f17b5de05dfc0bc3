// Drawing an image into the current context, and into the image itself.
#include "appkit/Image.h"

#include "foundation/runtime/Exception.h"

#include <cairo.h>

#include <cmath>

namespace ns {

// Returns the representation that lockFocus draws into. If the first one is already a cache it is
// reused with its earlier drawing; otherwise a new cache takes over the current picture and goes
// to the front, where bestRepresentation() finds it.
CachedImageRep* Image::focusCache() {
    const auto& reps = representations();
    if (!reps.empty())
        if (auto* cache = ns::dynamicCast<CachedImageRep>(reps.front().get())) return cache;
    Size points = size();
    // Pixels are whole, so fractions round up: 10.5 x 20 points need 11 x 20 pixels, while the
    // cache is still given the size 10.5 x 20.
    int width = static_cast<int>(std::ceil(points.width)), height = static_cast<int>(std::ceil(points.height));
    if (width <= 0 || height <= 0)
        raise(NSInvalidArgumentException, "NSImage lockFocus: the image has no size (%g x %g)", points.width, points.height);
    auto cache = make<CachedImageRep>(width, height);
    cache->setSize(points);
    // The cache starts with the image's current picture.
    if (!reps.empty()) {
        // drawInRect paints into the current context, so the cache's context is made current for
        // this one drawing.
        Ref<GraphicsContext> context = GraphicsContext::contextWithBitmapImageRep(cache.get(), flipped_);
        GraphicsContext::saveGraphicsState();
        GraphicsContext::setCurrentContext(context.get());
        drawInRect({{0, 0}, points}, ZeroRect, CompositeCopy, 1);
        GraphicsContext::restoreGraphicsState();
        context->flushGraphics();
    }
    // Inserted after the drawing: had it been at the front already, the empty cache would have
    // been drawn into itself.
    reps_.insert(reps_.begin(), cache);
    return cache.get();
}

void Image::lockFocus() {
    // Comes first because it raises for an image without a size, and the graphics state must not
    // be left saved then.
    CachedImageRep* cache = focusCache();
    GraphicsContext::saveGraphicsState();
    focusContext_ = GraphicsContext::contextWithBitmapImageRep(cache, flipped_);
    GraphicsContext::setCurrentContext(focusContext_.get());
}

void Image::unlockFocus() {
    if (!focusContext_) raise(NSInternalInconsistencyException, "NSImage unlockFocus without lockFocus");
    focusContext_->flushGraphics();
    focusContext_ = nullptr;
    GraphicsContext::restoreGraphicsState();
}

// Draws the part fromRect of the image into rect, stretching as needed. Both are in points, and
// the work is to build one matrix from the context's coordinates to pixels. The operation is
// logged before the checks that may end the call, so a drawing without visible result is logged
// too.
void Image::drawInRect(Rect rect, Rect fromRect, CompositingOperation operation, float fraction) const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) raise(NSInternalInconsistencyException, "NSImage draw: no current graphics context");
    Size imageSize = size();
    if (fromRect.size.width <= 0 || fromRect.size.height <= 0) fromRect = {{0, 0}, imageSize};
    if (context->logsOperations())
        context->logOperation("drawImage", {StringFromRect(rect), StringFromRect(fromRect), std::to_string(operation),
                                            numberText(fraction)});
    const BitmapImageRep* rep = bestRepresentation();
    if (!rep || rep->pixelsWide() == 0 || rep->pixelsHigh() == 0 || rect.size.width <= 0 || rect.size.height <= 0 ||
        imageSize.width <= 0 || imageSize.height <= 0)
        return;
    // Without scaling, the representation keeps its own size in points.
    Size drawn = scalesWhenResized_ ? imageSize : rep->size();
    double toPixelsX = rep->pixelsWide() / static_cast<double>(drawn.width);
    double toPixelsY = rep->pixelsHigh() / static_cast<double>(drawn.height);
    double sx = fromRect.size.width / rect.size.width, sy = fromRect.size.height / rect.size.height;
    // The pattern's matrix maps the context's coordinates to the rep's pixels
    // (rows from the top). An unflipped image has its origin at the bottom.
    cairo_matrix_t matrix;
    // Puts the left edge of fromRect at the left edge of rect. With 200 pixels over 100 points,
    // drawn whole into a rect at x 10 and 50 wide, sx and toPixelsX are 2 and x0 is -40: x 10 maps
    // to 4 * 10 - 40 = pixel 0, and x 60 to pixel 200.
    double x0 = (fromRect.origin.x - rect.origin.x * sx) * toPixelsX;
    if (flipped_) {
        cairo_matrix_init(&matrix, sx * toPixelsX, 0, 0, sy * toPixelsY, x0,
                          (fromRect.origin.y - rect.origin.y * sy) * toPixelsY);
    } else {
        // Pixel rows run downwards, hence the negative y scale. The imageSize.height terms cancel
        // and leave drawn.height, so with fromRect at y 0 the lower edge of rect maps to the end
        // of the last row.
        cairo_matrix_init(&matrix, sx * toPixelsX, 0, 0, -sy * toPixelsY, x0,
                          (imageSize.height - fromRect.origin.y + rect.origin.y * sy) * toPixelsY -
                              (imageSize.height - drawn.height) * toPixelsY);
    }
    cairo_surface_t* surface = rep->cairoSurface();
    int filter = context->cairoFilter();
    double alpha = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
    context->paint(
        [&](cairo_t* cr) {
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
            cairo_pattern_set_matrix(pattern, &matrix);
            cairo_pattern_set_filter(pattern, static_cast<cairo_filter_t>(filter));
            // Repeats the border pixels outward, so filtering at the edges does not mix in
            // transparency.
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, pattern);
            // The context holds its own reference, so this one can go at once.
            cairo_pattern_destroy(pattern);
            // A path left over would otherwise become part of the clip.
            cairo_new_path(cr);
            cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
        },
        operation);
}

// The target takes the size of the source part, or of the whole image if fromRect is empty, so
// nothing is stretched.
void Image::drawAtPoint(Point point, Rect fromRect, CompositingOperation operation, float fraction) const {
    Size drawnSize = fromRect.size.width > 0 && fromRect.size.height > 0 ? fromRect.size : size();
    drawInRect({point, drawnSize}, fromRect, operation, fraction);
}

void Image::compositeToPoint(Point point, CompositingOperation operation) const {
    drawAtPoint(point, ZeroRect, operation, 1);
}

void Image::compositeToPointFromRect(Point point, Rect fromRect, CompositingOperation operation) const {
    drawAtPoint(point, fromRect, operation, 1);
}

void Image::dissolveToPoint(Point point, float fraction) const {
    drawAtPoint(point, ZeroRect, CompositeSourceOver, fraction);
}

} // namespace ns
