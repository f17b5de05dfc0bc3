/*
 * Keeps the visible rectangles of shaped windows in a side table with a version number, and tells
 * an existing display backend when they change.
 */
#include "appkit/WindowShape.h"

#include "appkit/Window.h"
#include "appkit/display/DisplayBackend.h"

#include <algorithm>
#include <map>

namespace ns {

namespace {

struct KeptWindowShape {
    std::vector<Rect> rects;
    std::uint64_t version = 0;
};

// Few windows have a shape: kept beside them rather than in every window.
std::map<const Window*, KeptWindowShape>& windowShapes() {
    static std::map<const Window*, KeptWindowShape> shapes;
    return shapes;
}

// Shared by all windows and only ever raised, so a window shaped, cleared and shaped again reads,
// say, 1, 0, 2 and never repeats a version.
std::uint64_t lastWindowShapeVersion = 0;

} // namespace

const std::vector<Rect>& WindowShapeRects(const Window* window) {
    static const std::vector<Rect> whole;
    auto found = windowShapes().find(window);
    return found == windowShapes().end() ? whole : found->second.rects;
}

std::uint64_t WindowShapeVersion(const Window* window) {
    auto found = windowShapes().find(window);
    return found == windowShapes().end() ? 0 : found->second.version;
}

void SetWindowShapeRects(Window* window, std::vector<Rect> rects) {
    if (!window) return;
    const std::vector<Rect>& old = WindowShapeRects(window);
    if (std::equal(rects.begin(), rects.end(), old.begin(), old.end(), EqualRects)) return;
    // No rectangles means the whole window shows, so the entry goes and the version reads 0.
    if (rects.empty())
        windowShapes().erase(window);
    else
        windowShapes()[window] = {std::move(rects), ++lastWindowShapeVersion};
    if (DisplayBackend* backend = DisplayBackend::existing()) backend->attributesChanged(window);
}

// Entries are keyed by address; one left behind would pass its shape to a later window allocated
// there.
void ForgetWindowShape(const Window* window) { windowShapes().erase(window); }

} // namespace ns
