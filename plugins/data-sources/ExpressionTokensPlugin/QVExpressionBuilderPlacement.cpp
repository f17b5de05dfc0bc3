/*
 * Picks the builder's opening frame in two stages. The frame is first fitted into the visible area
 * and kept if no panel covers it; otherwise corners and spots beside the panels are fitted the
 * same way and compared by covered area, then by distance. The functions keep no state.
 */
#include "QVExpressionBuilderPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ns;

namespace {

// The gap left between the builder and a panel it stands beside.
constexpr float builderPanelGap = 8;

// Shrinking comes first because std::clamp needs its lower bound not above its upper one. In a
// visible width of 0 to 1000, a frame 400 wide at x 800 moves to 600.
Rect builderFrameWithin(Rect frame, Rect visible) {
    frame.size.width = std::min(frame.size.width, visible.size.width);
    frame.size.height = std::min(frame.size.height, visible.size.height);
    frame.origin.x = std::clamp(frame.origin.x, MinX(visible), MaxX(visible) - frame.size.width);
    frame.origin.y = std::clamp(frame.origin.y, MinY(visible), MaxY(visible) - frame.size.height);
    return frame;
}

// Areas are added panel by panel, so a spot under two overlapping panels counts twice.
float builderCoveredArea(Rect frame, const std::vector<Rect>& panels) {
    float covered = 0;
    for (const Rect& panel : panels) {
        const Rect under = IntersectionRect(frame, panel);
        covered += under.size.width * under.size.height;
    }
    return covered;
}

} // namespace

Rect QVExpressionBuilderFrame(Rect frame, Rect visible, const std::vector<Rect>& panels) {
    frame = builderFrameWithin(frame, visible);
    if (builderCoveredArea(frame, panels) == 0) return frame;
    const Size size = frame.size;
    std::vector<Point> places = {{MinX(visible), MinY(visible)},
                                 {MaxX(visible) - size.width, MinY(visible)},
                                 {MinX(visible), MaxY(visible) - size.height},
                                 {MaxX(visible) - size.width, MaxY(visible) - size.height}};
    for (const Rect& panel : panels)
        for (float top : {MaxY(panel), MaxY(visible)}) {
            // For a panel from x 100 to 300 and a builder 400 wide, the right place starts at 308
            // and the left one at -308, which fitting later moves to the visible edge.
            places.push_back({MaxX(panel) + builderPanelGap, top - size.height});
            places.push_back({MinX(panel) - builderPanelGap - size.width, top - size.height});
        }
    Rect best = frame;
    float leastCovered = std::numeric_limits<float>::max(), nearest = std::numeric_limits<float>::max();
    for (const Point& place : places) {
        const Rect candidate = builderFrameWithin({place, size}, visible);
        const float covered = builderCoveredArea(candidate, panels);
        const float distance = std::hypot(candidate.origin.x - frame.origin.x, candidate.origin.y - frame.origin.y);
        if (covered < leastCovered || (covered == leastCovered && distance < nearest)) {
            best = candidate;
            leastCovered = covered;
            nearest = distance;
        }
    }
    return best;
}
