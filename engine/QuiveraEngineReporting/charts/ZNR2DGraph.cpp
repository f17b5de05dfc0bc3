/*
 * Draws the series a chart has plotted, as bars for counts and sums or as lines with markers for
 * X-Y data. drawPoints finds the range of Y over all series, picks the form and hands the area on
 * to one of the two drawing helpers. The helpers share that one range, so series can be compared
 * with each other, and take their colours by series index. The graph owns its data sources and
 * must set itself as their chart whenever it gets a new set: on construction, copying and
 * decoding.
 */
#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"

#include "QuiveraEngineReporting/charts/ZNRChartPlotPoints.h"

#include "appkit/BezierPath.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/MutableParagraphStyle.h"
#include "foundation/values/Dictionary.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <cmath>
#include <vector>

NS_DEFINE_CLASS(ZNR2DGraph)

void ZNR2DGraph::describeClass(ns::ClassBuilder<ZNR2DGraph>& b) { NS_METHODS(b, dataSources); }

ZNR2DGraph::ZNR2DGraph() : sources_(ns::make<ZNRChartDataSources>()) { sources_->setChart(this); }

// The copy gets data sources of its own, which must point back to the copy and not to the graph
// they came from.
ZNR2DGraph::ZNR2DGraph(const ZNR2DGraph& other)
    : ZNRChart(other), sources_(ns::dynamicCast<ZNRChartDataSources>(other.sources_->copy())) {
    sources_->setChart(this);
}

// The order of the sources is the order of the series, and so decides their colours and the place
// of their bars. The pointers are borrowed from sources_.
std::vector<ZNR2DChartDataSource*> ZNR2DGraph::plottedDataSources() const {
    std::vector<ZNR2DChartDataSource*> plotted;
    for (const auto& source : sources_->all()) plotted.push_back(source.get());
    return plotted;
}

namespace {

void drawGraphAxes(ns::Rect area) {
    ns::Color::darkGrayColor()->setStroke();
    ns::BezierPath::strokeLineFromPoint(area.origin, {area.origin.x, area.origin.y + area.size.height});
    ns::BezierPath::strokeLineFromPoint(area.origin, {area.origin.x + area.size.width, area.origin.y});
}

// Small labels, centred in the room they are given.
ns::Ref<ns::Dictionary> graphLabelAttributes() {
    auto centred = ns::make<ns::MutableParagraphStyle>();
    centred->setAlignment(ns::TextAlignment::Center);
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(ns::Font::systemFontOfSize(8).get(), ns::NSFontAttributeName);
    attributes->setObjectForKey(ns::Color::blackColor().get(), ns::NSForegroundColorAttributeName);
    attributes->setObjectForKey(centred.get(), ns::NSParagraphStyleAttributeName);
    return attributes;
}

void drawGraphLabel(const std::string& text, ns::Rect room, ns::Dictionary* attributes) {
    if (!text.empty() && room.size.width > 0) ns::AttributedString::with(text, attributes)->drawInRect(room);
}

// Bars stand on the area's floor, as tall as their values against the
// tallest; each bar has its value above it and each category its name below
// the floor, so the chart reads without the data beside it.
void drawBars(ns::Rect area, const std::vector<std::vector<ZNRChartPoint>>& series, double top,
              ns::Ref<ns::Color> (*colour)(std::size_t)) {
    // Series may differ in length; the longest sets the number of slots.
    std::size_t categories = 0;
    for (const auto& points : series) categories = std::max(categories, points.size());
    if (categories == 0) return;
    auto attributes = graphLabelAttributes();
    const float line = std::ceil(ns::AttributedString::with("0", attributes.get())->size().height);
    // Labels are dropped when they would leave little room for bars. With a line height of 10, an
    // area 100 high passes 40 and gives a plot 79 high that starts 11 up, leaving room for names
    // below and values above.
    const bool labelled = area.size.height > 4 * line;
    const ns::Rect plot = labelled ? ns::Rect{{area.origin.x, area.origin.y + line + 1},
                                              {area.size.width, area.size.height - 2 * line - 1}}
                                   : area;
    drawGraphAxes(plot);
    // Each category gets a slot; its bars fill all but a bar's width of it.
    const float slot = plot.size.width / static_cast<float>(categories);
    // The extra one in the divisor is the gap, split between both ends. Two series in a slot 60
    // wide give bars 20 wide, at 10 to 30 and 30 to 50.
    const float bar = slot / static_cast<float>(series.size() + 1);
    auto barOf = [&](std::size_t s, std::size_t c) {
        // With a top of 10 and a plot 200 high, a value of 5 stands 100 high and a value of -3 has
        // no height.
        const float height = static_cast<float>(std::max(0.0, series[s][c].y) / top) * plot.size.height;
        const float left = plot.origin.x + slot * static_cast<float>(c) + bar * (static_cast<float>(s) + 0.5f);
        return ns::Rect{{left, plot.origin.y}, {bar, height}};
    };
    for (std::size_t s = 0; s < series.size(); ++s) {
        colour(s)->setFill();
        for (std::size_t c = 0; c < series[s].size(); ++c) ns::BezierPath::fillRect(barOf(s, c));
    }
    if (!labelled) return;
    // The labels come after every bar: a value's room reaches over the next
    // series' bar, which would otherwise paint over it.
    for (std::size_t s = 0; s < series.size(); ++s)
        for (std::size_t c = 0; c < series[s].size(); ++c) {
            // The label's room is twice the bar's width and centred on it: a bar from 10 to 30
            // gets room from 0 to 40.
            const ns::Rect drawn = barOf(s, c);
            drawGraphLabel(series[s][c].valueLabel,
                           {{drawn.origin.x - bar / 2, drawn.origin.y + drawn.size.height + 1}, {2 * bar, line}},
                           attributes.get());
        }
    // The names come from the first series alone. At least one category was found above, so series
    // is not empty and front() is valid.
    for (std::size_t c = 0; c < series.front().size(); ++c)
        drawGraphLabel(series.front()[c].label,
                       {{plot.origin.x + slot * static_cast<float>(c), area.origin.y}, {slot, line}},
                       attributes.get());
}

void drawLines(ns::Rect area, const std::vector<std::vector<ZNRChartPoint>>& series, double bottom, double top,
               ns::Ref<ns::Color> (*colour)(std::size_t)) {
    double left = 0, right = 0;
    bool any = false;
    for (const auto& points : series)
        for (const auto& point : points) {
            // The first point seeds both ends, so the X range need not include zero: values from
            // 100 to 110 spread over the full width.
            left = any ? std::min(left, point.x) : point.x;
            right = any ? std::max(right, point.x) : point.x;
            any = true;
        }
    if (!any) return;
    // When all points share one X the range is zero; dividing by 1 instead puts them at the left
    // edge.
    const double width = right > left ? right - left : 1;
    auto place = [&](const ZNRChartPoint& point) {
        // A Y of 5 in a range from -5 to 15 gives 10 / 20, half way up. The caller draws lines
        // only when top is above bottom, so the divisor is not zero.
        return ns::Point{area.origin.x + static_cast<float>((point.x - left) / width) * area.size.width,
                         area.origin.y + static_cast<float>((point.y - bottom) / (top - bottom)) * area.size.height};
    };
    for (std::size_t s = 0; s < series.size(); ++s) {
        // An empty series has no first point to start a path from, but it still uses up its colour
        // index.
        if (series[s].empty()) continue;
        std::vector<ns::Point> placed;
        placed.reserve(series[s].size());
        for (const auto& point : series[s]) placed.push_back(place(point));
        // Only what the chart's pixels can show is stroked and marked.
        const std::vector<ns::Point> linePoints = ZNRChartLinePointsForColumns(placed);
        auto line = ns::BezierPath::bezierPath();
        line->setLineWidth(1.5f);
        line->moveToPoint(linePoints.front());
        for (std::size_t i = 1; i < linePoints.size(); ++i) line->lineToPoint(linePoints[i]);
        // Sets both stroke and fill colour, as the line is stroked and the markers below are
        // filled.
        colour(s)->set();
        line->stroke();
        // One path of all the markers, filled once: the same pixels as a fill per marker.
        auto markers = ns::BezierPath::bezierPath();
        // Markers may overlap. Under the even-odd rule the area shared by two squares would be
        // left as a hole.
        markers->setWindingRule(ns::NonZeroWindingRule);
        for (const ns::Point& at : ZNRChartMarkerPointsForCells(placed))
            markers->appendBezierPathWithRect({{at.x - 2, at.y - 2}, {4, 4}});
        markers->fill();
    }
}

} // namespace

