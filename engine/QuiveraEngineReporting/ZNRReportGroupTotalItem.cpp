/*
 * Works out one total over records in either of two ways. totalOfRecords reads each record's value
 * as it goes, while columnOfRecords reads all values once so that totalOfColumn can total many
 * ranges without reading again. Both feed an Accumulator, whose addValue does the counting, adding
 * and comparing and whose value gives the result. The item's operation decides which of these
 * steps run and what a column stores.
 */
#include "QuiveraEngineReporting/ZNRReportGroupTotalItem.h"

#include "QuiveraEngineReporting/ZNRReportColumns.h"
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
    // The order must match the Operation enum, because a name's position here is cast to it.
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
    // For example, "average" is at index 2, which is Operation::average. This has to happen before
    // the next line moves the string away.
    item->kind_ = static_cast<Operation>(std::find(names.begin(), names.end(), operation) - names.begin());
    item->operation_ = std::move(operation);
    item->mergeToken_ = token;
    return item;
}

ns::Ref<ZNRReportGroupTotalItem> ZNRReportGroupTotalItem::totalItem(std::string operation, std::string keyPath,
                                                                    std::string entityName) {
    // The token is declared as a number, though minimum, maximum and count also accept other
    // values.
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
    // Only sums and averages need the decimal, so other operations skip the conversion.
    auto* number = item_->addsUp() ? ns::dynamicCast<ns::Number>(value.get()) : nullptr;
    ns::Decimal decimal = number ? ns::DecimalFromNumber(*number) : ns::Decimal{};
    addValue(value.get(), number ? &decimal : nullptr);
}

// The column must come from an item with the same operation, and the index is not checked against
// its size.
void ZNRReportGroupTotalItem::Accumulator::add(const Column& column, std::size_t index) {
    if (!column.present[index])
        return;
    bool number = !column.numbers.empty() && column.isNumber[index];
    // A count's column stores neither values nor numbers, so both arguments are null and only the
    // count goes up.
    addValue(column.values.empty() ? nullptr : column.values[index].get(), number ? &column.numbers[index] : nullptr);
}

void ZNRReportGroupTotalItem::Accumulator::addValue(ns::Object* value, const ns::Decimal* number) {
    // The two counters differ when some values are no numbers: averaging 10, 20 and the text "n/a"
    // gives a count of 3 but 2 numbers, so the result is 30 / 2 = 15.
    ++count_;
    if (number) {
        // Decimal, so sums of money come out exact (ten times 0.1 is 1). An
        // overflow leaves not-a-number, which later additions keep.
        ns::DecimalAdd(sum_, sum_, *number, ns::RoundPlain);
        ++numbers_;
    }
    if (!item_->keepsExtremes())
        return;
    // The comparison is strict, so of equal values the first one met is kept. Callers have already
    // dropped missing values, so a null minimum means that nothing was seen yet.
    if (!minimum_ || ZNRReportCompareValues(value, minimum_.get()) < 0)
        minimum_ = value;
    if (!maximum_ || ZNRReportCompareValues(value, maximum_.get()) > 0)
        maximum_ = value;
}

ns::Ref<ns::Object> ZNRReportGroupTotalItem::Accumulator::value() const {
    switch (item_->kind_) {
        case Operation::sum: return ns::DecimalNumber::decimalNumberWithDecimal(sum_);
        case Operation::count: return ns::Number::withUnsigned(count_);
        case Operation::average: {
            // Values may have been seen without one number among them; nil then stands for no
            // average, and the division by zero is avoided.
            if (!numbers_)
                return nullptr;
            ns::Decimal average;
            ns::DecimalDivide(average, sum_, ns::DecimalFromUnsignedLongLong(numbers_), ns::RoundPlain);
            return ns::DecimalNumber::decimalNumberWithDecimal(average);
        }
        case Operation::minimum: return minimum_;
        case Operation::maximum: break;
    }
    return maximum_;
}

ZNRReportGroupTotalItem::Column ZNRReportGroupTotalItem::columnOfRecords(
    const std::vector<ns::Ref<ns::Object>>& records) const {
    Column column;
    // Position i stands for record i in values and in every vector filled below, which is what
    // lets a range of records be totalled by index.
    auto values = ZNRReportColumnOfValues(records, keyPath());
    column.present.resize(records.size());
    if (addsUp()) {
        column.numbers.resize(records.size());
        column.isNumber.resize(records.size());
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        column.present[i] = values[i] != nullptr;
        ns::Object* value = values[i].get();
        // Objects whose class is exactly Number skip the slower cast; subclasses, such as decimal
        // numbers, go through dynamicCast.
        auto* number = !addsUp() || !value                                 ? nullptr
                       : value->isa() == ns::Number::classObject() ? static_cast<ns::Number*>(value)
                                                                   : ns::dynamicCast<ns::Number>(value);
        if (number) {
            column.numbers[i] = ns::DecimalFromNumber(*number);
            column.isNumber[i] = true;
        }
    }
    // Moved only after the loop has read them. For the other operations the values are released
    // when this function returns.
    if (keepsExtremes())
        column.values = std::move(values);
    return column;
}

ns::Ref<ns::Object> ZNRReportGroupTotalItem::totalOfRecords(const std::vector<ns::Ref<ns::Object>>& records) const {
    Accumulator accumulator(this);
    for (auto& record : records)
        accumulator.add(record.get());
    return accumulator.value();
}

// With ten records, [0, 4) and [4, 10) can give two subtotals and [0, 10) the whole from the same
// column. The end must not pass the column's size; an empty range gives 0 or nil, as the operation
// has it.
ns::Ref<ns::Object> ZNRReportGroupTotalItem::totalOfColumn(const Column& column, std::size_t begin,
                                                           std::size_t end) const {
    Accumulator accumulator(this);
    for (std::size_t i = begin; i < end; ++i)
        accumulator.add(column, i);
    return accumulator.value();
}

bool ZNRReportGroupTotalItem::isEqual(const ns::Object* other) const {
    auto* item = ns::dynamicCast<ZNRReportGroupTotalItem>(other);
    // The token can be used without a check because the factory refuses a null one.
    return item && item->operation_ == operation_ && item->mergeToken_->isEqual(mergeToken_.get());
}
