/*
 * Thins placed points to what a grid of quarter-point cells can tell apart, in one pass over them.
 * The line version works on runs of neighbours in a column and the marker version on a set of the
 * cells already taken.
 */
#include "QuiveraEngineReporting/charts/ZNRChartPlotPoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace {

// Rounds down rather than towards zero, so cells stay equally wide across the origin: 10.3 gives
// 41 and -0.1 gives -1.
double plotCell(float coordinate) { return std::floor(double(coordinate) * ZNRChartPlotCellsPerPoint); }

} // namespace

std::vector<ns::Point> ZNRChartLinePointsForColumns(const std::vector<ns::Point>& points) {
    std::vector<ns::Point> kept;
    std::size_t i = 0;
    while (i < points.size()) {
        const double column = plotCell(points[i].x);
        std::size_t first = i, low = i, high = i, last = i;
        for (++i; i < points.size() && plotCell(points[i].x) == column; ++i) {
            if (points[i].y < points[low].y) low = i;
            if (points[i].y > points[high].y) high = i;
            last = i;
        }
        // Sorting the indices restores the drawing order, and equal neighbours are then skipped.
        // Heights 3, 7, 1, 4, 5 give first 0, low 2, high 1, last 4, so points 0, 1, 2 and 4 stay.
        std::array<std::size_t, 4> run{first, low, high, last};
        std::sort(run.begin(), run.end());
        for (std::size_t k = 0; k < run.size(); ++k)
            if (k == 0 || run[k] != run[k - 1]) kept.push_back(points[run[k]]);
    }
    return kept;
}

std::vector<ns::Point> ZNRChartMarkerPointsForCells(const std::vector<ns::Point>& points) {
    std::vector<ns::Point> kept;
    std::unordered_set<std::uint64_t> cells;
    // Cells far outside any page are clamped into one: their markers would not show.
    auto cellIndex = [](float coordinate) {
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::clamp(plotCell(coordinate), -1e9, 1e9)));
    };
    for (const ns::Point& point : points) {
        // Must come before cellIndex, because converting a NaN to an integer is undefined.
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) continue;
        const std::uint64_t cell = (std::uint64_t(cellIndex(point.x)) << 32) | cellIndex(point.y);
        if (cells.insert(cell).second) kept.push_back(point);
    }
    return kept;
}
