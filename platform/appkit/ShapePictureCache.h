#pragma once
// Pictures of small shapes as they come out on pixels, kept per shape (its
// geometry from its own origin and its line settings), colours, transform and
// phase on the pixel grid. A bezel drawn again unchanged, anywhere on a
// whole-pixel offset, is then one copy of pixels instead of a fill and a
// stroke through cairo's rasteriser: the picture holds exactly what those
// draw, so only the rounding of the blend can differ, by one level at most.
#include "appkit/GraphicsContext.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ns {

class NS_EXPORT ShapePictureCache {
public:
    // Paints in the user space of the port it is given, as it would on the context.
    using Painter = std::function<void(cairo_t*)>;

    // Pictures larger than this on a side are not kept: they gain little and cost memory.
    static constexpr int maximumSide = 512;
    // The number of pictures kept; the cache starts afresh beyond it.
    static constexpr std::size_t capacity = 256;

    static ShapePictureCache& shared();

    // Paints `painter`'s drawing of the shape named by `key` (which must not
    // depend on where the shape is: geometry relative to `origin`, the
    // shape's reference point in user space) through a kept picture. Answers
    // false, drawing nothing, where a picture would not show the same (see
    // GraphicsContext::drawsPlainShapes) or would be too large; the caller
    // then draws directly.
    bool paint(GraphicsContext* context, Point origin, std::string_view key, Size extent, const Painter& painter);

    std::size_t size() const { return pictures_.size(); }
    void clear();

    ShapePictureCache() = default;
    ~ShapePictureCache();
    ShapePictureCache(const ShapePictureCache&) = delete;
    ShapePictureCache& operator=(const ShapePictureCache&) = delete;

private:
    struct Picture {
        cairo_surface_t* surface = nullptr; // nullptr: the drawing left no ink
        int left = 0, top = 0;              // from the whole pixel under the origin
    };
    std::unordered_map<std::string, Picture> pictures_;
};

} // namespace ns
