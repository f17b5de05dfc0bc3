/*
 * Turns records into chart points through an X and a Y merge token, and keeps the choice of tokens
 * and data type undoable and archivable. Each setter follows the same order: ignore no change,
 * register the undo with the old value, store the new one, then tell the chart so that it drops
 * what it had plotted. Plotting reads each record through its own page set and either emits one
 * point per record or gathers records into categories. The link to the chart is neither copied nor
 * archived, so an owner must set it again after a copy or a decode.
 */
#include "QuiveraEngineReporting/charts/ZNR2DChartDataSource.h"

#include "QuiveraEngineReporting/charts/ZNRChart.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/archives/Coder.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <map>

NS_DEFINE_CLASS(ZNR2DChartDataSource)

void ZNR2DChartDataSource::describeClass(ns::ClassBuilder<ZNR2DChartDataSource>& b) {
    NS_METHODS(b, Meta::classNameIsNumeric, isAllowedDataType)
        NS_PROPERTIES((xMergeToken, setXMergeToken), (yMergeToken, setYMergeToken),
                      (chartDataType, setChartDataType));
}

bool ZNR2DChartDataSource::Meta::classNameIsNumeric(const std::string& valueClassName) const {
    return valueClassName == ZNRValueClassNameNumber || valueClassName == ZNRValueClassNameDecimalNumber;
}

// The tokens are copied rather than shared, so changing a token of the copy leaves the original
// alone. The copy has no chart until setChart is called, and until then its changes register no
// undo.
ZNR2DChartDataSource::ZNR2DChartDataSource(const ZNR2DChartDataSource& other)
    : ns::Object(), x_(other.x_ ? ns::dynamicCast<ZNRMergeToken>(other.x_->copy()) : nullptr),
      y_(other.y_ ? ns::dynamicCast<ZNRMergeToken>(other.y_->copy()) : nullptr), type_(other.type_) {}

ns::Ref<ns::Object> ZNR2DChartDataSource::copy() const { return ns::make<ZNR2DChartDataSource>(*this); }

// Without a chart, or with a chart that has no undo manager, the closure is dropped and the change
// simply can't be undone. The cast is needed because the method is const while the manager takes a
// mutable target.
void ZNR2DChartDataSource::registerUndo(std::function<void()> undo) const {
    if (ZNRChart* chart = chart_.get())
        if (ns::UndoManager* manager = chart->undoManager())
            manager->registerUndoWithTarget(const_cast<ZNR2DChartDataSource*>(this), std::move(undo));
}

void ZNR2DChartDataSource::setXMergeToken(ZNRMergeToken* token) {
    if (token == x_.get()) return;
    // The closure holds a reference to the old token, which keeps it alive until the undo is used
    // or discarded. Undoing goes through the setter again, which registers the opposite change and
    // so provides redo.
    registerUndo([this, old = x_] { setXMergeToken(old.get()); });
    x_ = token;
    if (ZNRChart* chart = chart_.get()) chart->dataSourceDidChange();
}

void ZNR2DChartDataSource::setYMergeToken(ZNRMergeToken* token) {
    if (token == y_.get()) return;
    registerUndo([this, old = y_] { setYMergeToken(old.get()); });
    y_ = token;
    if (ZNRChart* chart = chart_.get()) chart->dataSourceDidChange();
}

void ZNR2DChartDataSource::setChartDataType(int type) {
    // Only the range is checked here. Whether the present tokens suit the type is a separate
    // question, answered by isAllowedDataType.
    if (type < ZNRChartDataTypeCount || type > ZNRChartDataTypeXY || type == type_) return;
    registerUndo([this, old = type_] { setChartDataType(old); });
    type_ = type;
    if (ZNRChart* chart = chart_.get()) chart->dataSourceDidChange();
}

bool ZNR2DChartDataSource::isAllowedDataType(int type) const {
    // A missing token counts as not numeric, so a sum needs a Y token and X-Y data needs both.
    auto numeric = [this](const ZNRMergeToken* token) {
        return token && ns::metaclassCast<ZNR2DChartDataSource>(isa())->classNameIsNumeric(token->valueClassName());
    };
    switch (type) {
    case ZNRChartDataTypeCount: return true;
    case ZNRChartDataTypeSum: return numeric(y_.get());
    case ZNRChartDataTypeXY: return numeric(x_.get()) && numeric(y_.get());
    default: return false;
    }
}

