/*
 * Draws one data source as a circle of wedges. The pie owns its source, and each way of getting
 * one (construction, copying, decoding) ends by telling the source its chart, so that its changes
 * reach this pie. Drawing uses only the first series and needs it to be there.
 */
#include "QuiveraEngineReporting/charts/ZNRPieChart.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>

NS_DEFINE_CLASS(ZNRPieChart)

void ZNRPieChart::describeClass(ns::ClassBuilder<ZNRPieChart>& b) { NS_METHODS(b, dataSource); }

ZNRPieChart::ZNRPieChart() : source_(ns::make<ZNR2DChartDataSource>()) { source_->setChart(this); }

ZNRPieChart::ZNRPieChart(const ZNRPieChart& other)
    : ZNRChart(other), source_(ns::dynamicCast<ZNR2DChartDataSource>(other.source_->copy())) {
    source_->setChart(this);
}

void ZNRPieChart::drawPoints(ns::Rect area, const std::vector<std::vector<ZNRChartPoint>>& series) const {
    double total = 0;
    // Negative values count as zero here and in the shares below, so the shares drawn add up to
    // 360 degrees.
    for (const auto& point : series.front()) total += std::max(0.0, point.y);
    float radius = std::min(area.size.width, area.size.height) / 2;
    ns::Point centre{area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2};
    // With no positive value there is nothing to divide by, so a grey outline stands in for the
    // wedges.
    if (total <= 0) {
        ns::Color::lightGrayColor()->setStroke();
        auto outline = ns::BezierPath::bezierPath();
        outline->appendBezierPathWithOvalInRect({{centre.x - radius, centre.y - radius}, {2 * radius, 2 * radius}});
        outline->stroke();
        return;
    }
    // Angles are in degrees, with 90 at the top, and fall as the wedges go clockwise. Values 1 and
    // 3 get shares of 90 and 270: the first wedge runs from 90 to 0, the second from 0 to -270.
    double angle = 90;
    for (std::size_t i = 0; i < series.front().size(); ++i) {
        double share = std::max(0.0, series.front()[i].y) / total * 360;
        if (share <= 0) continue;
        auto wedge = ns::BezierPath::bezierPath();
        wedge->moveToPoint(centre);
        wedge->appendBezierPathWithArcWithCenter(centre, radius, static_cast<float>(angle), static_cast<float>(angle - share),
                                                 true);
        wedge->closePath();
        // The colour goes by the category's place in the series, skipped ones included, so a
        // category falling to zero does not recolour the others.
        colourAtIndex(i)->setFill();
        wedge->fill();
        angle -= share;
    }
}

void ZNRPieChart::encodeWithCoder(ns::Coder* coder) const {
    ZNRChart::encodeWithCoder(coder);
    coder->encodeObject(source_.get(), "ZNRDataSource");
}

ns::Ref<ns::Object> ZNRPieChart::initWithCoder(ns::Coder* coder) {
    ZNRChart::initWithCoder(coder);
    auto source = ns::dynamicCast<ZNR2DChartDataSource>(coder->decodeObjectForKey("ZNRDataSource"));
    if (!source) ns::raise(ns::NSInvalidArgumentException, "%@: the archive holds no data source", isa()->name());
    source_ = source;
    // The constructor told only the source that has just been replaced.
    source_->setChart(this);
    return ns::Ref<ns::Object>(this);
}
