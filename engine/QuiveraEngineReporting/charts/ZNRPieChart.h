#pragma once
// A pie: one wedge per category of its one data source, sized by the
// category's count or sum, clockwise from the top in the series colours.
#include "QuiveraEngineReporting/charts/ZNRChart.h"

class NS_EXPORT ZNRPieChart : public ZNRChart {
    NS_OBJECT(ZNRPieChart, ZNRChart)
public:
    struct NS_EXPORT Meta : ZNRChart::Meta {
        ns::Class* toolBoxClass() const override { return self(); }
        std::string graphicName() const override { return "Pie Chart"; }
        float displayOrder() const override { return 21.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNRPieChart>& b);

    ZNR2DChartDataSource* dataSource() const { return source_.get(); }
    std::vector<ZNR2DChartDataSource*> plottedDataSources() const override { return {source_.get()}; }

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRPieChart>(*this); }

protected:
    ZNRPieChart();
    ZNRPieChart(const ZNRPieChart& other);
    void drawPoints(ns::Rect area, const std::vector<std::vector<ZNRChartPoint>>& series) const override;

private:
    ns::Ref<ZNR2DChartDataSource> source_;
};