namespace {

// Writes to out only on success, so a caller must test the result before using the number.
bool numberIn(ns::Object* value, double& out) {
    auto* number = ns::dynamicCast<ns::Number>(value);
    if (!number) return false;
    out = number->doubleValue();
    return true;
}

} // namespace

std::vector<ZNRChartPoint> ZNR2DChartDataSource::pointsForRecords(const std::vector<ns::Ref<ns::Object>>& records,
                                                                  ZNRDocument* document) const {
    std::vector<ZNRChartPoint> points;
    // Categories keep the order in which the records first show them.
    std::map<std::string, std::size_t, std::less<>> categories;
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto pageSet = ZNRMergePageSet::pageSet(document, i, records[i].get());
        ns::Ref<ns::Object> x = x_ ? pageSet->valueForMergeToken(x_.get()) : nullptr;
        ns::Ref<ns::Object> y = y_ ? pageSet->valueForMergeToken(y_.get()) : nullptr;
        if (type_ == ZNRChartDataTypeXY) {
            ZNRChartPoint point;
            // A record missing either number has no place on the axes.
            if (!numberIn(x.get(), point.x) || !numberIn(y.get(), point.y)) continue;
            point.label = pageSet->stringForMergeToken(x_.get());
            points.push_back(std::move(point));
            continue;
        }
        double amount = 1;
        // The skip comes before the category is made, so a category whose records all lack a Y
        // number never appears in a sum.
        if (type_ == ZNRChartDataTypeSum && !numberIn(y.get(), amount)) continue;
        // Without an X token all counted records share one category with an empty label.
        std::string label = x_ ? pageSet->stringForMergeToken(x_.get()) : std::string();
        // The map holds each label's index in points. Summing B 2, A 3, B 4 puts B at index 0 with
        // 2 + 4 = 6 and A at index 1 with 3.
        auto [at, added] = categories.try_emplace(label, points.size());
        if (added) points.push_back({label, static_cast<double>(points.size()), 0, {}});
        points[at->second].y += amount;
    }
    // Written as the Y token writes a value (its formatter, else its
    // shortest decimal form); a count is a whole number of records.
    for (auto& point : points)
        point.valueLabel = type_ == ZNRChartDataTypeCount || !y_
                               ? ns::Number::withDouble(point.y)->stringValue()
                               : y_->stringForValue(ns::Number::withDouble(point.y).get());
    // The graph joins points in the order given, so they must run from left to right; records with
    // equal X keep their own order.
    if (type_ == ZNRChartDataTypeXY)
        std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    return points;
}

void ZNR2DChartDataSource::encodeWithCoder(ns::Coder* coder) const {
    // A nil token is left out of the archive, and a missing key is read back as nil.
    if (x_) coder->encodeObject(x_.get(), "ZNRXMergeToken");
    if (y_) coder->encodeObject(y_.get(), "ZNRYMergeToken");
    coder->encodeInt(type_, "ZNRChartDataType");
}

ns::Ref<ns::Object> ZNR2DChartDataSource::initWithCoder(ns::Coder* coder) {
    auto token = [&](std::string_view key) -> ns::Ref<ZNRMergeToken> {
        if (!coder->containsValueForKey(key)) return nullptr;
        auto decoded = ns::dynamicCast<ZNRMergeToken>(coder->decodeObjectForKey(key));
        // A key that is present but holds something else is an error, unlike a key that is absent.
        if (!decoded) ns::raise(ns::NSInvalidArgumentException, "%@: the archived %@ is not a merge token", isa()->name(), key);
        return decoded;
    };
    x_ = token("ZNRXMergeToken");
    y_ = token("ZNRYMergeToken");
    int type = coder->decodeIntForKey("ZNRChartDataType");
    // The setter ignores an unknown type, but an archive holding one is rejected. The fields are
    // assigned directly, so decoding registers no undo.
    if (type < ZNRChartDataTypeCount || type > ZNRChartDataTypeXY)
        ns::raise(ns::NSInvalidArgumentException, "%@: unknown chart data type %d", isa()->name(), type);
    type_ = type;
    return ns::Ref<ns::Object>(this);
}
