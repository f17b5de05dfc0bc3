#pragma once
// What of a line chart's points its pixels can show. A chart of a million
// records has far more points than columns: stroking and marking each one
// costs seconds per redraw and draws nothing more. Points are kept at a
// resolution finer than any screen and close to print.
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

#include <vector>

// Columns (and rows) per point at which plotted points are told apart.
inline constexpr float ZNRChartPlotCellsPerPoint = 4;

// The line through `points` (placed, in order) drawing the same pixels: of
// each run of consecutive points in one column only the first, lowest,
// highest and last stay, in their order. A series sorted by x keeps at most
// four points per column.
NS_EXPORT std::vector<ns::Point> ZNRChartLinePointsForColumns(const std::vector<ns::Point>& points);

// The places of the point markers, one for each cell the points fall in, in
// the order first met; points that are not finite are left out.
NS_EXPORT std::vector<ns::Point> ZNRChartMarkerPointsForCells(const std::vector<ns::Point>& points);
