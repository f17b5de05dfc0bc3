#include "QuiveraEngine/graphics/ZNRBoundsControlPoint.h"

#include "foundation/runtime/ClassBuilder.h"

#include <cmath>
#include <cstdio>

NS_DEFINE_CLASS(ZNRBoundsControlPoint)

void ZNRBoundsControlPoint::describeClass(ns::ClassBuilder<ZNRBoundsControlPoint>&) {}

namespace {
// Where each handle sits on the bounds, as fractions of the width and height.
constexpr float handleX[] = {0, 0.5f, 1, 1, 1, 0.5f, 0, 0};
constexpr float handleY[] = {0, 0, 0, 0.5f, 1, 1, 1, 0.5f};

// The handle on the other side of the bounds across x, y or both.
ZNRBoundsControlPoint::Handle mirrored(ZNRBoundsControlPoint::Handle handle, bool acrossX, bool acrossY) {
    const float x = acrossX ? 1 - handleX[handle] : handleX[handle];
    const float y = acrossY ? 1 - handleY[handle] : handleY[handle];
    for (int h = 0; h < ZNRBoundsControlPoint::HandleCount; ++h)
        if (handleX[h] == x && handleY[h] == y) return static_cast<ZNRBoundsControlPoint::Handle>(h);
    return handle;
}

// Where the new bounds start along one axis, `length` long: against the
// anchor, the side opposite the handle, when the handle moves a side on
// this axis (before it when the handle lies before it); else centred on the
// old span.
float placedStart(float handle, float min, float max, float oldStart, float oldLength, float length) {
    if (handle == 0.5f) return oldStart + (oldLength - length) / 2;
    const float anchor = handle == 0 ? max : min;
    const bool beforeAnchor = (handle == 0) == (min <= max);
    return beforeAnchor ? anchor - length : anchor;
}

} // namespace

ns::Point ZNRBoundsControlPoint::location() const {
    ns::Rect b = graphic()->bounds();
    return {b.origin.x + handleX[handle_] * b.size.width, b.origin.y + handleY[handle_] * b.size.height};
}

std::string ZNRBoundsControlPoint::tipString() const {
    ns::Size size = graphic()->bounds().size;
    char text[64];
    std::snprintf(text, sizeof text, "%g x %g", size.width, size.height);
    return text;
}

ns::Ref<ZNRControlPointIdentifier> ZNRBoundsControlPoint::objectIdentifier() const {
    return identifier(ZNRControlPointBoundsFlag | static_cast<unsigned>(handle_));
}

bool ZNRBoundsControlPoint::moveTo(ns::Point location, bool alternative) {
    ZNRGraphic* g = graphic();
    location = g->gridPoint(location);
    const ns::Rect old = g->bounds();
    // The opposite side stays put; a handle may be dragged across it, which
    // flips the rectangle rather than giving it a negative size.
    float minX = old.origin.x, maxX = minX + old.size.width;
    float minY = old.origin.y, maxY = minY + old.size.height;
    if (handleX[handle_] == 0) minX = location.x;
    if (handleX[handle_] == 1) maxX = location.x;
    if (handleY[handle_] == 0) minY = location.y;
    if (handleY[handle_] == 1) maxY = location.y;
    ns::Size wanted{std::fabs(maxX - minX), std::fabs(maxY - minY)};
    if (alternative && old.size.width > 0 && old.size.height > 0) {
        // Keep the proportions: the larger change leads.
        const float scale = std::max(wanted.width / old.size.width, wanted.height / old.size.height);
        if (handleX[handle_] != 0.5f) wanted.width = old.size.width * scale;
        if (handleY[handle_] != 0.5f) wanted.height = old.size.height * scale;
        if (handleX[handle_] == 0.5f) wanted.width = old.size.width * (wanted.height / old.size.height);
        if (handleY[handle_] == 0.5f) wanted.height = old.size.height * (wanted.width / old.size.width);
    }
    const ns::Size size = g->limitedSizeWithSize(wanted);
    setMovementAllowed(size == wanted);
    ns::Rect bounds = old;
    bounds.origin.x = placedStart(handleX[handle_], minX, maxX, old.origin.x, old.size.width, size.width);
    bounds.origin.y = placedStart(handleY[handle_], minY, maxY, old.origin.y, old.size.height, size.height);
    bounds.size = size;
    // A handle dragged across the opposite side becomes the handle on that
    // side, so the side held still stays the same for the rest of the drag.
    const bool acrossX = handleX[handle_] != 0.5f && (handleX[handle_] == 1 ? maxX < minX : minX > maxX);
    const bool acrossY = handleY[handle_] != 0.5f && (handleY[handle_] == 1 ? maxY < minY : minY > maxY);
    if (acrossX || acrossY) handle_ = mirrored(handle_, acrossX, acrossY);
    if (bounds == old) return false;
    g->setBoundsInPlace(bounds);
    return true;
}
