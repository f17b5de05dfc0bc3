#pragma once
// The part of a view waiting to be drawn, kept as a few rectangles rather
// than their union: where a dragged thing was and where it is now are
// redrawn, not everything between them. Rectangles that overlap become one,
// and past a small count they all fold into their bounding box, since many
// small pieces cost more to clip and push to the screen than the box.
#include "foundation/values/Geometry.h"

#include <cstddef>
#include <vector>

namespace ns {

class NS_EXPORT DirtyRects {
public:
    static constexpr std::size_t MaximumCount = 8;

    void add(Rect rect);
    void clear() { rects_.clear(); }
    bool isEmpty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // The smallest rectangle holding them all (the zero rectangle when empty).
    Rect bounds() const;

private:
    std::vector<Rect> rects_;
};

} // namespace ns
