#pragma once
// What a chart plots: two merge tokens read from each record of the chart's
// report group, and how their values become points. The data types are
// ordered from the one every pair of tokens allows to the most demanding, so
// a chart whose tokens change can step down to the nearest type they allow.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {
class UndoManager;
}

class ZNRChart;
class ZNRDocument;

enum ZNRChartDataType : int {
    // Records per distinct X value; allowed whatever the tokens.
    ZNRChartDataTypeCount = 0,
    // The Y values summed per distinct X value; Y must be numeric.
    ZNRChartDataTypeSum = 1,
    // One point per record at (X, Y); both must be numeric.
    ZNRChartDataTypeXY = 2,
};

// One plotted point: a category's label and position, or a record's X, and its Y.
struct NS_EXPORT ZNRChartPoint {
    std::string label;
    double x = 0;
    double y = 0;
    // Y as the chart writes it by its bar: the Y token's form of the value.
    std::string valueLabel;
};

class NS_EXPORT ZNR2DChartDataSource : public ns::Object {
    NS_OBJECT(ZNR2DChartDataSource, ns::Object)
public:
    struct NS_EXPORT Meta : ns::Object::Meta {
        // Whether values of the value class are numbers that can be summed and placed on an axis.
        bool classNameIsNumeric(const std::string& valueClassName) const;
    };
    static void describeClass(ns::ClassBuilder<ZNR2DChartDataSource>& b);

    ZNRMergeToken* xMergeToken() const { return x_.get(); }
    void setXMergeToken(ZNRMergeToken* token);
    ZNRMergeToken* yMergeToken() const { return y_.get(); }
    void setYMergeToken(ZNRMergeToken* token);
    int chartDataType() const { return type_; }
    // Types outside the known range are refused (left as they were).
    void setChartDataType(int type);
    bool isAllowedDataType(int type) const;

    // The points for `records`, read through the tokens as a print merge reads them.
    std::vector<ZNRChartPoint> pointsForRecords(const std::vector<ns::Ref<ns::Object>>& records,
                                                ZNRDocument* document) const;

    // The chart whose undo manager records changes (a back link, set by the chart).
    void setChart(ZNRChart* chart) { chart_ = chart; }

    NS_CODING_SUPPORTED
    ns::Ref<ns::Object> copy() const override;

protected:
    ZNR2DChartDataSource() = default;
    ZNR2DChartDataSource(const ZNR2DChartDataSource& other);

private:
    void registerUndo(std::function<void()> undo) const;

    ns::Ref<ZNRMergeToken> x_;
    ns::Ref<ZNRMergeToken> y_;
    int type_ = ZNRChartDataTypeCount;
    ns::Weak<ZNRChart> chart_;
};
