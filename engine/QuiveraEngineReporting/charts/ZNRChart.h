#pragma once
// A chart: a graphic that plots the records of a report group of its
// document (its merge data source) through the tokens of its data sources.
// On screen it plots all of a master group's records; while a merge prints,
// a related group's items for the record being printed.
#include "QuiveraEngineReporting/charts/ZNR2DChartDataSource.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZNRBaseReportGroup;

class NS_EXPORT ZNRChart : public ZNRGraphic {
    NS_OBJECT(ZNRChart, ZNRGraphic)
public:
    static void describeClass(ns::ClassBuilder<ZNRChart>& b);

    // The report group plotted, found again by name in the document after the
    // chart is read back; nil when the document has no group of that name.
    ZNRBaseReportGroup* mergeDataSource() const;
    void setMergeDataSource(ZNRBaseReportGroup* group);
    const std::string& mergeDataSourceName() const { return groupName_; }

    // The data sources plotted, in drawing order.
    virtual std::vector<ZNR2DChartDataSource*> plottedDataSources() const = 0;
    // The records plotted now (see above); none without a group.
    std::vector<ns::Ref<ns::Object>> records() const;
    // The points drawn, one series per plotted data source. With nothing to
    // plot, a chart on the screen shows sample figures in one series (and
    // `placeholder` is set), so that a new chart is seen for what it is; a
    // print shows none.
    // Valid until the chart plots again.
    const std::vector<std::vector<ZNRChartPoint>>& seriesToDraw(bool onScreen, bool* placeholder = nullptr) const;
    // Told by a data source after its tokens or type changed.
    void dataSourceDidChange();
    // How many times the chart has fetched its group's records and worked
    // out their points: once per change of the data, not once per redraw.
    std::uint64_t numberOfPlottings() const { return plottings_; }

    NS_CODING_OVERRIDES

protected:
    ZNRChart() = default;
    ZNRChart(const ZNRChart& other);

    void drawContents() const override;
    // Draws the points of each plotted data source inside `area` (own coordinates).
    virtual void drawPoints(ns::Rect area, const std::vector<std::vector<ZNRChartPoint>>& series) const = 0;
    // The colour of the n-th series or wedge.
    static ns::Ref<ns::Color> colourAtIndex(std::size_t index);

private:
    // The points of each plotted data source, kept from the last plotting of
    // a master group's records with the data's count (ZNRMergeDataGeneration)
    // at that time; a related group's records depend on the merge's record
    // and are plotted afresh.
    const std::vector<std::vector<ZNRChartPoint>>& plottedSeries() const;
    struct Plotted {
        const ZNRBaseReportGroup* group = nullptr;
        std::uint64_t generation = 0;
        bool kept = false;
        std::vector<std::vector<ZNRChartPoint>> series;
    };
    mutable std::optional<Plotted> plotted_;
    mutable std::uint64_t plottings_ = 0;

    mutable ns::Weak<ZNRBaseReportGroup> group_;
    std::string groupName_;
};
