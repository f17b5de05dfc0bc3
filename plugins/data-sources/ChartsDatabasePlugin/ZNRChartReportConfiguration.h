#pragma once
// Binds a chart to a report group of its document, once a report group was
// dropped on it: the user picks the group's two tokens that feed the chart
// in the token chooser (OK needs exactly two), a numeric first token becomes
// the Y values and the other the X values, the chart's data type steps down
// to the nearest one the tokens allow, and the group becomes the chart's
// merge data source, all as one undo step on the chart. Cancel changes
// nothing. Class operations only; the class is the chooser's delegate.
#include "QuiveraUIReporting/DragHandlers/QVTokenChooserController.h"

#include "QuiveraEngineReporting/charts/ZNRChart.h"

#include <string>
#include <vector>

class ZNRBaseReportGroup;
class ZNRMergeToken;

class ZNRChartReportConfiguration : public ns::Object {
    NS_OBJECT(ZNRChartReportConfiguration, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRChartReportConfiguration>& b);

    // Does nothing when the chart is in no document or the document has no
    // group of that name, and leaves alone a chart taken out of its document
    // while the chooser ran.
    static void configureReportingForReportGroup(const std::string& groupName, ZNRChart* chart);
    // The tokens chosen in order; none after Cancel.
    static std::vector<ns::Ref<ZNRMergeToken>> selectedChartMergeTokensForReportGroup(ZNRBaseReportGroup* group);
    // OK is enabled with exactly two tokens.
    static bool chooserControllerHasValidSelection(QVTokenChooserController* chooser);

    // The data source a new binding goes to: a 2D graph's first series, any
    // other chart's own; nil when the chart has none.
    static ZNR2DChartDataSource* boundDataSourceOfChart(ZNRChart* chart);

protected:
    ZNRChartReportConfiguration() = default;
};
