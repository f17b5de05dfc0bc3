#pragma once
// The series of a 2D graph: one or more data sources drawn side by side, of
// which `dataSource` is the one a new binding goes to (the first).
#include "QuiveraEngineReporting/charts/ZNR2DChartDataSource.h"

#include <vector>

class NS_EXPORT ZNRChartDataSources : public ns::Object {
    NS_OBJECT(ZNRChartDataSources, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<ZNRChartDataSources>& b);

    ZNR2DChartDataSource* dataSource() const { return sources_.front().get(); }
    std::size_t numberOfDataSources() const { return sources_.size(); }
    ZNR2DChartDataSource* dataSourceAtIndex(std::size_t index) const;
    // A new series after the others.
    ZNR2DChartDataSource* addDataSource();
    // The last series stays: a graph always has one.
    bool removeDataSourceAtIndex(std::size_t index);
    const std::vector<ns::Ref<ZNR2DChartDataSource>>& all() const { return sources_; }

    void setChart(ZNRChart* chart);

    NS_CODING_SUPPORTED
    ns::Ref<ns::Object> copy() const override;

protected:
    ZNRChartDataSources();
    ZNRChartDataSources(const ZNRChartDataSources& other);

private:
    std::vector<ns::Ref<ZNR2DChartDataSource>> sources_;
    ns::Weak<ZNRChart> chart_;
};