void ZNR2DGraph::drawPoints(ns::Rect area, const std::vector<std::vector<ZNRChartPoint>>& series) const {
    // Starting from zero keeps zero within the range: values from 3 to 8 give 0 to 8, and values
    // from -5 to -2 give -5 to 0.
    double bottom = 0, top = 0;
    for (const auto& points : series)
        for (const auto& point : points) {
            bottom = std::min(bottom, point.y);
            top = std::max(top, point.y);
        }
    bool xy = false;
    // One X-Y source is enough for all series to be drawn as lines.
    for (const auto& source : sources_->all()) xy |= source->chartDataType() == ZNRChartDataTypeXY;
    // Equal ends mean there are no points or every Y is zero. Only the axes are drawn then, which
    // also avoids dividing by an empty range.
    if (xy || top <= bottom) {
        drawGraphAxes(area);
        if (top > bottom) drawLines(area, series, bottom, top, &ZNRChart::colourAtIndex);
        return;
    }
    drawBars(area, series, top, &ZNRChart::colourAtIndex);
}

void ZNR2DGraph::encodeWithCoder(ns::Coder* coder) const {
    ZNRChart::encodeWithCoder(coder);
    coder->encodeObject(sources_.get(), "ZNRDataSources");
}

ns::Ref<ns::Object> ZNR2DGraph::initWithCoder(ns::Coder* coder) {
    ZNRChart::initWithCoder(coder);
    auto sources = ns::dynamicCast<ZNRChartDataSources>(coder->decodeObjectForKey("ZNRDataSources"));
    if (!sources) ns::raise(ns::NSInvalidArgumentException, "%@: the archive holds no data sources", isa()->name());
    // Replaces the set made by the constructor, so the back link has to be set again on the
    // decoded one.
    sources_ = sources;
    sources_->setChart(this);
    return ns::Ref<ns::Object>(this);
}
