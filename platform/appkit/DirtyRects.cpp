#include "appkit/DirtyRects.h"

#include <algorithm>

namespace ns {

void DirtyRects::add(Rect rect) {
    if (IsEmptyRect(rect)) return;
    // Whatever the new rectangle overlaps joins it; the union may reach
    // further rectangles, so look again until none is left to join.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (ContainsRect(*it, rect)) return;
            if (IntersectsRect(*it, rect)) {
                rect = UnionRect(*it, rect);
                rects_.erase(it);
                joined = true;
                break;
            }
        }
    }
    rects_.push_back(rect);
    if (rects_.size() > MaximumCount) rects_.assign(1, bounds());
}

Rect DirtyRects::bounds() const {
    if (rects_.empty()) return {};
    Rect all = rects_.front();
    for (const Rect& r : rects_)
        all = UnionRect(all, r);
    return all;
}

} // namespace ns
