#include "QuiveraEngineReporting/ZNRReportGroupTotalItem.h"

#include "QuiveraEngineReporting/ZNRReportValues.h"

#include "QuiveraEngine/ZNREngineConstants.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Number.h"

#include <algorithm>

NS_DEFINE_CLASS(ZNRReportGroupTotalItem)

void ZNRReportGroupTotalItem::describeClass(ns::ClassBuilder<ZNRReportGroupTotalItem>& b) {
    NS_METHODS(b, operation, mergeToken, keyPath);
    b.classMethod("reportGroupTotalItemWithMergeToken:", &ZNRReportGroupTotalItem::reportGroupTotalItemWithMergeToken);
}

const std::vector<std::string>& ZNRReportGroupTotalItem::operations() {
    static const std::vector<std::string> names{"sum", "count", "average", "minimum", "maximum"};
    return names;
}

ns::Ref<ZNRReportGroupTotalItem> ZNRReportGroupTotalItem::totalItemWithMergeToken(std::string operation,
                                                                                  ZNRMergeToken* token) {
    auto& names = operations();
    if (std::find(names.begin(), names.end(), operation) == names.end())
        ns::raise(ns::NSInvalidArgumentException, "no total operation named \"%s\"", operation);
    if (!token)
        ns::raise(ns::NSInvalidArgumentException, "a total item needs a merge token");
    auto item = ns::make<ZNRReportGroupTotalItem>();
    item->operation_ = std::move(operation);
    item->mergeToken_ = token;
    return item;
}

ns::Ref<ZNRReportGroupTotalItem> ZNRReportGroupTotalItem::totalItem(std::string operation, std::string keyPath,
                                                                    std::string entityName) {
    auto token = ZNRMergeToken::mergeToken(std::move(entityName), std::move(keyPath), ZNRValueClassNameNumber);
    return totalItemWithMergeToken(std::move(operation), token.get());
}

ns::Ref<ZNRReportGroupTotalItem> ZNRReportGroupTotalItem::reportGroupTotalItemWithMergeToken(ZNRMergeToken* token) {
    return totalItemWithMergeToken("sum", token);
}

void ZNRReportGroupTotalItem::Accumulator::reset() {
    sum_ = ns::Decimal{};
    numbers_ = 0;
    count_ = 0;
    minimum_ = nullptr;
    maximum_ = nullptr;
}

void ZNRReportGroupTotalItem::Accumulator::add(ns::Object* record) {
    auto value = ZNRReportValueForKeyPath(record, item_->keyPath());
    if (!value)
        return;
    ++count_;
    if (auto* number = ns::dynamicCast<ns::Number>(value.get())) {
        // Decimal, so sums of money come out exact (ten times 0.1 is 1). An
        // overflow leaves not-a-number, which later additions keep.
        ns::DecimalAdd(sum_, sum_, ns::DecimalFromNumber(*number), ns::RoundPlain);
        ++numbers_;
    }
    if (!minimum_ || ZNRReportCompareValues(value.get(), minimum_.get()) < 0)
        minimum_ = value;
    if (!maximum_ || ZNRReportCompareValues(value.get(), maximum_.get()) > 0)
        maximum_ = value;
}

ns::Ref<ns::Object> ZNRReportGroupTotalItem::Accumulator::value() const {
    const auto& op = item_->operation();
    if (op == "sum")
        return ns::DecimalNumber::decimalNumberWithDecimal(sum_);
    if (op == "count")
        return ns::Number::withUnsigned(count_);
    if (op == "average") {
        if (!numbers_)
            return nullptr;
        ns::Decimal average;
        ns::DecimalDivide(average, sum_, ns::DecimalFromUnsignedLongLong(numbers_), ns::RoundPlain);
        return ns::DecimalNumber::decimalNumberWithDecimal(average);
    }
    if (op == "minimum")
        return minimum_;
    return maximum_;
}

ns::Ref<ns::Object> ZNRReportGroupTotalItem::totalOfRecords(const std::vector<ns::Ref<ns::Object>>& records) const {
    Accumulator accumulator(this);
    for (auto& record : records)
        accumulator.add(record.get());
    return accumulator.value();
}

bool ZNRReportGroupTotalItem::isEqual(const ns::Object* other) const {
    auto* item = ns::dynamicCast<ZNRReportGroupTotalItem>(other);
    return item && item->operation_ == operation_ && item->mergeToken_->isEqual(mergeToken_.get());
}
