#pragma once
// A graph on two axes: counts and sums as bars per category, side by side
// per series; X-Y data as a line through the records' points.
#include "QuiveraEngineReporting/charts/ZNRChart.h"
#include "QuiveraEngineReporting/charts/ZNRChartDataSources.h"

class NS_EXPORT ZNR2DGraph : public ZNRChart {
    NS_OBJECT(ZNR2DGraph, ZNRChart)
public:
    struct NS_EXPORT Meta : ZNRChart::Meta {
        ns::Class* toolBoxClass() const override { return self(); }
        std::string graphicName() const override { return "2D Graph"; }
        float displayOrder() const override { return 20.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNR2DGraph>& b);

    ZNRChartDataSources* dataSources() const { return sources_.get(); }
    std::vector<ZNR2DChartDataSource*> plottedDataSources() const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNR2DGraph>(*this); }

protected:
    ZNR2DGraph();
    ZNR2DGraph(const ZNR2DGraph& other);
    void drawPoints(ns::Rect area, const std::vector<std::vector<ZNRChartPoint>>& series) const override;

private:
    ns::Ref<ZNRChartDataSources> sources_;
};
