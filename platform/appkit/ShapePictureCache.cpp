/*
 * Draws a shape once into an image and copies that image whenever the same shape comes up again at
 * the same sub-pixel position. paint() first refuses contexts and sizes it cannot serve, then
 * builds a full key, looks it up, and on a miss records the painter's drawing and turns it into an
 * image. Both hits and misses end in the same pixel-aligned copy. The map owns the cairo surfaces,
 * which clear() releases.
 */
#include "appkit/ShapePictureCache.h"

#include "foundation/runtime/ProcessReset.h"

#include <cairo.h>

#include <cmath>

namespace ns {

namespace {

template <class T>
void appendBytes(std::string& key, const T& value) {
    // Matching is by exact bytes, so 0.0 and -0.0 make different keys; that costs an extra picture
    // but never a wrong one.
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

[[maybe_unused]] const bool shapePictureCacheResetRegistered = [] {
    addProcessReset([] { ShapePictureCache::shared().clear(); });
    return true;
}();

} // namespace

ShapePictureCache& ShapePictureCache::shared() {
    static ShapePictureCache cache;
    return cache;
}

ShapePictureCache::~ShapePictureCache() { clear(); }

void ShapePictureCache::clear() {
    // Picture holds a bare pointer and has no destructor, so the surfaces must be released before
    // the map forgets them.
    for (auto& [key, picture] : pictures_)
        if (picture.surface) cairo_surface_destroy(picture.surface);
    pictures_.clear();
}

bool ShapePictureCache::paint(GraphicsContext* context, Point origin, std::string_view key, Size extent,
                              const Painter& painter) {
    if (!context || !context->drawsPlainShapes()) return false;
    cairo_t* cr = context->portKeepingState();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The device size of the shape's extent, to refuse large ones before drawing anything.
    double deviceWidth = std::abs(m.xx) * extent.width + std::abs(m.xy) * extent.height;
    double deviceHeight = std::abs(m.yx) * extent.width + std::abs(m.yy) * extent.height;
    // Phrased as a negated less-than so that a NaN size is refused too. The limit here is 504
    // pixels; the actual ink is checked against 512 below.
    if (!(deviceWidth < maximumSide - 8 && deviceHeight < maximumSide - 8)) return false;

    double ox = origin.x, oy = origin.y;
    cairo_matrix_transform_point(&m, &ox, &oy);
    // Floor rather than truncation, so that -0.25 splits into pixel -1 and phase 0.75, the same
    // phase as 3.75.
    double wholeX = std::floor(ox), wholeY = std::floor(oy);
    // The picture is drawn at the same phase on the pixel grid, with the same
    // transform apart from the whole-pixel offset.
    double phaseX = ox - wholeX, phaseY = oy - wholeY;
    std::string fullKey(key);
    for (double v : {m.xx, m.yx, m.xy, m.yy, phaseX, phaseY, cairo_get_tolerance(cr)}) appendBytes(fullKey, v);

    auto found = pictures_.find(fullKey);
    if (found == pictures_.end()) {
        // Recorded first to learn where the ink lies, then replayed into a picture just that large.
        cairo_matrix_t local = m;
        // Moves the origin to its phase within pixel (0, 0), which makes the picture reusable at
        // other whole-pixel offsets.
        local.x0 -= wholeX;
        local.y0 -= wholeY;
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* r = cairo_create(recording);
        cairo_set_matrix(r, &local);
        cairo_set_tolerance(r, cairo_get_tolerance(cr));
        cairo_set_antialias(r, cairo_get_antialias(cr));
        painter(r);
        cairo_destroy(r);
        double x, y, w, h;
        cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
        Picture picture;
        if (w > 0 && h > 0) {
            // Rounds outwards to whole pixels: ink from -0.5 to 9.5 gives left -1 and width 11. A
            // drawing without ink skips this and is kept with a null surface, so it is not
            // recorded again.
            picture.left = static_cast<int>(std::floor(x));
            picture.top = static_cast<int>(std::floor(y));
            int width = static_cast<int>(std::ceil(x + w)) - picture.left;
            int height = static_cast<int>(std::ceil(y + h)) - picture.top;
            if (width > maximumSide || height > maximumSide) {
                cairo_surface_destroy(recording);
                return false;
            }
            picture.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            cairo_t* p = cairo_create(picture.surface);
            cairo_set_source_surface(p, recording, -picture.left, -picture.top);
            cairo_paint(p);
            cairo_destroy(p);
        }
        cairo_surface_destroy(recording);
        // Must come before the insertion, as clearing afterwards would destroy the new picture and
        // leave `found` dangling.
        if (pictures_.size() >= capacity) clear();
        found = pictures_.emplace(std::move(fullKey), picture).first;
    }
    const Picture& picture = found->second;
    if (!picture.surface) return true;
    cairo_save(cr);
    // The picture is already in device pixels, so the transform must not be applied to it again.
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    double left = wholeX + picture.left, top = wholeY + picture.top;
    cairo_set_source_surface(cr, picture.surface, left, top);
    // A rectangle of whole pixels rather than a paint, which would blend nothing over the whole clip.
    cairo_new_path(cr);
    cairo_rectangle(cr, left, top, cairo_image_surface_get_width(picture.surface),
                    cairo_image_surface_get_height(picture.surface));
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

} // namespace ns
